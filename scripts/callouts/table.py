"""The rows of the call-out table as its code makes them: each `lifetime::CallOutRow` (and each
`lifetime::NotApplicable` line) built in a function that a test suite's instantiation reaches, with the member and the
callee it is built with. A value reaches a row as a literal, or through the loops over lists of literals and the
parameters of the functions that build it, each call of such a function with its own arguments: so a row that a
loop makes four times counts four times, and a quoted name that no instantiated row carries counts for nothing."""
import itertools
import os
import re

import clang.cindex as ci

from .walker import K, pattern, place, qualified, record_of, through, unwrap

SUITES = {"CallOutTable": "lifetime::CallOutRow", "CallOutNotApplicable": "lifetime::NotApplicable"}
CALLEE = "lifetime::Callee"
GENERATOR = re.compile(r"ParamGenerator<(\w+)::ParamType>")
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.FUNCTION_TEMPLATE}
UNKNOWN = object()
ARRAYS = {ci.TypeKind.CONSTANTARRAY, ci.TypeKind.INCOMPLETEARRAY}
TEXT = re.compile(r"\bstring\b|\bchar\b")


class Enum:
    """A constant of an enumeration, by its name."""

    def __init__(self, name):
        self.name = name

    def __eq__(self, other):
        return isinstance(other, Enum) and other.name == self.name

    def __hash__(self):
        return hash(self.name)


class Run:
    """The code a row runs: a lambda, by where it starts, or a function, by its key."""

    def __init__(self, lambda_=None, function=None):
        self.lambda_ = lambda_
        self.function = function

    def __eq__(self, other):
        return isinstance(other, Run) and (other.lambda_, other.function) == (self.lambda_, self.function)

    def __hash__(self):
        return hash((self.lambda_, self.function))


class Aggregate:
    """A braced list, read lazily in the bindings it was met in."""

    def __init__(self, items, env):
        self.items = items
        self.env = env


class Site:
    """A row (or a not-applicable line) being built, or a call of a table function: the function it is in, the
    loops around it there, and for a row the suite it is of."""

    def __init__(self, cursor, function, loops, suite=None):
        self.cursor = cursor
        self.function = function
        self.loops = loops
        self.suite = suite


