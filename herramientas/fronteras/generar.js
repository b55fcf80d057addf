#!/usr/bin/env node
// Writes the country outlines of the border lookup, Viaje/Recursos/fronteras.json, from Natural
// Earth's 1:10m admin-0 countries as npm's world-atlas carries them:
//   - simplified on the topology, so borders that two countries share stay one line (no gaps, no
//     overlaps), to about 100,000 points; rings smaller than 0.05 square degrees are kept whole
//     (enclaves, microstates and small islands keep their shape);
//   - rings that cross the antimeridian cut at ±180, a ring round a pole closed along the pole's
//     latitude;
//   - ISO 3166 numeric ids turned into alpha-2 codes through Debian's iso-codes; features
//     without a code are left out (the "fuente" text names them), features sharing one merged;
//   - coordinates rounded to 4 decimals, keys sorted: the same input gives the same bytes.
// Fails on an open ring or an edge spanning more than 180 degrees of longitude.
//
//   node generar.js [--salida FICHERO | --salida -] [--iso RUTA_DE_iso_3166-1.json]
"use strict";

const fs = require("fs");
const path = require("path");
const topojson = require("topojson-client");
const simplify = require("topojson-simplify");

const PUNTOS_BUSCADOS = 100000;
const AREA_ENTERA = 0.05;  // square degrees
const DECIMALES = 4;

function argumentos() {
  const a = {
    salida: path.join(__dirname, "..", "..", "Nucleo", "Sources", "SirelNucleo", "Viaje", "Recursos", "fronteras.json"),
    iso: "/usr/share/iso-codes/json/iso_3166-1.json",
  };
  const v = process.argv.slice(2);
  for (let i = 0; i < v.length; i += 2) {
    if (v[i] === "--salida") a.salida = v[i + 1];
    else if (v[i] === "--iso") a.iso = v[i + 1];
    else throw new Error(`argumento desconocido: ${v[i]}`);
    if (v[i + 1] === undefined) throw new Error(`falta el valor de ${v[i]}`);
  }
  return a;
}

// Numeric code (three digits) to alpha-2.
function codigosISO(ruta) {
  const tabla = JSON.parse(fs.readFileSync(ruta, "utf8"))["3166-1"];
  const mapa = new Map();
  for (const p of tabla) if (p.numeric && p.alpha_2) mapa.set(p.numeric, p.alpha_2);
  return mapa;
}

function areaPlana(anillo) {
  let doble = 0;
  for (let i = 0, n = anillo.length, j = n - 1; i < n; j = i++) {
    doble += (anillo[j][0] - anillo[i][0]) * (anillo[j][1] + anillo[i][1]);
  }
  return Math.abs(doble / 2);
}

// The absolute positions of an arc of a quantized topology (or of a presimplified one).
function puntosDelArco(topologia, indice) {
  const arco = topologia.arcs[indice < 0 ? ~indice : indice];
  if (!topologia.transform) return arco.map((p) => [p[0], p[1]]);
  const {scale, translate} = topologia.transform;
  let x = 0, y = 0;
  return arco.map((p) => {
    x += p[0];
    y += p[1];
    return [x * scale[0] + translate[0], y * scale[1] + translate[1]];
  });
}

function anillosDe(geometria) {
  if (geometria.type === "Polygon") return geometria.arcs;
  if (geometria.type === "MultiPolygon") return geometria.arcs.flat();
  return [];
}

// The unwrapped position of an arc ring before simplifying, for its area.
function anilloSinSimplificar(topologia, arcos) {
  const puntos = [];
  for (const a of arcos) {
    let p = puntosDelArco(topologia, a);
    if (a < 0) p = p.reverse();
    for (let k = puntos.length ? 1 : 0; k < p.length; ++k) puntos.push(p[k]);
  }
  return desenvolver(puntos);
}

// Longitudes made continuous: each step of more than 180 degrees taken the short way round.
function desenvolver(anillo) {
  const salida = [anillo[0].slice()];
  for (let i = 1; i < anillo.length; ++i) {
    const antes = salida[i - 1][0];
    let x = anillo[i][0];
    while (x - antes > 180) x -= 360;
    while (x - antes < -180) x += 360;
    salida.push([x, anillo[i][1]]);
  }
  return salida;
}

