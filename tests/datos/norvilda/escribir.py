#!/usr/bin/python3
"""Writes the pill-reminder backups the import tests read, from the format alone: Python's
hashlib for PBKDF2-HMAC-SHA256 and Debian python3-cryptography's AES-GCM with associated data.

    /usr/bin/python3 tests/datos/norvilda/escribir.py     (writes beside itself)

Salts and nonces are fixed, so the output is the same on every run. Besides the backups it
writes claves.json: for each password, salt and iteration count used, the key they derive, so
that the tests derive for real only once.
"""
import base64
import hashlib
import json
import os
import struct
import unicodedata

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

AQUI = os.path.dirname(os.path.abspath(__file__))
MAGIA = b"NVCOPIA1"
CONTRASENA = "contraseña"
SAL = bytes(range(1, 17))
ITERACIONES = 600_000
# Decomposed on purpose: the file is sealed under the NFC form; the test types this form.
CONTRASENA_DESCOMPUESTA = "N\u0303andu\u0301 a\u0301gil"
SAL_DESCOMPUESTA = bytes(range(101, 117))

derivaciones = {}


def llave(contrasena, sal, iteraciones):
    normal = unicodedata.normalize("NFC", contrasena)
    clave = (normal, sal, iteraciones)
    if clave not in derivaciones:
        derivaciones[clave] = hashlib.pbkdf2_hmac("sha256", normal.encode("utf-8"), sal, iteraciones, 32)
    return derivaciones[clave]


def cabecera(version=1, iteraciones=ITERACIONES, sal=SAL, **otras):
    valor = {"formato": "norvilda-copia", "version": version, "kdf": "pbkdf2-sha256",
             "iteraciones": iteraciones, "sal": base64.b64encode(sal).decode("ascii")}
    valor.update(otras)
    return json.dumps(valor, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def copia(texto_cabecera, claro, nonce, contrasena=CONTRASENA, sal=SAL, iteraciones=ITERACIONES):
    autenticado = MAGIA + struct.pack(">I", len(texto_cabecera)) + texto_cabecera
    caja = nonce + AESGCM(llave(contrasena, sal, iteraciones)).encrypt(nonce, claro, autenticado)
    return autenticado + caja


def payload(valor):
    return json.dumps(valor, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def b64(bytes_):
    return base64.b64encode(bytes_).decode("ascii")


NOCHE = "7d1f4b2e-0c3a-4e5f-9a8b-1c2d3e4f5a6b"
MANANA = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"
DIEZ = "11111111-2222-4333-8444-555555555555"
NUEVE = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"
NADIE = "99999999-9999-4999-8999-999999999999"
CAJA_IBUPROFENO = "5b8e0f3c-6d2a-4b1e-9f7c-2a3b4c5d6e7f"
CAJA_PARACETAMOL = "c0ffee00-1234-4abc-8def-0123456789ab"
CAJA_PERDIDA = "deadbeef-0000-4000-8000-000000000000"

FOTO_IBUPROFENO = bytes(range(256)) * 4
FOTO_PARACETAMOL = b"\x89PNG\r\n\x1a\n" + bytes(40)

PLAN = {
    "momentos": [
        {"id": NOCHE, "nombre": "Noche", "hora": "21:00"},
        {"id": MANANA, "hora": "08:00"},
        {"id": DIEZ, "nombre": "", "hora": "10:00"},
        {"id": NUEVE, "nombre": "Media mañana", "hora": "9:00"},
        # A second moment of one id: the first one counts.
        {"id": NOCHE.upper(), "nombre": "Ignorado", "hora": "23:00"},
    ],
    "medicamentos": [
        {"nombre": "Ibuprofeno 600", "cantidad": 6, "momentos": [NOCHE, MANANA], "nota": "Dolor",
         "fotoCaja": CAJA_IBUPROFENO, "desconocida": True},
        {"nombre": "Omeprazol", "cantidad": 4, "momentos": [NUEVE, DIEZ.upper(), NADIE]},
        {"nombre": "Paracetamol", "cantidad": 3, "momentos": [MANANA, MANANA], "nota": "",
         "fotoCaja": CAJA_PARACETAMOL.upper()},
        {"nombre": "Vitamina D", "cantidad": 0, "momentos": [], "fotoCaja": CAJA_PERDIDA},
    ],
}
VALIDA = payload({"plan": PLAN, "fotos": {CAJA_IBUPROFENO: b64(FOTO_IBUPROFENO),
                                          CAJA_PARACETAMOL: b64(FOTO_PARACETAMOL)},
                  "creada": "2024-05-01T10:00:00Z"})
CORTA = payload({"plan": {"momentos": [], "medicamentos": [
    {"nombre": "Ibuprofeno 600", "cantidad": 6, "momentos": [], "fotoCaja": CAJA_IBUPROFENO}]},
    "fotos": {CAJA_IBUPROFENO: b64(b"caja")}})


def nonce(n):
    return bytes([n]) * 12


def escribir(nombre, bytes_):
    with open(os.path.join(AQUI, nombre), "wb") as f:
        f.write(bytes_)


def main():
    escribir("valida.norvilda", copia(cabecera(), VALIDA, nonce(1)))

    # The photo key stored in capitals: the medicine finds no photo.
    escribir("foto_en_mayusculas.norvilda", copia(cabecera(), payload({
        "plan": {"momentos": [], "medicamentos": [
            {"nombre": "Ibuprofeno 600", "cantidad": 6, "momentos": [], "fotoCaja": CAJA_IBUPROFENO}]},
        "fotos": {CAJA_IBUPROFENO.upper(): b64(b"caja")}}), nonce(2)))

    # Sealed, then one digit of "iteraciones" changed (600000 to 600001), same length.
    buena = copia(cabecera(), CORTA, nonce(3))
    donde = buena.index(b"600000") + 5
    editada = bytearray(buena)
    editada[donde] = ord("1")
    escribir("cabecera_editada.norvilda", bytes(editada))

    escribir("version_2.norvilda", copia(cabecera(version=2), CORTA, nonce(4)))

    # Headers of exactly 4096 and 4097 bytes, padded with a key the reader ignores.
    vacia = len(cabecera(relleno=""))
    escribir("cabecera_4096.norvilda", copia(cabecera(relleno="x" * (4096 - vacia)), CORTA, nonce(5)))
    escribir("cabecera_4097.norvilda", copia(cabecera(relleno="x" * (4097 - vacia)), CORTA, nonce(6)))

    # A box of 28 bytes (nothing sealed) is too short; one of 29 (one byte sealed) opens, and
    # its one byte is no payload.
    escribir("minima.norvilda", copia(cabecera(), b"", nonce(7)))
    escribir("minima_mas_uno.norvilda", copia(cabecera(), b"7", nonce(8)))

    escribir("sin_plan.norvilda", copia(cabecera(), payload({"fotos": {}}), nonce(9)))

    escribir("contrasena_descompuesta.norvilda",
             copia(cabecera(sal=SAL_DESCOMPUESTA), CORTA, nonce(10), CONTRASENA_DESCOMPUESTA, SAL_DESCOMPUESTA))

    claves = [{"contrasena": c, "sal": s.hex(), "iteraciones": i, "llave": k.hex()}
              for (c, s, i), k in derivaciones.items()]
    with open(os.path.join(AQUI, "claves.json"), "w", encoding="utf-8") as f:
        json.dump(claves, f, ensure_ascii=False, indent=1)
        f.write("\n")


main()
