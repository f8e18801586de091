#!/usr/bin/env bash
# How long pagevoice-cli takes to end after Ctrl+C or SIGTERM, at random moments of a run: from
# the signal to the process's end, each with its exit status, then the median and the longest.
#   stop-latency.sh [MOMENTS] [BOOK.djvu] [JOBS]
# MOMENTS (default 20) are spread at random over the first 12 seconds, where the run reads,
# shapes and starts its speakers; the book defaults to the corpus's Russian manual.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
moments=${1:-20}
book=${2:-$top/../shared/corpus/djvulibre-book-ru.djvu}
jobs=${3:-$(nproc)}
bash "$top/scripts/build.sh" release >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache
export TEMP=$scratch/tmp
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TEMP"
times=()
for _ in $(seq "$moments"); do
    rm -rf "$scratch/out"
    mkdir "$scratch/out"
    wait_ms=$((RANDOM % 12000))
    signal=$([ $((RANDOM % 2)) -eq 0 ] && echo INT || echo TERM)
    "$top/build/pagevoice-cli" -q --jobs "$jobs" -o "$scratch/out" "$book" >/dev/null 2>&1 &
    pid=$!
    sleep "$(bc <<<"scale=3; $wait_ms / 1000")"
    start=$(date +%s%N)
    kill -"$signal" "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    took=$((($(date +%s%N) - start) / 1000000))
    times+=("$took")
    printf 'signal %-4s at %5d ms: ended in %4d ms, exit %d\n' "$signal" "$wait_ms" "$took" "$status"
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "median $(sed -n "$(((moments + 1) / 2))p" <<<"$sorted") ms, longest $(tail -1 <<<"$sorted") ms"
