"""What one parsed unit tells about the tree, read from clang's view of it: the classes and their bases, the stored
callables, callbacks and raw holds of every field and variable of static storage, the call-outs of every function
and whether a guard is open at each, the lambdas that capture `this` or a raw pointer, and the functions that open a
guard. The facts are plain data: the check joins those of every unit, since what may be dropped (a class deriving
from lang::Object, or an interface such a class implements) is known only from the whole tree."""
import os

import clang.cindex as ci

K = ci.CursorKind
T = ci.TypeKind

RECORDS = {K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.FUNCTION_TEMPLATE, K.CONVERSION_FUNCTION}
SCOPES = {K.NAMESPACE, K.LINKAGE_SPEC, K.UNEXPOSED_DECL}
POINTERS = {T.POINTER, T.LVALUEREFERENCE, T.RVALUEREFERENCE}
ARRAYS = {T.CONSTANTARRAY, T.INCOMPLETEARRAY, T.VARIABLEARRAY, T.DEPENDENTSIZEDARRAY}
# Cursors with nothing below them that the walk needs (a name's qualifiers, a literal).
LEAVES = {K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF, K.MEMBER_REF, K.OVERLOADED_DECL_REF, K.VARIABLE_REF,
          K.INTEGER_LITERAL, K.FLOATING_LITERAL, K.STRING_LITERAL, K.CHARACTER_LITERAL, K.CXX_BOOL_LITERAL_EXPR,
          K.CXX_NULL_PTR_LITERAL_EXPR, K.CXX_THIS_EXPR, K.DECL_REF_EXPR, K.LABEL_REF, K.NULL_STMT, K.BREAK_STMT,
          K.CONTINUE_STMT}
# Statements end the search for what a lambda is converted to.
STATEMENTS = {K.COMPOUND_STMT, K.DECL_STMT, K.RETURN_STMT, K.IF_STMT, K.FOR_STMT, K.CXX_FOR_RANGE_STMT,
              K.WHILE_STMT, K.DO_STMT, K.SWITCH_STMT, K.CASE_STMT, K.DEFAULT_STMT, K.LAMBDA_EXPR}
CALLBACK = "lang::Callback"
SMART_POINTERS = {"std::shared_ptr", "std::weak_ptr", "std::unique_ptr"}
# What stores a callable besides the callback type: a lambda converted to one of these holds what it captures.
CALLABLES = {"std::function", "std::move_only_function", "lang::Delegate"}
GUARD = "lang::CallOut"
# Methods that hand out an entry of a container, and those that reach what a handle points to.
ENTRY_METHODS = {"operator[]", "at", "front", "back", "top"}
HANDLE_METHODS = {"operator->", "operator*", "get", "lock", "value", "operator bool"}
NAMING = {"of", "bind"}
# A property's accessors (get_x, set_x: the house's one write path of a property) set or read it; they are not calls
# into user code that the rule is about, whatever a subclass overrides them with.
ACCESSORS = ("get_", "set_")

_specialized = ci.conf.lib.clang_getSpecializedCursorTemplate


class Facts:
    """What a unit tells, to be joined with the other units'."""

    def __init__(self):
        self.classes = {}     # key: (qualified name, file, line, [base keys])
        self.stores = []      # (file, line, name, kinds, static) of each field and variable of static storage
        self.functions = {}   # key: dict, see Walker.function
        self.lambdas = []     # (file, line, function, [captures], converted to)
        self.errors = []      # diagnostics that stopped a source from parsing
        self.rows = {}        # suite of the table: [(member, callee, file, line)]
        self.unread = []      # (file, line, what) of the table's rows that the check cannot read
        self.callees = []     # the table's callees, in their order
        self.times = ""       # how long the unit took, for --times

    def merge(self, other):
        self.classes.update(other.classes)
        self.stores.extend(other.stores)
        for key, function in other.functions.items():
            self.functions.setdefault(key, function)
        self.lambdas.extend(other.lambdas)
        self.errors.extend(other.errors)
        for suite, rows in other.rows.items():
            self.rows.setdefault(suite, []).extend(rows)
        self.unread.extend(other.unread)
        self.callees = self.callees or other.callees


