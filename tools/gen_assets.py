#!/usr/bin/env python3
"""Regenerates the game's asset files from the sources in tools/ (art grids, level maps, note lists).

usage: gen_assets.py [--out DIR] [GROUP ...]
GROUP is one of levels, tiles, sprites, screens, engine, builtin, sounds, music; all of them when none is given.
DIR defaults to the repository root, so the files land at assets/<id> and resources/<id>.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import levels, output, tiles  # noqa: E402

GROUPS = ["levels", "tiles", "sprites", "screens", "engine", "builtin", "sounds", "music"]


def module(group):
    if group == "levels":
        return levels
    if group == "tiles":
        return tiles
    import importlib
    return importlib.import_module("assetgen." + group)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("groups", nargs="*")
    args = ap.parse_args()
    out = output.Output(args.out)
    for g in args.groups or GROUPS:
        if g not in GROUPS:
            ap.error("unknown group " + g)
        module(g).generate(out)
    print("%d files written under %s" % (len(out.written), args.out))


if __name__ == "__main__":
    main()
