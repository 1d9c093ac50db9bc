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
from . import walker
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
        if not file or not file.startswith("src/"):
            continue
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


class Flow:
    """Follows values through the functions of the tree: what a call returns for its arguments, what a function
    does with its parameters (calls a method of one, calls one, makes a callback of one), and so what reaches a call
    out or becomes a callback through a helper, a getter, an index helper or an iterator."""

    def __init__(self, facts, dropped):
        self.facts = facts
        self.functions = facts.functions
        self.dropped = dropped
        self.memo = {}
        # The virtuals of the classes that may be dropped, for a call whose object's type a template parameter decides.
        self.virtuals = set()
        for key, names in facts.methods.items():
            if key in dropped:
                self.virtuals |= names
        self.converted = {}   # lambda id: (converted to, named object, where, through)
        self._callers = None
        self._callouts = None
        self.fields = {}      # field: keys of the functions that call what it holds, or hand it to a call out

    # --- values

    def resolve(self, value, depth=0):
        """The values a value may be once the calls in it are followed to what they return: none is a call."""
        if value is None or depth > 12:
            return frozenset()
        if value in self.memo:
            return self.memo[value]
        self.memo[value] = frozenset()  # a value whose calls come back to it is nothing more
        kind = value[0]
        found = set()
        if kind == "call":
            _, key, arguments, target = value
            function = self.functions.get(key)
            for returned in function["returns"] if function else ():
                found |= self.resolve(substitute(returned, arguments, target), depth + 1)
        elif kind == "either":
            found = set(self.resolve(value[1], depth + 1) | self.resolve(value[2], depth + 1))
        elif kind in ("entry", "iter"):
            wrap = walker.entry if kind == "entry" else walker.iterator
            found = {wrap(inner) for inner in self.resolve(value[1], depth + 1)} - {None}
        else:
            found = {value}
        result = frozenset(found)
        self.memo[value] = result
        return result

    def callers(self):
        """{function key: [(caller key, call)]}"""
        if self._callers is None:
            self._callers = {}
            for key, function in self.functions.items():
                for call in function["calls"]:
                    if call[0] in self.functions:
                        self._callers.setdefault(call[0], []).append((key, call))
        return self._callers

    # --- what becomes a callback

    def conversions(self):
        """The lambdas that become callbacks, where they are written or through the helpers they are handed to."""
        becomes = {}   # function key: {(parameter index, converted to, named)}
        todo = []
        for key, function in self.functions.items():
            for line, value, converted, named, _ in function["converts"]:
                for found in self.resolve(value):
                    self.converting(key, function, found, converted, named, line, None, becomes, todo)
        callers = self.callers()
        while todo:
            key, index, converted, named = todo.pop()
            for caller_key, call in callers.get(key, ()):
                caller = self.functions[caller_key]
                _, _, line, arguments, _, _ = call
                if index >= len(arguments):
                    continue
                for found in self.resolve(arguments[index]):
                    self.converting(caller_key, caller, found, converted, named, line,
                                    self.functions[key]["name"], becomes, todo)

    def converting(self, key, function, found, converted, named, line, through, becomes, todo):
        if found[0] == "lambda":
            self.converted.setdefault(found[1], (converted, named, (function["file"], line), through))
        elif found[0] == "param":
            summary = becomes.setdefault(key, set())
            if (found[1], converted, named) not in summary:
                summary.add((found[1], converted, named))
                todo.append((key, found[1], converted, named))

    def lambda_findings(self):
        """The lambdas (and std::binds) that capture `this`, or a pointer, reference, shared_ptr or value that reaches
        an object that may be dropped, that they do not name, and become callbacks; and those handed to
        lang::detached that hold any such object, since detached names none."""
        findings = []
        for identity, (converted, named, (file, line), through) in sorted(self.converted.items()):
            lambda_ = self.facts.lambdas.get(identity)
            if lambda_ is None or not lambda_["file"] or not lambda_["file"].startswith("src/"):
                continue
            held = [(what, key, name) for what, key, name in lambda_["captures"]
                    if key in self.dropped and not (named and (name == named or (what in ("this", "this-field")
                                                                                 and named == "this")))]
            # What a capture holds through its fields tells only of a capture that holds no such object itself.
            direct = {name for what, _, name in held if not what.endswith("field")}
            held = [(what, key, name) for what, key, name in held if not (what.endswith("field") and name in direct)]
            if not held:
                continue
            what = "a std::bind of" if lambda_["what"] == "std::bind" else "a lambda capturing"
            if converted == walker.DETACHED:
                text = f"{what} {self.captured(held)} is handed to lang::detached, which is for a callable that " \
                       f"holds no engine object"
            else:
                text = f"{what} {self.captured(held)} becomes a {converted}"
            if through:
                text += f" through `{through}` ({file}:{line})"
            elif (file, line) != (lambda_["file"], lambda_["line"]):
                text += f" at {file}:{line}"
            if converted != walker.DETACHED:
                text += f" by `of` naming only `{named}`" if named else " without naming its object (Callback::of)"
            findings.append(Finding("lambda", lambda_["file"], lambda_["line"], lambda_["function"], text))
        return findings

    def captured(self, held):
        """The captures that hold an object, as a message names them: a few classes each."""
        shapes = {"this": "{}", "this-field": "holding {}", "raw": "{}*", "shared": "std::shared_ptr to {}",
                  "value": "{}", "field": "holding {}"}
        texts, count = {}, {}
        for what, key, name in sorted(held, key=lambda item: item[0].endswith("field")):
            label = "`this`" if what.startswith("this") else f"`{name}`"
            count[label] = count.get(label, 0) + 1
            if count[label] <= 3:
                texts.setdefault(label, []).append(shapes[what].format(class_name(self.facts.classes, key)))
        return ", ".join(f"{label} ({', '.join(texts[label])}{', ...' if count[label] > 3 else ''})"
                         for label in texts)

    # --- call outs

    def open(self, guarded, lambdas):
        """Whether a guard is open at a point: not inside a lambda that becomes a callback, which runs later; inside
        a lambda handed to a function that opens a guard (a group's guarded walk of its members), that guard."""
        if any(identity in self.converted for identity in lambdas):
            return False
        if guarded:
            return True
        for identity in lambdas:
            lambda_ = self.facts.lambdas.get(identity)
            handed = self.functions.get(lambda_.get("handed")) if lambda_ else None
            if handed is not None and handed["guarded"]:
                return True
        return False

    def callouts(self):
        """The call outs of each function, {key: [(line, what, guarded, class key, field)]}: those of the values it
        calls, and those its helpers make with the values it hands them."""
        if self._callouts is not None:
            return self._callouts
        found = {key: [] for key in self.functions}
        uses = {}   # function key: {(parameter index, kind, detail)}: what it does with a parameter, unguarded
        todo = []
        for key, function in self.functions.items():
            for line, kind, value, guarded, lambdas, detail in function["effects"]:
                is_open = self.open(guarded, lambdas)
                for one in self.resolve(value):
                    self.judge(key, found, uses, todo, line, kind, one, is_open, detail, "", False)
        callers = self.callers()
        while todo:
            key, index, kind, detail, quiet = todo.pop()
            name = self.functions[key]["name"]
            for caller_key, call in callers.get(key, ()):
                _, guarded, line, arguments, _, lambdas = call
                if index < len(arguments):
                    for one in self.resolve(arguments[index]):
                        self.judge(caller_key, found, uses, todo, line, kind, one, self.open(guarded, lambdas),
                                   detail, f" (through `{name}`)", quiet)
        self._callouts = found
        return found

    def judge(self, key, found, uses, todo, line, kind, value, is_open, detail, through, quiet):
        """Notes a call out when the value a call is made on is a list's entry, a listener held raw or a stored
        callable; a use of a parameter when it is a parameter, for the callers to judge with their values. A quiet
        use is one whose call out was noted already (a helper calling a callback it is handed): it tells only which
        fields reach a call out."""
        stored = " (in a stored lambda)" if detail[-1] else ""
        base = root(value)
        if kind == "callable":
            owner, text, walking, _ = detail
            if base[0] == "field":
                self.fields.setdefault(base[1], set()).add(key)
                if not quiet:
                    found[key].append((line, f"calls the stored callable `{text}`{through}{stored}", is_open, None,
                                       base[1]))
            elif base[0] == "param" and not quiet:
                if owner in (walker.CALLBACK, walker.DELEGATE):
                    found[key].append((line, f"calls the callback parameter `{text}`{through}{stored}", is_open,
                                       None, None))
                    if value[0] == "param":
                        self.use(uses, todo, key, value[1], kind, detail, True)
                elif walking:
                    found[key].append((line, f"calls the callable parameter `{text}` for each entry of a list"
                                             f"{through}{stored}", is_open, None, None))
                elif value[0] == "param" and not is_open:
                    self.use(uses, todo, key, value[1], kind, detail, False)
            elif base[0] == "param" and value[0] == "param":
                self.use(uses, todo, key, value[1], kind, detail, True)
            return
        if quiet:
            return
        if kind == "dependent" and detail[0] not in self.virtuals:
            return
        name, class_key, text, _ = detail
        method = f"`{name}`" if name else "a method through a member pointer"
        if value[0] == "entry" and base[0] in ("field", "param"):
            whose = "the parameter " if base[0] == "param" else ""
            found[key].append((line, f"calls {method} of the entries of {whose}`{text}`{through}{stored}", is_open,
                               class_key, None))
        elif value[0] == "field" and value[2]:
            self.fields.setdefault(value[1], set()).add(key)
            found[key].append((line, f"calls {method} of the listener `{text}`{through}{stored}", is_open, value[2],
                               value[1]))
        elif value[0] == "param" and not is_open:
            self.use(uses, todo, key, value[1], kind, detail, False)

    @staticmethod
    def use(uses, todo, key, index, kind, detail, quiet):
        summary = uses.setdefault(key, set())
        if (index, kind, detail, quiet) not in summary:
            summary.add((index, kind, detail, quiet))
            todo.append((key, index, kind, detail, quiet))

    def aliases(self):
        """{field: fields stored from it}: a callable copied into another field (an options struct's callback into
        the tween it makes), where it is or through the functions it is handed to."""
        found = {}
        summaries = {}   # function key: {(parameter index, field)}
        todo = []

        def note(key, value, target):
            base = root(value)
            if base[0] == "field" and base[1] != target:
                found.setdefault(base[1], set()).add(target)
            elif value[0] == "param" and (value[1], target) not in summaries.setdefault(key, set()):
                summaries[key].add((value[1], target))
                todo.append((key, value[1], target))

        for key, function in self.functions.items():
            for stored, value in function.get("flows", ()):
                for target in self.resolve(stored):
                    if root(target)[0] != "field":
                        continue
                    for one in self.resolve(value):
                        note(key, one, root(target)[1])
        callers = self.callers()
        while todo:
            key, index, target = todo.pop()
            for caller_key, call in callers.get(key, ()):
                arguments = call[3]
                if index < len(arguments):
                    for one in self.resolve(arguments[index]):
                        note(caller_key, one, target)
        return found

    def under_guard(self):
        """The functions that only ever run with a guard of their callers open: not virtual (an override is called
        through its base), called from the tree and never through a pointer or a callback made of it, and at each
        call the guard of the caller open (outside a lambda that becomes a callback) or the caller itself such a
        function."""
        sites = {}
        for caller, function in self.functions.items():
            for callee, guarded, _, _, _, lambdas in function["calls"]:
                if callee in self.functions:
                    sites.setdefault(callee, []).append((caller, self.open(guarded, lambdas)))
        under = {key for key, function in self.functions.items()
                 if not function["virtual"] and sites.get(key) and key not in self.facts.addressed}
        shrunk = True
        while shrunk:
            shrunk = False
            for key in list(under):
                if not all(guarded or caller in under for caller, guarded in sites[key]):
                    under.discard(key)
                    shrunk = True
        return under


