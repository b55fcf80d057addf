#!/usr/bin/env node
// An outside check of the border lookup's inside step: for each position of PUNTOS (lines
// "longitude latitude"), the first country of FRONTERAS (codes in byte order) that an odd number
// of its rings holds, each ring taken as a polygon by turf's point-in-polygon; "-" for none.
//   node dentro.js FRONTERAS PUNTOS
"use strict";

const fs = require("fs");
const {booleanPointInPolygon} = require("@turf/boolean-point-in-polygon");

const [, , rutaFronteras, rutaPuntos] = process.argv;
const paises = JSON.parse(fs.readFileSync(rutaFronteras, "utf8")).paises;
const codigos = Object.keys(paises).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
const anillos = codigos.map((c) =>
  paises[c].filter((r) => r.length >= 4).map((r) => {
    const xs = r.map((p) => p[0]), ys = r.map((p) => p[1]);
    const caja = [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
    return {caja, poligono: {type: "Polygon", coordinates: [r.map((p) => [p[0], p[1]])], bbox: caja}};
  }));

const salida = [];
for (const linea of fs.readFileSync(rutaPuntos, "utf8").split("\n")) {
  if (!linea) continue;
  const [x, y] = linea.split(" ").map(Number);
  let codigo = "-";
  for (let i = 0; i < codigos.length && codigo === "-"; ++i) {
    let impar = false;
    for (const {caja, poligono} of anillos[i]) {
      if (x < caja[0] || x > caja[2] || y < caja[1] || y > caja[3]) continue;
      if (booleanPointInPolygon([x, y], poligono)) impar = !impar;
    }
    if (impar) codigo = codigos[i];
  }
  salida.push(codigo);
}
process.stdout.write(salida.join("\n") + "\n");
