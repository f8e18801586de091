#!/usr/bin/env bash
# Times pagevoice-cli on a long DjVu book against the plain tool chain, in one run:
#   - the chain fed the very text the program speaks (pagevoice-cli --print-text, espeak-ng -w,
#     lame -h), run before and after the program (interleaved) and averaged: the figure that counts;
#   - the raw chain (djvutxt -escape, espeak-ng -w, lame -h), for reference;
#   - the 2-core limit measured the same way: the engine's time plus two lame runs without
#     ReplayGain on the two halves of the chain's audio, side by side;
#   - seconds of audio each side made, peak memory, and the longest event-pump gap of the run;
#   - the time of one voice of each engine: eSpeak NG's English (the run compared above) and
#     Flite's rms, the preferred English voice under Automatic;
#   - recognition of 20 scanned pages (the corpus's Italian scan without a text layer): the
#     program's time per page against the plain chain (ddjvu to a 300 dpi grey image, tesseract
#     with automatic page segmentation and one thread), page after page.
#   convert-book.sh [PAGES] [BOOK.djvu]
# Without a book it makes one of PAGES pages (default 120) from public-domain prose in the shared
# corpus when it is there, else from the bundled sample texts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
pages=${1:-120}
book=${2:-}
cli=$top/build/pagevoice-cli
# Always the program as the sources stand (an incremental build is quick).
bash "$top/scripts/build.sh" release >/dev/null
need=()
for tool in /usr/bin/time:time espeak-ng:espeak-ng bc:bc tesseract:tesseract-ocr; do
    command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
if [ "${#need[@]}" -gt 0 ]; then
    apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/tmp" "$work/out" "$work/chain"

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

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache TEMP=$work/tmp
now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc -l; }
seconds() { lame --decode --quiet "$1" - 2>/dev/null | wc -c | awk '{printf "%.0f", ($1 - 44) / 44100}'; }

# The very text the program speaks, one marked-up line a line.
# The chain is eSpeak NG's English voice, so the program is compared with that voice.
espeak=(--voice espeak-ng:gmw/en)
"$cli" --print-text "${espeak[@]}" "$book" > "$work/chain/spoken.txt" 2>/dev/null

same_text_chain() {
    local t
    t=$(now)
    espeak-ng -w "$work/chain/same.wav" -f "$work/chain/spoken.txt"
    since "$t" > "$work/chain/engine"
    lame --quiet -h "$work/chain/same.wav" "$work/chain/same.mp3"
    since "$t"
}

first=$(same_text_chain)
t=$(now)
/usr/bin/time -f '%M' -o "$work/rss" "$cli" --each "${espeak[@]}" --volume 100 --rate 0 --timing \
    -o "$work/out" "$book" > /dev/null 2> "$work/cli.log"
ours=$(since "$t")
mkdir -p "$work/flite"
t=$(now)
"$cli" --each --voice flite:rms --volume 100 --rate 0 -o "$work/flite" "$book" > /dev/null 2>&1
flite=$(since "$t")
second=$(same_text_chain)
chain=$(echo "($first + $second) / 2" | bc -l)

t=$(now)
djvutxt -escape "$book" "$work/chain/raw.txt"
espeak-ng -w "$work/chain/raw.wav" -f "$work/chain/raw.txt"
lame --quiet -h "$work/chain/raw.wav" "$work/chain/raw.mp3"
raw=$(since "$t")

# The 2-core limit: the engine's time, then two encoders without ReplayGain on the two halves.
tail -c +45 "$work/chain/same.wav" > "$work/chain/same.pcm"
split -n 2 -d "$work/chain/same.pcm" "$work/chain/half"
t=$(now)
for half in "$work"/chain/half0*; do
    lame --quiet -h --noreplaygain -r -s 22.05 --bitwidth 16 -m m "$half" "$half.mp3" 2>/dev/null &
done
wait
limit=$(echo "$(cat "$work/chain/engine") + $(since "$t")" | bc -l)

printf 'pagevoice-cli            : %7.1f s  (%s s of audio)\n' "$ours" "$(seconds "$work"/out/*.mp3)"
printf 'chain, same text (mean)  : %7.1f s  (%s s of audio; runs %.1f and %.1f)\n' "$chain" \
    "$(seconds "$work/chain/same.mp3")" "$first" "$second"
printf 'ratio to same-text chain : %7.3f\n' "$(echo "$ours / $chain" | bc -l)"
printf 'raw chain                : %7.1f s  (%s s of audio)\n' "$raw" "$(seconds "$work/chain/raw.mp3")"
printf 'ratio to raw chain       : %7.3f\n' "$(echo "$ours / $raw" | bc -l)"
printf '2-core limit             : %7.1f s  (ratio %.3f)\n' "$limit" "$(echo "$limit / $chain" | bc -l)"
printf 'one voice of each engine : eSpeak NG English %.1f s, Flite rms %.1f s (%s s of audio)\n' \
    "$ours" "$flite" "$(seconds "$work"/flite/*.mp3)"
printf 'peak memory              : %7.1f MB\n' "$(echo "$(cat "$work/rss") / 1024" | bc -l)"
grep -o 'longest wait of the main thread: .*' "$work/cli.log" || true

# Recognition: the same 20 scanned pages, the program (with its first pass that finds the language)
# against the chain, one page after another with one thread.
scan=$top/../shared/corpus/test065C.djvu
if [ -f "$scan" ]; then
    ocr_pages=20
    t=$(now)
    "$cli" --print-text --pages "1-$ocr_pages" "$scan" > "$work/ocr.txt" 2>/dev/null
    ours_ocr=$(since "$t")
    t=$(now)
    for page in $(seq 1 "$ocr_pages"); do
        ddjvu -format=pgm -scale=300 -page="$page" "$scan" "$work/chain/page.pgm"
        OMP_THREAD_LIMIT=1 tesseract "$work/chain/page.pgm" - --psm 3 -l ita \
            >> "$work/chain/ocr.txt" 2>/dev/null
    done
    rm -f "$work/chain/page.pgm"
    chain_ocr=$(since "$t")
    printf 'recognition, %d pages     : %7.2f s a page (chain %.2f s a page, ratio %.3f)\n' \
        "$ocr_pages" "$(echo "$ours_ocr / $ocr_pages" | bc -l)" \
        "$(echo "$chain_ocr / $ocr_pages" | bc -l)" "$(echo "$ours_ocr / $chain_ocr" | bc -l)"
fi