class Table:
    """Reads the rows of one parsed unit whose wanted files hold the table."""

    def __init__(self, translation_unit, in_table):
        self.tu = translation_unit
        self.in_table = in_table
        self.definitions = {}   # function key: cursor
        self.generators = []    # (suite, cursor)
        self.sites = {}         # function key: [Site] of the rows built there
        self.calls = {}         # function key: [Site] of its calls from reached functions
        self.unread = []        # (file, line, what) of rows whose values the check cannot follow
        self.callees = []       # the constants of lifetime::Callee
        self.reading = set()    # the functions whose rows' code is being read

    def read(self):
        """{suite: [(member, callee name, file, line)]}, and the rows it could not read; `callees` is then set."""
        for child in self.tu.cursor.get_children():
            self.index(child)
        reached = set()
        todo = []
        for _, generator in self.generators:
            key = generator.get_usr()
            reached.add(key)
            todo.append(key)
        while todo:
            key = todo.pop()
            for callee in self.scan(key):
                if callee not in reached:
                    reached.add(callee)
                    todo.append(callee)
        found = {suite: [] for suite in SUITES}
        for key in sorted(reached):
            for site in self.sites.get(key, []):
                suite = site.suite
                for member, callee, runs in self.evaluate(site):
                    found[suite].append((member, callee, *self.where(site.cursor), runs))
        return found, self.unread

    # --- the functions of the table and what reaches them

    def index(self, cursor):
        if cursor.kind in (K.NAMESPACE, K.LINKAGE_SPEC):
            for child in cursor.get_children():
                self.index(child)
            return
        if cursor.kind == K.ENUM_DECL and cursor.is_definition() and qualified(cursor) == CALLEE:
            self.callees = [child.spelling for child in cursor.get_children() if child.kind == K.ENUM_CONSTANT_DECL]
            return
        if cursor.location.file is None or not self.in_table(cursor.location.file.name):
            return
        if cursor.kind in (K.STRUCT_DECL, K.CLASS_DECL, K.CLASS_TEMPLATE):
            for child in cursor.get_children():
                if child.kind in FUNCTIONS:
                    self.index(child)
            return
        if cursor.kind in FUNCTIONS and cursor.is_definition():
            self.definitions[cursor.get_usr()] = cursor
            match = GENERATOR.search(cursor.result_type.spelling)
            if cursor.spelling.startswith("gtest_") and match and match.group(1) in SUITES:
                self.generators.append((match.group(1), cursor))

    def scan(self, key):
        """The row sites and the calls of one reached function; the table functions it calls."""
        function = self.definitions[key]
        self.sites[key] = []
        called = []

        def visit(cursor, loops):
            kind = cursor.kind
            if kind == K.INIT_LIST_EXPR:
                suite = self.suite_of(cursor, function)
                if suite:
                    self.sites[key].append(Site(cursor, key, loops, suite))
            elif kind == K.CALL_EXPR or kind == K.DECL_REF_EXPR:
                # A function named is a function reached, called here or through a list of them.
                referenced = cursor.referenced
                if referenced is not None and referenced.kind in FUNCTIONS:
                    callee = pattern(referenced).get_usr()
                    if callee in self.definitions:
                        if kind == K.CALL_EXPR:
                            self.calls.setdefault(callee, []).append(Site(cursor, key, loops))
                        called.append(callee)
            children = list(cursor.get_children())
            if kind == K.CXX_FOR_RANGE_STMT and len(children) >= 3:
                for child in children[:-1]:
                    visit(child, loops)
                visit(children[-1], loops + [cursor])
                return
            for child in children:
                visit(child, loops)

        visit(function, [])
        return called

    def suite_of(self, cursor, function):
        """The suite whose parameter a braced list builds, or None."""
        record = record_of(cursor.type)
        if record is not None:
            name = qualified(pattern(record))
            return next((suite for suite, type_ in SUITES.items() if type_ == name), None)
        # In a template the list's type is not known yet: a list of a member and a callee returned as rows.
        items = list(cursor.get_children())
        if len(items) != 3 or "CallOutRow" not in function.result_type.spelling:
            return None
        if cursor.type.get_canonical().kind in ARRAYS or not TEXT.search(unwrap(items[0]).type.spelling):
            return None
        callee = unwrap(items[1])
        if callee.kind == K.DECL_REF_EXPR and callee.referenced is not None:
            if callee.referenced.kind == K.ENUM_CONSTANT_DECL \
                    and qualified(callee.referenced.semantic_parent) == CALLEE:
                return "CallOutTable"
            if record_type_name(callee.referenced.type) == CALLEE:
                return "CallOutTable"
        return None

    # --- values

    def evaluate(self, site):
        """The (member, callee, runs) of a site, one per binding it is met in: `runs` are the code a row runs (its
        lambda or function, as `Run` values; none that the check can read is UNKNOWN)."""
        items = list(site.cursor.get_children())
        pairs = []
        for env in self.contexts(site.function, site.loops, 0):
            members = self.value(items[0], env) if items else [UNKNOWN]
            callees = self.value(items[1], env) if len(items) > 1 else [UNKNOWN]
            runs = ()
            if len(items) > 2 and site.suite == "CallOutTable":
                # What the row runs: its code, and the code of the case it is made from (a loop's entry, a
                # parameter), which its code may call.
                found = [run for run in self.value(items[2], env) if isinstance(run, Run)]
                for bound in env.values():
                    found.extend(self.runs_in(bound, 0))
                runs = tuple(dict.fromkeys(found))
            for member, callee in itertools.product(members, callees):
                if not isinstance(member, str) or not isinstance(callee, Enum):
                    self.unread.append((*self.where(site.cursor),
                                        "a row whose member or callee the check cannot follow to a constant"))
                    continue
                pairs.append((member, callee.name, runs))
        return pairs

    def runs_of(self, cursor):
        """The code of rows taken from a list of rows (`rows[0].run`, or the list handed to a function): that of each
        row that the function holding the list builds, or the table function the list is made by."""
        names = [child for child in cursor.walk_preorder() if child.kind == K.DECL_REF_EXPR]
        variable = names[0].referenced if names else None
        if variable is None:
            return [UNKNOWN]
        keys = [variable.semantic_parent.get_usr()] if variable.semantic_parent is not None else []
        initial = unwrap(initial_of(variable)) if variable.kind == K.VAR_DECL else None
        if initial is not None and initial.kind == K.CALL_EXPR and initial.referenced is not None:
            keys.append(pattern(initial.referenced).get_usr())
        found = []
        for key in keys:
            if key not in self.sites or key in self.reading:
                continue
            self.reading.add(key)
            for site in self.sites[key]:
                items = list(site.cursor.get_children())
                if site.suite == "CallOutTable" and len(items) > 2:
                    for env in self.contexts(site.function, site.loops, 0):
                        found.extend(run for run in self.value(items[2], env) if isinstance(run, Run))
            self.reading.discard(key)
        return list(dict.fromkeys(found)) or [UNKNOWN]

    def runs_in(self, value, depth):
        """The code a value of the table holds: a lambda or function, or those of a braced list's items."""
        if isinstance(value, Run):
            return [value]
        if isinstance(value, Aggregate) and depth < 3:
            return [run for item in value.items for one in self.value(item, value.env)
                    for run in self.runs_in(one, depth + 1)]
        return []

    def contexts(self, key, loops, depth):
        """The bindings of a function's parameters and of the loops around a site."""
        if depth > 8:
            return
        for env in self.parameters(key, depth):
            yield from self.loops(loops, env)

    def parameters(self, key, depth):
        function = self.definitions[key]
        parameters = [child for child in function.get_children() if child.kind == K.PARM_DECL]
        if not parameters or any(key == generator.get_usr() for _, generator in self.generators):
            yield {}
            return
        for call in self.calls.get(key, []):
            arguments = list(call.cursor.get_arguments())
            for env in self.contexts(call.function, call.loops, depth + 1):
                options = [self.value(argument, env) for argument in arguments[:len(parameters)]]
                for values in itertools.product(*options):
                    yield {place(parameter): value for parameter, value in zip(parameters, values)}

    def loops(self, loops, env):
        if not loops:
            yield env
            return
        loop = loops[0]
        children = list(loop.get_children())
        variable, range_ = children[0], children[1]
        entries = self.entries(range_, env)
        if entries is None:
            self.unread.append((*self.where(loop), "a loop over rows whose list the check cannot read"))
            return
        bindings = [child for child in variable.get_children() if child.kind == K.UNEXPOSED_DECL]
        for entry, entry_env in entries:
            if bindings:
                values = self.value(entry, entry_env)
                for value in values:
                    if not isinstance(value, Aggregate):
                        continue
                    options = [self.value(item, value.env) for item in value.items[:len(bindings)]]
                    for picked in itertools.product(*options):
                        inner = dict(env)
                        inner.update({place(binding): one for binding, one in zip(bindings, picked)})
                        yield from self.loops(loops[1:], inner)
            else:
                for value in self.value(entry, entry_env):
                    inner = dict(env)
                    inner[place(variable)] = value
                    yield from self.loops(loops[1:], inner)

    def entries(self, cursor, env, depth=0):
        """The entries (cursor, bindings) of a list: a braced one, a variable or a container made from one, or what
        a table function without a loop returns; None when it is none of these."""
        cursor = unwrap(cursor)
        if cursor is None or depth > 8:
            return None
        kind = cursor.kind
        if kind == K.INIT_LIST_EXPR:
            return [(item, env) for item in cursor.get_children()]
        if kind == K.DECL_REF_EXPR and cursor.referenced is not None:
            declaration = cursor.referenced
            if place(declaration) in env and isinstance(env[place(declaration)], Aggregate):
                value = env[place(declaration)]
                return [(item, value.env) for item in value.items]
            if declaration.kind == K.VAR_DECL:
                initial = initial_of(declaration)
                return self.entries(initial, env, depth + 1) if initial is not None else None
            return None
        if kind == K.CALL_EXPR and cursor.referenced is not None:
            referenced = cursor.referenced
            arguments = [child for child in cursor.get_children()
                         if child.kind not in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF)]
            if referenced.kind == K.CONSTRUCTOR:
                return self.entries(arguments[0], env, depth + 1) if arguments else None
            key = pattern(referenced).get_usr()
            if key in self.definitions:
                return self.returned(key, cursor, env, depth)
        return None

    def returned(self, key, call, env, depth):
        """The entries of what a table function returns, for one call of it."""
        function = self.definitions[key]
        parameters = [child for child in function.get_children() if child.kind == K.PARM_DECL]
        arguments = list(call.get_arguments())
        options = [self.value(argument, env) for argument in arguments[:len(parameters)]]
        found = []
        for values in itertools.product(*options):
            inner = {place(parameter): value for parameter, value in zip(parameters, values)}
            for statement in returns(function):
                entries = self.entries(statement, inner, depth + 1)
                if entries is None:
                    return None
                found.extend(entries)
        return found

    def value(self, cursor, env):
        """The values an expression may have in the bindings: literals, callees, braced lists."""
        cursor = unwrap(cursor)
        if cursor is None:
            return [UNKNOWN]
        kind = cursor.kind
        if kind == K.STRING_LITERAL:
            return ["".join(literal(token.spelling) for token in cursor.get_tokens()
                            if token.kind == ci.TokenKind.LITERAL)]
        if kind == K.CXX_BOOL_LITERAL_EXPR:
            return [next(cursor.get_tokens()).spelling == "true"]
        if kind == K.INIT_LIST_EXPR:
            return [Aggregate(list(cursor.get_children()), env)]
        if kind == K.LAMBDA_EXPR:
            return [Run(lambda_=lambda_start(cursor))]
        if kind == K.DECL_REF_EXPR:
            referenced = cursor.referenced
            if referenced is not None and referenced.kind in FUNCTIONS:
                return [Run(function=pattern(referenced).get_usr())]
            return self.named(cursor.referenced, env)
        if kind == K.CONDITIONAL_OPERATOR:
            condition, yes, no = list(cursor.get_children())
            picks = self.value(condition, env)
            if all(pick is True or pick is False for pick in picks):
                return [value for pick in set(picks) for value in self.value(yes if pick else no, env)]
            return self.value(yes, env) + self.value(no, env)
        if kind == K.CALL_EXPR:
            referenced = cursor.referenced
            arguments = [child for child in cursor.get_children()
                         if child.kind not in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF)]
            # A conversion (a string made from a literal) or a copy: the value of what it is made from.
            if referenced is not None and referenced.kind == K.CONSTRUCTOR and arguments:
                return self.value(arguments[0], env)
            # A table function that makes a row's code: the lambdas it returns.
            if referenced is not None and pattern(referenced).get_usr() in self.definitions:
                made = [Run(lambda_=lambda_start(through(statement)))
                        for statement in returns(self.definitions[pattern(referenced).get_usr()])
                        if through(statement) is not None and through(statement).kind == K.LAMBDA_EXPR]
                if made:
                    # It may run the rows it is handed.
                    for argument in cursor.get_arguments():
                        if "CallOutRow" in argument.type.spelling:
                            made.extend(run for run in self.runs_of(argument) if isinstance(run, Run))
                    return made
            return [UNKNOWN]
        if kind == K.MEMBER_REF_EXPR:
            referenced = cursor.referenced
            if referenced is not None and referenced.spelling == "run" and qualified(referenced.semantic_parent) \
                    == "lifetime::CallOutRow":
                return self.runs_of(cursor)
            return self.field(cursor, env)
        return [UNKNOWN]

    def named(self, declaration, env):
        if declaration is None:
            return [UNKNOWN]
        if declaration.kind == K.ENUM_CONSTANT_DECL:
            return [Enum(declaration.spelling)]
        where = place(declaration)
        if where in env:
            return [env[where]]
        if declaration.kind == K.VAR_DECL:
            initial = initial_of(declaration)
            if initial is not None:
                return self.value(initial, env)
        return [UNKNOWN]

    def field(self, cursor, env):
        """A field of a braced list: `entry.member` of a list of cases."""
        children = list(cursor.get_children())
        referenced = cursor.referenced
        if not children or referenced is None or referenced.kind != K.FIELD_DECL:
            return [UNKNOWN]
        fields = [child for child in referenced.semantic_parent.get_children() if child.kind == K.FIELD_DECL]
        index = next((i for i, field in enumerate(fields) if field == referenced), None)
        if index is None and referenced.spelling in ("first", "second"):
            index = 0 if referenced.spelling == "first" else 1
        found = []
        for value in self.value(children[0], env):
            if isinstance(value, Aggregate) and index is not None and index < len(value.items):
                found.extend(self.value(value.items[index], value.env))
            else:
                found.append(UNKNOWN)
        return found

    @staticmethod
    def where(cursor):
        location = cursor.location
        return (os.path.realpath(location.file.name) if location.file else "", location.line)


def lambda_start(cursor):
    start = cursor.extent.start
    return (os.path.realpath(start.file.name), start.line, start.column)


def initial_of(variable):
    """A variable's initial value, or None."""
    initial = [child for child in variable.get_children()
               if child.kind not in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF)]
    return initial[-1] if initial else None


def returns(function):
    """The values a function returns, outside the lambdas it makes."""
    found = []

    def visit(cursor):
        for child in cursor.get_children():
            if child.kind == K.RETURN_STMT:
                found.extend(child.get_children())
            elif child.kind != K.LAMBDA_EXPR:
                visit(child)

    visit(function)
    return found


def literal(spelling):
    """The text of a plain string literal token."""
    if spelling.startswith('"') and spelling.endswith('"'):
        return bytes(spelling[1:-1], "utf-8").decode("unicode_escape")
    return spelling


def record_type_name(type_):
    canonical = type_.get_canonical()
    if canonical.kind == ci.TypeKind.ENUM:
        return qualified(canonical.get_declaration())
    return None
