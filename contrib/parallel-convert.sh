#!/usr/bin/env bash
# Converts a library with GNU parallel, one job per share, on this machine or on the machines of
# an ssh login file (each must see LIBRARY and OUTPUT at the same paths and have pagevoice-cli).
#   parallel-convert.sh LIBRARY OUTPUT [SHARDS] [SSHLOGINFILE]
# A share that fails for a while (exit 75: a full disk, a stalled tool) is tried again, up to
# PAGEVOICE_TRIES times in all (3), PAGEVOICE_RETRY_PAUSE seconds apart (10); any other failure
# ends it at once, since a damaged book stays damaged. parallel itself cannot retry by exit code.
# The job log lets a second run redo only the shares that failed (--resume-failed); --skip-done
# makes a redone share convert only what is not made yet. Each share keeps its own report, so the
# reports never share a file across machines. The exit status is the number of failed shares.
set -euo pipefail
library=$1
output=$2
shards=${3:-8}
logins=${4:-}
cli=${PAGEVOICE_CLI:-pagevoice-cli}
tries=${PAGEVOICE_TRIES:-3}
pause=${PAGEVOICE_RETRY_PAUSE:-10}
case $tries$pause in
    '' | *[!0-9]*)
        echo "PAGEVOICE_TRIES and PAGEVOICE_RETRY_PAUSE must be whole numbers" >&2
        exit 2
        ;;
esac

# Runs on the machine of the job, so everything it needs comes as arguments.
convert_share() {  # CLI LIBRARY OUTPUT SHARE SHARDS TRIES PAUSE
    local cli=$1 library=$2 output=$3 share=$4 shards=$5 tries=$6 pause=$7 try=1 status
    while :; do
        status=0
        "$cli" --quiet --skip-done -r "$library" -o "$output" --shard "$share/$shards" \
            --report "$output/report-$share.jsonl" || status=$?
        if [ "$status" -ne 75 ] || [ "$try" -ge "$tries" ]; then
            return "$status"
        fi
        try=$((try + 1))
        echo "share $share/$shards may pass when tried again; try $try of $tries" >&2
        sleep "$pause"
    done
}
export -f convert_share

where=(-S :)
if [ -n "$logins" ]; then
    where=(--sshloginfile "$logins")
fi
mkdir -p "$output"
seq 1 "$shards" | parallel "${where[@]}" --env convert_share \
    --joblog "$output/.parallel-joblog" --resume-failed \
    --quote convert_share "$cli" "$library" "$output" "{}" "$shards" "$tries" "$pause"
