#!/bin/sh
# Draws the home pane's pictures: the demonstration edition's into editions/demo/pictures/:
#   foto1.jpg, foto2.jpg  the slideshow's two pictures, 350 x 200
#   logo.jpg              the placeholder for the order's logo behind the slideshow, 350 x 200
#   logotipo.bmp          the order's logotype on the pane's navy, 120 x 19, 24 bits
# and the producer's into resources/pictures/:
#   produttore.gif        the producer's logotype, transparent background, 120 x 20
# and the application's icon into packaging/icons/, a hicolor theme folder: scalable
# SVG and PNGs from 16 to 256 pixels.
# Needs qt6-base-dev, fonts-liberation2 and ImageMagick (Qt writes no GIF).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/editions/demo/pictures"
producer="$root/resources/pictures"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target draw_pictures draw_icon >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/draw_pictures" "$out" "$build/produttore.png"

# GIF keeps one transparent colour; the drawing already set every pixel either
# fully transparent or opaque.
convert "$build/produttore.png" -background none -alpha on \
    +dither -colors 64 -transparent-color '#000078' "$producer/produttore.gif"

QT_QPA_PLATFORM=offscreen "$build/draw_icon" "$root/packaging/icons" example.velmora_software.Velmora

identify "$out"/foto1.jpg "$out"/foto2.jpg "$out"/logo.jpg "$out"/logotipo.bmp "$producer"/produttore.gif