def pattern(cursor):
    """The template a specialization was made from, or the cursor itself."""
    template = _specialized(cursor)
    return template if template is not None and not template.kind.is_invalid() else cursor


def qualified(cursor):
    """The qualified name of a declaration, without inline and anonymous namespaces."""
    parts = []
    while cursor is not None and cursor.kind != K.TRANSLATION_UNIT and not cursor.kind.is_invalid():
        if cursor.kind in RECORDS or cursor.kind in (K.NAMESPACE, K.ENUM_DECL) or cursor.kind in FUNCTIONS:
            name = cursor.spelling
            if name and not (cursor.kind == K.NAMESPACE and name.startswith("__")):
                parts.append(name)
        cursor = cursor.semantic_parent
    return "::".join(reversed(parts))


def record_of(type_):
    """The class declaration of a type after its aliases, or None."""
    canonical = type_.get_canonical()
    if canonical.kind not in (T.RECORD, T.UNEXPOSED, T.ELABORATED):
        return None
    declaration = canonical.get_declaration()
    if declaration.kind.is_invalid() or declaration.kind not in RECORDS:
        return None
    return declaration


def key_of(declaration):
    """A class's identity across units: its template's, for an instance of one."""
    return pattern(declaration).get_usr()


class Walker:
    """Reads the facts of one translation unit; `wanted(path)` tells the files whose declarations count."""

    def __init__(self, root, translation_unit, wanted, facts):
        self.root = str(root) + os.sep
        self.tu = translation_unit
        self.wanted = wanted
        self.facts = facts
        self._files = {}
        self._project = {}

    # --- where

    def file_of(self, cursor):
        """The path below the root of the file a cursor is in, or None when it is not one of the wanted files."""
        location = cursor.location.file
        if location is None:
            return None
        name = location.name
        if name not in self._files:
            real = os.path.realpath(name)
            relative = real[len(self.root):] if real.startswith(self.root) else None
            self._files[name] = relative if relative is not None and self.wanted(relative) else None
        return self._files[name]

    def project(self, cursor):
        """True for a declaration in the tree's own sources, wanted or not."""
        location = cursor.location.file
        if location is None:
            return False
        name = location.name
        if name not in self._project:
            self._project[name] = os.path.realpath(name).startswith(self.root + "src" + os.sep)
        return self._project[name]

    def name_of(self, cursor):
        """A member's name as the table and the allowed list write it: its classes (without their namespaces), then
        the member; a namespace-level one with its namespaces."""
        parent = cursor.semantic_parent
        if cursor.kind == K.VAR_DECL and parent is not None and parent.kind in FUNCTIONS:
            return f"{self.name_of(parent)}::{cursor.spelling}"
        classes = []
        while parent is not None and parent.kind in RECORDS:
            classes.append(parent.spelling)
            parent = parent.semantic_parent
        if classes:
            return "::".join(reversed(classes)) + "::" + cursor.spelling
        prefix = qualified(parent) if parent is not None else ""
        return f"{prefix}::{cursor.spelling}" if prefix else cursor.spelling

    # --- declarations

    def walk(self):
        for child in self.tu.cursor.get_children():
            self.declaration(child)

    def declaration(self, cursor):
        kind = cursor.kind
        if kind in SCOPES:
            if kind != K.UNEXPOSED_DECL or self.file_of(cursor):
                for child in cursor.get_children():
                    self.declaration(child)
            return
        if kind not in RECORDS and kind not in FUNCTIONS and kind != K.VAR_DECL:
            return
        if self.file_of(cursor) is None:
            return
        if kind in RECORDS:
            self.record(cursor)
        elif kind in FUNCTIONS:
            if cursor.is_definition():
                self.function(cursor)
        else:
            self.store(cursor)

    def record(self, cursor):
        """A class: its bases, then its members."""
        if not cursor.is_definition():
            return
        bases = []
        for child in cursor.get_children():
            kind = child.kind
            if kind == K.CXX_BASE_SPECIFIER:
                base = record_of(child.type)
                if base is not None:
                    bases.append(key_of(base))
            elif kind == K.FIELD_DECL or kind == K.VAR_DECL:
                self.store(child)
            elif kind in RECORDS:
                self.record(child)
            elif kind in FUNCTIONS and child.is_definition():
                self.function(child)
        file = self.file_of(cursor)
        self.facts.classes[cursor.get_usr()] = (qualified(cursor), file, cursor.location.line, bases)

    def store(self, cursor):
        """A field, or a variable of static storage: what its type holds."""
        kinds = sorted(set(held(cursor.type, self.project, self.note)))
        if kinds:
            self.facts.stores.append((self.file_of(cursor), cursor.location.line, self.name_of(cursor), kinds,
                                      cursor.kind == K.VAR_DECL))

    def note(self, field, found):
        """A raw hold of a field of a template of the tree, known from an instance of the template."""
        real = os.path.realpath(field.location.file.name)
        self.facts.stores.append((real[len(self.root):], field.location.line, self.name_of(field), [found], False))

    # --- functions

    def function(self, cursor):
        """A function with a body: its name, whether it opens a guard, its call-outs and calls."""
        body = next((child for child in cursor.get_children() if child.kind == K.COMPOUND_STMT), None)
        if body is None:
            return
        key = cursor.get_usr()
        if key in self.facts.functions:
            return
        definition = {
            "name": self.name_of(cursor),
            "file": self.file_of(cursor),
            "line": cursor.location.line,
            "guarded": False,
            "virtual": cursor.kind == K.CXX_METHOD and cursor.is_virtual_method(),
            "record": key_of(cursor.semantic_parent) if cursor.semantic_parent.kind in RECORDS else None,
            "callouts": [],
            "calls": [],
        }
        self.facts.functions[key] = definition
        Body(self, definition, cursor).run(body)


