"""What one parsed unit tells about the tree, read from clang's view of it: the classes, their bases and the virtuals
they override, the stored callables, callbacks and raw holds of every field and variable of static storage (those of
the tree's class templates as their instances fill them in, and of the classes declared in functions), and for every
function: what it calls and on which values, what it returns, which values become callbacks in it, and whether a
guard is open at each point.

A value is followed by where it comes from, as plain data (see `Body.source`): a field or variable of static storage,
an entry of one or an iterator into one, a parameter, a lambda, `this`, or what a function of the tree returns for
given arguments. The check joins the facts of every unit and follows those values through the functions that hand
them on, since what a helper, a getter or an index helper returns, and what a helper does with its parameters, is
known only from its own body, which may be in another unit."""
import ctypes
import os
import re

import clang.cindex as ci

K = ci.CursorKind
T = ci.TypeKind

RECORDS = {K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.FUNCTION_TEMPLATE, K.CONVERSION_FUNCTION}
SCOPES = {K.NAMESPACE, K.LINKAGE_SPEC, K.UNEXPOSED_DECL}
POINTERS = {T.POINTER, T.LVALUEREFERENCE, T.RVALUEREFERENCE}
ARRAYS = {T.CONSTANTARRAY, T.INCOMPLETEARRAY, T.VARIABLEARRAY, T.DEPENDENTSIZEDARRAY}
FUNCTION_TYPES = {T.FUNCTIONPROTO, T.FUNCTIONNOPROTO}
# Cursors with nothing below them that the walk needs (a name's qualifiers, a literal).
LEAVES = {K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF, K.MEMBER_REF, K.OVERLOADED_DECL_REF, K.VARIABLE_REF,
          K.INTEGER_LITERAL, K.FLOATING_LITERAL, K.STRING_LITERAL, K.CHARACTER_LITERAL, K.CXX_BOOL_LITERAL_EXPR,
          K.CXX_NULL_PTR_LITERAL_EXPR, K.CXX_THIS_EXPR, K.DECL_REF_EXPR, K.LABEL_REF, K.NULL_STMT, K.BREAK_STMT,
          K.CONTINUE_STMT}
# Statements end the search for what a value is converted to.
STATEMENTS = {K.COMPOUND_STMT, K.DECL_STMT, K.RETURN_STMT, K.IF_STMT, K.FOR_STMT, K.CXX_FOR_RANGE_STMT,
              K.WHILE_STMT, K.DO_STMT, K.SWITCH_STMT, K.CASE_STMT, K.DEFAULT_STMT, K.LAMBDA_EXPR}
WRAPPERS = {K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_DYNAMIC_CAST_EXPR, K.CSTYLE_CAST_EXPR,
            K.CXX_FUNCTIONAL_CAST_EXPR, K.CXX_CONST_CAST_EXPR, K.CXX_REINTERPRET_CAST_EXPR}
CALLBACK = "lang::Callback"
DELEGATE = "lang::Delegate"
DYNAMIC = "lang::Dynamic"
SMART_POINTERS = {"std::shared_ptr", "std::weak_ptr", "std::unique_ptr"}
# What stores a callable besides the callback type: a lambda converted to one of these holds what it captures.
CALLABLES = {"std::function", "std::move_only_function", DELEGATE}
GUARD = "lang::CallOut"
# Methods that hand out an entry of a container, an iterator into one, and those that reach what a handle points to.
ENTRY_METHODS = {"operator[]", "at", "front", "back", "top"}
ITERATOR_METHODS = {"begin", "end", "cbegin", "cend", "rbegin", "rend", "crbegin", "crend", "find", "lower_bound",
                    "upper_bound", "erase", "insert", "emplace"}
HANDLE_METHODS = {"get", "lock", "value", "operator bool"}
# Functions of the standard library that hand a value on as it is, or an iterator into what they are given.
PASSING = {"std::move", "std::forward", "std::ref", "std::cref", "std::as_const", "std::addressof",
           "std::static_pointer_cast", "std::dynamic_pointer_cast", "std::const_pointer_cast", "std::exchange",
           "std::get", "std::get_if"}
ITERATING = {"std::begin", "std::end", "std::cbegin", "std::cend", "std::rbegin", "std::rend", "std::next",
             "std::prev", "std::find", "std::find_if", "std::find_if_not", "std::ranges::find", "std::ranges::find_if",
             "std::ranges::begin", "std::ranges::end", "std::lower_bound", "std::upper_bound", "std::max_element",
             "std::min_element", "std::remove", "std::remove_if", "std::partition", "std::stable_partition"}
# Algorithms that call what they are given with each entry of a range: the first argument names the range (its
# first iterator, or the range itself).
ALGORITHMS = {"for_each", "for_each_n", "any_of", "all_of", "none_of", "find_if", "find_if_not", "count_if",
              "remove_if", "partition", "stable_partition", "transform", "erase_if", "copy_if", "generate"}
INVOKING = {"std::invoke", "std::invoke_r", "std::apply"}
BINDING = {"std::bind", "std::bind_front", "std::bind_back"}
NAMING = {"of", "bind"}
# The one way to make a callable that names no object a callback: what it captures must hold no engine object.
DETACHED = "lang::detached"
# A property's accessors (get_x, set_x: the house's one write path of a property) set or read it; they are not calls
# into user code that the rule is about, whatever a subclass overrides them with.
ACCESSORS = ("get_", "set_")

_specialized = ci.conf.lib.clang_getSpecializedCursorTemplate
_overloads = ci.conf.lib.clang_getNumOverloadedDecls
_overload = ci.conf.lib.clang_getOverloadedDecl
_overridden = ci.conf.lib.clang_getOverriddenCursors
_overridden.argtypes = [ci.Cursor, ctypes.POINTER(ctypes.POINTER(ci.Cursor)), ctypes.POINTER(ctypes.c_uint)]
_overridden.restype = None
_dispose_overridden = ci.conf.lib.clang_disposeOverriddenCursors
_dispose_overridden.argtypes = [ctypes.POINTER(ci.Cursor)]
_dispose_overridden.restype = None


class Facts:
    """What a unit tells, to be joined with the other units'."""

    def __init__(self):
        self.classes = {}     # key: (qualified name, file, line, [base keys])
        self.methods = {}     # class key: names of its virtuals that are no query nor accessor
        self.overrides = set()  # (overridden function key, overriding function key)
        self.stores = []      # (file, line, name, kinds, static) of each field and variable of static storage
        self.functions = {}   # key: dict, see Walker.function
        self.lambdas = {}     # lambda id: dict(file, line, function, captures, calls)
        self.addressed = set()  # keys of the functions whose address is taken: called from anywhere
        self.signatures = {}  # key of an addressed function: its parameter list
        self.handed = {}      # key of a function of the table: the lambdas handed to it
        self.errors = []      # diagnostics that stopped a source from parsing
        self.rows = {}        # suite of the table: [(member, callee, file, line, runs)]
        self.unread = []      # (file, line, what) of the table's rows that the check cannot read
        self.callees = []     # the table's callees, in their order
        self.times = ""       # how long the unit took, for --times

    def merge(self, other):
        self.classes.update(other.classes)
        for key, names in other.methods.items():
            self.methods.setdefault(key, set()).update(names)
        self.overrides |= other.overrides
        self.stores.extend(other.stores)
        for key, function in other.functions.items():
            self.functions.setdefault(key, function)
        for key, lambda_ in other.lambdas.items():
            self.lambdas.setdefault(key, lambda_)
        self.addressed |= other.addressed
        self.signatures.update(other.signatures)
        for key, handed in other.handed.items():
            self.handed.setdefault(key, set()).update(handed)
        self.errors.extend(other.errors)
        for suite, rows in other.rows.items():
            self.rows.setdefault(suite, []).extend(rows)
        self.unread.extend(other.unread)
        self.callees = self.callees or other.callees