// Sutherland–Hodgman against one vertical line: keeps x >= limite (lado 1) or x <= limite
// (lado -1).
function recortar(anillo, limite, lado) {
  const dentro = (p) => (lado > 0 ? p[0] >= limite : p[0] <= limite);
  const corte = (a, b) => [limite, a[1] + ((limite - a[0]) * (b[1] - a[1])) / (b[0] - a[0])];
  const salida = [];
  const n = anillo.length;
  for (let i = 0; i < n; ++i) {
    const actual = anillo[i];
    const previo = anillo[(i + n - 1) % n];
    if (dentro(actual)) {
      if (!dentro(previo)) salida.push(corte(previo, actual));
      salida.push(actual);
    } else if (dentro(previo)) {
      salida.push(corte(previo, actual));
    }
  }
  return salida;
}

// One ring (closed, first point repeated last) as one or more rings within ±180 degrees.
function cortarEnElAntimeridiano(anillo) {
  let salta = false;
  for (let i = 1; i < anillo.length; ++i) salta = salta || Math.abs(anillo[i][0] - anillo[i - 1][0]) > 180;
  if (!salta) return [anillo];
  let abierto = desenvolver(anillo.slice(0, -1));
  // The closing step, unwrapped, says how far round the ring goes.
  const ultimo = abierto[abierto.length - 1];
  let cierre = anillo[0][0];
  while (cierre - ultimo[0] > 180) cierre -= 360;
  while (cierre - ultimo[0] < -180) cierre += 360;
  const vuelta = cierre - abierto[0][0];
  if (Math.abs(vuelta) > 1e-9) {
    // Round a pole: open it where it crosses and close it along the pole's latitude.
    const polo = abierto.reduce((s, p) => s + p[1], 0) / abierto.length < 0 ? -90 : 90;
    abierto.push([cierre, anillo[0][1]]);
    // Along the pole in steps of at most 90 degrees, so that no edge spans more than 180.
    const pasos = Math.ceil(Math.abs(vuelta) / 90);
    for (let k = 0; k <= pasos; ++k) abierto.push([cierre - (vuelta * k) / pasos, polo]);
  }
  const minX = Math.min(...abierto.map((p) => p[0]));
  const maxX = Math.max(...abierto.map((p) => p[0]));
  const trozos = [];
  for (let k = Math.floor((minX + 180) / 360); k <= Math.floor((maxX + 180) / 360); ++k) {
    const desde = -180 + 360 * k;
    let t = recortar(abierto, desde, 1);
    if (t.length) t = recortar(t, desde + 360, -1);
    t = t.map((p) => [p[0] - 360 * k, p[1]]);
    if (t.length >= 3 && areaPlana(t) > 0) trozos.push(cerrar(t));
  }
  return trozos;
}

function cerrar(puntos) {
  const r = puntos.map((p) => p.slice());
  const a = r[0], z = r[r.length - 1];
  if (a[0] !== z[0] || a[1] !== z[1]) r.push(a.slice());
  return r;
}

function redondear(x) {
  const f = 10 ** DECIMALES;
  const r = Math.round(x * f) / f;
  return Object.is(r, -0) ? 0 : r;
}

// Rounded, without repeated consecutive points; nothing when fewer than four points remain.
function pulir(anillo) {
  const r = [];
  for (const p of anillo) {
    const q = [redondear(p[0]), redondear(p[1])];
    const u = r[r.length - 1];
    if (!u || u[0] !== q[0] || u[1] !== q[1]) r.push(q);
  }
  return r.length >= 4 ? r : null;
}

function comprobar(codigo, anillo) {
  const a = anillo[0], z = anillo[anillo.length - 1];
  if (a[0] !== z[0] || a[1] !== z[1]) throw new Error(`${codigo}: un anillo abierto`);
  for (let i = 1; i < anillo.length; ++i) {
    if (Math.abs(anillo[i][0] - anillo[i - 1][0]) > 180) {
      throw new Error(`${codigo}: un lado de más de 180 grados de longitud en ${anillo[i - 1]} – ${anillo[i]}`);
    }
  }
}