def held(type_, project, note, depth=0):
    """What a stored type holds by value, after aliases, at any depth of arrays and of the template arguments of
    containers, optionals, pairs and the like: "callback" for a lang::Callback, ("callable", name) for another
    stored callable, ("raw", key, name) for a raw pointer or reference to a class. A smart pointer holds what it
    points to, not that object's fields. A class template of the tree (`project` tells one) holds what its fields
    hold once its arguments are in: a raw hold found there is the template field's, which `note(field, found)`
    is told of."""
    if depth > 12:
        return
    canonical = type_.get_canonical()
    kind = canonical.kind
    if kind in POINTERS:
        pointee = canonical.get_pointee().get_canonical()
        if pointee.kind in POINTERS:
            yield from held(pointee, project, note, depth + 1)
            return
        record = record_of(pointee)
        if record is not None:
            yield ("raw", key_of(record), qualified(record))
        return
    if kind in ARRAYS:
        yield from held(canonical.element_type, project, note, depth + 1)
        return
    record = record_of(canonical)
    if record is None:
        return
    template = pattern(record)
    name = qualified(template)
    if name == CALLBACK:
        yield ("callback",)
        return
    if name in CALLABLES:
        yield ("callable", name)
        return
    arguments = [canonical.get_template_argument_type(index)
                 for index in range(max(canonical.get_num_template_arguments(), 0))]
    arguments = [argument for argument in arguments if argument.kind != T.INVALID]
    if not arguments:
        return
    if name in SMART_POINTERS:
        # What a smart pointer owns is held as a value is, unless it is a class of the tree, whose fields are its
        # own.
        for argument in arguments:
            pointee = record_of(argument)
            if pointee is None or not project(pattern(pointee)):
                yield from held(argument, project, note, depth + 1)
        return
    if project(template):
        # The template's own fields are checked where it is declared; a raw hold is known only once the arguments
        # are in.
        for field in canonical.get_fields():
            for found in held(field.type, project, note, depth + 1):
                if found[0] == "raw":
                    note(field, found)
        return
    for argument in arguments:
        yield from held(argument, project, note, depth + 1)