def pattern(cursor):
    """The template a specialization was made from (a member template of an instance of a class template: the
    member template of the class template), or the cursor itself."""
    for _ in range(3):
        template = _specialized(cursor)
        if template is None or template.kind.is_invalid() or template == cursor:
            break
        cursor = template
    return cursor


def overridden(cursor):
    """The methods a method overrides, one level up."""
    found = ctypes.POINTER(ci.Cursor)()
    count = ctypes.c_uint()
    _overridden(cursor, ctypes.byref(found), ctypes.byref(count))
    cursors = [found[index] for index in range(count.value)]
    keys = [cursor.get_usr() for cursor in cursors]
    if count.value:
        _dispose_overridden(found)
    return keys


_qualified = {}


def overloads(reference):
    """The functions an overloaded name may call (a call in a template that clang resolves only once it is
    instantiated)."""
    found = []
    for index in range(_overloads(reference)):
        declaration = _overload(reference, index)
        if declaration is not None and not declaration.kind.is_invalid():
            found.append(declaration)
    return found


def qualified(cursor):
    """The qualified name of a declaration, without inline and anonymous namespaces."""
    key = cursor.hash
    found = _qualified.get(key)
    if found is None:
        found = _qualified[key] = _qualify(cursor)
    return found


def _qualify(cursor):
    parts = []
    while cursor is not None and cursor.kind != K.TRANSLATION_UNIT and not cursor.kind.is_invalid():
        if cursor.kind in RECORDS or cursor.kind in (K.NAMESPACE, K.ENUM_DECL) or cursor.kind in FUNCTIONS:
            name = cursor.spelling
            if name and not (cursor.kind == K.NAMESPACE and name.startswith("__")):
                parts.append(name)
        cursor = cursor.semantic_parent
    return "::".join(reversed(parts))


def record_of(type_):
    """The class declaration of a type after its aliases (its template, for a type that a parameter decides), or
    None."""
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


def template_name(type_):
    """The qualified name of a type's class, or of the template it is an instance of; "" for none."""
    record = record_of(type_)
    return qualified(pattern(record)) if record is not None else ""


def through(cursor):
    """An expression without the conversions around it, and the copies and conversions it is made by."""
    cursor = unwrap(cursor)
    while cursor is not None and cursor.kind == K.CALL_EXPR and cursor.referenced is not None \
            and cursor.referenced.kind == K.CONSTRUCTOR and len(list(cursor.get_arguments())) == 1:
        cursor = unwrap(next(iter(cursor.get_arguments())))
    return cursor


def unwrap(cursor):
    """An expression without the conversions and parentheses around it."""
    while cursor is not None and cursor.kind in WRAPPERS:
        children = [child for child in cursor.get_children()
                    if child.kind not in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF)]
        if len(children) != 1:
            break
        cursor = children[0]
    return cursor


# --- values, as the check joins them: tuples that name where a value comes from.

def entry(value):
    """An entry of what `value` names: an entry of an entry is an entry of the same list."""
    if value is None:
        return None
    if value[0] == "entry":
        return value
    if value[0] == "iter":
        return ("entry", value[1])
    if value[0] in ("lambda", "this"):
        return None
    return ("entry", value)


def iterator(value):
    if value is None or value[0] in ("lambda", "this"):
        return None
    if value[0] == "iter":
        return value
    if value[0] == "entry":
        return ("iter", value[1])
    return ("iter", value)


def deref(value):
    """What an iterator points to; a pointer or handle names what it points to, as the rule reads it."""
    if value is not None and value[0] == "iter":
        return ("entry", value[1])
    return value


