#!/usr/bin/env bash
# Converts a library as a Slurm job array, one share per array task. Every node must see LIBRARY
# and OUTPUT at the same paths (a shared file system) and have pagevoice-cli.
#   sbatch [--array=1-N] slurm-convert.sh LIBRARY OUTPUT [SHARDS]
# The array runs from 1 to the number of shares; SHARDS is only needed when resubmitting some
# tasks (--array=3,7 with SHARDS 8), since the share count otherwise is the array's size.
# --skip-done makes a resubmitted task convert only what is not made yet. Each task keeps its own
# report: appends under a lock are not to be trusted on a network file system.
#SBATCH --job-name=pagevoice
#SBATCH --array=1-8
#SBATCH --cpus-per-task=1
#SBATCH --output=pagevoice-%A_%a.log
set -euo pipefail
library=$1
output=$2
shards=${3:-${SLURM_ARRAY_TASK_COUNT:?run this as a Slurm array job (sbatch --array=1-N)}}
share=${SLURM_ARRAY_TASK_ID:?run this as a Slurm array job (sbatch --array=1-N)}
cli=${PAGEVOICE_CLI:-pagevoice-cli}
if [ "$share" -lt 1 ] || [ "$share" -gt "$shards" ]; then
    echo "array task $share is outside 1-$shards: submit with --array=1-$shards" >&2
    exit 2
fi
mkdir -p "$output"
exec "$cli" --quiet --skip-done -r "$library" -o "$output" --shard "$share/$shards" \
    --report "$output/report-$share.jsonl"