def substitute(value, arguments, target):
    """A value a function returns, in the terms of one of its calls."""
    if value is None:
        return None
    kind = value[0]
    if kind == "param":
        return arguments[value[1]] if value[1] < len(arguments) else None
    if kind == "this":
        return target if target is not None else value
    if kind in ("entry", "iter"):
        inner = substitute(value[1], arguments, target)
        return (kind, inner) if inner is not None else None
    if kind == "either":
        return ("either", substitute(value[1], arguments, target), substitute(value[2], arguments, target))
    if kind == "call":
        return ("call", value[1], tuple(substitute(argument, arguments, target) for argument in value[2]),
                substitute(value[3], arguments, target))
    return value


def root(value):
    """What an entry or iterator is of, at any depth."""
    while value[0] in ("entry", "iter"):
        value = value[1]
    return value


def function_findings(flow, dropped, excused):
    """The unguarded call-outs, but those of a stored callable or listener that the allowed list says is no user
    code (`excused`, by name); the guarded walks, by name."""
    findings, walks = [], {}
    under = flow.under_guard()
    callouts = flow.callouts()
    seen = set()
    for key, function in sorted(flow.functions.items(), key=lambda item: (item[1]["file"], item[1]["line"])):
        tree = function["file"].startswith("src/")
        if function["guarded"] and tree:
            walks.setdefault(function["name"], (function["file"], function["line"]))
        if key in under or not tree:
            continue
        for line, what, guarded, class_key, field in callouts[key]:
            if guarded or (class_key is not None and class_key not in dropped) or field in excused:
                continue
            if (function["file"], line, what) not in seen:
                seen.add((function["file"], line, what))
                findings.append(Finding("unguarded", function["file"], line, function["name"],
                                        f"{what} with no lang::CallOut guard open"))
    return findings, walks


