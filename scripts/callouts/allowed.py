"""The one list of the places the rule allows, each with its reason (scripts/checks/callouts.allowed).

A line is `kind file name reason`: the kind of finding (held, callable, lambda, unguarded), the file and the name
the check gives it (`Class::member`, or the function for a lambda or a call-out; `Class::*` for every member of a
class, such as a table of a system library's entry points), then why it is sound. `machinery
file * reason` allows every finding of a file of the callback machinery itself. Blank lines and lines starting with
# are comments. An entry that allows nothing is a fault of its own: what it named has gone or changed."""
import pathlib

KINDS = {"held", "callable", "lambda", "unguarded", "machinery"}
LIST = "scripts/checks/callouts.allowed"


class Entry:
    """One place the list allows, at `line` of the list."""

    def __init__(self, kind, file, name, reason, line):
        self.kind = kind
        self.file = file
        self.name = name
        self.reason = reason
        self.line = line

    def allows(self, finding):
        """True when the entry names the finding: its kind, file and name (any finding of a machinery file)."""
        if self.file != finding.file:
            return False
        if self.kind == "machinery":
            return True
        return self.kind == finding.kind and self.names(finding.name)

    def names(self, name):
        """True when the entry names a member: `Class::*` names every member of a class."""
        if self.name.endswith("::*"):
            return name.startswith(self.name[:-1])
        return self.name == name

    def __str__(self):
        return f"{self.kind} {self.file} {self.name}: {self.reason}"


def read(path):
    """The entries of the list; none when there is no list."""
    entries = []
    if not pathlib.Path(path).is_file():
        return entries
    for number, text in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        words = text.split(None, 3)
        if len(words) < 4 or words[0] not in KINDS:
            raise SystemExit(f"{path}:{number}: not `kind file name reason` (kind one of {sorted(KINDS)})")
        entries.append(Entry(*words, number))
    return entries


def apply(entries, findings):
    """The findings no entry allows, and the entries that allowed some."""
    faults, used = [], set()
    for finding in findings:
        entry = next((entry for entry in entries if entry.allows(finding)), None)
        if entry is None:
            faults.append(finding)
        else:
            used.add(entry)
    return faults, used


class Excused:
    """The stored callables and raw holds allowed as no user code: calling them is no call out."""

    def __init__(self, entries):
        self.entries = [entry for entry in entries if entry.kind in ("callable", "held")]

    def __contains__(self, name):
        return name is not None and any(entry.names(name) for entry in self.entries)


def excused(entries):
    return Excused(entries)


def machinery(entries, file):
    return any(entry.kind == "machinery" and entry.file == file for entry in entries)


def unused(entries, used, root):
    """The entries that allow nothing: a place that has gone or changed, a file of the machinery that is no more."""
    from .check import Finding

    found = []
    for entry in entries:
        if entry.kind == "machinery":
            if not (root / entry.file).is_file():
                found.append(Finding("allowed", LIST, entry.line, entry.file, "allows nothing: no such file"))
        elif entry not in used:
            found.append(Finding("allowed", LIST, entry.line, entry.name,
                                 f"allows nothing: no {entry.kind} finding of {entry.file} has this name any more"))
    return found


def show(entries):
    """Prints every allowed place with its reason, and how many there are."""
    print(f"callouts: {len(entries)} allowed places ({LIST}):")
    for entry in entries:
        print(f"  {entry}")