class Walker:
    """Reads the facts of one translation unit; `wanted(path)` tells the files whose declarations count."""

    def __init__(self, root, translation_unit, wanted, facts, calls_only=False):
        self.root = str(root) + os.sep
        self.tu = translation_unit
        self.wanted = wanted
        self.facts = facts
        # Only what each function and lambda calls: all the table's code needs to tell what a row reaches.
        self.calls_only = calls_only
        self._relative = {}
        self._files = {}
        self._project = {}
        self._instances = set()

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

    def relative(self, cursor):
        """The path below the root of the file a cursor is in, wanted or not."""
        location = cursor.location.file
        if location is None:
            return ""
        name = location.name
        if name not in self._relative:
            real = os.path.realpath(name)
            self._relative[name] = real[len(self.root):] if real.startswith(self.root) else real
        return self._relative[name]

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
        the member; a namespace-level one with its namespaces; one of a function (a local, a local class's member)
        after the function's name."""
        parent = cursor.semantic_parent
        if cursor.kind == K.VAR_DECL and parent is not None and parent.kind in FUNCTIONS:
            return f"{self.name_of(parent)}::{cursor.spelling}"
        classes = []
        while parent is not None and parent.kind in RECORDS:
            classes.append(parent.spelling or "(anonymous)")
            parent = parent.semantic_parent
        if classes:
            prefix = f"{self.name_of(parent)}::" if parent is not None and parent.kind in FUNCTIONS else ""
            return prefix + "::".join(reversed(classes)) + "::" + cursor.spelling
        prefix = qualified(parent) if parent is not None else ""
        return f"{prefix}::{cursor.spelling}" if prefix else cursor.spelling

    # --- declarations

    def walk(self):
        for child in self.tu.cursor.get_children():
            self.declaration(child)

    def declaration(self, cursor):
        try:
            kind = cursor.kind
        except ValueError:
            return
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
            self.method(cursor)
        else:
            self.store(cursor)

    def record(self, cursor):
        """A class: its bases (what an instance of a template base holds is the template's), then its members."""
        if not cursor.is_definition():
            return
        bases = []
        virtuals = set()
        for child in cursor.get_children():
            try:
                kind = child.kind
            except ValueError:
                continue
            if kind == K.CXX_BASE_SPECIFIER:
                base = record_of(child.type)
                if base is not None:
                    bases.append(key_of(base))
                    self.base(cursor, child, base)
                self.arguments_of(child)
            elif kind == K.FIELD_DECL or kind == K.VAR_DECL:
                self.store(child)
            elif kind in RECORDS:
                self.record(child)
            elif kind in FUNCTIONS:
                if kind == K.CXX_METHOD and child.is_virtual_method() and not child.is_const_method() \
                        and not child.spelling.startswith(ACCESSORS):
                    virtuals.add(child.spelling)
                self.method(child)
        file = self.file_of(cursor)
        key = cursor.get_usr()
        self.facts.classes[key] = (qualified(cursor), file, cursor.location.line, bases)
        if virtuals:
            self.facts.methods.setdefault(key, set()).update(virtuals)

    def arguments_of(self, specifier):
        """The functions a base's template arguments name (a state whose hooks are member pointers of its
        template): their addresses are taken, and the template's code calls them."""
        for node in specifier.walk_preorder():
            referenced = node.referenced if node.kind == K.DECL_REF_EXPR else None
            if referenced is not None and referenced.kind in FUNCTIONS and self.project(referenced):
                key = pattern(referenced).get_usr()
                self.facts.addressed.add(key)
                self.facts.signatures.setdefault(key, parameter_list(referenced.type))

    def base(self, cursor, specifier, base):
        """A base that is an instance of a template: one of the tree's holds what its fields hold with the
        arguments in (noted at the template's fields); another (a standard container) holds what its arguments
        hold, as a field of the class would."""
        if self.project(pattern(base)):
            if pattern(base) != base:
                self.instances(specifier.type)
            return
        kinds = sorted(set(held(specifier.type, self.project, self.note)))
        if kinds:
            self.facts.stores.append((self.file_of(cursor), specifier.location.line,
                                      f"{self.class_name(cursor)}::(base)", kinds, False))

    def class_name(self, cursor):
        """A class's name as its members' names start: its classes without their namespaces (after the function,
        for a class declared in one)."""
        classes = []
        while cursor is not None and cursor.kind in RECORDS:
            classes.append(cursor.spelling or "(anonymous)")
            cursor = cursor.semantic_parent
        prefix = f"{self.name_of(cursor)}::" if cursor is not None and cursor.kind in FUNCTIONS else ""
        return prefix + "::".join(reversed(classes))

    def method(self, cursor):
        """A function: what it overrides, and its body when it has one here."""
        if cursor.kind == K.CXX_METHOD and cursor.is_virtual_method():
            for key in overridden(cursor):
                self.facts.overrides.add((key, cursor.get_usr()))
        if cursor.is_definition():
            self.function(cursor)

    def store(self, cursor):
        """A field, or a variable of static storage: what its type holds."""
        kinds = sorted(set(held(cursor.type, self.project, self.note)))
        self.instances(cursor.type)
        if kinds:
            self.facts.stores.append((self.file_of(cursor), cursor.location.line, self.name_of(cursor), kinds,
                                      cursor.kind == K.VAR_DECL))

    def note(self, field, found):
        """A raw hold or stored callable of a field of a template of the tree, known from an instance of it."""
        self.facts.stores.append((self.relative(field), field.location.line, self.name_of(field), [found], False))

    def instances(self, type_):
        """Notes what the fields of the instances of the tree's templates in a type hold (a local, a base, what a
        factory makes): a template's field holds what its arguments make of it, wherever the instance is."""
        canonical = type_.get_canonical()
        spelling = canonical.spelling
        if spelling in self._instances or "type-parameter" in spelling:
            return
        self._instances.add(spelling)
        self._instances_of(canonical, 0)

    def _instances_of(self, canonical, depth):
        if depth > 8:
            return
        if canonical.kind in POINTERS:
            self._instances_of(canonical.get_pointee().get_canonical(), depth + 1)
            return
        record = record_of(canonical)
        if record is None:
            return
        template = pattern(record)
        count = max(canonical.get_num_template_arguments(), 0)
        if count and self.project(template) and template != record:
            for field in canonical.get_fields():
                for found in held(field.type, self.project, self.note):
                    if found[0] in ("raw", "callable"):
                        self.note(field, found)
        for index in range(count):
            argument = canonical.get_template_argument_type(index)
            if argument.kind != T.INVALID:
                self._instances_of(argument.get_canonical(), depth + 1)

    # --- functions

    def function(self, cursor):
        """A function with a body: its name, whether it opens a guard, what it calls, returns and converts."""
        body = next((child for child in cursor.get_children() if child.kind == K.COMPOUND_STMT), None)
        if body is None:
            return
        key = cursor.get_usr()
        if key in self.facts.functions:
            return
        parameters = [child for child in cursor.get_children() if child.kind == K.PARM_DECL]
        definition = {
            "name": self.name_of(cursor),
            "file": self.file_of(cursor) or self.relative(cursor),
            "line": cursor.location.line,
            "guarded": False,
            "virtual": cursor.kind == K.CXX_METHOD and cursor.is_virtual_method(),
            "record": key_of(cursor.semantic_parent) if cursor.semantic_parent.kind in RECORDS else None,
            "parameters": [parameter.spelling for parameter in parameters],
            "effects": [],     # (line, kind, value, guarded, lambdas, detail): see Body.effect
            "calls": [],       # (callee key, guarded, line, argument values, object value, lambdas)
            "returns": [],     # values
            "converts": [],    # (line, value, converted to, named object, lambdas)
            "signatures": set(),  # the parameter lists of the callables it calls ("*": one a parameter decides)
            "instances": set(),   # (template function key, parameter list) of its calls of a template's instance
            "names": set(),    # the methods it calls on values whose type a template parameter decides
            "flows": [],       # (stored value, value): a callable stored from another value
        }
        self.facts.functions[key] = definition
        self.instances(cursor.result_type)
        Body(self, definition, cursor, parameters).run(body)


def callable_kind(type_):
    """The kind of callable a type is, when it is one: a callback, another stored callable, a function or member
    function pointer, a lang::Dynamic (which may hold a function value); or None."""
    canonical = type_.get_canonical()
    if canonical.kind in POINTERS:
        pointee = canonical.get_pointee().get_canonical()
        if pointee.kind in FUNCTION_TYPES:
            return "function pointer"
        if canonical.kind != T.POINTER:
            return callable_kind(pointee)
        return None
    if canonical.kind == T.MEMBERPOINTER:
        return "member function pointer" if canonical.get_pointee().get_canonical().kind in FUNCTION_TYPES else None
    name = template_name(canonical)
    if name == CALLBACK:
        return CALLBACK
    if name in CALLABLES or name == DYNAMIC:
        return name
    if name == "std::reference_wrapper" and canonical.get_num_template_arguments() > 0:
        return callable_kind(canonical.get_template_argument_type(0))
    return None


def class_of(canonical):
    """The class of a type, the template it is an instance of (or itself) and that one's qualified name; Nones for a
    type that is no class."""
    record = record_of(canonical)
    if record is None:
        return None, None, None
    template = pattern(record)
    return record, template, qualified(template)


def held(type_, project, note, depth=0):
    """What a stored type holds by value, after aliases, at any depth of arrays and of the template arguments of
    containers, optionals, pairs and the like: "callback" for a lang::Callback, ("callable", name) for another
    stored callable (a std::function, a lang::Delegate, a C function or member function pointer), ("raw", key,
    name) for a raw pointer or reference to a class (a std::reference_wrapper is one). A smart pointer holds what it
    points to, not that object's fields. A class of the tree (`project` tells one) holds what its fields hold: a raw
    hold or callable found in an instance of a template of the tree is the template field's, which `note(field,
    found)` is told of."""
    if depth > 12:
        return
    canonical = type_.get_canonical()
    kind = canonical.kind
    if kind in POINTERS:
        pointee = canonical.get_pointee().get_canonical()
        if pointee.kind in FUNCTION_TYPES:
            yield ("callable", "function pointer")
            return
        if pointee.kind in POINTERS:
            yield from held(pointee, project, note, depth + 1)
            return
        record = record_of(pointee)
        if record is not None:
            yield ("raw", key_of(record), qualified(record))
        return
    if kind == T.MEMBERPOINTER:
        if canonical.get_pointee().get_canonical().kind in FUNCTION_TYPES:
            yield ("callable", "member function pointer")
        return
    if kind in ARRAYS:
        yield from held(canonical.element_type, project, note, depth + 1)
        return
    record, template, name = class_of(canonical)
    if record is None:
        return
    if name == CALLBACK:
        yield ("callback",)
        return
    if name in CALLABLES:
        yield ("callable", name)
        return
    arguments = [canonical.get_template_argument_type(index)
                 for index in range(max(canonical.get_num_template_arguments(), 0))]
    arguments = [argument for argument in arguments if argument.kind != T.INVALID]
    if name == "std::reference_wrapper":
        for argument in arguments:
            referred = record_of(argument)
            if callable_kind(argument):
                yield ("callable", f"std::reference_wrapper of {callable_kind(argument)}")
            elif referred is not None:
                yield ("raw", key_of(referred), qualified(referred))
        return
    if project(template):
        # The template's own fields are checked where it is declared; what they hold is known only once the arguments
        # are in.
        if template != record and arguments:
            for field in canonical.get_fields():
                for found in held(field.type, project, note, depth + 1):
                    if found[0] in ("raw", "callable"):
                        note(field, found)
        return
    if not arguments:
        return
    if name in SMART_POINTERS:
        # What a smart pointer owns is held as a value is, unless it is a class of the tree, whose fields are its
        # own: but for the callback and the delegate, which are what they hold.
        for argument in arguments:
            pointee = record_of(argument)
            if pointee is None or not project(pattern(pointee)) \
                    or qualified(pattern(pointee)) in (CALLBACK, DELEGATE):
                yield from held(argument, project, note, depth + 1)
        return
    for argument in arguments:
        yield from held(argument, project, note, depth + 1)


_reaching = {}


def reaching(type_, project):
    """What a captured value of this type reaches, as (how, class key, class name): "raw" for a class it points or
    refers to raw, "shared" for one a std::shared_ptr (or unique_ptr) holds, "value" for one it is, and "field" for
    one that the fields of a class of the tree it holds reach in turn, at any depth of containers, optionals, pairs
    and arrays. A std::weak_ptr reaches nothing, and nor do a callback, a delegate and a lang::Dynamic, which are the
    values a callable may hold."""
    canonical = type_.get_canonical()
    if canonical.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE):
        # A variable that is a reference: the lambda holds a copy of what it refers to, or refers to it too.
        canonical = canonical.get_pointee().get_canonical()
    spelling = canonical.spelling
    if spelling not in _reaching:
        found = set()
        _reach(canonical, project, "value", 0, found, set())
        # What the value is or points to first, then what it reaches through fields.
        _reaching[spelling] = sorted(found, key=lambda item: (item[0] == "field", item))
    return _reaching[spelling]


