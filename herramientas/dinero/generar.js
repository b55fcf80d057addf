#!/usr/bin/env node
// Writes the country money table, Viaje/Recursos/dinero.json, and the list of currency codes in
// use, Plataforma/texto/Monedas.cpp, from the Unicode CLDR as npm's cldr-core, cldr-numbers-full
// and cldr-localenames-full carry it:
//   - a row for every region of CLDR's world containment (not the deprecated ones) that has a
//     Spanish name, in code order, with its English name and its name in its likely language
//     when CLDR has them and they differ;
//   - a region's currencies are those legal tender there on DIA, in CLDR's order (the main one
//     first); each gets its Spanish name (its English one where Spanish has none) and a flag:
//     the region its code begins with (ISO 4217 national codes, the Union's for the euro), when
//     that region has it as tender on DIA, else none;
//   - the codes in use are every currency legal tender in some region of CLDR on DIA, so every
//     main currency of the table is among them.
// DIA is the day the table was made: regenerating gives the same bytes.
//
//   node generar.js [--salida FICHERO | --salida -] [--monedas FICHERO | --monedas -]
"use strict";

const fs = require("fs");
const path = require("path");

const DIA = "2026-12-27";

function argumentos() {
  const raiz = path.join(__dirname, "..", "..");
  const a = {
    salida: path.join(raiz, "Nucleo", "Sources", "SirelNucleo", "Viaje", "Recursos", "dinero.json"),
    monedas: path.join(raiz, "Plataforma", "texto", "Monedas.cpp"),
  };
  const v = process.argv.slice(2);
  for (let i = 0; i < v.length; i += 2) {
    if (v[i] === "--salida") a.salida = v[i + 1];
    else if (v[i] === "--monedas") a.monedas = v[i + 1];
    else throw new Error(`argumento desconocido: ${v[i]}`);
    if (v[i + 1] === undefined) throw new Error(`falta el valor de ${v[i]}`);
  }
  return a;
}

function escribir(ruta, texto) {
  if (ruta === "-") process.stdout.write(texto);
  else fs.writeFileSync(ruta, texto);
}

const suplemento = (nombre) => require(`cldr-core/supplemental/${nombre}.json`).supplemental;
const carpetaDe = (paquete) => path.dirname(require.resolve(`${paquete}/package.json`));

// The locale folder of cldr-localenames-full that answers for `etiqueta` ("ja-Jpan", "zh-Hans"):
// its own, else its parent by CLDR's parent rules, else its language's; nothing at the root.
function carpetaDeLocale(etiqueta) {
  const principal = path.join(carpetaDe("cldr-localenames-full"), "main");
  const padres = suplemento("parentLocales").parentLocales.parentLocale;
  for (let e = etiqueta; e && e !== "root";) {
    if (fs.existsSync(path.join(principal, e, "territories.json"))) return path.join(principal, e);
    if (padres[e]) e = padres[e];
    else if (e.includes("-")) e = e.slice(0, e.lastIndexOf("-"));
    else break;
  }
  return null;
}

const territorios = new Map();
// The name the locale `etiqueta` gives `region`; nothing when it has none (or only the code).
function nombreDeRegion(region, etiqueta) {
  if (!territorios.has(etiqueta)) {
    const carpeta = carpetaDeLocale(etiqueta);
    let tabla = {};
    if (carpeta) {
      const main = JSON.parse(fs.readFileSync(path.join(carpeta, "territories.json"), "utf8")).main;
      tabla = Object.values(main)[0].localeDisplayNames.territories;
    }
    territorios.set(etiqueta, tabla);
  }
  const nombre = territorios.get(etiqueta)[region];
  return nombre && nombre !== region ? nombre : null;
}

function nombreDeMoneda(codigo, idioma) {
  const main = require(`cldr-numbers-full/main/${idioma}/currencies.json`).main;
  const moneda = main[idioma].numbers.currencies[codigo];
  const nombre = moneda && moneda.displayName;
  return nombre && nombre !== codigo ? nombre : null;
}

// The language and script CLDR takes as likely for the region ("ja-Jpan" for JP); a region
// without its own entry takes the one of "und", as the likely-subtags rules do.
function idiomaDe(region) {
  const probables = suplemento("likelySubtags").likelySubtags;
  const completa = probables[`und-${region}`] || probables.und;
  const [lengua, escritura] = completa.split("-");
  return lengua === "und" ? null : { lengua, etiqueta: escritura && escritura.length === 4 ? `${lengua}-${escritura}` : lengua };
}