def table_findings(facts, members, reach):
    """The pairs of a member and a callee that no row runs and no line says do not apply, rows whose code reaches no
    call out of their member, and rows or lines of members that do not call out; the missing pairs apart."""
    findings, missing = [], []
    rows = facts.rows.get("CallOutTable", [])
    lines = facts.rows.get("CallOutNotApplicable", [])
    ran = {(member, callee) for member, callee, *_ in rows}
    excused = {(member, callee) for member, callee, *_ in lines}
    for member in sorted(members):
        for callee in facts.callees:
            if (member, callee) not in ran and (member, callee) not in excused:
                missing.append((member, callee))
                file, line = members[member]
                findings.append(Finding("table", file, line, member,
                                        f"calls out, and no row of tests/lifetime/ runs it against {callee} "
                                        f"(nor does a NotApplicable line say why that cannot happen)"))
    for entries, what in ((rows, "a row"), (lines, "a NotApplicable line")):
        for member, callee, file, line, *_ in entries:
            if member not in members:
                findings.append(Finding("table", file, line, member,
                                        f"{what} ({callee}) of a member that does not call out"))
    for member, callee, file, line, runs in rows:
        if member in members and not reach.runs(member, runs):
            findings.append(Finding("table", file, line, member,
                                    f"the row of {callee} runs no code that reaches a call out of it"
                                    if runs else f"the row of {callee} runs code that the check cannot read"))
    for member, callee, file, line, *_ in lines:
        if (member, callee) in ran:
            findings.append(Finding("table", file, line, member,
                                    f"a NotApplicable line of {callee}, which a row runs all the same"))
    for file, line, what in facts.unread:
        findings.append(Finding("table", file, line, "tests/lifetime", what))
    return findings, missing


