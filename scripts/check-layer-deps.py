#!/usr/bin/env python3
"""Judges every include by the file the compiler opened, not by how it was spelled.

Reads the dependency files the compiler writes beside each object (-MMD: CMake's "*.o.d") and
fails when an object of one layer opened a header of a layer it may not include, whatever the
spelling that reached it (digraphs, comments inside the directive, continued lines, a relative
path hidden in an included .inc file). Tests may include anything.
    check-layer-deps.py BUILD_DIR [SOURCE_DIR]
"""
import os
import sys

# What each layer may include besides itself (see CONTRIBUTING.md).
BELOW = {
    "platform": set(),
    "base": {"platform"},
    "documents": {"base", "platform"},
    "speech": {"base", "platform"},
    "text": {"documents", "base", "platform"},
    "conversion": {"text", "documents", "speech", "base", "platform"},
    "session": {"conversion", "text", "documents", "speech", "base", "platform"},
    "ui": {"session", "conversion", "text", "documents", "speech", "base", "platform"},
}
BELOW["app"] = set(BELOW) | {"ui"}


def dependencies(depfile):
    """The paths a make-style dependency file names after its target."""
    with open(depfile, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read().replace("\\\r\n", " ").replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    paths, current, i = [], "", 0
    while i < len(rest):
        c = rest[i]
        if c == "\\" and i + 1 < len(rest) and rest[i + 1] in " #":
            current += rest[i + 1]
            i += 2
            continue
        if c.isspace():
            if current:
                paths.append(current)
            current = ""
        else:
            current += c
        i += 1
    if current:
        paths.append(current)
    return paths


def layer_of_object(depfile, build):
    """The layer an object belongs to: the folder of the build tree it was built in."""
    parts = os.path.relpath(depfile, build).split(os.sep)
    return parts[0] if len(parts) > 1 and "CMakeFiles" in parts else None


def main():
    build = os.path.realpath(sys.argv[1])
    source = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, ".."))
    bad, checked = 0, 0
    for folder, _, names in os.walk(build):
        for name in names:
            if not name.endswith(".o.d"):
                continue
            depfile = os.path.join(folder, name)
            layer = layer_of_object(depfile, build)
            if layer not in BELOW:
                continue
            checked += 1
            for path in dependencies(depfile):
                full = os.path.realpath(os.path.join(build, path))
                if not full.startswith(source + os.sep):
                    continue
                opened = os.path.relpath(full, source).split(os.sep)[0]
                if opened in BELOW and opened != layer and opened not in BELOW[layer]:
                    print(f"{os.path.relpath(depfile, build)}: {layer} opened "
                          f"{os.path.relpath(full, source)}", file=sys.stderr)
                    bad = 1
    if checked == 0:
        print(f"check-layer-deps: no dependency files below {build}: build first", file=sys.stderr)
        return 1
    if not bad:
        print(f"check-layer-deps: {checked} objects opened only their own layer and those below")
    return bad


if __name__ == "__main__":
    sys.exit(main())
