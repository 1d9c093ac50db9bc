"""Joins the facts of every unit and holds them to the rule; see scripts/checks/callouts."""
import argparse
import concurrent.futures
import os
import pathlib
import sys
import tempfile

from . import allowed as allowed_list
from .parse import read_unit
from .units import configure, units
from .walker import Facts

OBJECT = "lang::Object"
# Pooled values belong to pools that keep every value they made (see ArcPool), so a raw one never dangles.
POOLED = {"arc::ArcPoint", "arc::ArcRect", "arc::ArcCallbackPoint"}


class Finding:
    """A fault unless the allowed list names it: `kind` and `name` are how the list names it."""

    def __init__(self, kind, file, line, name, text):
        self.kind = kind
        self.file = file
        self.line = line
        self.name = name
        self.text = text

    def __str__(self):
        return f"{self.file}:{self.line}: {self.name}: {self.text}"


def droppable(classes):
    """The keys of the classes whose objects user code may drop: those deriving from lang::Object and the
    interfaces such classes implement, without the pooled values."""
    bases = {key: set(entry[3]) for key, entry in classes.items()}
    names = {key: entry[0] for key, entry in classes.items()}
    roots = {key for key, name in names.items() if name == OBJECT}
    objects = set(roots)
    grew = True
    while grew:
        grew = False
        for key, parents in bases.items():
            if key not in objects and parents & objects:
                objects.add(key)
                grew = True
    interfaces = set()
    todo = [base for key in objects for base in bases.get(key, ())]
    while todo:
        key = todo.pop()
        if key not in interfaces and key not in objects:
            interfaces.add(key)
            todo.extend(bases.get(key, ()))
    return {key for key in objects | interfaces if names.get(key) not in POOLED}


def class_name(classes, key):
    """A class's qualified name, for a message."""
    entry = classes.get(key)
    return entry[0] if entry else "?"


def store_findings(facts, dropped):
    """The stored callables and raw holds; the callback members, by name. A static member is declared in its class
    and defined apart, and a template's field is seen in each of its instances: one place each, by name, at its
    declaration in a header, holding all that any of them holds."""
    places, kinds_of = {}, {}
    for file, line, name, kinds, static in facts.stores:
        place = (not file.endswith(".h"), file, line)
        if name not in places or place < places[name][0]:
            places[name] = (place, static)
        kinds_of.setdefault(name, set()).update(kinds)
    findings, callbacks = [], {}
    for name in sorted(places):
        (_, file, line), static = places[name]
        kinds = sorted(kinds_of[name])
        if ("callback",) in kinds and static:
            # A callback of static storage belongs to no object: it needs a reason, as any static callable does.
            findings.append(Finding("callable", file, line, name, "stores a lang::Callback of static storage"))
        elif ("callback",) in kinds:
            callbacks[name] = (file, line)
        callable_ = next((kind for kind in kinds if kind[0] == "callable"), None)
        if callable_:
            findings.append(Finding("callable", file, line, name,
                                    f"stores a callable ({callable_[1]}) that is not a lang::Callback"))
        raw = next((kind for kind in kinds if kind[0] == "raw" and kind[1] in dropped), None)
        if raw:
            findings.append(Finding("held", file, line, name,
                                    f"holds a raw pointer or reference to {raw[2]}, which may be dropped"))
    return findings, callbacks


def under_guard(functions):
    """The functions that only ever run with a guard of their callers open: not virtual (an override is called
    through its base), called from the tree, and at each call the guard of the caller open or the caller itself such
    a function."""
    sites = {}
    for caller, function in functions.items():
        for callee, guarded in function["calls"]:
            if callee in functions:
                sites.setdefault(callee, []).append((caller, guarded))
    under = {key for key, function in functions.items() if not function["virtual"] and sites.get(key)}
    shrunk = True
    while shrunk:
        shrunk = False
        for key in list(under):
            if not all(guarded or caller in under for caller, guarded in sites[key]):
                under.discard(key)
                shrunk = True
    return under


def function_findings(facts, dropped, excused):
    """The unguarded call-outs, but those of a stored callable or listener that the allowed list says is no user
    code (`excused`, by name); the guarded walks, by name."""
    findings, walks = [], {}
    under = under_guard(facts.functions)
    for key, function in sorted(facts.functions.items(), key=lambda item: (item[1]["file"], item[1]["line"])):
        if function["guarded"]:
            walks.setdefault(function["name"], (function["file"], function["line"]))
        if key in under:
            continue
        for line, what, guarded, key, field in function["callouts"]:
            if not guarded and (key is None or key in dropped) and field not in excused:
                findings.append(Finding("unguarded", function["file"], line, function["name"],
                                        f"{what} with no lang::CallOut guard open"))
    return findings, walks


def lambda_findings(facts, dropped):
    findings, seen = [], set()
    for file, line, function, captures, converted in facts.lambdas:
        held = [(what, key, name) for what, key, name in captures if key in dropped]
        if not held or (file, line) in seen:
            continue
        seen.add((file, line))
        named = ", ".join(f"`this` ({class_name(facts.classes, key)})" if what == "this"
                          else f"`{name}` ({class_name(facts.classes, key)}*)" for what, key, name in held)
        findings.append(Finding("lambda", file, line, function,
                                f"a lambda capturing {named} becomes a {converted} without naming its object "
                                f"(Callback::of)"))
    return findings


