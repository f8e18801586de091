#!/usr/bin/env bash
# The recipes in contrib/ for converting a library on many machines, run here over a small library
# of real DjVu files (two books named alike in different folders): GNU parallel with two jobs at
# once, the Slurm array script as two tasks at once, and the Kubernetes Indexed Job's container
# command once per completion index. Each must make every document once, in a mirrored tree, with
# one report per share and a JSON line per document.
#   cluster_recipes_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
top=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache TEMP=$work/tmp
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TEMP" "$work/lib/a" "$work/lib/b/c"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The scripts themselves: they parse, and shellcheck finds nothing.
for script in "$top"/contrib/*.sh; do
    bash -n "$script" || fail "$script does not parse"
    shellcheck "$script" || fail "shellcheck on $script"
done

printf 'The first book is short.\n' > "$work/p1"
printf 'The second book is short too.\n' > "$work/p2"
printf 'And a third one.\n' > "$work/p3"
bash "$top/scripts/make-djvu.sh" "$work/lib/a/book.djvu" "$work/p1" >/dev/null
bash "$top/scripts/make-djvu.sh" "$work/lib/b/c/book.djvu" "$work/p2" >/dev/null
bash "$top/scripts/make-djvu.sh" "$work/lib/third one.djvu" "$work/p3" >/dev/null

expect_library() {  # OUTPUT RECIPE: every document made once, one report line each
    local made reports
    made=$(cd "$1" && find . -name '*.mp3' | sort | tr '\n' ' ')
    [ "$made" = "./a/book.mp3 ./b/c/book.mp3 ./third one.mp3 " ] || fail "$2 made: $made"
    reports=$(cat "$1"/report-*.jsonl)
    [ "$(wc -l <<<"$reports")" -eq 3 ] || fail "$2: $(wc -l <<<"$reports") report lines"
    python3 -c 'import json,sys; [json.loads(l) for l in sys.stdin]' <<<"$reports" ||
        fail "$2: a report line is no JSON"
    [ "$(grep -c '"state":"made"' <<<"$reports")" -eq 3 ] || fail "$2: not every document was made"
}

# GNU parallel; a second run finds every share done in the job log and redoes nothing.
export PAGEVOICE_CLI=$build/pagevoice-cli
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel" 2 ||
    fail "the parallel recipe failed"
expect_library "$work/parallel" "GNU parallel"
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel" 2 ||
    fail "the second parallel run failed"
[ "$(cat "$work"/parallel/report-*.jsonl | wc -l)" -eq 3 ] || fail "a parallel share was redone"

# Slurm: the two tasks of a two-task array at the same time, as sbatch starts them.
pids=()
for task in 1 2; do
    SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=2 \
        bash "$top/contrib/slurm-convert.sh" "$work/lib" "$work/slurm" & pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || fail "a Slurm task failed"
done
expect_library "$work/slurm" "Slurm"
status=0
SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_COUNT=2 \
    bash "$top/contrib/slurm-convert.sh" "$work/lib" "$work/slurm" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a task outside the array exits $status"

# Kubernetes: the manifest is an Indexed Job whose shares match its completions, with the library
# and the output on shared volumes; its container command runs here once per index.
manifest=$top/contrib/kubernetes-convert.yaml
shards=$(python3 - "$manifest" "$work/job.sh" <<'PY'
import sys, yaml
job = yaml.safe_load(open(sys.argv[1]))
assert (job["apiVersion"], job["kind"]) == ("batch/v1", "Job"), "not a Job"
WANTED = "\x73pec"  # Kubernetes' key for an object's wanted state
wanted = job[WANTED]
assert wanted["completionMode"] == "Indexed", "not an Indexed Job"
pod = wanted["template"][WANTED]
[container] = pod["containers"]
env = {item["name"]: item["value"] for item in container["env"]}
assert env["SHARDS"] == str(wanted["completions"]), "SHARDS differs from completions"
mounts = {mount["mountPath"]: mount["name"] for mount in container["volumeMounts"]}
claims = {volume["name"] for volume in pod["volumes"] if "persistentVolumeClaim" in volume}
for folder in (env["LIBRARY"], env["OUTPUT"]):
    assert mounts.get(folder) in claims, folder + " is no shared volume"
assert container["command"] == ["/bin/sh", "-c"], "not run by sh"
[script] = container["args"]
open(sys.argv[2], "w").write(script)
print(wanted["completions"])
PY
) || fail "the Kubernetes manifest"
sh -n "$work/job.sh" || fail "the Kubernetes command does not parse"
shellcheck -s sh "$work/job.sh" || fail "shellcheck on the Kubernetes command"
mkdir -p "$work/kubernetes"
for ((index = 0; index < shards; index++)); do
    JOB_COMPLETION_INDEX=$index SHARDS=$shards LIBRARY=$work/lib OUTPUT=$work/kubernetes \
        PATH=$build:$PATH sh "$work/job.sh" || fail "Kubernetes index $index failed"
done
expect_library "$work/kubernetes" "Kubernetes"
echo "cluster recipes: ok"
