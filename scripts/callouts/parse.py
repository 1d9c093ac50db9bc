"""Parses one unit with libclang and reads its facts: those of the tree's sources, or the rows of the table."""
import os
import pathlib
import time

import clang.cindex as ci

from .table import Table
from .walker import Facts, Walker

# The check reads the code as written, not the bodies that templates get once a unit ends: a parse that skips that
# end is quicker.
OPTIONS = ci.TranslationUnit.PARSE_INCOMPLETE


def parse(index, path, flags, text=None):
    """A translation unit of the file at `path`, or of `text` under that name."""
    unsaved = [(str(path), text)] if text is not None else None
    return index.parse(str(path), flags, unsaved_files=unsaved, options=OPTIONS)


def errors(translation_unit):
    """(file, line, text) of each error: a unit that does not compile is read in part only."""
    found = []
    for diagnostic in translation_unit.diagnostics:
        if diagnostic.severity >= ci.Diagnostic.Error:
            location = diagnostic.location
            name = os.path.realpath(location.file.name) if location.file else ""
            found.append((name, location.line, diagnostic.spelling))
    return found


def read_unit(root, unit, scratch):
    """The facts of a unit. Its sources are parsed as one; those that do not compile among the others (a macro of
    one source's system headers breaking the code of the sources after it) are parsed again as one of their own in
    the reverse order, which puts such a source after those it broke, and each that does not compile even there on
    its own."""
    root = pathlib.Path(root)
    index = ci.Index.create()
    facts = Facts()
    if unit.table:
        return read_table(root, unit, index, scratch, facts)
    started = time.monotonic()
    sources = [str(source) for source in unit.sources]
    rounds = []
    while sources:
        if len(sources) == 1 or len(rounds) == 2:
            for source in sources:
                read_alone(root, index, source, unit.flags, facts)
            rounds.append(f"{len(sources)} alone")
            break
        failing = read_together(root, index, scratch / f"unit-{os.getpid()}.cpp", sources, unit.flags, facts)
        rounds.append(f"{len(sources) - len(failing)} together")
        sources = failing[::-1]
    facts.times = f"read in {time.monotonic() - started:.1f} s ({', '.join(rounds)})"
    return facts


def read_together(root, index, name, sources, flags, facts):
    """Reads the sources that compile as one; returns the others. A name that two sources declare at file scope is
    a redefinition in the unit, which changes nothing the check reads."""
    text = "".join(f'#include "{source}"\n' for source in sources)
    translation_unit = parse(index, name, flags, text)
    owner = owners(translation_unit, set(sources))
    failing = {owner.get(file) for file, _, text in errors(translation_unit)
               if not text.startswith("redefinition of ")}
    if None in failing:
        failing = set(sources)
    relative = {os.path.relpath(source, root): source for source in sources}

    def wanted_together(path):
        return wanted(path) and relative.get(path) not in failing and owner.get(str(root / path)) not in failing

    if len(failing) < len(sources):
        Walker(root, translation_unit, wanted_together, facts).walk()
    return [source for source in sources if source in failing]


def read_alone(root, index, source, flags, facts):
    alone = parse(index, source, flags)
    for file, line, text in errors(alone):
        facts.errors.append((os.path.relpath(file, root) if file else source, line, text))
    Walker(root, alone, wanted, facts).walk()


def owners(translation_unit, sources):
    """The source of a unit that brought each file in first: where an error in a header came about."""
    found, current = {}, None
    for inclusion in translation_unit.get_includes():
        name = os.path.realpath(inclusion.include.name)
        if inclusion.depth == 1:
            current = name if name in sources else None
        found.setdefault(name, current)
    return found


def wanted(relative):
    """The tree's own sources: what the rule holds for."""
    return relative.startswith("src" + os.sep)


def read_table(root, unit, index, scratch, facts):
    name = scratch / f"table-{os.getpid()}.cpp"
    started = time.monotonic()
    translation_unit = parse(index, name, unit.flags, unit.text())
    parsed = time.monotonic()
    for file, line, text in errors(translation_unit):
        facts.errors.append((os.path.relpath(file, root) if file else unit.name, line, text))
    tables = {str(source) for source in unit.sources}
    table = Table(translation_unit, lambda name: os.path.realpath(name) in tables)
    rows, unread = table.read()
    facts.callees = table.callees
    facts.rows = {suite: [(member, callee, os.path.relpath(file, root), line, tuple(run_of(root, run) for run in runs))
                          for member, callee, file, line, runs in found]
                  for suite, found in rows.items()}
    # The code of the table's rows, whose calls tell what a row runs.
    Walker(root, translation_unit, lambda path: path.startswith("tests" + os.sep), facts, calls_only=True).walk()
    facts.unread = sorted({(os.path.relpath(file, root), line, what) for file, line, what in unread})
    facts.times = f"parsed in {parsed - started:.1f} s, read in {time.monotonic() - parsed:.1f} s"
    return facts


def run_of(root, run):
    """A row's code as the walker names it: ("lambda", id) or ("function", key)."""
    if run.lambda_ is not None:
        file, line, column = run.lambda_
        return ("lambda", f"{os.path.relpath(file, root)}:{line}:{column}")
    return ("function", run.function)
