#!/bin/sh
# Draws the application icon (a gold ring and a quill on a dark green tile)
# with ImageMagick. Run from this folder: sh make_icon.sh
set -e
convert -size 256x256 xc:none \
  -fill '#1f4d45' -stroke '#0f2b26' -strokewidth 6 -draw 'roundrectangle 8,8 247,247 40,40' \
  -fill none -stroke '#e2b33c' -strokewidth 22 -draw 'circle 128,128 128,52' \
  -fill '#f4efe0' -stroke '#2a2a2a' -strokewidth 3 \
  -draw 'path "M 186,46 C 150,70 118,120 96,196 L 106,200 C 138,140 170,96 196,58 Z"' \
  -stroke '#2a2a2a' -strokewidth 4 -draw 'line 100,196 86,226' \
  PNG32:orvale.png
