"""The units the check parses: the sources of src/ in as many large units as there are cores to parse them (a unit
parses every header it includes once for all its sources), and the call-out table's sources in a few more."""
import json
import os
import pathlib
import shlex
import subprocess

# The tree is compiled by another compiler: its warning options need not all be known here. Every error is
# reported, so that a source is never read in part without the check knowing.
EXTRA = ["-Wno-unknown-warning-option", "-ferror-limit=0"]
TABLE_UNITS = 3


class Unit:
    """Sources parsed as one translation unit, with their flags; `table` marks the call-out table's unit."""

    def __init__(self, name, flags, sources, table=False):
        self.name = name
        self.flags = flags
        self.sources = sources
        self.table = table

    def text(self):
        """The unit's one file: an include of each source."""
        return "".join(f'#include "{source}"\n' for source in self.sources)


def configure(root, build):
    """The compile commands of a build folder of the check's own, configured without precompiled headers (which
    libclang cannot read from the compiler's), and the generated headers that the game's sources include."""
    subprocess.run(["cmake", "-S", str(root), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                    "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                    "-DVELTRANE_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "manifest"], check=True, stdout=subprocess.DEVNULL)
    return build / "compile_commands.json"


def flags_of(entry):
    """The compile flags of one entry, without its output, input and the compiler itself."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept, skip = [], False
    for word in words[1:]:
        if skip:
            skip = False
        elif word in ("-o", "-c"):
            skip = word == "-o"
        elif word != entry["file"]:
            kept.append(word)
    return kept


def units(root, commands, count):
    """`count` units of src/ of as many sources each, in the order of their paths (so that a unit holds whole areas
    and the headers they share), then the table's unit. The sources of src/ share one set of flags (every target's
    include roots: each quoted include names one file below src/ from whichever root), so that a unit parses each
    header once for sources of several targets."""
    entries = json.loads(pathlib.Path(commands).read_text())
    flags, sources, table_flags = [], [], None
    for entry in entries:
        path = pathlib.Path(os.path.realpath(entry["file"]))
        if path.suffix == ".cpp" and root / "src" in path.parents:
            sources.append(path)
            for flag in joined(flags_of(entry)):
                if flag not in flags:
                    flags.append(flag)
        elif "lifetime_tests.dir" in path.parts or root / "tests" / "lifetime" in path.parents:
            table_flags = flags_of(entry)
    sources.sort()
    found = []
    count = max(1, min(count, len(sources)))
    for index in range(count):
        part = sources[index * len(sources) // count:(index + 1) * len(sources) // count]
        if part:
            name = os.path.commonpath([str(path.parent.relative_to(root)) for path in part])
            found.append(Unit(f"{name} ({index + 1}/{count})", flags + EXTRA, part))
    tables = sorted((root / "tests" / "lifetime").glob("*.cpp"))
    if tables:
        if table_flags is None:
            raise SystemExit("callouts: no compile command of the call-out table in " + str(commands))
        # A table file's rows are all in its own unit: the largest files apart, so that the table's units parse
        # beside the tree's rather than after them.
        parts = [[] for _ in range(min(TABLE_UNITS, len(tables)))]
        sizes = [0] * len(parts)
        for table in sorted(tables, key=lambda path: -path.stat().st_size):
            smallest = sizes.index(min(sizes))
            parts[smallest].append(table)
            sizes[smallest] += table.stat().st_size
        for index, part in enumerate(parts):
            found.append(Unit(f"tests/lifetime ({index + 1}/{len(parts)})", table_flags + EXTRA, sorted(part),
                              table=True))
    return found


def joined(flags):
    """Flags with their values in one word, so that a set of them keeps each value with its flag."""
    words, index = [], 0
    while index < len(flags):
        flag = flags[index]
        if flag in ("-I", "-isystem", "-include", "-D", "-U", "-iquote") and index + 1 < len(flags):
            flag += flags[index + 1]
            index += 1
        words.append(flag)
        index += 1
    return words
