#!/bin/sh
# Renders the sample content pictures from their SVG sources into the served tree.
# Needs python3, rsvg-convert (librsvg2-bin) and fonts-comfortaa; run after changing make_art.py.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tree="$here/../cdn/html5-common"
python3 "$here/make_art.py"

render() { # source.svg target.png
    mkdir -p "$(dirname "$2")"
    # 8-bit RGBA PNG is what the game reads; rsvg-convert writes no dates, so output is stable.
    rsvg-convert --format=png "$1" -o "$2"
}

for game in bubble_orchard paper_comet lantern_bay; do
    render "$here/$game.svg" "$tree/ourgames/$game.png"
    render "$here/${game}_banner.svg" "$tree/ourgamesbanner/${game}_banner.png"
    render "$here/${game}_popup.svg" "$tree/gamebanner/${game}_popup.png"
done