class Body:
    """The walk of one function body: the guards open at each point, where the values that calls go through come
    from, and the lambdas."""

    def __init__(self, walker, definition, function):
        self.walker = walker
        self.definition = definition
        self.function = function
        self.origins = {}     # local variable key: where its value comes from
        self.path = []        # the cursors from the body down to the current one
        self.lambdas = []     # frames of the lambdas being walked
        self.walks = 0        # loops around the current cursor that go over a stored list's entries
        self.initializing = False  # walking a constructor's initializers of its fields

    def run(self, body):
        if self.function.kind == K.CONSTRUCTOR:
            self.initializing = True
            for child in self.function.get_children():
                if child.kind.is_expression():
                    self.node(child, False)
            self.initializing = False
        self.statement(body, False)

    def origin(self, cursor):
        """Where a value comes from; see `source`."""
        return self.source(cursor)[0]

    # Where a value comes from, and the field or variable of static storage it comes from: "stored" (the field or
    # variable itself), "entry" (an entry of a stored container), "parameter", "parameter entry", or None.
    def source(self, cursor, depth=0):
        if cursor is None or depth > 20:
            return None, None
        kind = cursor.kind
        if kind == K.MEMBER_REF_EXPR:
            referenced = cursor.referenced
            if referenced is not None and referenced.kind == K.FIELD_DECL:
                return "stored", referenced
            return None, None
        if kind == K.DECL_REF_EXPR:
            referenced = cursor.referenced
            if referenced is None:
                return None, None
            if referenced.kind == K.PARM_DECL:
                return self.origins.get(place(referenced), ("parameter", None))
            if referenced.kind == K.UNEXPOSED_DECL:
                return self.origins.get(place(referenced), (None, None))
            if referenced.kind == K.VAR_DECL:
                if referenced.storage_class == ci.StorageClass.STATIC or referenced.semantic_parent.kind in SCOPES \
                        or referenced.semantic_parent.kind in RECORDS:
                    return "stored", referenced
                return self.origins.get(place(referenced), (None, None))
            return None, None
        children = list(cursor.get_children())
        if kind == K.CALL_EXPR:
            referenced = cursor.referenced
            name = referenced.spelling if referenced is not None else ""
            target = self.object_of(cursor, children)
            if name in ENTRY_METHODS:
                return entry_of(self.source(target, depth + 1))
            if name in HANDLE_METHODS or (referenced is not None and referenced.kind == K.CONSTRUCTOR
                                          and len(children) == 1):
                return self.source(target if target is not None else children[0], depth + 1)
            return None, None
        if kind == K.ARRAY_SUBSCRIPT_EXPR:
            return entry_of(self.source(children[0] if children else None, depth + 1))
        if kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.UNARY_OPERATOR, K.CXX_STATIC_CAST_EXPR,
                    K.CXX_DYNAMIC_CAST_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
            return self.source(children[0] if children else None, depth + 1)
        return None, None

    @staticmethod
    def object_of(call, children):
        """The object a member call is made on."""
        if not children:
            return None
        first = children[0]
        if first.kind == K.MEMBER_REF_EXPR:
            inner = list(first.get_children())
            return inner[0] if inner else None
        return first

    # --- statements and expressions

    def statement(self, cursor, guarded):
        """Walks a block: a guard declared in it covers what follows it there."""
        self.path.append(cursor)
        for child in cursor.get_children():
            guarded = self.node(child, guarded) or guarded
        self.path.pop()

    def node(self, cursor, guarded):
        """Walks one cursor; True when it declares a guard."""
        kind = cursor.kind
        if kind == K.COMPOUND_STMT:
            self.statement(cursor, guarded)
            return False
        if kind == K.LAMBDA_EXPR:
            self.lambda_(cursor, guarded)
            return False
        if kind == K.CXX_FOR_RANGE_STMT:
            self.range_for(cursor, guarded)
            return False
        if kind in LEAVES:
            if kind == K.CXX_THIS_EXPR:
                self.uses_this()
            elif kind == K.DECL_REF_EXPR and self.lambdas:
                self.captured(cursor)
            return False
        children = list(cursor.get_children())
        declares = False
        if kind == K.VAR_DECL:
            declares = self.variable(cursor, children)
        elif kind == K.CALL_EXPR:
            self.call(cursor, guarded, children)
        elif kind == K.MEMBER_REF_EXPR and not children:
            self.uses_this()
        self.path.append(cursor)
        for child in children:
            declares = self.node(child, guarded) or declares
        self.path.pop()
        return declares and kind in (K.DECL_STMT, K.VAR_DECL)

    def uses_this(self):
        for frame in self.lambdas:
            frame["this"] = True

    def variable(self, cursor, children):
        """Notes where a local's value comes from; True when it is a guard."""
        record = record_of(cursor.type)
        if record is not None and qualified(pattern(record)) == GUARD:
            self.definition["guarded"] = True
            return True
        if guard_spelling(cursor.type.spelling):
            self.definition["guarded"] = True
            return True
        if cursor.storage_class == ci.StorageClass.STATIC:
            kinds = sorted(set(held(cursor.type, self.walker.project, self.walker.note)))
            if kinds:
                self.walker.facts.stores.append((self.walker.file_of(cursor) or self.definition["file"],
                                                 cursor.location.line,
                                                 self.walker.name_of(cursor), kinds, True))
            return False
        initial = next((child for child in children if child.kind not in LEAVES or child.kind == K.DECL_REF_EXPR),
                       None)
        if initial is not None:
            found = self.source(initial)
            if found[0] is not None:
                self.origins[place(cursor)] = found
        return False

    def range_for(self, cursor, guarded):
        """A loop over a list: its variable is an entry of where the list comes from."""
        children = list(cursor.get_children())
        self.path.append(cursor)
        if len(children) >= 3:
            variable, range_, body = children[0], children[1], children[-1]
            self.node(range_, guarded)
            entries = entry_of(self.source(range_))
            if entries[0] is not None:
                self.origins[place(variable)] = entries
                for binding in variable.get_children():
                    if binding.kind == K.UNEXPOSED_DECL:
                        self.origins[place(binding)] = entries
            walk = entries[0] == "entry"
            self.walks += walk
            self.node(body, guarded)
            self.walks -= walk
        self.path.pop()

    def call(self, cursor, guarded, children):
        """A call: a call out, when it calls user code; and a call of a function of the tree, for the guards of
        its callers."""
        referenced = cursor.referenced
        if referenced is None or referenced.kind.is_invalid():
            # A call in a template of a value whose type a parameter decides: a functor handed in.
            if children and children[0].kind == K.DECL_REF_EXPR and self.walks:
                target = children[0].referenced
                if target is not None and target.kind == K.PARM_DECL:
                    self.callout(cursor, guarded, f"calls the callable parameter `{target.spelling}` for each entry "
                                                  f"of a list")
            return
        name = referenced.spelling
        if referenced.kind == K.CXX_METHOD:
            owner = referenced.semantic_parent
            owner_name = qualified(pattern(owner)) if owner is not None else ""
            target = self.object_of(cursor, children)
            if name in ("operator()", "callIfSet") and (owner_name == CALLBACK or owner_name in CALLABLES):
                self.callable_call(cursor, guarded, target, owner_name)
                return
            if referenced.is_virtual_method() and not referenced.is_const_method() and target is not None \
                    and not name.startswith(ACCESSORS):
                self.virtual_call(cursor, guarded, target, name)
        if referenced.kind in FUNCTIONS:
            callee = pattern(referenced).get_usr()
            if callee:
                self.definition["calls"].append((callee, guarded))

    def callable_call(self, cursor, guarded, target, owner_name):
        """A stored callable is user code; so is a callback handed in, and a plain function handed in and called
        for each entry of a list (a function applied at once otherwise: a factory, an easing curve, a painter)."""
        found, field = self.source(target)
        what = describe(target)
        if found in ("stored", "entry"):
            self.callout(cursor, guarded, f"calls the stored callable `{what}`",
                         field=self.walker.name_of(field) if field is not None else None)
        elif found in ("parameter", "parameter entry"):
            if owner_name == CALLBACK or owner_name == "lang::Delegate":
                self.callout(cursor, guarded, f"calls the callback parameter `{what}`")
            elif self.walks:
                self.callout(cursor, guarded, f"calls the callable parameter `{what}` for each entry of a list")

    def virtual_call(self, cursor, guarded, target, name):
        """A virtual that is no query (not const) nor a property's accessor, of an object that may be dropped: of a
        list's entries, or of a listener held raw (an interface)."""
        found = self.origin(target)
        record = record_of(target.type)
        if record is None:
            record = raw_record(target.type)
        key = key_of(record) if record is not None else None
        if found == "entry":
            self.callout(cursor, guarded, f"calls `{name}` of the entries of `{describe_object(cursor, name)}`", key)
        elif found == "parameter entry":
            self.callout(cursor, guarded, f"calls `{name}` of the entries of the parameter "
                                          f"`{describe_object(cursor, name)}`", key)
        elif found == "stored":
            field = raw_field(target)
            listener = raw_record(field.type) if field is not None else None
            listener = listener.get_definition() if listener is not None else None
            if listener is not None and listener.is_abstract_record():
                self.callout(cursor, guarded, f"calls `{name}` of the listener `{describe_object(cursor, name)}`",
                             key_of(listener), self.walker.name_of(field))

    def callout(self, cursor, guarded, what, key=None, field=None):
        """Notes a call out. `key` is the class whose objects it calls, when only those that may be dropped count;
        `field` the stored callable or listener it calls, which the allowed list may say is no user code."""
        if self.lambdas and any(frame["stored"] for frame in self.lambdas):
            what += " (in a stored lambda)"
        self.definition["callouts"].append((cursor.location.line, what, guarded, key, field))

    # --- lambdas

    def lambda_(self, cursor, guarded):
        """A lambda: what it captures and becomes. Its body runs under the guards around it unless it is stored."""
        converted, named = self.conversion()
        start = cursor.extent.start
        frame = {"this": False, "captures": [], "file": start.file.name if start.file else "", "start": start.offset,
                 "stored": bool(converted)}
        explicit = capture_list(cursor)
        self.lambdas.append(frame)
        self.path.append(cursor)
        for child in cursor.get_children():
            if child.kind == K.COMPOUND_STMT:
                self.statement(child, guarded and not converted)
            elif child.kind in (K.VARIABLE_REF, K.VAR_DECL):
                referenced = child.referenced if child.kind == K.VARIABLE_REF else child
                self.capture(frame, referenced, child.type)
            elif child.kind != K.PARM_DECL:
                self.node(child, guarded)
        self.path.pop()
        self.lambdas.pop()
        captures_this = "this" in explicit or (frame["this"] and explicit & {"=", "&"})
        captures = list(frame["captures"])
        if captures_this and self.definition["record"]:
            captures.append(("this", self.definition["record"], "this"))
        if captures and converted and not named:
            self.walker.facts.lambdas.append((self.definition["file"], cursor.location.line,
                                              self.definition["name"], sorted(set(captures)), converted))
        # What the lambda captured is captured by the lambdas around it too.
        for outer in self.lambdas:
            outer["this"] = outer["this"] or frame["this"]

    def conversion(self):
        """What the lambda being entered becomes (a callback type's name, or None), and whether its object is named
        (`Callback::of`, `Delegate::of`, `bind`). A std::function counts only when it is stored (in a field, or a
        variable of static storage): as a parameter it is a function applied at once."""
        for index in range(len(self.path) - 1, -1, -1):
            cursor = self.path[index]
            if cursor.kind == K.CALL_EXPR:
                referenced = cursor.referenced
                owner = referenced.semantic_parent if referenced is not None else None
                owner_name = qualified(pattern(owner)) if owner is not None and owner.kind in RECORDS else ""
                if owner_name in CALLABLES | {CALLBACK}:
                    if referenced.spelling in NAMING:
                        return owner_name, True
                    # Assigned or made straight from the lambda (std::function's operator= takes any callable).
                    if owner_name in (CALLBACK, "lang::Delegate"):
                        return owner_name, False
                    return (owner_name, False) if self.stored(index) else (None, False)
            record = record_of(cursor.type) if cursor.kind.is_expression() or cursor.kind == K.VAR_DECL else None
            if record is not None:
                name = qualified(pattern(record))
                if name == CALLBACK or name == "lang::Delegate":
                    return name, False
                if name in CALLABLES:
                    return (name, False) if self.stored(index) else (None, False)
            if cursor.kind in STATEMENTS:
                break
            if cursor.kind == K.CALL_EXPR and cursor.referenced is not None \
                    and cursor.referenced.kind != K.CONSTRUCTOR:
                break
        return None, False

    def stored(self, index):
        """True when what the path holds at `index` goes into a field or a variable of static storage."""
        if self.initializing:
            return True
        for cursor in reversed(self.path[:index + 1]):
            if cursor.kind == K.VAR_DECL:
                return cursor.storage_class == ci.StorageClass.STATIC
            if cursor.kind == K.CALL_EXPR:
                # Assigned to a stored callable, or put into a stored container of them.
                target = self.object_of(cursor, list(cursor.get_children()))
                record = record_of(target.type) if target is not None else None
                if record is not None and qualified(pattern(record)).startswith("std::") \
                        and self.origin(target) == "stored":
                    return True
            if cursor.kind in STATEMENTS:
                return False
        return False

    def capture(self, frame, variable, type_):
        """A variable the capture list names: captured as a raw pointer or reference when it is one."""
        if variable is None:
            return
        pointee = raw_record(type_)
        if pointee is not None:
            frame["captures"].append(("pointer", key_of(pointee), variable.spelling))

    def captured(self, cursor):
        """A local or parameter declared outside a lambda and named inside it: captured by default."""
        referenced = cursor.referenced
        if referenced is None or referenced.kind not in (K.VAR_DECL, K.PARM_DECL):
            return
        if referenced.kind == K.VAR_DECL and referenced.storage_class == ci.StorageClass.STATIC:
            return
        if referenced.semantic_parent.kind in SCOPES or referenced.semantic_parent.kind in RECORDS:
            return
        pointee = raw_record(referenced.type)
        if pointee is None:
            return
        where = place(referenced)
        for frame in self.lambdas:
            if where[0] == frame["file"] and where[1] < frame["start"]:
                frame["captures"].append(("pointer", key_of(pointee), referenced.spelling))


