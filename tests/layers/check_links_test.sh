#!/usr/bin/env bash
# Each program links only what its folder needs: the libraries a test program or helper names
# (readelf's NEEDED entries) hold none of the external libraries of the folders it does not link,
# so the text and book tests show that shaping and reading need no engine, encoder, tag library
# or Tesseract.
#   check_links_test.sh BUILD_DIR
set -euo pipefail
build=$1
engines='espeak-ng|flite'
encoding='mp3lame|tag|ebur128'
recognition='tesseract|djvulibre|jpeg'
shaping='hunspell|exttextcat'
windows='Qt6Widgets|Qt6Gui|Qt6DBus'
# PROGRAM|LIBRARIES IT MUST NOT NAME
rules=(
    "core_tests|$engines|$encoding|$recognition|$shaping|$windows"
    "book_tests|$engines|$encoding|$recognition|$shaping|$windows"
    "library_tests|$engines|$encoding|$recognition|$shaping|$windows"
    "text_tests|$engines|$encoding|$recognition|$windows"
    "speech_tests|$encoding|$recognition|$shaping|$windows"
    "audio_tests|$engines|$recognition|$shaping|$windows"
    "pagevoice-speaker|$encoding|$recognition|$shaping|$windows"
    "pagevoice-djvuinfo|$engines|$encoding|tesseract|jpeg|$shaping|Qt6[A-Za-z]*"
    "pagevoice-ocr|$engines|$encoding|$shaping|Qt6[A-Za-z]*"
    "pagevoice-cli|$recognition|$windows"
)
fail=0
for rule in "${rules[@]}"; do
    program=${rule%%|*}
    forbidden=${rule#*|}
    [ -x "$build/$program" ] || { echo "FAIL: $build/$program is not built" >&2; exit 1; }
    needed=$(readelf -d "$build/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$needed" ] || { echo "FAIL: no libraries read from $program" >&2; exit 1; }
    if bad=$(grep -E "^lib($forbidden)[-.0-9]*\.so" <<<"$needed"); then
        echo "FAIL: $program links $(tr '\n' ' ' <<<"$bad")" >&2
        fail=1
    fi
done
[ "$fail" -eq 0 ] || exit 1
echo "link check: ${#rules[@]} programs link only their folders' libraries"
