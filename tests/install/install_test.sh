#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop finds there: the programs,
# the menu entry, the icons, the software-centre metadata (with the screenshot the window smoke
# test made), the manual pages and the shell completion; then builds the Debian package and
# checks its control fields and contents, and that lintian finds no error or warning in it.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$scratch/usr
app_id=org.pagevoice.Pagevoice

cmake --install "$build" --prefix "$prefix" >/dev/null

# The layout, file by file (the samples apart).
expected="bin/pagevoice
bin/pagevoice-cli
libexec/pagevoice/pagevoice-djvuinfo
libexec/pagevoice/pagevoice-ocr
libexec/pagevoice/pagevoice-speaker
share/applications/$app_id.desktop
share/bash-completion/completions/pagevoice-cli
share/doc/pagevoice/changelog.Debian.gz
share/doc/pagevoice/copyright
share/icons/hicolor/128x128/apps/$app_id.png
share/icons/hicolor/16x16/apps/$app_id.png
share/icons/hicolor/24x24/apps/$app_id.png
share/icons/hicolor/256x256/apps/$app_id.png
share/icons/hicolor/32x32/apps/$app_id.png
share/icons/hicolor/48x48/apps/$app_id.png
share/icons/hicolor/64x64/apps/$app_id.png
share/icons/hicolor/scalable/apps/$app_id.svg
share/lintian/overrides/pagevoice
share/man/man1/pagevoice-cli.1.gz
share/man/man1/pagevoice.1.gz
share/metainfo/$app_id.metainfo.xml"
actual=$(cd "$prefix" && find . -type f ! -path './share/pagevoice/Samples/*' | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "installed files differ:"$'\n'"$(diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual"))"
ls "$prefix"/share/pagevoice/Samples/*.djvu >/dev/null || fail "no sample documents installed"
for size in 16 24 32 48 64 128 256; do
    drawn=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    [ "$drawn" = "${size}x${size}" ] || fail "the ${size}-pixel icon is $drawn"
done

# The menu entry: valid, opens DjVu documents, names the installed program and icon.
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=pagevoice %F' "$desktop" || fail "Exec does not take files"
grep -q '^MimeType=.*image/vnd\.djvu;' "$desktop" || fail "no DjVu MIME type"
grep -qx 'Categories=AudioVideo;Audio;' "$desktop" || fail "categories"
grep -qx "Icon=$app_id" "$desktop" || fail "icon name"

# The software-centre metadata, with the version the programs report.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
version=$("$prefix/bin/pagevoice-cli" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch the desktop entry"
shot=$build/screenshots/main-window.png
grep -q "/screenshots/$(basename "$shot")</image>" "$metainfo" || fail "metainfo screenshot name"
[ -s "$shot" ] || fail "no screenshot from the window smoke test at $shot"
width=$(identify -format '%w' "$shot")
[ "$width" -ge 640 ] || fail "screenshot only $width pixels wide"

# The manual pages: no warnings, and every option of the programs' own help is explained.
for page in pagevoice pagevoice-cli; do
    file=$prefix/share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page warns: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$file" 2>/dev/null)
    grep -q "$version" <<<"$text" || fail "man $page does not show version $version"
    for option in $(QT_QPA_PLATFORM=offscreen "$prefix/bin/$page" --help 2>/dev/null |
        grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$option" <<<"$text" || fail "man $page does not explain $option"
    done
done
# The exit codes the command line's help names are the ones its manual explains, and no more.
help_codes=$("$prefix/bin/pagevoice-cli" --help | sed -n '/^Exit status:/,/^$/p' |
    grep -oE '\b[0-9]+\b' | sort -u | tr '\n' ' ')
man_codes=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/pagevoice-cli.1.gz" |
    sed -n '/^EXIT STATUS/,/^[A-Z]/p' | grep -oE '^ {7}[0-9]+(, [0-9]+)?' | grep -oE '[0-9]+' |
    sort -u | tr '\n' ' ')
[ -n "$help_codes" ] && [ "$help_codes" = "$man_codes" ] ||
    fail "exit codes: --help names '$help_codes', the manual '$man_codes'"

# The completion, from the installed programs.
complete_words() {  # the words of a command line; prints what TAB offers for the last one
    PATH=$prefix/bin:$PATH bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _pagevoice_cli
        printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/pagevoice-cli" "$@"
}
mkdir -p "$scratch/docs/Sub Folder"
touch "$scratch/docs/a.djvu" "$scratch/docs/B.DJV" "$scratch/docs/notes.txt"
[ "$(complete_words pagevoice-cli --skip | sort | tr '\n' ' ')" = \
    "--skip-contents --skip-done --skip-page-furniture " ] ||
    fail "option completion: $(complete_words pagevoice-cli --skip)"
[ "$(cd "$scratch" && complete_words pagevoice-cli docs/ | sort | tr '\n' ' ')" = \
  "docs/B.DJV docs/Sub Folder docs/a.djvu " ] ||
    fail "document completion: $(cd "$scratch" && complete_words pagevoice-cli docs/)"
[ "$(cd "$scratch" && complete_words pagevoice-cli -o docs/)" = "docs/Sub Folder" ] ||
    fail "folder completion"
# Captured first: grep -q ends early, and under pipefail the writer's SIGPIPE would fail the test.
voices=$(complete_words pagevoice-cli --voice eSpeak)
grep -q '^eSpeak\\ NG\\ English' <<<"$voices" || fail "voice completion: $voices"
[ "$(complete_words pagevoice-cli --voice au)" = auto ] || fail "automatic voice completion"

# The Debian package.
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/pagevoice_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = pagevoice ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in djvulibre-bin espeak-ng-data libexttextcat-data qt6-qpa-plugins libqt6widgets6 \
    libespeak-ng1 libflite1 libmp3lame0 libexttextcat-2.0-0 libtag1v5 libdjvulibre21 libxxhash0 libc6; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/pagevoice ./usr/bin/pagevoice-cli ./usr/libexec/pagevoice/pagevoice-speaker \
    ./usr/libexec/pagevoice/pagevoice-djvuinfo ./usr/libexec/pagevoice/pagevoice-ocr \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" ./usr/share/man/man1/pagevoice.1.gz \
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    ./usr/share/bash-completion/completions/pagevoice-cli ./usr/share/doc/pagevoice/copyright \
    ./usr/share/doc/pagevoice/changelog.Debian.gz; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
grep -qx 'License: GPL-3+' "$prefix/share/doc/pagevoice/copyright" && grep -q 'Version 3' \
    "$source/LICENSE" || fail "the copyright file does not name the licence of LICENSE"

# The metadata's release and the changelog's entry carry one date, the build's: SOURCE_DATE_EPOCH
# when set, else the last commit's.
changelog_date() { gzip -dc "$1" | sed -n 's/^ -- .*>  //p'; }
released=$(grep -oE '<release version="[^"]+" date="[0-9]{4}-[0-9]{2}-[0-9]{2}"' "$metainfo" |
    grep -oE '[0-9]{4}-[0-9]{2}-[0-9]{2}') || fail "the metainfo release has no date"
logged=$(changelog_date "$prefix/share/doc/pagevoice/changelog.Debian.gz")
[ "$(date -u -d "$logged" +%F)" = "$released" ] ||
    fail "the metainfo release is dated $released, the changelog $logged"
mkdir "$scratch/dated"
SOURCE_DATE_EPOCH=86400 cmake -DSOURCE_DIR="$source" -DBINARY_DIR="$scratch/dated" \
    -DPROJECT_VERSION="$version" -DDEBIAN_VERSION="$version-1" -DMAINTAINER="A <a@b.example>" \
    -DGZIP=gzip -P "$source/data/dated-files.cmake"
grep -q "<release version=\"$version\" date=\"1970-01-02\"/>" \
    "$scratch/dated/$app_id.metainfo.xml" ||
    fail "SOURCE_DATE_EPOCH does not date the metainfo release"
[ "$(changelog_date "$scratch/dated/changelog.Debian.gz")" = "Fri, 02 Jan 1970 00:00:00 +0000" ] ||
    fail "SOURCE_DATE_EPOCH does not date the changelog"

# lintian as Debian runs it: no error and no warning (but what the package's own overrides hold,
# each with its reason).
findings=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>&1)
if grep -qE '^[EW]: ' <<<"$findings"; then
    fail "lintian:"$'\n'"$findings"
fi

# The installed command line converts an installed sample on its own.
mkdir -p "$scratch/home" "$scratch/out" "$scratch/tmp"
sample=$(ls "$prefix"/share/pagevoice/Samples/*.djvu | head -n 1)
written=$(HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config \
    XDG_CACHE_HOME=$scratch/home/.cache TMPDIR=$scratch/tmp \
    "$prefix/bin/pagevoice-cli" --quiet --each -o "$scratch/out" "$sample")
[ "$written" = "$scratch/out/$(basename "${sample%.djvu}").mp3" ] || fail "installed run wrote: $written"
echo "install layout, desktop entry, metadata, manual pages, completion and package are right"