def _reach(canonical, project, how, depth, found, visited):
    if depth > 10:
        return
    kind = canonical.kind
    if kind in POINTERS:
        pointee = canonical.get_pointee().get_canonical()
        if pointee.kind not in FUNCTION_TYPES:
            _reach(pointee, project, "raw" if how == "value" else how, depth + 1, found, visited)
        return
    if kind in ARRAYS:
        _reach(canonical.element_type.get_canonical(), project, how, depth + 1, found, visited)
        return
    record, template, name = class_of(canonical)
    if record is None or name in ("std::weak_ptr", CALLBACK, DELEGATE, DYNAMIC):
        return
    arguments = [canonical.get_template_argument_type(index)
                 for index in range(max(canonical.get_num_template_arguments(), 0))]
    arguments = [argument.get_canonical() for argument in arguments if argument.kind != T.INVALID]
    if not project(template):
        if name in SMART_POINTERS:
            how = "shared" if how == "value" else how
        elif name == "std::reference_wrapper":
            how = "raw" if how == "value" else how
        for argument in arguments:
            _reach(argument, project, how, depth + 1, found, visited)
        return
    key = key_of(record)
    found.add((how, key, qualified(record)))
    if spelling_of(canonical) in visited or depth > 6:
        return
    visited.add(spelling_of(canonical))
    for field in canonical.get_fields():
        _reach(field.type.get_canonical(), project, "field", depth + 1, found, visited)


def lambda_id(walker, cursor):
    start = cursor.extent.start
    return f"{walker.relative(cursor)}:{start.line}:{start.column}"