class Reach:
    """What the code of a row reaches: the functions it calls, those they call, and the overrides of the virtuals
    among them, until a function that calls out of the member (its callback, or the guarded walk itself)."""

    def __init__(self, facts, flow):
        flow.callouts()  # which also tells the fields each call out is of
        converted = flow.converted
        # member: keys of the functions that call out of it
        self.targets = {field: set(keys) for field, keys in flow.fields.items()}
        self.facts = facts
        # What a call of a callable reaches: the functions made into callbacks and the lambdas that become them,
        # of its parameter list.
        callbacks = {}
        widened = self.widened(facts)
        for key in facts.addressed:
            for signature in widened(facts.signatures.get(key)):
                callbacks.setdefault(signature, set()).add(key)
        for identity in converted:
            lambda_ = facts.lambdas.get(identity)
            if lambda_ is not None:
                callbacks.setdefault(lambda_.get("signature"), set()).update(lambda_["calls"])
        # What a call of a method of a value whose type a parameter decides reaches: the methods of that name.
        methods = {}
        for key, function in facts.functions.items():
            methods.setdefault(function["name"].rsplit("::", 1)[-1], set()).add(key)
        # A call of a member of a value whose type a parameter decides may call a callback field of that name.
        fields = {}
        for _, _, name, kinds, _ in facts.stores:
            if ("callback",) in kinds or any(kind[0] == "callable" for kind in kinds):
                fields.setdefault(name.rsplit("::", 1)[-1], set()).add(name)
        # A lambda called where it is held: "lambda:" and its id.
        self.calling = {"lambda:" + identity: lambda_["calls"] for identity, lambda_ in facts.lambdas.items()}
        # A callable handed to a function of the table, called: "handed:" and the function's key.
        self.calling.update({"handed:" + key: lambdas for key, lambdas in facts.handed.items()})
        for key, function in facts.functions.items():
            self.calling[key] = {call[0] for call in function["calls"]}
            for name in function["names"]:
                self.calling[key] |= methods.get(name, set())
                for field in fields.get(name, ()):
                    self.targets.setdefault(field, set()).add(key)
            for signature in function["signatures"]:
                self.calling[key] |= callbacks.get(signature, set())
            # A template's function that calls a callable its parameters decide (a callable field of a value whose
            # type they decide, by its name), called as an instance: the callbacks of that instance's parameter list.
            for callee, signature in function.get("instances", ()):
                template = facts.functions.get(callee, {})
                if "*" in template.get("signatures", ()) or set(template.get("names", ())) & fields.keys():
                    self.calling[key] |= callbacks.get(signature, set())
            self.calling[key] |= facts.handed.get(key, set())
        for base, override in facts.overrides:
            self.calling.setdefault(base, set()).add(override)
        aliases = flow.aliases()
        for field in list(aliases):
            seen, todo = set(), [field]
            while todo:
                for copy in aliases.get(todo.pop(), ()):
                    if copy not in seen:
                        seen.add(copy)
                        todo.append(copy)
            for copy in seen:
                self.targets.setdefault(field, set()).update(flow.fields.get(copy, ()))
        for key, function in facts.functions.items():
            if function["guarded"]:
                self.targets.setdefault(function["name"], set()).add(key)
        self.reaching = {}  # member: keys of the functions from which it is reached

    @staticmethod
    def widened(facts):
        """The parameter lists a function may be called with as a callback: its own, and for a handler of one event
        (a reference to a class) those of the event's bases, which a listener bound to the base's dispatch casts
        down (Delegate::bind of a method that takes a subclass)."""
        keys = {}
        for key, (name, *_rest) in facts.classes.items():
            keys.setdefault(name, set()).add(key)
        names = {key: entry[0] for key, entry in facts.classes.items()}

        def bases(name):
            found, todo = set(), list(keys.get(name, ()))
            while todo:
                for base in facts.classes.get(todo.pop(), ("", "", 0, []))[3]:
                    if base in names and names[base] not in found:
                        found.add(names[base])
                        todo.extend(keys.get(names[base], ()))
            return found

        def widen(signature):
            yield signature
            if signature and signature.startswith("(") and signature.endswith(" &)") and "," not in signature:
                const = signature.startswith("(const ")
                name = signature[len("(const "):-3] if const else signature[1:-3]
                for base in sorted(bases(name)):
                    yield f"({'const ' if const else ''}{base} &)"

        return widen

    def reached_from(self, member):
        if member not in self.reaching:
            called_by = self.called_by()
            found = set(self.targets.get(member, ()))
            todo = list(found)
            while todo:
                key = todo.pop()
                for caller in called_by.get(key, ()):
                    if caller not in found:
                        found.add(caller)
                        todo.append(caller)
            self.reaching[member] = found
        return self.reaching[member]

    def called_by(self):
        if not hasattr(self, "_called_by"):
            self._called_by = {}
            for key, callees in self.calling.items():
                for callee in callees:
                    self._called_by.setdefault(callee, set()).add(key)
        return self._called_by

    def runs(self, member, runs):
        """True when some code of a row reaches a call out of its member: the member's own call (a function that
        calls what it holds, or the guarded walk itself), not merely some code of the member's class."""
        starts = set()
        for kind, identity in runs:
            if kind == "function":
                starts.add(identity)
            else:
                lambda_ = self.facts.lambdas.get(identity)
                starts |= lambda_["calls"] if lambda_ else set()
        return bool(starts & self.reached_from(member))


def gather(root, commands, times, table_only=False):
    """The facts of every unit (of the table's only, with `table_only`), read on as many cores as this process may
    use."""
    workers = len(os.sched_getaffinity(0))
    # The table's units first: each takes longer than one of the tree's.
    unit_list = sorted((unit for unit in units(root, commands, workers) if unit.table or not table_only),
                       key=lambda unit: not unit.table)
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
    excused = allowed_list.excused(entries)
    flow = Flow(facts, dropped)
    flow.conversions()
    unguarded, walks = function_findings(flow, dropped, excused)
    findings += unguarded + flow.lambda_findings()
    faults, used = allowed_list.apply(entries, findings)
    members = {name: where for name, where in callbacks.items() if not allowed_list.machinery(entries, where[0])}
    members.update(walks)
    table, missing = table_findings(facts, members, Reach(facts, flow))
    faults += table
    faults += [Finding("parse", file, line, "clang", text) for file, line, text in facts.errors]
    faults += allowed_list.unused(entries, used, root)

    if options.list:
        print("members that call out (callback members and guarded walks):", *sorted(members), sep="\n  ")
        rows = sorted({f"{member} {callee}" for member, callee, *_ in facts.rows.get("CallOutTable", [])})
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
