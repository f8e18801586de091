#!/usr/bin/env bash
# Converts a library with GNU parallel, one job per share, on this machine or on the machines of
# an ssh login file (each must see LIBRARY and OUTPUT at the same paths and have pagevoice-cli).
#   parallel-convert.sh LIBRARY OUTPUT [SHARDS] [SSHLOGINFILE]
# The job log lets a second run redo only the shares that failed (--resume-failed); --skip-done
# makes a redone share convert only what is not made yet. Each share keeps its own report, so the
# reports never share a file across machines. The exit status is the number of failed shares.
set -euo pipefail
library=$1
output=$2
shards=${3:-8}
logins=${4:-}
cli=${PAGEVOICE_CLI:-pagevoice-cli}
where=(-S :)
if [ -n "$logins" ]; then
    where=(--sshloginfile "$logins")
fi
mkdir -p "$output"
seq 1 "$shards" | parallel "${where[@]}" --joblog "$output/.parallel-joblog" --resume-failed \
    --quote "$cli" --quiet --skip-done -r "$library" -o "$output" --shard "{}/$shards" \
    --report "$output/report-{}.jsonl"