class Body:
    """The walk of one function body: the guards open at each point, where the values that calls go through come
    from, and the lambdas."""

    def __init__(self, walker, definition, function, parameters):
        self.walker = walker
        self.definition = definition
        self.function = function
        self.parameters = {place(parameter): index for index, parameter in enumerate(parameters)}
        self.origins = {}     # local variable: where its value comes from
        self.path = []        # the cursors from the body down to the current one
        self.lambdas = []     # frames of the lambdas being walked
        self.walks = 0        # loops around the current cursor that go over a list's entries
        self.stepping = set()  # lambdas an algorithm calls with each entry of a range
        self.callees = set()  # the references to functions that name what a call calls
        self.handed = {}      # lambda: the function it is handed to
        self.initializing = False  # walking a constructor's initializers of its fields

    def run(self, body):
        if self.function.kind == K.CONSTRUCTOR:
            self.initializing = True
            field = None
            for child in self.function.get_children():
                if child.kind == K.MEMBER_REF and child.referenced is not None:
                    field = child.referenced
                elif child.kind.is_expression():
                    if field is not None and callable_kind(field.type):
                        self.flow(self.field(field), child)
                    field = None
                    self.node(child, False)
            self.initializing = False
        self.statement(body, False)

    def lambda_ids(self):
        return tuple(frame["id"] for frame in self.lambdas)

    # --- where values come from

    def source(self, cursor, depth=0):
        """Where a value comes from: ("field", name, listener) for a field or variable of static storage (with the
        interface it points to raw, if any), ("entry", value), ("iter", value), ("param", index), ("lambda", id),
        ("this",), ("call", function key, argument values, object value), ("either", value, value) for a local that a
        branch assigned anew, or None when it is none of these."""
        if cursor is None or depth > 20:
            return None
        kind = cursor.kind
        if kind in WRAPPERS:
            children = [child for child in cursor.get_children()
                        if child.kind not in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF)]
            return self.source(children[-1] if children else None, depth + 1)
        if kind == K.MEMBER_REF_EXPR:
            referenced = cursor.referenced
            if referenced is None or referenced.kind not in (K.FIELD_DECL, K.VAR_DECL):
                return None
            children = list(cursor.get_children())
            base = self.source(children[0], depth + 1) if children else None
            if not self.walker.project(referenced):
                # A part of a value of the library (a pair's second) is that value.
                return deref(base)
            if base is not None and base[0] in ("entry", "iter"):
                # The field of each entry of a list.
                return ("entry", self.field(referenced))
            return self.field(referenced)
        if kind == K.DECL_REF_EXPR:
            referenced = cursor.referenced
            if referenced is None:
                return None
            where = place(referenced)
            if referenced.kind == K.PARM_DECL:
                if where in self.origins:
                    return self.origins[where]
                return ("param", self.parameters[where]) if where in self.parameters else None
            if referenced.kind == K.UNEXPOSED_DECL:
                return self.origins.get(where)
            if referenced.kind == K.VAR_DECL:
                if referenced.storage_class == ci.StorageClass.STATIC or referenced.semantic_parent.kind in SCOPES \
                        or referenced.semantic_parent.kind in RECORDS:
                    return self.field(referenced)
                return self.origins.get(where)
            return None
        if kind == K.LAMBDA_EXPR:
            return ("lambda", lambda_id(self.walker, cursor))
        if kind == K.CXX_THIS_EXPR:
            return ("this",)
        if kind == K.ARRAY_SUBSCRIPT_EXPR:
            children = list(cursor.get_children())
            return entry(self.source(children[0] if children else None, depth + 1))
        if kind == K.UNARY_OPERATOR:
            children = list(cursor.get_children())
            inner = self.source(children[0] if children else None, depth + 1)
            first = next(cursor.get_tokens(), None)
            return deref(inner) if first is not None and first.spelling == "*" else inner
        if kind == K.CONDITIONAL_OPERATOR:
            children = list(cursor.get_children())
            for child in children[1:]:
                found = self.source(child, depth + 1)
                if found is not None:
                    return found
            return None
        if kind == K.CALL_EXPR:
            return self.call_source(cursor, depth)
        return None

    def field(self, referenced):
        """A field or variable of static storage as a value: its name, and the interface it points to raw."""
        listener = raw_record(referenced.type)
        listener = listener.get_definition() if listener is not None else None
        key = key_of(listener) if listener is not None and listener.is_abstract_record() else None
        return ("field", self.walker.name_of(referenced), key)

    def call_source(self, cursor, depth):
        referenced = cursor.referenced
        children = list(cursor.get_children())
        if referenced is None or referenced.kind.is_invalid():
            return None
        name = referenced.spelling
        if referenced.kind == K.CONSTRUCTOR:
            arguments = list(cursor.get_arguments())
            if len(arguments) >= 2:
                # A list made from a range of another (and its allocator) holds that one's entries.
                first = self.source(arguments[0], depth + 1)
                return first[1] if first is not None and first[0] == "iter" else None
            return self.source(arguments[0], depth + 1) if len(arguments) == 1 else None
        if referenced.kind == K.CXX_METHOD or referenced.kind == K.CONVERSION_FUNCTION:
            target = self.object_of(cursor, children)
            owner = referenced.semantic_parent
            if not self.walker.project(referenced) or (owner is not None and qualified(pattern(owner)) in
                                                       SMART_POINTERS | CALLABLES | {CALLBACK}):
                if name in ENTRY_METHODS:
                    return entry(self.source(target, depth + 1))
                if name in ITERATOR_METHODS:
                    return iterator(self.source(target, depth + 1))
                if name in ("operator*", "operator->"):
                    return deref(self.source(target, depth + 1))
                if name in HANDLE_METHODS or name.startswith("operator") and name[8:] in ("++", "--", "+", "-", "+=",
                                                                                          "-="):
                    return self.source(target, depth + 1)
                return None
        full = qualified(referenced)
        arguments = list(cursor.get_arguments())
        if full in PASSING:
            return self.source(arguments[0], depth + 1) if arguments else None
        if full in ITERATING:
            return iterator(self.source(arguments[0], depth + 1)) if arguments else None
        if full in BINDING:
            return ("lambda", lambda_id(self.walker, cursor))
        if referenced.kind in FUNCTIONS and self.walker.project(referenced):
            values = tuple(self.source(argument, depth + 1) for argument in arguments)
            target = self.object_of(cursor, children) if referenced.kind == K.CXX_METHOD else None
            return ("call", pattern(referenced).get_usr(), values, self.source(target, depth + 1))
        return None

    @staticmethod
    def object_of(call, children):
        """The object a member call is made on."""
        if not children:
            return None
        first = children[0]
        if first.kind == K.MEMBER_REF_EXPR and (first.referenced is None or first.referenced.kind in FUNCTIONS):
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
        try:
            kind = cursor.kind
        except ValueError:
            # A kind of cursor newer than these bindings know: nothing the rule reads.
            return False
        if kind == K.COMPOUND_STMT:
            self.statement(cursor, guarded)
            return False
        if kind == K.LAMBDA_EXPR:
            self.lambda_(cursor, guarded)
            return False
        if kind == K.CXX_FOR_RANGE_STMT:
            self.range_for(cursor, guarded)
            return False
        if kind in RECORDS:
            # A class declared in the function: its fields and methods are the tree's as any class's are.
            self.walker.record(cursor)
            return False
        if kind == K.RETURN_STMT and not self.lambdas and not self.walker.calls_only:
            children = list(cursor.get_children())
            if children:
                found = self.source(children[0])
                if found is not None:
                    self.definition["returns"].append(found)
        if kind in LEAVES:
            if kind == K.CXX_THIS_EXPR:
                self.uses_this()
            elif kind == K.DECL_REF_EXPR:
                self.reference(cursor)
            return False
        children = list(cursor.get_children())
        if kind in (K.IF_STMT, K.SWITCH_STMT):
            # A local assigned anew in a branch holds what it was assigned there, and after the branch either that
            # or what it held before.
            before = dict(self.origins)
            self.path.append(cursor)
            for child in children:
                self.node(child, guarded)
            self.path.pop()
            for where, value in list(self.origins.items()):
                if where in before and before[where] != value:
                    self.origins[where] = ("either", before[where], value)
            return False
        declares = False
        if kind == K.VAR_DECL:
            declares = self.variable(cursor, children)
        elif kind == K.CALL_EXPR:
            self.call(cursor, guarded, children)
        elif kind == K.MEMBER_REF_EXPR:
            if not children:
                self.uses_this()
            self.addressed(cursor)
        self.path.append(cursor)
        for child in children:
            declares = self.node(child, guarded) or declares
        self.path.pop()
        return declares and kind in (K.DECL_STMT, K.VAR_DECL)

    def uses_this(self):
        for frame in self.lambdas:
            frame["this"] = True

    def reference(self, cursor):
        """A name: a function named but not called has its address taken; a local or parameter named in a lambda
        is captured by it; a local or parameter that may hold a lambda may become a callback here."""
        referenced = cursor.referenced
        if referenced is None:
            return
        if referenced.kind in FUNCTIONS:
            self.addressed(cursor)
            return
        if referenced.kind not in (K.VAR_DECL, K.PARM_DECL):
            return
        if self.walker.calls_only:
            return
        if self.lambdas:
            self.captured(cursor)
        if may_hold_lambda(referenced.type):
            converted, named = self.conversion(template_name(referenced.type))
            if converted:
                found = self.source(cursor)
                if found is not None:
                    self.convert(cursor, found, converted, named)

    def addressed(self, cursor):
        referenced = cursor.referenced
        if referenced is None or referenced.kind not in FUNCTIONS:
            return
        if (cursor.extent.start.offset, cursor.extent.end.offset) in self.callees:
            return
        if not (self.walker.project(referenced) or self.walker.file_of(referenced)):
            return
        key = pattern(referenced).get_usr()
        self.walker.facts.addressed.add(key)
        if key not in self.walker.facts.signatures:
            self.walker.facts.signatures[key] = parameter_list(referenced.type)
        for frame in self.lambdas:
            frame["calls"].add(pattern(referenced).get_usr())

    def variable(self, cursor, children):
        """Notes where a local's value comes from; True when it is a guard."""
        record = record_of(cursor.type)
        if record is not None and qualified(pattern(record)) == GUARD:
            self.definition["guarded"] = True
            return True
        if guard_spelling(cursor.type.spelling):
            self.definition["guarded"] = True
            return True
        self.walker.instances(cursor.type)
        if cursor.storage_class == ci.StorageClass.STATIC:
            kinds = sorted(set(held(cursor.type, self.walker.project, self.walker.note)))
            if kinds:
                self.walker.facts.stores.append((self.walker.file_of(cursor) or self.definition["file"],
                                                 cursor.location.line,
                                                 self.walker.name_of(cursor), kinds, True))
            return False
        initial = next((child for child in reversed(children)
                        if child.kind not in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF)), None)
        if initial is not None:
            found = self.source(initial)
            if found is not None:
                self.origins[place(cursor)] = found
        return False

    def range_for(self, cursor, guarded):
        """A loop over a list: its variable is an entry of where the list comes from."""
        children = list(cursor.get_children())
        self.path.append(cursor)
        if len(children) >= 3:
            variable, range_, body = children[0], children[1], children[-1]
            self.node(range_, guarded)
            entries = entry(self.source(range_))
            if entries is not None:
                self.origins[place(variable)] = entries
                for binding in variable.get_children():
                    if binding.kind == K.UNEXPOSED_DECL:
                        self.origins[place(binding)] = entries
            walk = entries is not None and entries[1][0] != "param"
            self.walks += walk
            self.node(body, guarded)
            self.walks -= walk
        self.path.pop()

    def flow(self, stored, cursor):
        """A callable stored from the value of `cursor`: a call of the stored one calls what the value held."""
        if self.walker.calls_only or stored is None:
            return
        found = self.source(cursor)
        if found is not None:
            self.definition["flows"].append((stored, found))

    def effect(self, cursor, kind, value, guarded, detail, signature=None):
        """A call that may run user code, on `value`: "virtual" (detail: the method, the class of the object, the
        text of the object), "dependent" (a method of a value whose type a template parameter decides), "callable"
        (detail: the kind of callable, its text, and whether a loop over a list's entries is around it) and
        "memberptr" (a method through a member function pointer). The check decides from where the value comes
        from whether it calls out."""
        if kind == "callable" and signature is not None:
            self.definition["signatures"].add(signature)
        if value is None:
            return
        stored = any(frame["stored"] for frame in self.lambdas)
        self.definition["effects"].append((cursor.location.line, kind, value, guarded, self.lambda_ids(),
                                           detail + (stored,)))

    def call(self, cursor, guarded, children):
        """A call: of user code, when it calls a callable, a virtual or a method through a member pointer on a value
        that may be a list's entry or a listener; and a call of a function of the tree with the values it passes."""
        referenced = cursor.referenced
        if self.walker.calls_only:
            called = unwrap(children[0]) if children else None
            if referenced is not None and referenced.kind == K.CXX_METHOD and referenced.spelling == "operator()":
                called = unwrap(self.object_of(cursor, children))
            if called is not None and called.kind == K.DECL_REF_EXPR and called.referenced is not None \
                    and place(called.referenced) in self.parameters:
                # A callable handed in, called: the lambdas handed to this function.
                handed = "handed:" + self.function.get_usr()
                self.definition["calls"].append((handed, guarded, cursor.location.line, (), None, ()))
                for frame in self.lambdas:
                    frame["calls"].add(handed)
            if referenced is not None and referenced.spelling == "operator()" and referenced.kind == K.CXX_METHOD:
                found = self.source(self.object_of(cursor, children))
                if found is not None and found[0] == "lambda":
                    for frame in self.lambdas:
                        frame["calls"].add("lambda:" + found[1])
                    self.definition["calls"].append(("lambda:" + found[1], guarded, cursor.location.line, (), None,
                                                     ()))
            first = unwrap(children[0]) if children and referenced is None else None
            if first is not None and first.kind in (K.OVERLOADED_DECL_REF, K.MEMBER_REF_EXPR):
                named = first.referenced
                self.definition["names"].add(first.spelling or (named.spelling if named is not None else "")
                                             or member_name(first))
            if referenced is not None and referenced.kind in FUNCTIONS and \
                    (self.walker.project(referenced) or self.walker.file_of(referenced)):
                callee = pattern(referenced).get_usr()
                self.definition["calls"].append((callee, guarded, cursor.location.line, (), None, ()))
                for frame in self.lambdas:
                    frame["calls"].add(callee)
                # A lambda handed to a function of the table is code it may run.
                for argument in cursor.get_arguments():
                    inner = unwrap(argument)
                    while inner is not None and inner.kind == K.CALL_EXPR and inner.referenced is not None \
                            and inner.referenced.kind == K.CONSTRUCTOR and len(list(inner.get_arguments())) == 1:
                        inner = unwrap(next(iter(inner.get_arguments())))
                    if inner is not None and inner.kind == K.LAMBDA_EXPR:
                        self.walker.facts.handed.setdefault(callee, set()).add(
                            "lambda:" + lambda_id(self.walker, inner))
            return
        if referenced is None or referenced.kind.is_invalid():
            self.unresolved(cursor, guarded, children)
            return
        for child in children:
            reference = unwrap(child)
            if reference is not None and reference.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR) \
                    and reference.referenced is not None and reference.referenced == referenced:
                self.callees.add((reference.extent.start.offset, reference.extent.end.offset))
        if referenced.kind in (K.FIELD_DECL, K.VAR_DECL, K.PARM_DECL):
            # A call of a value itself: a function pointer, or a callable whose type a parameter decides.
            target = children[0] if children else None
            kind = callable_kind(referenced.type) or ("dependent" if is_dependent(referenced.type) else None)
            if kind:
                self.effect(cursor, "callable", self.source(target), guarded,
                            (kind, describe(target), bool(self.walks)), callable_signature(referenced.type))
            return
        name = referenced.spelling
        if referenced.kind == K.CXX_METHOD:
            owner = referenced.semantic_parent
            owner_name = qualified(pattern(owner)) if owner is not None else ""
            target = self.object_of(cursor, children)
            if name in ("operator()", "callIfSet") and (owner_name == CALLBACK or owner_name in CALLABLES):
                self.effect(cursor, "callable", self.source(target), guarded,
                            (owner_name, describe(target), bool(self.walks)), parameter_list(referenced.type))
                return
            if name == "operator=" and target is not None:
                arguments = list(cursor.get_arguments())
                assigned = unwrap(target)
                if arguments and assigned is not None and assigned.kind == K.DECL_REF_EXPR \
                        and assigned.referenced is not None and assigned.referenced.kind == K.VAR_DECL \
                        and assigned.referenced.semantic_parent.kind in FUNCTIONS:
                    # A local assigned anew holds what it is assigned from here on (after a branch, either; see
                    # `node`).
                    found = self.source(arguments[-1])
                    if found is None:
                        self.origins.pop(place(assigned.referenced), None)
                    else:
                        self.origins[place(assigned.referenced)] = found
                if arguments and (owner_name == CALLBACK or owner_name in CALLABLES):
                    self.flow(self.source(target), arguments[-1])
            if name == "call" and owner_name == DYNAMIC:
                self.effect(cursor, "callable", self.source(target), guarded,
                            (DYNAMIC, describe(target), bool(self.walks)))
                return
            if referenced.is_virtual_method() and not referenced.is_const_method() and target is not None \
                    and not name.startswith(ACCESSORS):
                self.effect(cursor, "virtual", self.source(target), guarded,
                            (name, class_key(target.type), describe_object(cursor, name)))
        if name == "operator()" and referenced.kind == K.CXX_METHOD and target is not None:
            # A lambda held in a local, called: what it calls is called here.
            found = self.source(target)
            if found is not None and found[0] == "lambda":
                self.definition["calls"].append(("lambda:" + found[1], guarded, cursor.location.line, (), None,
                                                 self.lambda_ids()))
                for frame in self.lambdas:
                    frame["calls"].add("lambda:" + found[1])
        if referenced.kind not in FUNCTIONS:
            return
        full = qualified(referenced)
        arguments = list(cursor.get_arguments())
        if full in BINDING:
            self.binding(cursor, arguments)
        elif full in INVOKING and arguments:
            self.invoking(cursor, guarded, arguments)
        elif (full.startswith("std::") and name in ALGORITHMS or full == GUARD + "::each") and len(arguments) >= 2:
            self.algorithm(cursor, guarded, arguments)
        callee = pattern(referenced).get_usr()
        for argument in arguments:
            inner = through(argument)
            if inner is not None and inner.kind == K.LAMBDA_EXPR:
                self.handed[place(inner)] = callee
        if callee and (self.walker.project(referenced) or self.walker.file_of(referenced)):
            if pattern(referenced) != referenced:
                # An instance of a template's function (a signal's dispatch): the callables it calls take what it
                # takes.
                signature = parameter_list(referenced.type)
                if signature is not None and "type-parameter" not in signature:
                    self.definition["instances"].add((callee, signature))
            target = self.object_of(cursor, children) if referenced.kind == K.CXX_METHOD else None
            values = tuple(self.source(argument) for argument in arguments)
            self.definition["calls"].append((callee, guarded, cursor.location.line, values,
                                             self.source(target) if target is not None else None,
                                             self.lambda_ids()))
            for frame in self.lambdas:
                frame["calls"].add(callee)

    def unresolved(self, cursor, guarded, children):
        """A call that clang cannot resolve here: in a template, a method of a value whose type a parameter decides
        or a callable handed in; anywhere, a method through a member function pointer."""
        first = unwrap(children[0]) if children else None
        if first is None:
            return
        if first.kind == K.BINARY_OPERATOR:
            operands = list(first.get_children())
            if len(operands) == 2:
                self.effect(cursor, "memberptr", self.source(operands[0]), guarded,
                            (None, class_key(operands[0].type), describe(operands[0])))
                signature = callable_signature(operands[1].type)
                if signature is not None:
                    self.definition["signatures"].add(signature)
            return
        overloaded = first if first.kind == K.OVERLOADED_DECL_REF else None
        if first.kind == K.MEMBER_REF_EXPR and first.referenced is not None \
                and first.referenced.kind == K.OVERLOADED_DECL_REF:
            overloaded = next((child for child in first.get_children() if child.kind == K.OVERLOADED_DECL_REF),
                              None)
        if overloaded is not None:
            self.definition["names"].add(overloaded.spelling)
            arguments = children[1:]
            for declaration in overloads(overloaded):
                callee = pattern(declaration).get_usr()
                if not self.walker.project(declaration):
                    continue
                for argument in arguments:
                    inner = through(argument)
                    if inner is not None and inner.kind == K.LAMBDA_EXPR:
                        self.handed.setdefault(place(inner), callee)
                self.definition["calls"].append((callee, guarded, cursor.location.line,
                                                 tuple(self.source(argument) for argument in arguments), None,
                                                 self.lambda_ids()))
                for frame in self.lambdas:
                    frame["calls"].add(callee)
            return
        if first.kind == K.MEMBER_REF_EXPR:
            inner = list(first.get_children())
            referenced = first.referenced
            name = first.spelling or (referenced.spelling if referenced is not None else "") or member_name(first)
            if referenced is not None and referenced.kind in (K.FIELD_DECL, K.VAR_DECL):
                kind = callable_kind(referenced.type) or "dependent"
                self.definition["signatures"].add("*")
                self.effect(cursor, "callable", self.source(first), guarded,
                            (kind, describe(first), bool(self.walks)))
            elif name and inner:
                self.definition["names"].add(name)
                if name in ("callIfSet", "call"):
                    # A callable's call, whatever its type.
                    self.definition["signatures"].add("*")
                    self.effect(cursor, "callable", self.source(inner[0]), guarded,
                                ("dependent", describe(inner[0]), bool(self.walks)))
                elif not name.startswith(ACCESSORS):
                    self.effect(cursor, "dependent", self.source(inner[0]), guarded,
                                (name, None, describe_object(cursor, name)))
            return
        if first.kind == K.DECL_REF_EXPR:
            referenced = first.referenced
            if referenced is not None and referenced.kind in (K.PARM_DECL, K.VAR_DECL):
                self.definition["signatures"].add("*")
                self.effect(cursor, "callable", self.source(first), guarded,
                            (callable_kind(referenced.type) or "dependent", describe(first), bool(self.walks)))

    def binding(self, cursor, arguments):
        """A std::bind: a lambda of its own, capturing what it binds."""
        identity = lambda_id(self.walker, cursor)
        captures = []
        for argument in arguments[1:]:
            inner = unwrap(argument)
            if inner is not None and inner.kind == K.CXX_THIS_EXPR:
                record = raw_record(inner.type)
                if record is not None:
                    captures.append(("this", key_of(record), "this"))
                continue
            for how, key, _ in reaching(argument.type, self.walker.project):
                captures.append((how, key, describe(argument)))
        self.walker.facts.lambdas.setdefault(identity, {
            "file": self.definition["file"], "line": cursor.location.line, "function": self.definition["name"],
            "captures": sorted(set(captures)), "calls": set(), "what": "std::bind"})
        converted, named = self.conversion()
        if converted:
            self.convert(cursor, ("lambda", identity), converted, named)

    def invoking(self, cursor, guarded, arguments):
        """std::invoke and std::apply call their first argument: a method, on the second, or a callable."""
        first = unwrap(arguments[0])
        method = first
        if method is not None and method.kind == K.UNARY_OPERATOR:
            method = next(iter(method.get_children()), None)
        if method is not None and method.kind == K.DECL_REF_EXPR and method.referenced is not None \
                and method.referenced.kind == K.CXX_METHOD and len(arguments) > 1:
            referenced = method.referenced
            if referenced.is_virtual_method() and not referenced.is_const_method() \
                    and not referenced.spelling.startswith(ACCESSORS):
                self.effect(cursor, "virtual", self.source(arguments[1]), guarded,
                            (referenced.spelling, class_key(arguments[1].type), describe(arguments[1])))
            return
        kind = callable_kind(arguments[0].type)
        if kind == "member function pointer" and len(arguments) > 1:
            self.effect(cursor, "memberptr", self.source(arguments[1]), guarded,
                        (None, class_key(arguments[1].type), describe(arguments[1])))
        elif kind:
            self.effect(cursor, "callable", self.source(arguments[0]), guarded,
                        (kind, describe(arguments[0]), bool(self.walks)))

    def algorithm(self, cursor, guarded, arguments):
        """An algorithm that calls what it is given with each entry of a range: a lambda's parameter is an entry, a
        method is called on each entry, a callable handed in is called for each."""
        entries = entry(self.source(arguments[0]))
        for argument in arguments[1:]:
            inner = unwrap(argument)
            if inner is None:
                continue
            if inner.kind == K.LAMBDA_EXPR:
                parameters = [child for child in inner.get_children() if child.kind == K.PARM_DECL]
                if parameters and entries is not None:
                    self.origins[place(parameters[0])] = entries
                self.stepping.add(place(inner))
                continue
            method = inner
            if method.kind == K.CALL_EXPR and method.referenced is not None \
                    and qualified(method.referenced) == "std::mem_fn":
                method = unwrap(next(iter(method.get_arguments()), None))
            if method is not None and method.kind == K.UNARY_OPERATOR:
                method = next(iter(method.get_children()), None)
            if method is not None and method.kind == K.DECL_REF_EXPR and method.referenced is not None \
                    and method.referenced.kind == K.CXX_METHOD:
                referenced = method.referenced
                if referenced.is_virtual_method() and not referenced.is_const_method() \
                        and not referenced.spelling.startswith(ACCESSORS):
                    self.effect(cursor, "virtual", entries, guarded,
                                (referenced.spelling, key_of(referenced.semantic_parent), describe(arguments[0])))
                continue
            kind = callable_kind(argument.type)
            if kind or (inner.kind == K.DECL_REF_EXPR and inner.referenced is not None
                        and inner.referenced.kind == K.PARM_DECL):
                self.walks += 1
                self.effect(cursor, "callable", self.source(argument), guarded,
                            (kind or "dependent", describe(argument), True))
                self.walks -= 1

    # --- lambdas and what becomes a callback

    def lambda_(self, cursor, guarded):
        """A lambda: what it captures and becomes. Its body runs under the guards around it unless it is stored."""
        converted, named = self.conversion() if not self.walker.calls_only else (None, None)
        identity = lambda_id(self.walker, cursor)
        start = cursor.extent.start
        frame = {"id": identity, "this": False, "captures": [], "file": start.file.name if start.file else "",
                 "start": start.offset, "stored": bool(converted), "calls": set()}
        explicit = capture_list(cursor)
        stepping = place(cursor) in self.stepping
        self.lambdas.append(frame)
        self.path.append(cursor)
        self.walks += stepping
        for child in cursor.get_children():
            if child.kind == K.COMPOUND_STMT:
                self.statement(child, guarded and not converted)
            elif child.kind in (K.VARIABLE_REF, K.VAR_DECL):
                referenced = child.referenced if child.kind == K.VARIABLE_REF else child
                self.capture(frame, referenced, child.type)
                if child.kind == K.VAR_DECL:
                    self.node(child, guarded)
            elif child.kind != K.PARM_DECL:
                self.node(child, guarded)
        self.walks -= stepping
        self.path.pop()
        self.lambdas.pop()
        captures_this = "this" in explicit or (frame["this"] and explicit & {"=", "&"})
        captures = list(frame["captures"])
        if captures_this and self.definition["record"]:
            captures.append(("this", self.definition["record"], "this"))
            # What the object's fields reach: a callable that names no object may hold none of it either.
            for _, key, _ in reaching(self.function.semantic_parent.type, self.walker.project):
                if key != self.definition["record"]:
                    captures.append(("this-field", key, "this"))
        parameters = [child.type for child in cursor.get_children() if child.kind == K.PARM_DECL]
        self.walker.facts.lambdas.setdefault(identity, {
            "file": self.definition["file"], "line": cursor.location.line, "function": self.definition["name"],
            "captures": sorted(set(captures)), "calls": frame["calls"], "what": "lambda",
            "handed": self.handed.get(place(cursor)),
            "signature": "(" + ", ".join(spelling_of(type_) for type_ in parameters) + ")"})
        if converted:
            self.convert(cursor, ("lambda", identity), converted, named)
        # What the lambda captured is captured by the lambdas around it too; what it calls, they call.
        for outer in self.lambdas:
            outer["this"] = outer["this"] or frame["this"]
            outer["calls"] |= frame["calls"]

    def convert(self, cursor, value, converted, named):
        self.definition["converts"].append((cursor.location.line, value, converted, named, self.lambda_ids()))

    def conversion(self, own=""):
        """What the value being entered becomes (a callback type's name, or None), and the object it is named with
        (`Callback::of`, `Delegate::of`, `bind`: "this" or the name of a variable; None when unnamed; handed to
        lang::detached, it becomes that, which names none). A
        std::function counts only when it is stored (in a field, or a variable of static storage): as a parameter
        it is a function applied at once, unless the function it is handed to stores it, which the check follows."""
        for index in range(len(self.path) - 1, -1, -1):
            cursor = self.path[index]
            if cursor.kind == K.CALL_EXPR:
                referenced = cursor.referenced
                if referenced is not None and referenced.kind in FUNCTIONS and qualified(referenced) == DETACHED:
                    return DETACHED, None
                owner = referenced.semantic_parent if referenced is not None else None
                owner_name = qualified(pattern(owner)) if owner is not None and owner.kind in RECORDS else ""
                if owner_name == own and referenced is not None and referenced.kind == K.CONSTRUCTOR:
                    continue
                if owner_name in CALLABLES | {CALLBACK}:
                    if referenced.kind != K.CONSTRUCTOR and referenced.spelling not in NAMING | {"operator="}:
                        # The callable called, or asked: what becomes of it is its result, not itself.
                        break
                    if referenced.spelling in NAMING:
                        return owner_name, named_object(cursor)
                    # Assigned or made straight from the value (std::function's operator= takes any callable).
                    if owner_name in (CALLBACK, DELEGATE):
                        return owner_name, None
                    return (owner_name, None) if self.stored(index) else (None, None)
            record = record_of(cursor.type) if cursor.kind.is_expression() or cursor.kind == K.VAR_DECL else None
            if record is not None:
                name = qualified(pattern(record))
                if name == own and cursor.kind != K.VAR_DECL:
                    # The value itself, copied or converted to what it is.
                    continue
                if name == CALLBACK or name == DELEGATE:
                    return name, None
                if name in CALLABLES:
                    return (name, None) if self.stored(index) else (None, None)
            if cursor.kind in STATEMENTS:
                break
            if cursor.kind == K.CALL_EXPR and cursor.referenced is not None \
                    and cursor.referenced.kind != K.CONSTRUCTOR:
                break
        return None, None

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
                found = self.source(target) if record is not None else None
                if record is not None and qualified(pattern(record)).startswith("std::") \
                        and found is not None and found[0] in ("field", "entry"):
                    return True
            if cursor.kind in STATEMENTS:
                return False
        return False

    def capture(self, frame, variable, type_):
        """A variable the capture list names: captured raw when it is, or holds, a raw pointer or reference."""
        if variable is None:
            return
        for how, key, _ in reaching(type_, self.walker.project):
            frame["captures"].append((how, key, variable.spelling))

    def captured(self, cursor):
        """A local or parameter declared outside a lambda and named inside it: captured by default."""
        referenced = cursor.referenced
        if referenced.kind == K.VAR_DECL and referenced.storage_class == ci.StorageClass.STATIC:
            return
        if referenced.semantic_parent.kind in SCOPES or referenced.semantic_parent.kind in RECORDS:
            return
        if raw_record(referenced.type) is None and referenced.type.get_canonical().kind != T.RECORD:
            return
        found = reaching(referenced.type, self.walker.project)
        if not found:
            return
        where = place(referenced)
        for frame in self.lambdas:
            if where[0] == frame["file"] and where[1] < frame["start"]:
                for how, key, _ in found:
                    frame["captures"].append((how, key, referenced.spelling))


