#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test. Safe to run again.
set -euo pipefail
packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core  # the window tests set DejaVu Sans themselves
    libespeak-ng-dev espeak-ng-data
    flite1-dev libflite1
    lame libmp3lame-dev
    libtag1-dev
    libxxhash-dev
    libebur128-dev
    libhunspell-dev hunspell-en-us hunspell-de-de hunspell-fr hunspell-ru hunspell-es hunspell-it
    libexttextcat-dev libexttextcat-data
    djvulibre-bin libdjvulibre-dev
    libjpeg62-turbo-dev  # the recognition program writes a document's cover
    libtesseract-dev tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-fra tesseract-ocr-rus
    tesseract-ocr-spa tesseract-ocr-ita tesseract-ocr-osd
    libgtest-dev parallel shellcheck python3-yaml python3-eyed3  # players' readers, in tests
    xvfb xauth xdotool x11-utils imagemagick openbox  # a real window manager, in tests
    librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian
    clang-format bc time pmccabe
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