def table_findings(facts, members):
    """The pairs of a member and a callee that no row runs and no line says do not apply, and rows or lines of
    members that do not call out; the missing pairs apart."""
    findings, missing = [], []
    rows = facts.rows.get("CallOutTable", [])
    lines = facts.rows.get("CallOutNotApplicable", [])
    ran = {(member, callee) for member, callee, _, _ in rows}
    excused = {(member, callee) for member, callee, _, _ in lines}
    for member in sorted(members):
        for callee in facts.callees:
            if (member, callee) not in ran and (member, callee) not in excused:
                missing.append((member, callee))
                file, line = members[member]
                findings.append(Finding("table", file, line, member,
                                        f"calls out, and no row of tests/lifetime/ runs it against {callee} "
                                        f"(nor does a NotApplicable line say why that cannot happen)"))
    for entries, what in ((rows, "a row"), (lines, "a NotApplicable line")):
        for member, callee, file, line in entries:
            if member not in members:
                findings.append(Finding("table", file, line, member,
                                        f"{what} ({callee}) of a member that does not call out"))
    for member, callee, file, line in lines:
        if (member, callee) in ran:
            findings.append(Finding("table", file, line, member,
                                    f"a NotApplicable line of {callee}, which a row runs all the same"))
    for file, line, what in facts.unread:
        findings.append(Finding("table", file, line, "tests/lifetime", what))
    return findings, missing


def gather(root, commands, times, table_only=False):
    """The facts of every unit (of the table's only, with `table_only`), read on as many cores as this process may
    use."""
    workers = len(os.sched_getaffinity(0))
    unit_list = [unit for unit in units(root, commands, workers) if unit.table or not table_only]
    facts = Facts()
    with tempfile.TemporaryDirectory() as scratch:
        with concurrent.futures.ProcessPoolExecutor(max_workers=min(workers, len(unit_list))) as pool:
            futures = [pool.submit(read_unit, str(root), unit, pathlib.Path(scratch)) for unit in unit_list]
            for unit, future in zip(unit_list, futures):
                found = future.result()
                if times:
                    print(f"callouts: {unit.name}: {len(unit.sources)} sources, {found.times}")
                facts.merge(found)
    return facts


def main(arguments):
    parser = argparse.ArgumentParser(prog="callouts", description=sys.modules["__main__"].__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=pathlib.Path, help="the tree to check (this repository by default)")
    parser.add_argument("--compile-commands", type=pathlib.Path,
                        help="its compile commands (by default those of a build folder of the check's own)")
    parser.add_argument("--list", action="store_true", help="print the members that call out and the table's rows")
    parser.add_argument("--missing", type=pathlib.Path, help="write the missing pairs there, one `member callee` a line")
    parser.add_argument("--times", action="store_true", help="print how long each unit took to parse and to read")
    parser.add_argument("--rows", action="store_true",
                        help="only print the table's rows and NotApplicable lines as its code makes them, one "
                             "`member callee` a line, as the test listing shows them")
    parser.add_argument("--build", type=pathlib.Path, help="the check's own build folder (build/callouts)")
    options = parser.parse_args(arguments)
    root = (options.root or pathlib.Path(__file__).resolve().parents[2]).resolve()
    commands = options.compile_commands or configure(root, options.build or root / "build" / "callouts")
    facts = gather(root, commands, options.times, table_only=options.rows)
    if options.rows:
        for member, callee in sorted((member, callee) for rows in facts.rows.values() for member, callee, *_ in rows):
            print(member, callee)
        return 0
    dropped = droppable(facts.classes)

    entries = allowed_list.read(root / "scripts" / "checks" / "callouts.allowed")
    findings, callbacks = store_findings(facts, dropped)
    unguarded, walks = function_findings(facts, dropped, allowed_list.excused(entries))
    findings += unguarded + lambda_findings(facts, dropped)
    faults, used = allowed_list.apply(entries, findings)
    members = {name: where for name, where in callbacks.items() if not allowed_list.machinery(entries, where[0])}
    members.update(walks)
    table, missing = table_findings(facts, members)
    faults += table
    faults += [Finding("parse", file, line, "clang", text) for file, line, text in facts.errors]
    faults += allowed_list.unused(entries, used, root)

    if options.list:
        print("members that call out (callback members and guarded walks):", *sorted(members), sep="\n  ")
        rows = sorted({f"{member} {callee}" for member, callee, _, _ in facts.rows.get("CallOutTable", [])})
        print("table rows:", *rows, sep="\n  ")
    if options.missing:
        options.missing.write_text("".join(f"{member} {callee}\n" for member, callee in missing))
    allowed_list.show(entries)
    for fault in sorted(faults, key=lambda fault: (fault.file, fault.line, fault.text)):
        print(fault)
    rows = len(facts.rows.get("CallOutTable", []))
    print(f"callouts: {len(members)} members that call out, {rows} table rows, {len(missing)} missing, "
          f"{len(faults)} faults")
    return 1 if faults else 0
