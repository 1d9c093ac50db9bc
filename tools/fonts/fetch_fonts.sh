#!/usr/bin/env bash
# Regenerates the three embedded fonts from their npm packages: downloads each package, converts its Latin WOFF2
# file to TrueType and copies it, with its licence, to the path the game loads it from. Run by hand; the build
# only embeds the committed files.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

if ! command -v woff2_decompress >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends woff2 >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# package  file stem in the package  target font  target licence
fonts=(
    "@fontsource/press-start-2p@5.3.0 press-start-2p-latin-400-normal assets/fonts/ARCADE_N.TTF assets/fonts/ARCADE_N.LICENSE.txt"
    "@fontsource/tiny5@5.3.0 tiny5-latin-400-normal resources/arc/fonts/nokiafc22.ttf resources/arc/fonts/nokiafc22.LICENSE.txt"
    "@fontsource/montserrat@5.3.0 montserrat-latin-400-normal resources/arc/fonts/monsterrat.ttf resources/arc/fonts/monsterrat.LICENSE.txt"
)

for entry in "${fonts[@]}"; do
    read -r package stem font licence <<<"$entry"
    dir="$work/$stem"
    mkdir -p "$dir"
    (cd "$dir" && npm pack --silent "$package" >/dev/null && tar xzf ./*.tgz)
    cp "$dir/package/files/$stem.woff2" "$dir/font.woff2"
    woff2_decompress "$dir/font.woff2" >/dev/null
    mkdir -p "$(dirname "$root/$font")"
    cp "$dir/font.ttf" "$root/$font"
    cp "$dir/package/LICENSE" "$root/$licence"
    echo "$package -> $font"
done
