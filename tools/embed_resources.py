#!/usr/bin/env python3
"""Writes an assembly file that embeds every asset and built-in resource, with a table of (id, data, size).

Licence files kept beside the fonts ("*.LICENSE.txt") are not assets and are not embedded.
Ids: files under assets/ keep their path ("assets/images/bg.png"); files under resources/ drop that folder
("arc/images/logo/default.png"), except those under resources/builtin/, which are bound to engine classes and take
their resource name: "__ASSET__:" and the file name without its extension. The table is sorted by id so lookups
can bisect.
"""
import os
import sys


def collect(root):
    entries = []
    for top, strip in (("assets", ""), ("resources", "resources/")):
        base = os.path.join(root, top)
        for folder, _, files in os.walk(base):
            for name in files:
                if name.endswith(".LICENSE.txt"):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel.startswith("resources/builtin/"):
                    rid = "__ASSET__:" + os.path.splitext(name)[0]
                else:
                    rid = rel[len(strip):]
                entries.append((rid, path, os.path.getsize(path)))
    entries.sort(key=lambda e: e[0].encode("utf-8"))
    return entries


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    root, out = sys.argv[1], sys.argv[2]
    entries = collect(root)
    lines = ['\t.section .rodata.veltrane_resources, "a"']
    for i, (_, path, _) in enumerate(entries):
        lines += [f"\t.balign 16", f".Ldata{i}:", f"\t.incbin {quoted(os.path.abspath(path))}", "\t.byte 0"]
    # The ids lie together, apart from the data: looking one up then reads a few pages, not a page of every asset.
    lines += ['\t.section .rodata.veltrane_resource_ids, "a"']
    for i, (rid, _, _) in enumerate(entries):
        lines += [f".Lid{i}:", f"\t.asciz {quoted(rid)}"]
    lines += ['\t.section .data.rel.ro.veltrane_resources, "aw"', "\t.balign 8",
              "\t.globl veltrane_resource_table", "veltrane_resource_table:"]
    for i, (_, _, size) in enumerate(entries):
        lines += [f"\t.quad .Lid{i}", f"\t.quad .Ldata{i}", f"\t.quad {size}"]
    lines += ["\t.globl veltrane_resource_count", "\t.balign 8", "veltrane_resource_count:",
              f"\t.quad {len(entries)}", '\t.section .note.GNU-stack,"",@progbits', ""]
    os.makedirs(os.path.dirname(out), exist_ok=True)
    text = "\n".join(lines)
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