function principal() {
  const args = argumentos();
  const iso = codigosISO(args.iso);
  const origen = require("world-atlas/countries-10m.json");
  const version = require("world-atlas/package.json").version;
  const geometrias = origen.objects.countries.geometries;

  // Small rings keep every point: their arcs weigh infinitely.
  const previa = simplify.presimplify(origen);
  const enteros = new Set();
  const usos = new Map();  // arc -> how many rings draw it
  for (const g of geometrias) {
    for (const arcos of anillosDe(g)) {
      const grande = areaPlana(anilloSinSimplificar(origen, arcos)) >= AREA_ENTERA;
      for (const a of arcos) {
        const i = a < 0 ? ~a : a;
        if (!grande) enteros.add(i);
        usos.set(i, (usos.get(i) || 0) + 1);
      }
    }
  }
  for (const i of enteros) for (const p of previa.arcs[i]) p[2] = Infinity;

  // The smallest weight that keeps about PUNTOS_BUSCADOS points once shared arcs are counted
  // for each ring that draws them.
  const pesos = [];
  let fijos = 0;
  previa.arcs.forEach((arco, i) => {
    const u = usos.get(i) || 0;
    for (let k = 1; k < arco.length; ++k) {  // a ring repeats the point where two arcs meet
      if (arco[k][2] === Infinity) fijos += u;
      else pesos.push([arco[k][2], u]);
    }
  });
  pesos.sort((a, b) => b[0] - a[0]);
  let total = fijos, umbral = Infinity;
  for (const [peso, u] of pesos) {
    if (total + u > PUNTOS_BUSCADOS) break;
    total += u;
    umbral = peso;
  }
  const simplificada = simplify.simplify(previa, umbral);

  const paises = new Map();
  const fuera = [];
  for (const g of geometrias) {
    const codigo = g.id === undefined ? undefined : iso.get(String(g.id));
    if (!codigo) {
      fuera.push(g.properties && g.properties.name ? g.properties.name : String(g.id));
      continue;
    }
    const f = topojson.feature(simplificada, g);
    const poligonos = f.geometry ? (f.geometry.type === "Polygon" ? [f.geometry.coordinates] : f.geometry.coordinates) : [];
    const anillos = paises.get(codigo) || [];
    for (const poligono of poligonos) {
      for (const anillo of poligono) {
        for (const trozo of cortarEnElAntimeridiano(anillo)) {
          const pulido = pulir(trozo);
          if (!pulido) continue;
          comprobar(codigo, pulido);
          anillos.push(pulido);
        }
      }
    }
    paises.set(codigo, anillos);
  }
  // A country drawn smaller than the source's grid keeps no ring: it is left out.
  const pequenos = [];
  for (const [codigo, anillos] of paises) {
    if (anillos.length === 0) {
      pequenos.push(codigo);
      paises.delete(codigo);
    }
  }

  fuera.sort();
  const fuente =
      `Natural Earth 1:10m Cultural Vectors, Admin 0 – Countries, version 4.1.0 (public domain), ` +
      `through npm world-atlas ${version} (ISC); simplified keeping shared borders shared, ` +
      `rings cut at the antimeridian, codes from Debian iso-codes. ` +
      `Left out, without an ISO 3166 code: ${fuera.join(", ")}` +
      (pequenos.length ? `; too small for the source's grid: ${pequenos.sort().join(", ")}.` : ".");
  const codigos = [...paises.keys()].sort();
  const numero = (x) => JSON.stringify(x);
  const lineas = codigos.map((c) => {
    const anillos = paises.get(c).map((r) => "[" + r.map((p) => `[${numero(p[0])},${numero(p[1])}]`).join(",") + "]");
    return `${JSON.stringify(c)}:[${anillos.join(",")}]`;
  });
  const texto = `{"fuente":${JSON.stringify(fuente)},\n"paises":{\n${lineas.join(",\n")}\n}}\n`;
  if (args.salida === "-") process.stdout.write(texto);
  else fs.writeFileSync(args.salida, texto);
  const puntos = codigos.reduce((s, c) => s + paises.get(c).reduce((t, r) => t + r.length, 0), 0);
  process.stderr.write(`fronteras: ${codigos.length} países, ${puntos} puntos, ${texto.length} bytes\n`);
}

principal();