def place(cursor):
    """A declaration's identity within a unit: where it is."""
    location = cursor.location
    return (location.file.name if location.file else "", location.offset)


def guard_spelling(spelling):
    """A guard whose type a template parameter decides (lang::CallOut<T> in a template)."""
    return spelling.startswith(("lang::CallOut<", "CallOut<")) or spelling in ("lang::CallOut", "CallOut")


def entry_of(found):
    """Where an entry of a container comes from."""
    what, field = found
    if what == "stored" or what == "entry":
        return "entry", field
    if what == "parameter" or what == "parameter entry":
        return "parameter entry", None
    return None, None


def raw_record(type_):
    """The class a raw pointer or reference type points to, or None."""
    canonical = type_.get_canonical()
    if canonical.kind not in POINTERS:
        return None
    return record_of(canonical.get_pointee())


def raw_field(cursor):
    """The field or variable of static storage that holds the object of a call through a raw pointer or reference,
    else None."""
    while cursor is not None and cursor.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR):
        children = list(cursor.get_children())
        cursor = children[0] if children else None
    if cursor is None or cursor.kind not in (K.MEMBER_REF_EXPR, K.DECL_REF_EXPR):
        return None
    referenced = cursor.referenced
    if referenced is None or referenced.kind not in (K.FIELD_DECL, K.VAR_DECL):
        return None
    return referenced if raw_record(referenced.type) is not None else None