def place(cursor):
    """A declaration's identity within a unit: where it is."""
    location = cursor.location
    return (location.file.name if location.file else "", location.offset)


def guard_spelling(spelling):
    """A guard whose type a template parameter decides (lang::CallOut<T> in a template)."""
    return spelling.startswith(("lang::CallOut<", "CallOut<")) or spelling in ("lang::CallOut", "CallOut")


def spelling_of(type_):
    return type_.get_canonical().spelling


def parameter_list(type_):
    """The parameter list of a function type, "(int, dais::Event &)": what tells which callbacks a callable may
    call."""
    canonical = type_.get_canonical()
    if canonical.kind not in FUNCTION_TYPES:
        return None
    return "(" + ", ".join(spelling_of(argument) for argument in canonical.argument_types()) + ")"


def callable_signature(type_):
    """The parameter list of what a callable type calls."""
    canonical = type_.get_canonical()
    if canonical.kind in POINTERS or canonical.kind == T.MEMBERPOINTER:
        return parameter_list(canonical.get_pointee())
    if canonical.get_num_template_arguments() > 0:
        return parameter_list(canonical.get_template_argument_type(0))
    return None


def is_dependent(type_):
    canonical = type_.get_canonical()
    return canonical.kind in (T.UNEXPOSED, T.DEPENDENT) or "type-parameter" in canonical.spelling


