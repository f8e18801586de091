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



def read_layers(source):
    """Each layer and the layers it may include besides itself, from scripts/layers.txt."""
    layers = {}
    with open(os.path.join(source, "scripts", "layers.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, _, below = line.partition(":")
                layers[name.strip()] = set(below.split())
    return layers


def layer_of(relative, layers):
    """The layer a source path (relative to the source root) belongs to; None for no layer."""
    parts = relative.split(os.sep)
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if len(parts) > depth and name in layers:
            return name
    return None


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


def main():
    build = os.path.realpath(sys.argv[1])
    source = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, ".."))
    layers = read_layers(source)
    bad, checked = 0, 0
    for folder, _, names in os.walk(build):
        for name in names:
            if not name.endswith(".o.d"):
                continue
            depfile = os.path.join(folder, name)
            paths = [os.path.realpath(os.path.join(build, p)) for p in dependencies(depfile)]
            inside = [os.path.relpath(p, source) for p in paths if p.startswith(source + os.sep)]
            # An object is of the layer of its source file, the first dependency.
            layer = layer_of(inside[0], layers) if inside and paths[0].startswith(source) else None
            if layer is None:
                continue
            checked += 1
            for relative in inside:
                opened = layer_of(relative, layers)
                if opened is not None and opened != layer and opened not in layers[layer]:
                    print(f"{os.path.relpath(depfile, build)}: {layer} opened {relative}",
                          file=sys.stderr)
                    bad = 1
    if checked == 0:
        print(f"check-layer-deps: no dependency files below {build}: build first", file=sys.stderr)
        return 1
    if not bad:
        print(f"check-layer-deps: {checked} objects opened only their own layer and those below")
    return bad


if __name__ == "__main__":
    sys.exit(main())
