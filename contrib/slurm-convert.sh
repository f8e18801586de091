#!/usr/bin/env bash
# Converts a library as a Slurm job array, one share per array task. Every node must see LIBRARY
# and OUTPUT at the same paths (a shared file system) and have pagevoice-cli.
#   sbatch [--array=1-N] slurm-convert.sh LIBRARY OUTPUT [SHARDS]
# The array runs from 1 to the number of shares; SHARDS is only needed when resubmitting some
# tasks (--array=3,7 with SHARDS 8), since the share count otherwise is the array's size.
# --skip-done makes a resubmitted task convert only what is not made yet. Each task keeps its own
# report: appends under a lock are not to be trusted on a network file system.
# Slurm requeues on a node's failure but never by exit status, so a task whose failure may pass
# when tried again (exit 75: a full disk, a stalled tool) requeues itself, at most
# PAGEVOICE_REQUEUES times (3, counting the node failures); a damaged book (exit 1) is never
# requeued, since it stays damaged. The task ends with the converter's exit status.
#SBATCH --job-name=pagevoice
#SBATCH --array=1-8
#SBATCH --cpus-per-task=1
#SBATCH --requeue
#SBATCH --output=pagevoice-%A_%a.log
set -euo pipefail
library=$1
output=$2
shards=${3:-${SLURM_ARRAY_TASK_COUNT:?run this as a Slurm array job (sbatch --array=1-N)}}
share=${SLURM_ARRAY_TASK_ID:?run this as a Slurm array job (sbatch --array=1-N)}
cli=${PAGEVOICE_CLI:-pagevoice-cli}
requeues=${PAGEVOICE_REQUEUES:-3}
case $requeues in
    '' | *[!0-9]*)
        echo "PAGEVOICE_REQUEUES must be a whole number" >&2
        exit 2
        ;;
esac
if [ "$share" -lt 1 ] || [ "$share" -gt "$shards" ]; then
    echo "array task $share is outside 1-$shards: submit with --array=1-$shards" >&2
    exit 2
fi
# The converter finds the cores it may use by itself; Slurm's count is passed on to be explicit.
jobs=()
if [ -n "${SLURM_CPUS_PER_TASK:-}" ]; then
    jobs=(--jobs "$SLURM_CPUS_PER_TASK")
fi
mkdir -p "$output"
status=0
"$cli" --quiet --skip-done "${jobs[@]}" -r "$library" -o "$output" --shard "$share/$shards" \
    --report "$output/report-$share.jsonl" || status=$?
if [ "$status" -eq 75 ]; then
    # The array's own id would requeue every task of it, not just this one.
    task=${SLURM_JOB_ID:-}
    if [ -n "${SLURM_ARRAY_JOB_ID:-}" ]; then
        task=${SLURM_ARRAY_JOB_ID}_$share
    fi
    restarts=${SLURM_RESTART_COUNT:-0}
    if [ "$restarts" -ge "$requeues" ]; then
        echo "share $share/$shards failed again after $restarts requeues; giving up" >&2
    elif [ -z "$task" ]; then
        echo "no Slurm job id to requeue share $share/$shards by" >&2
    else
        echo "share $share/$shards may pass when tried again; requeuing $task" >&2
        scontrol requeue "$task" || echo "could not requeue $task" >&2
    fi
fi
exit "$status"