def describe_object(call, name):
    """The text of what a method is called on: the call's text before `.name(` or `->name(`."""
    tokens = [token.spelling for token in call.get_tokens()]
    for index in range(len(tokens) - 1, 0, -1):
        if tokens[index] == name and tokens[index - 1] in (".", "->"):
            text = "".join(tokens[:index - 1])
            return text if len(text) <= 60 else text[:57] + "..."
    return describe(call)


def describe(cursor):
    """A short text of an expression, from its tokens."""
    if cursor is None:
        return "?"
    text = "".join(token.spelling for token in cursor.get_tokens())
    return text if len(text) <= 60 else text[:57] + "..."


def capture_list(lambda_):
    """The default captures ("=", "&") and the explicit "this" of a lambda's capture list."""
    items, item, depth = [], [], 0
    for token in lambda_.get_tokens():
        spelling = token.spelling
        if spelling in ("[", "(", "{", "<"):
            depth += 1
            if depth == 1:
                continue
        elif spelling in ("]", ")", "}", ">"):
            depth -= 1
            if depth == 0:
                break
        if depth == 1 and spelling == ",":
            items.append(item)
            item = []
        else:
            item.append(spelling)
    items.append(item)
    found = set()
    for item in items:
        if item in (["="], ["&"], ["this"]):
            found.add(item[0])
    return found
