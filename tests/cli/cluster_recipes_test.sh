#!/usr/bin/env bash
# The recipes in contrib/ for converting a library on many machines, run here over a small library
# of real DjVu files (two books named alike in different folders): GNU parallel with two jobs at
# once, the Slurm array script as two tasks at once, and the Kubernetes Indexed Job's container
# command once per completion index. Each must make every document once, in a mirrored tree, with
# one report per share and a whole JSON record per document. Each must also run a share again when
# the converter fails in a way that may pass (exit 75), a bounded number of times, and never when a
# book is damaged (exit 1): a stand-in for pagevoice-cli fails the first calls of each share and
# counts them, and for Slurm a stand-in scontrol writes down what it is asked to requeue.
#   cluster_recipes_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
top=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache TEMP=$work/tmp
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TEMP" "$work/lib/a" "$work/lib/b/c" "$work/badlib" \
    "$work/bin" "$work/sched"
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
# A library with a damaged book beside a sound one.
cp "$work/lib/a/book.djvu" "$work/badlib/good.djvu"
head -c 6000 /dev/urandom > "$work/badlib/broken.djvu"

# The stand-in for pagevoice-cli: the first FLAKY_FAILS calls for each share fail as a full disk
# would, the later ones run the real program; each call is written down as a line under FLAKY_STATE.
cat > "$work/bin/pagevoice-cli" <<'STANDIN'
#!/usr/bin/env bash
set -euo pipefail
share=all
previous=
for arg in "$@"; do
    if [ "$previous" = --shard ]; then share=${arg%/*}; fi
    previous=$arg
done
mkdir -p "$FLAKY_STATE"
echo "$*" >> "$FLAKY_STATE/calls-$share"
if [ "$(wc -l < "$FLAKY_STATE/calls-$share")" -le "$FLAKY_FAILS" ]; then
    echo "pagevoice-cli stand-in: the disk is full, for now" >&2
    exit 75
fi
exec "$REAL_CLI" "$@"
STANDIN
# The stand-in for Slurm's scontrol writes down what it is asked.
cat > "$work/sched/scontrol" <<'STANDIN'
#!/bin/sh
echo "$*" >> "$SCONTROL_LOG"
STANDIN
chmod +x "$work/bin/pagevoice-cli" "$work/sched/scontrol"
export REAL_CLI=$build/pagevoice-cli SCONTROL_LOG=$work/scontrol.log
flaky=$work/bin/pagevoice-cli
calls() {  # STATE SHARE...: how often the stand-in ran for each share
    local share counts=()
    for share in "${@:2}"; do
        if [ -e "$1/calls-$share" ]; then
            counts+=("$(($(wc -l < "$1/calls-$share")))")
        else
            counts+=(0)
        fi
    done
    echo "${counts[*]}"
}
requeued() {  # what scontrol was asked so far, on one line
    if [ -e "$SCONTROL_LOG" ]; then tr '\n' ';' < "$SCONTROL_LOG"; fi
}

check_reports() {  # OUTPUT RECIPE: each line of each share's report is a whole record
    python3 - "$1" <<'PY' || fail "$2: a report is wrong"
import datetime, glob, json, os, re, sys
out = os.path.realpath(sys.argv[1])
FIELDS = {"source", "state", "result", "reason", "failure", "pages_read", "pages", "host", "shard",
          "started", "ended"}
for path in glob.glob(os.path.join(out, "report-*.jsonl")):
    share = re.search(r"report-(\d+)\.jsonl$", path).group(1)
    for line in open(path):
        record = json.loads(line)
        where = path + ": " + record.get("source", "?")
        assert FIELDS <= record.keys(), where + " lacks " + str(sorted(FIELDS - record.keys()))
        assert record["shard"].split("/")[0] == share, where + " is of share " + record["shard"]
        assert record["host"], where + " names no host"
        for moment in (record["started"], record["ended"]):
            datetime.datetime.fromisoformat(moment.replace("Z", "+00:00"))
        if record["state"] == "made":
            result = record["result"]
            assert os.path.isabs(result), where + " gives its result as " + result
            assert os.path.isfile(result), where + ": no " + result
            assert os.path.commonpath([out, os.path.realpath(result)]) == out, where + " elsewhere"
            assert record["failure"] == "", where + " was made, yet failed"
            assert record["pages"] >= 1 and record["pages_read"] == record["pages"], where + " pages"
        else:
            assert record["failure"] in ("permanent", "transient"), where + " failure"
PY
}
expect_library() {  # OUTPUT RECIPE: every document made once, one report line each
    local made reports
    made=$(cd "$1" && find . -name '*.mp3' | sort | tr '\n' ' ')
    [ "$made" = "./a/book.mp3 ./b/c/book.mp3 ./third one.mp3 " ] || fail "$2 made: $made"
    reports=$(cat "$1"/report-*.jsonl)
    [ "$(wc -l <<<"$reports")" -eq 3 ] || fail "$2: $(wc -l <<<"$reports") report lines"
    python3 -c 'import json,sys; [json.loads(l) for l in sys.stdin]' <<<"$reports" ||
        fail "$2: a report line is no JSON"
    [ "$(grep -c '"state":"made"' <<<"$reports")" -eq 3 ] || fail "$2: not every document was made"
    check_reports "$1" "$2"
}
expect_broken() {  # OUTPUT RECIPE: the sound book made, the damaged one failed for good
    local made reports
    made=$(cd "$1" && find . -name '*.mp3' | sort | tr '\n' ' ')
    [ "$made" = "./good.mp3 " ] || fail "$2 made: $made"
    reports=$(cat "$1"/report-*.jsonl)
    [ "$(wc -l <<<"$reports")" -eq 2 ] || fail "$2: $(wc -l <<<"$reports") report lines"
    grep '"state":"failed"' <<<"$reports" | grep -q '"failure":"permanent"' ||
        fail "$2: the damaged book is no permanent failure"
    check_reports "$1" "$2"
}

# GNU parallel; a second run finds every share done in the job log and redoes nothing.
export PAGEVOICE_CLI=$build/pagevoice-cli
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel" 2 ||
    fail "the parallel recipe failed"
expect_library "$work/parallel" "GNU parallel"
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel" 2 ||
    fail "the second parallel run failed"
[ "$(cat "$work"/parallel/report-*.jsonl | wc -l)" -eq 3 ] || fail "a parallel share was redone"
# More shares than books: an empty share still leaves its (empty) report.
bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel-empty" 5 ||
    fail "the parallel recipe with empty shares failed"
expect_library "$work/parallel-empty" "GNU parallel with empty shares"
for share in 1 2 3 4 5; do
    [ -e "$work/parallel-empty/report-$share.jsonl" ] || fail "empty share $share left no report"
done

# A failure that may pass is tried again and the run ends well; one that does not pass is given up
# after PAGEVOICE_TRIES tries; a damaged book is tried once, and fails its share.
export PAGEVOICE_RETRY_PAUSE=0
FLAKY_STATE=$work/parallel-flaky.calls FLAKY_FAILS=1 PAGEVOICE_CLI=$flaky \
    bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel flaky" 2 ||
    fail "the parallel recipe failed after a failure that passed"
expect_library "$work/parallel flaky" "GNU parallel, tried again"
[ "$(calls "$work/parallel-flaky.calls" 1 2)" = "2 2" ] ||
    fail "GNU parallel ran the shares $(calls "$work/parallel-flaky.calls" 1 2) times, not twice"
status=0
FLAKY_STATE=$work/parallel-stuck.calls FLAKY_FAILS=99 PAGEVOICE_TRIES=2 PAGEVOICE_CLI=$flaky \
    bash "$top/contrib/parallel-convert.sh" "$work/lib" "$work/parallel-stuck" 2 2>/dev/null ||
    status=$?
[ "$status" -eq 2 ] || fail "GNU parallel with two shares that never pass exits $status"
[ "$(calls "$work/parallel-stuck.calls" 1 2)" = "2 2" ] ||
    fail "GNU parallel tried the shares $(calls "$work/parallel-stuck.calls" 1 2) times, not 2"
status=0
FLAKY_STATE=$work/parallel-broken.calls FLAKY_FAILS=0 PAGEVOICE_CLI=$flaky \
    bash "$top/contrib/parallel-convert.sh" "$work/badlib" "$work/parallel-broken" 2 2>/dev/null ||
    status=$?
[ "$status" -eq 1 ] || fail "GNU parallel with a damaged book exits $status"
[ "$(calls "$work/parallel-broken.calls" 1 2)" = "1 1" ] ||
    fail "GNU parallel ran the shares $(calls "$work/parallel-broken.calls" 1 2) times"
expect_broken "$work/parallel-broken" "GNU parallel with a damaged book"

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

slurm_task() {  # TASK LIBRARY OUTPUT: one task of the two-task array 4242, with the stand-ins
    SLURM_ARRAY_JOB_ID=4242 SLURM_JOB_ID=$((4242 + $1)) SLURM_ARRAY_TASK_ID=$1 \
        SLURM_ARRAY_TASK_COUNT=2 SLURM_CPUS_PER_TASK=1 PAGEVOICE_CLI=$flaky \
        PATH=$work/sched:$PATH bash "$top/contrib/slurm-convert.sh" "$2" "$3" 2>/dev/null
}
# A failure that may pass requeues the task, itself and not the whole array; the requeued run
# (Slurm counts it in SLURM_RESTART_COUNT) then makes the share.
export FLAKY_STATE=$work/slurm-flaky.calls FLAKY_FAILS=1
for task in 1 2; do
    status=0
    slurm_task "$task" "$work/lib" "$work/slurm flaky" || status=$?
    [ "$status" -eq 75 ] || fail "a Slurm task that may pass when tried again exits $status"
done
[ "$(requeued)" = "requeue 4242_1;requeue 4242_2;" ] || fail "Slurm was asked: $(requeued)"
for task in 1 2; do
    SLURM_RESTART_COUNT=1 slurm_task "$task" "$work/lib" "$work/slurm flaky" ||
        fail "a requeued Slurm task failed"
done
[ "$(requeued)" = "requeue 4242_1;requeue 4242_2;" ] || fail "Slurm was asked: $(requeued)"
expect_library "$work/slurm flaky" "Slurm, requeued"
grep -q -- '--jobs 1 ' "$FLAKY_STATE/calls-1" || fail "the Slurm task did not pass on its CPUs"
# Requeued as often as allowed, a task is requeued no more.
export FLAKY_STATE=$work/slurm-stuck.calls FLAKY_FAILS=99
rm -f "$SCONTROL_LOG"
status=0
SLURM_RESTART_COUNT=2 slurm_task 1 "$work/lib" "$work/slurm-stuck" || status=$?
[ "$status" -eq 75 ] || fail "a Slurm task under its requeue limit exits $status"
[ "$(requeued)" = "requeue 4242_1;" ] || fail "under its limit, Slurm was asked: $(requeued)"
for restarts in 3 4; do
    status=0
    SLURM_RESTART_COUNT=$restarts slurm_task 1 "$work/lib" "$work/slurm-stuck" || status=$?
    [ "$status" -eq 75 ] || fail "a Slurm task at its requeue limit exits $status"
done
status=0
SLURM_RESTART_COUNT=1 PAGEVOICE_REQUEUES=1 slurm_task 1 "$work/lib" "$work/slurm-stuck" ||
    status=$?
[ "$status" -eq 75 ] || fail "a Slurm task at a lower requeue limit exits $status"
[ "$(requeued)" = "requeue 4242_1;" ] || fail "at its limit, Slurm was asked: $(requeued)"
# A damaged book fails its task, which is not requeued.
export FLAKY_STATE=$work/slurm-broken.calls FLAKY_FAILS=0
rm -f "$SCONTROL_LOG"
statuses=()
for task in 1 2; do
    status=0
    slurm_task "$task" "$work/badlib" "$work/slurm-broken" || status=$?
    statuses+=("$status")
done
[ "$(printf '%s\n' "${statuses[@]}" | sort | tr '\n' ' ')" = "0 1 " ] ||
    fail "the Slurm tasks with a damaged book exit ${statuses[*]}"
[ "$(requeued)" = "" ] || fail "a damaged book made Slurm requeue: $(requeued)"
[ "$(calls "$FLAKY_STATE" 1 2)" = "1 1" ] || fail "a damaged book ran $(calls "$FLAKY_STATE" 1 2) times"
expect_broken "$work/slurm-broken" "Slurm with a damaged book"
unset FLAKY_STATE FLAKY_FAILS

# Kubernetes: the manifest is an Indexed Job whose shares match its completions, with the library
# and the output on shared volumes and a cache folder of its own for each index; each index is
# retried on its own, by exit status. Its container command runs here once per index; the lines
# after the share count are the retry limit of an index and what each exit status does.
manifest=$top/contrib/kubernetes-convert.yaml
job=$(python3 - "$manifest" "$work/job.sh" <<'PY'
import re, sys, yaml
job = yaml.safe_load(open(sys.argv[1]))
assert (job["apiVersion"], job["kind"]) == ("batch/v1", "Job"), "not a Job"
WANTED = "\x73pec"  # Kubernetes' key for an object's wanted state
wanted = job[WANTED]
assert wanted["completionMode"] == "Indexed", "not an Indexed Job"
pod = wanted["template"][WANTED]
assert pod["restartPolicy"] == "Never", "a failed pod would be restarted in place"
[container] = pod["containers"]
env = {item["name"]: item for item in container["env"]}
value = {name: item.get("value") for name, item in env.items()}
assert value["SHARDS"] == str(wanted["completions"]), "SHARDS differs from completions"
mounts = {mount["mountPath"]: mount for mount in container["volumeMounts"]}
claims = {volume["name"] for volume in pod["volumes"] if "persistentVolumeClaim" in volume}
for folder in (value["LIBRARY"], value["OUTPUT"]):
    assert mounts[folder]["name"] in claims, folder + " is no shared volume"
# The cache folder of an index outlives its pods: a subfolder, named by the index, of a claim.
cache = mounts[value["XDG_CACHE_HOME"]]
assert cache["name"] in claims, "the cache is no shared volume"
[index] = re.fullmatch(r"\$\((\w+)\)", cache["subPathExpr"]).groups()
assert env[index]["valueFrom"]["fieldRef"]["fieldPath"] == \
    "metadata.annotations['batch.kubernetes.io/job-completion-index']", "cache not by index"
limit = wanted["backoffLimitPerIndex"]
assert isinstance(limit, int) and 0 < limit <= 5, "no small retry limit for each index"
on_exit, on_condition = {}, {}
for rule in wanted["podFailurePolicy"]["rules"]:  # the first rule that matches decides
    if "onExitCodes" in rule:
        codes = rule["onExitCodes"]
        assert (codes["containerName"], codes["operator"]) == (container["name"], "In"), rule
        for code in codes["values"]:
            on_exit.setdefault(code, rule["action"])
    for condition in rule.get("onPodConditions", []):
        on_condition.setdefault(condition["type"], rule["action"])
assert on_exit.get(1) == "FailIndex", "a damaged book does not fail its index at once"
assert on_exit.get(2) == "FailJob", "a usage error does not fail the Job"
assert on_exit.get(75) == "Count", "a failure that may pass is not retried"
assert on_condition.get("DisruptionTarget") == "Ignore", "an evicted pod counts as failed"
assert container["command"] == ["/bin/sh", "-c"], "not run by sh"
[script] = container["args"]
open(sys.argv[2], "w").write(script)
print(wanted["completions"])
print(limit)
for code, action in on_exit.items():
    print(code, action)
PY
) || fail "the Kubernetes manifest"
sh -n "$work/job.sh" || fail "the Kubernetes command does not parse"
shellcheck -s sh "$work/job.sh" || fail "shellcheck on the Kubernetes command"
declare -A on_exit
{
    read -r shards
    read -r limit
    while read -r code action; do on_exit[$code]=$action; done
} <<<"$job"
mkdir -p "$work/kubernetes"
for ((index = 0; index < shards; index++)); do
    JOB_COMPLETION_INDEX=$index SHARDS=$shards LIBRARY=$work/lib OUTPUT=$work/kubernetes \
        PATH=$build:$PATH sh "$work/job.sh" || fail "Kubernetes index $index failed"
done
expect_library "$work/kubernetes" "Kubernetes"

# Runs the pods of one index with the stand-in, as the Job controller would, and says how the
# index ended.
index_pods() {  # INDEX LIBRARY OUTPUT
    local failures=0 status
    while :; do
        status=0
        JOB_COMPLETION_INDEX=$1 SHARDS=$shards LIBRARY=$2 OUTPUT=$3 \
            XDG_CACHE_HOME=$work/kubernetes-cache/$1 PATH=$work/bin:$PATH \
            sh "$work/job.sh" >&2 2>/dev/null || status=$?
        if [ "$status" -eq 0 ]; then
            echo succeeded
            return
        fi
        case ${on_exit[$status]:-Count} in
            FailIndex | FailJob) echo "${on_exit[$status]}"; return ;;
        esac
        failures=$((failures + 1))
        if [ "$failures" -gt "$limit" ]; then
            echo failed
            return
        fi
    done
}
export FLAKY_STATE=$work/kubernetes-flaky.calls FLAKY_FAILS=1
for ((index = 0; index < shards; index++)); do
    end=$(index_pods "$index" "$work/lib" "$work/kubernetes flaky")
    [ "$end" = succeeded ] || fail "Kubernetes index $index, tried again: $end"
    [ "$(calls "$FLAKY_STATE" $((index + 1)))" -eq 2 ] ||
        fail "Kubernetes ran index $index $(calls "$FLAKY_STATE" $((index + 1))) times"
done
expect_library "$work/kubernetes flaky" "Kubernetes, tried again"
export FLAKY_STATE=$work/kubernetes-stuck.calls FLAKY_FAILS=99
for ((index = 0; index < shards; index++)); do
    end=$(index_pods "$index" "$work/lib" "$work/kubernetes-stuck")
    [ "$end" = failed ] || fail "Kubernetes index $index that never passes: $end"
    [ "$(calls "$FLAKY_STATE" $((index + 1)))" -eq $((limit + 1)) ] ||
        fail "Kubernetes tried index $index $(calls "$FLAKY_STATE" $((index + 1))) times"
done
export FLAKY_STATE=$work/kubernetes-broken.calls FLAKY_FAILS=0
ends=()
for ((index = 0; index < shards; index++)); do
    ends+=("$(index_pods "$index" "$work/badlib" "$work/kubernetes-broken")")
    [ "$(calls "$FLAKY_STATE" $((index + 1)))" -eq 1 ] ||
        fail "Kubernetes ran index $index $(calls "$FLAKY_STATE" $((index + 1))) times"
done
if [ "$(printf '%s\n' "${ends[@]}" | grep -c '^FailIndex$')" -ne 1 ] ||
    [ "$(printf '%s\n' "${ends[@]}" | grep -c '^succeeded$')" -ne $((shards - 1)) ]; then
    fail "Kubernetes indexes with a damaged book ended: ${ends[*]}"
fi
expect_broken "$work/kubernetes-broken" "Kubernetes with a damaged book"
echo "cluster recipes: ok"