// The regions of CLDR's world: every code its containment tree holds that holds nothing itself.
function regiones() {
  const arbol = suplemento("territoryContainment").territoryContainment;
  const hojas = new Set();
  for (const [clave, grupo] of Object.entries(arbol)) {
    if (clave.includes("-status-")) continue;
    for (const r of grupo._contains) if (!arbol[r] && /^[A-Z]{2}$/.test(r)) hojas.add(r);
  }
  return [...hojas].sort();
}

// Each region's currencies legal tender on DIA, in CLDR's order, once each. CLDR's dates are
// days, both ends included.
function monedasEnCurso() {
  const datos = suplemento("currencyData").currencyData.region;
  const r = new Map();
  for (const [region, lista] of Object.entries(datos)) {
    const suyas = [];
    for (const entrada of lista) {
      for (const [codigo, v] of Object.entries(entrada)) {
        if (v._tender === "false") continue;
        if ((v._from && v._from > DIA) || (v._to && v._to < DIA)) continue;
        if (!suyas.includes(codigo)) suyas.push(codigo);
      }
    }
    r.set(region, suyas);
  }
  return r;
}

function tabla(enCurso) {
  const filas = [];
  const usadas = new Set();
  for (const region of regiones()) {
    const es = nombreDeRegion(region, "es");
    if (!es) {
      process.stderr.write(`dinero: no Spanish name for ${region}, left out\n`);
      continue;
    }
    const otros = [nombreDeRegion(region, "en")];
    const idioma = idiomaDe(region);
    if (idioma && idioma.lengua !== "es" && idioma.lengua !== "en") otros.push(nombreDeRegion(region, idioma.etiqueta));
    const otrosNombres = [];
    for (const o of otros) if (o && o !== es && !otrosNombres.includes(o)) otrosNombres.push(o);
    const monedas = enCurso.get(region) || [];
    for (const m of monedas) usadas.add(m);
    filas.push({ codigo: region, nombre: es, otrosNombres, monedas });
  }

  const codigos = [...usadas].sort();
  const nombres = codigos.map((codigo) => {
    let nombre = nombreDeMoneda(codigo, "es");
    if (!nombre) {
      nombre = nombreDeMoneda(codigo, "en");
      process.stderr.write(`dinero: no Spanish name for ${codigo}, English name taken\n`);
    }
    if (!nombre) throw new Error(`no name for ${codigo}`);
    return `    ${JSON.stringify(codigo)}: ${JSON.stringify(nombre)}`;
  });
  const banderas = codigos.map((codigo) => {
    const region = codigo.slice(0, 2);
    const suya = (enCurso.get(region) || []).includes(codigo);
    return `    ${JSON.stringify(codigo)}: ${suya ? JSON.stringify(region.toLowerCase()) : "null"}`;
  });
  const lista = (xs) => `[${xs.map((x) => JSON.stringify(x)).join(", ")}]`;
  const lineas = filas.map(
      (f) => `    {"codigo": ${JSON.stringify(f.codigo)}, "nombre": ${JSON.stringify(f.nombre)}, ` +
             `"otrosNombres": ${lista(f.otrosNombres)}, "monedas": ${lista(f.monedas)}}`);
  return {
    texto: `{\n  "paises": [\n${lineas.join(",\n")}\n  ],\n  "nombresDeMoneda": {\n${nombres.join(",\n")}\n  },\n` +
           `  "banderaDeMoneda": {\n${banderas.join(",\n")}\n  }\n}\n`,
    filas: filas.length,
    monedas: codigos.length,
  };
}

function fuenteDeMonedas(enCurso, version) {
  const todas = new Set();
  for (const lista of enCurso.values()) for (const m of lista) todas.add(m);
  const codigos = [...todas].sort();
  const filas = [];
  for (let i = 0; i < codigos.length; i += 12) filas.push("      " + codigos.slice(i, i + 12).map((c) => `"${c}"`).join(", ") + ",");
  return `// Made by herramientas/dinero/generar.js from the Unicode CLDR ${version}: every currency legal tender
// in some region on ${DIA}. Run the generator rather than editing it.
#include "Plataforma/texto/Monedas.h"

namespace plataforma::texto {

std::vector<std::string> codigosDeMoneda() {
  return {
${filas.join("\n")}
  };
}

}  // namespace plataforma::texto
`;
}

function principal() {
  const args = argumentos();
  const version = require("cldr-core/package.json").version;
  for (const p of ["cldr-numbers-full", "cldr-localenames-full"]) {
    if (require(`${p}/package.json`).version !== version) throw new Error(`${p} is not at CLDR ${version}`);
  }
  const enCurso = monedasEnCurso();
  const t = tabla(enCurso);
  escribir(args.salida, t.texto);
  escribir(args.monedas, fuenteDeMonedas(enCurso, version));
  process.stderr.write(`dinero: CLDR ${version}, ${t.filas} países, ${t.monedas} monedas, ${t.texto.length} bytes\n`);
}

principal();
