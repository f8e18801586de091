#!/usr/bin/env bash
# Builds the Samples folder: one DjVu document per folder of samples/, one page per text file,
# with the folder's outline.dsed (bookmarks) and meta.dsed (title, author) when it has them.
#   make-samples.sh SAMPLES_SOURCE OUT_FOLDER
set -euo pipefail
src=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
for doc in "$src"/*/; do
    name=$(basename "$doc")
    bash "$here/make-djvu.sh" "$out/$name.djvu" "$doc"/*.txt
    for part in outline:set-outline meta:set-meta; do
        if [ -f "$doc/${part%%:*}.dsed" ]; then
            djvused "$out/$name.djvu" -e "${part#*:} $doc/${part%%:*}.dsed" -s
        fi
    done
done
