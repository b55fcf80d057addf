#!/usr/bin/env python3
"""Makes the photo fixtures of this folder, and the seeds of the photo fuzzing harness
(fuzz/semillas/foto/), once; they are committed, so the tests need none of the tools named here.
Run from anywhere: python3 tests/datos/fotos/hacer.py

Needs python3, cjpeg (libjpeg-turbo-progs), cwebp (webp), exiftool (libimage-exiftool-perl),
heif-enc (libheif-examples), and gcc with libheif-dev for the HEIF file whose stored thumbnail differs
from its image (heif-enc cannot make one).

Corner marks are squares of a flat colour on a grey ground, so that a test can tell from decoded
pixels which way up an image came out. Every file carries metadata that must not survive.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

AQUI = os.path.dirname(os.path.abspath(__file__))
SEMILLAS = os.path.join(AQUI, "..", "..", "..", "fuzz", "semillas", "foto")

ROJO, VERDE, AZUL, AMARILLO = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)
GRIS, MAGENTA = (128, 128, 128), (255, 0, 255)


def correr(*orden):
    subprocess.run(orden, check=True)


def pixeles(ancho, alto, esquinas, lado, fondo=GRIS):
    """RGB rows: `fondo` with a square of `lado` in each corner coloured as `esquinas`
    (top-left, top-right, bottom-left, bottom-right; None leaves the ground)."""
    filas = []
    for y in range(alto):
        arriba = y < lado
        abajo = y >= alto - lado
        izquierda = esquinas[0] if arriba else esquinas[2] if abajo else None
        derecha = esquinas[1] if arriba else esquinas[3] if abajo else None
        fila = bytearray()
        fila += bytes(izquierda or fondo) * lado
        fila += bytes(fondo) * (ancho - 2 * lado)
        fila += bytes(derecha or fondo) * lado
        filas.append(bytes(fila))
    return filas


def ppm(ruta, ancho, alto, filas):
    with open(ruta, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (ancho, alto))
        for fila in filas:
            f.write(fila)


def jpeg(ruta, ancho, alto, filas, calidad, tmp):
    fuente = os.path.join(tmp, "fuente.ppm")
    ppm(fuente, ancho, alto, filas)
    with open(ruta, "wb") as salida:
        subprocess.run(["cjpeg", "-quality", str(calidad), "-optimize", fuente], check=True, stdout=salida)


def trozo(tipo, datos):
    return struct.pack(">I", len(datos)) + tipo + datos + struct.pack(">I", zlib.crc32(tipo + datos))


def png(ruta, ancho, alto, filas, profundidad=8, tipo=2):
    """Rows already packed for the given bit depth and colour type (2 RGB, 0 grey)."""
    compresor = zlib.compressobj(9)
    idat = b"".join(compresor.compress(b"\0" + fila) for fila in filas) + compresor.flush()
    with open(ruta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(trozo(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, profundidad, tipo, 0, 0, 0)))
        f.write(trozo(b"IDAT", idat))
        f.write(trozo(b"IEND", b""))


def tiff(ruta, ancho, alto, filas):
    """A little-endian baseline RGB TIFF in one Deflate strip."""
    datos = zlib.compress(b"".join(filas), 9)
    entradas = [(256, 3, 1, ancho), (257, 3, 1, alto), (258, 3, 3, None), (259, 3, 1, 8), (262, 3, 1, 2),
                (273, 4, 1, None), (277, 3, 1, 3), (278, 3, 1, alto), (279, 4, 1, len(datos)), (284, 3, 1, 1)]
    ifd = 8
    bits = ifd + 2 + 12 * len(entradas) + 4
    tira = bits + 6
    cuerpo = struct.pack("<H", len(entradas))
    for etiqueta, tipo, cuenta, valor in entradas:
        if etiqueta == 258:
            valor = bits
        elif etiqueta == 273:
            valor = tira
        cuerpo += struct.pack("<HHI", etiqueta, tipo, cuenta)
        cuerpo += struct.pack("<HH", valor, 0) if tipo == 3 and cuenta == 1 else struct.pack("<I", valor)
    with open(ruta, "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", ifd) + cuerpo + b"\0\0\0\0" + struct.pack("<3H", 8, 8, 8) + datos)


def blanco_y_negro(ruta, ancho, alto):
    """A whole, valid one-bit PNG, all black: large in pixels, small in bytes."""
    fila = bytes((ancho + 7) // 8)
    png(ruta, ancho, alto, (fila for _ in range(alto)), profundidad=1, tipo=0)


def lzw(indices, minimo):
    """GIF's variable-width LZW of a list of palette indices, as data sub-blocks."""
    limpiar, fin = 1 << minimo, (1 << minimo) + 1
    bits, acumulado, salida = 0, 0, bytearray()

    def emitir(codigo, ancho):
        nonlocal bits, acumulado
        acumulado |= codigo << bits
        bits += ancho
        while bits >= 8:
            salida.append(acumulado & 0xFF)
            acumulado >>= 8
            bits -= 8

    tabla = {bytes([i]): i for i in range(1 << minimo)}
    siguiente, ancho = fin + 1, minimo + 1
    emitir(limpiar, ancho)
    actual = b""
    for i in indices:
        candidato = actual + bytes([i])
        if candidato in tabla:
            actual = candidato
            continue
        emitir(tabla[actual], ancho)
        if siguiente < 4096:
            tabla[candidato] = siguiente
            siguiente += 1
            if siguiente > (1 << ancho) and ancho < 12:
                ancho += 1
        else:
            emitir(limpiar, ancho)
            tabla = {bytes([j]): j for j in range(1 << minimo)}
            siguiente, ancho = fin + 1, minimo + 1
        actual = bytes([i])
    if actual:
        emitir(tabla[actual], ancho)
    emitir(fin, ancho)
    if bits:
        salida.append(acumulado & 0xFF)
    bloques = bytearray([minimo])
    for i in range(0, len(salida), 255):
        parte = salida[i:i + 255]
        bloques += bytes([len(parte)]) + parte
    return bytes(bloques + b"\0")


