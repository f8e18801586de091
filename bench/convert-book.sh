#!/usr/bin/env bash
# Converts a long DjVu book with pagevoice-cli and, in the same run, the plain tool chain a user
# could type instead (djvutxt -escape, espeak-ng -w, lame -h) on the same document. Prints both
# wall times, their ratio and the conversion's peak memory.
#   convert-book.sh [PAGES] [BOOK.djvu]
# Without a book it makes one of PAGES pages (default 120) from public-domain prose in the shared
# corpus when it is there, else from the bundled sample texts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
pages=${1:-120}
book=${2:-}
cli=$top/build/pagevoice-cli
[ -x "$cli" ] || bash "$top/scripts/build.sh" release >/dev/null
command -v /usr/bin/time >/dev/null || { apt-get install -y -qq time >/dev/null; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/tmp" "$work/out" "$work/plain"

if [ -z "$book" ]; then
    corpus=$top/../shared/corpus
    if [ -f "$corpus/testE007.djvu" ]; then
        djvutxt "$corpus/testE007.djvu" "$work/prose.txt"
        djvutxt "$corpus/test045C.djvu" >> "$work/prose.txt"
    else
        cat "$top"/samples/*/*.txt > "$work/prose.txt"
    fi
    # Plain lines of prose, cut into pages of about 25 lines.
    tr -d '\013\035\037\014' < "$work/prose.txt" | grep -v '^[[:space:]]*$' > "$work/lines.txt"
    mkdir -p "$work/pages"
    while [ "$(wc -l < "$work/lines.txt")" -lt $((pages * 25)) ]; do
        cat "$work/lines.txt" "$work/lines.txt" > "$work/more.txt" && mv "$work/more.txt" "$work/lines.txt"
    done
    head -n $((pages * 25)) "$work/lines.txt" | split -l 25 -d -a 4 - "$work/pages/p"
    book=$work/book.djvu
    bash "$top/scripts/make-djvu.sh" "$book" "$work"/pages/p*
fi
chars=$(djvutxt "$book" | wc -c)
echo "book: $book ($(djvused "$book" -e n) pages, $chars characters of text)"

export HOME=$work/home XDG_CONFIG_HOME=$work/config TEMP=$work/tmp
start=$(date +%s.%N)
/usr/bin/time -f '%M' -o "$work/rss" "$cli" --each --volume 100 --rate 0 \
    -o "$work/out" "$book" > /dev/null 2> "$work/cli.log"
end=$(date +%s.%N)
ours=$(echo "$end - $start" | bc -l)

start=$(date +%s.%N)
djvutxt -escape "$book" "$work/plain/book.txt"
espeak-ng -w "$work/plain/book.wav" -f "$work/plain/book.txt"
lame --quiet -h "$work/plain/book.wav" "$work/plain/book.mp3"
end=$(date +%s.%N)
plain=$(echo "$end - $start" | bc -l)

seconds() { lame --decode --quiet "$1" - 2>/dev/null | wc -c | awk '{printf "%.0f", ($1 - 44) / 44100}'; }
printf 'pagevoice-cli : %7.1f s  (%s s of audio)\n' "$ours" "$(seconds "$work"/out/*.mp3)"
printf 'plain chain   : %7.1f s  (%s s of audio)\n' "$plain" "$(seconds "$work/plain/book.mp3")"
printf 'ratio         : %7.3f\n' "$(echo "$ours / $plain" | bc -l)"
printf 'peak memory   : %7.1f MB\n' "$(echo "$(cat "$work/rss") / 1024" | bc -l)"
