#!/usr/bin/env bash
# The GNU parallel recipe converts a small library of real DjVu files in two jobs at once: every
# document once, in a mirrored tree, with a report line each; a second run redoes nothing.
#   parallel_recipe_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
top=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache TEMP=$work/tmp
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TEMP" "$work/lib/a" "$work/lib/b/c"
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'The first book is short.\n' > "$work/p1"
printf 'The second book is short too.\n' > "$work/p2"
printf 'And a third one.\n' > "$work/p3"
bash "$top/scripts/make-djvu.sh" "$work/lib/a/book.djvu" "$work/p1" >/dev/null
bash "$top/scripts/make-djvu.sh" "$work/lib/b/c/book.djvu" "$work/p2" >/dev/null
bash "$top/scripts/make-djvu.sh" "$work/lib/third one.djvu" "$work/p3" >/dev/null

export PAGEVOICE_CLI=$build/pagevoice-cli
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/audio" 2 ||
    fail "the recipe failed"
made=$(cd "$work/audio" && find . -name '*.mp3' | sort | tr '\n' ' ')
[ "$made" = "./a/book.mp3 ./b/c/book.mp3 ./third one.mp3 " ] || fail "made: $made"
lines=$(cat "$work"/audio/report-*.jsonl | wc -l)
[ "$lines" -eq 3 ] || fail "$lines report lines"
python3 -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1])]' \
    <(cat "$work"/audio/report-*.jsonl) || fail "a report line is no JSON"
[ "$(cat "$work"/audio/report-*.jsonl | grep -c '"state":"made"')" -eq 3 ] ||
    fail "not every document was made"

# Again: the job log says every share succeeded, so nothing is redone.
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/audio" 2 || fail "the second run failed"
[ "$(cat "$work"/audio/report-*.jsonl | wc -l)" -eq 3 ] || fail "a share was redone"
echo "parallel recipe: ok"