def may_hold_lambda(type_):
    """A local or parameter of a type that may hold a lambda: a closure, a std::function, a parameter's type."""
    canonical = type_.get_canonical()
    if canonical.kind in POINTERS:
        canonical = canonical.get_pointee().get_canonical()
    spelling = canonical.spelling
    if spelling.startswith(("(lambda", "const (lambda")) or "type-parameter" in spelling:
        return True
    name = template_name(canonical)
    return name in ("std::function", "std::move_only_function") or name.startswith("std::_Bind")


def raw_record(type_):
    """The class a raw pointer or reference type points to, or None."""
    canonical = type_.get_canonical()
    if canonical.kind not in POINTERS:
        return None
    return record_of(canonical.get_pointee())


def class_key(type_):
    """The class of an object a method is called on (through a pointer, a reference or a handle), or None."""
    record = record_of(type_)
    if record is None:
        record = raw_record(type_)
    return key_of(record) if record is not None else None


def named_object(call):
    """The object a `Callback::of` or `bind` names: "this", the name of a variable, or the text of the
    expression."""
    arguments = list(call.get_arguments())
    if not arguments:
        return "?"
    inner = unwrap(arguments[0])
    if inner is not None and inner.kind == K.CXX_THIS_EXPR:
        return "this"
    if inner is not None and inner.kind == K.DECL_REF_EXPR:
        return inner.spelling
    return describe(arguments[0])


def member_name(member_ref):
    """The name of a member that a dependent member reference names, from its tokens."""
    tokens = [token.spelling for token in member_ref.get_tokens()]
    for index in range(len(tokens) - 1, 0, -1):
        if tokens[index - 1] in (".", "->") and re.fullmatch(r"\w+", tokens[index]):
            return tokens[index]
    return ""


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
        if item in (["="], ["&"], ["this"], ["*", "this"]):
            found.add(item[-1] if item[-1] != "this" or len(item) == 1 else "copy")
    return found