def gif(ruta, ancho, alto, paleta, cuadros):
    """An animated GIF: every frame covers the whole screen with one palette index per pixel."""
    with open(ruta, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", ancho, alto, 0xF1, 0, 0))  # 4-colour table
        f.write(b"".join(bytes(c) for c in paleta))
        f.write(b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0")
        f.write(b"\x21\xFE\x0Ddicho en casa\0")  # a comment extension
        for indices in cuadros:
            f.write(b"\x21\xF9\x04\x04\x32\0\0\0")  # half a second, frames replace each other
            f.write(b"\x2C" + struct.pack("<HHHHB", 0, 0, ancho, alto, 0))
            f.write(lzw(indices, 2))
        f.write(b"\x3B")


def s15(v):
    return struct.pack(">i", round(v * 65536))


def icc(ruta, rojo, verde, azul, nombre):
    """A version 2 RGB display profile: three colorants (XYZ, D50) and the sRGB tone curve."""
    curva = [(c / 1023) / 12.92 if c / 1023 <= 0.04045 else ((c / 1023 + 0.055) / 1.055) ** 2.4 for c in range(1024)]
    curv = b"curv\0\0\0\0" + struct.pack(">I", 1024) + b"".join(struct.pack(">H", round(v * 65535)) for v in curva)
    texto = nombre.encode("ascii") + b"\0"
    desc = b"desc\0\0\0\0" + struct.pack(">I", len(texto)) + texto + b"\0" * 8 + b"\0\0\0" + b"\0" * 67
    cprt = b"text\0\0\0\0" + b"sin derechos\0"
    xyz = lambda v: b"XYZ \0\0\0\0" + b"".join(s15(c) for c in v)
    d50 = (0.9642, 1.0, 0.8249)
    etiquetas = [(b"desc", desc), (b"cprt", cprt), (b"wtpt", xyz(d50)), (b"rXYZ", xyz(rojo)),
                 (b"gXYZ", xyz(verde)), (b"bXYZ", xyz(azul)), (b"rTRC", curv), (b"gTRC", curv), (b"bTRC", curv)]
    tabla = struct.pack(">I", len(etiquetas))
    cuerpo = b""
    desplazamientos = {}
    inicio = 128 + 4 + 12 * len(etiquetas)
    for firma, datos in etiquetas:
        if datos not in desplazamientos:
            while len(cuerpo) % 4:
                cuerpo += b"\0"
            desplazamientos[datos] = inicio + len(cuerpo)
            cuerpo += datos
        tabla += firma + struct.pack(">II", desplazamientos[datos], len(datos))
    total = 128 + len(tabla) + len(cuerpo)
    cabecera = (struct.pack(">I", total) + b"\0\0\0\0" + struct.pack(">I", 0x02100000) + b"mntrRGB XYZ " +
                struct.pack(">6H", 2024, 1, 1, 0, 0, 0) + b"acsp" + b"\0" * 24 + struct.pack(">I", 0) +
                b"".join(s15(c) for c in d50) + b"\0" * 4 + b"\0" * 44)
    assert len(cabecera) == 128
    with open(ruta, "wb") as f:
        f.write(cabecera + tabla + cuerpo)


# The sRGB colorants adapted to D50, as every sRGB profile states them.
SRGB_R = (0.4360747, 0.2225045, 0.0139322)
SRGB_G = (0.3850649, 0.7168786, 0.0971045)
SRGB_B = (0.1430804, 0.0606169, 0.7141733)

# The stored thumbnail is blue, the image red; the image is stored lying on its side with a
# quarter-turn clockwise (irot) and an EXIF orientation that says the same, as phones write it.
HEIF_CON_MINIATURA = r"""
#include <libheif/heif.h>
#include <stdio.h>
static struct heif_image *llena(int w, int h, int marca) {
  struct heif_image *im;
  heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &im);
  heif_image_add_plane(im, heif_channel_interleaved, w, h, 8);
  int paso; uint8_t *p = heif_image_get_plane(im, heif_channel_interleaved, &paso);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t *q = p + y * paso + 3 * x;
      int rojo = marca && x < w / 4 && y < h / 4;
      q[0] = marca ? (rojo ? 255 : 128) : 0; q[1] = marca ? (rojo ? 0 : 128) : 0; q[2] = marca ? (rojo ? 0 : 128) : 255;
    }
  return im;
}
#define BIEN(e) do { struct heif_error er_ = (e); if (er_.code) { fprintf(stderr, "%s\n", er_.message); return 1; } } while (0)
int main(int argc, char **argv) {
  struct heif_context *ctx = heif_context_alloc();
  struct heif_encoder *enc;
  BIEN(heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &enc));
  heif_encoder_set_lossy_quality(enc, 60);
  struct heif_encoding_options *op = heif_encoding_options_alloc();
  op->image_orientation = heif_orientation_rotate_90_cw;
  struct heif_image_handle *h;
  BIEN(heif_context_encode_image(ctx, llena(640, 480, 1), enc, op, &h));
  BIEN(heif_context_encode_thumbnail(ctx, llena(640, 480, 0), h, enc, op, 320, NULL));
  unsigned char exif[] = {'I','I',42,0, 8,0,0,0, 1,0, 0x12,0x01, 3,0, 1,0,0,0, 6,0,0,0, 0,0,0,0};
  BIEN(heif_context_add_exif_metadata(ctx, h, exif, sizeof exif));
  BIEN(heif_context_write_to_file(ctx, argv[1]));
  return 0;
}
"""

EXIFTOOL = ["exiftool", "-q", "-overwrite_original"]
GPS = ["-GPSLatitude=40.4168", "-GPSLatitudeRef=N", "-GPSLongitude=3.7038", "-GPSLongitudeRef=W",
       "-GPSAltitude=667", "-GPSDateStamp=2024:05:01", "-GPSTimeStamp=10:20:30"]
CAMARA = ["-Make=NIKON", "-Model=D750", "-DateTimeOriginal=2024:05:01 12:20:30", "-Artist=Quien hizo la foto",
          "-SerialNumber=3012345"]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        t = lambda nombre: os.path.join(tmp, nombre)
        icc(t("srgb.icc"), SRGB_R, SRGB_G, SRGB_B, "sRGB de prueba")
        icc(t("cambiado.icc"), SRGB_B, SRGB_G, SRGB_R, "rojo y azul cambiados")
        # A Nikon maker note: its header, then one entry (version 2.00).
        with open(t("nota.bin"), "wb") as f:
            f.write(b"Nikon\0\x02\x00\0\0II*\0\x08\0\0\0\x01\0\x01\0\x07\0\x04\0\0\0\x30\x32\x30\x30\0\0\0\0")
        # The embedded thumbnail is all magenta: nothing of it may reach a result.
        jpeg(t("miniatura.jpg"), 160, 120, [bytes(MAGENTA) * 160] * 120, 75, tmp)

        # 4000 by 3000 as stored, to be turned a quarter clockwise: after turning, the stored
        # top-left red lands top-right, top-right green bottom-right, bottom-left blue top-left
        # and bottom-right yellow bottom-left.
        grande = os.path.join(AQUI, "grande.jpg")
        jpeg(grande, 4000, 3000, pixeles(4000, 3000, (ROJO, VERDE, AZUL, AMARILLO), 400), 85, tmp)
        correr(*EXIFTOOL, "-Orientation#=6", *GPS, *CAMARA, "-MakerNotes<=" + t("nota.bin"),
               "-ThumbnailImage<=" + t("miniatura.jpg"), "-XMP:Creator=Quien hizo la foto",
               "-XMP:Description=En la sierra", "-IPTC:City=Madrid", "-IPTC:Keywords=sierra",
               "-IPTC:By-line=Quien hizo la foto", "-ICC_Profile<=" + t("srgb.icc"), "-Comment=dicho en casa",
               "-JFIF:XResolution=300", "-JFIF:YResolution=300", "-JFIF:ResolutionUnit=inches", grande)

        # Stored red at the top, blue at the bottom, under a profile that swaps red and blue: shown
        # right, the top is blue and the bottom red.
        colores = os.path.join(AQUI, "colores.jpg")
        jpeg(colores, 64, 48, [bytes(ROJO) * 64] * 24 + [bytes(AZUL) * 64] * 24, 95, tmp)
        correr(*EXIFTOOL, "-ICC_Profile<=" + t("cambiado.icc"), colores)

        pequena = os.path.join(AQUI, "pequena.png")
        png(pequena, 300, 200, pixeles(300, 200, (ROJO, VERDE, AZUL, AMARILLO), 30))
        correr(*EXIFTOOL, *GPS, *CAMARA, "-XMP:Creator=Quien hizo la foto", "-PNG:Comment=dicho en casa", pequena)

        # The same in WebP (lossy) and TIFF, each with EXIF and XMP of its own.
        webp = os.path.join(AQUI, "pequena.webp")
        correr("cwebp", "-quiet", "-q", "90", pequena, "-o", webp)
        pequena_tif = os.path.join(AQUI, "pequena.tif")
        tiff(pequena_tif, 300, 200, pixeles(300, 200, (ROJO, VERDE, AZUL, AMARILLO), 30))
        for ruta in (webp, pequena_tif):
            correr(*EXIFTOOL, *GPS, *CAMARA, "-XMP:Creator=Quien hizo la foto", ruta)

        # Three frames of different colours; only the first (red) may show.
        n = 60 * 40
        gif(os.path.join(AQUI, "tres.gif"), 60, 40, [ROJO, VERDE, AZUL, GRIS], [[0] * n, [1] * n, [2] * n])

        # 320 by 240, upright, with EXIF (camera, GPS) and XMP carried over from its JPEG source.
        jpeg(t("para_heif.jpg"), 320, 240, pixeles(320, 240, (ROJO, VERDE, AZUL, AMARILLO), 40), 95, tmp)
        correr(*EXIFTOOL, *GPS, *CAMARA, "-XMP:Creator=Quien hizo la foto", t("para_heif.jpg"))
        correr("heif-enc", "-q", "80", t("para_heif.jpg"), "-o", os.path.join(AQUI, "foto.heic"))

        # One column past the pixel cap, whole and valid; and a panorama far longer than the cap's
        # side but under it in pixels.
        blanco_y_negro(os.path.join(AQUI, "enorme.png"), 16385, 16384)
        blanco_y_negro(os.path.join(AQUI, "panorama.png"), 20000, 1000)

        with open(t("heif.c"), "w") as f:
            f.write(HEIF_CON_MINIATURA)
        correr("sh", "-c", 'gcc "$0" -o "$1" $(pkg-config --cflags --libs libheif)', t("heif.c"), t("heif"))
        correr(t("heif"), os.path.join(AQUI, "miniatura.heic"))

        # Strips one pixel high and one wide, long enough that the whole side could be read
        # shrunk by eight.
        jpeg(os.path.join(AQUI, "tira.jpg"), 600, 1, [bytes(ROJO) * 600], 90, tmp)
        jpeg(os.path.join(AQUI, "tira_alta.jpg"), 1, 600, [bytes(AZUL)] * 600, 90, tmp)

        # Seeds: small files of each kind, one cut short, one whose header claims 65535 by 65535.
        os.makedirs(SEMILLAS, exist_ok=True)
        s = lambda nombre: os.path.join(SEMILLAS, nombre)
        jpeg(s("girada.jpg"), 48, 32, pixeles(48, 32, (ROJO, VERDE, AZUL, AMARILLO), 8), 80, tmp)
        correr(*EXIFTOOL, "-Orientation#=6", *GPS, *CAMARA, "-MakerNotes<=" + t("nota.bin"),
               "-Comment=dicho en casa", s("girada.jpg"))
        png(s("pequena.png"), 30, 20, pixeles(30, 20, (ROJO, VERDE, AZUL, AMARILLO), 4))
        for nombre in ("tres.gif", "foto.heic", "colores.jpg"):
            with open(os.path.join(AQUI, nombre), "rb") as f, open(s(nombre), "wb") as g:
                g.write(f.read())
        with open(s("girada.jpg"), "rb") as f:
            entera = f.read()
        with open(s("cortada.jpg"), "wb") as f:
            f.write(entera[:len(entera) * 2 // 3])
        with open(s("inmensa.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + trozo(b"IHDR", struct.pack(">IIBBBBB", 65535, 65535, 8, 2, 0, 0, 0)) +
                    trozo(b"IDAT", zlib.compress(b"\0" * 1000)) + trozo(b"IEND", b""))


if __name__ == "__main__":
    sys.exit(main())
