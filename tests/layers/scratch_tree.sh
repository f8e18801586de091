# Sourced by the checks' tests: a scratch folder that goes when the test ends, a copy of the
# product's folders in it to plant faults in, and a way to fail with a reason.
#   needs: $root, the source tree
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
fresh_tree() {
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree"
    mkdir -p "$scratch/tree/scripts" && cp "$root/scripts/layers.txt" "$scratch/tree/scripts/"
    for folder in core book text speech audio library conversion session cli gui helpers; do
        cp -r "$root/$folder" "$scratch/tree/"
    done
}
