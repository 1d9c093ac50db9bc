/*
 * Runs a parsed script by walking its tree of nodes. A command enters at `expr`, which opens the
 * budget unless a command is already running, and goes down through `evaluate`, which counts each
 * node's value after `evaluateNode` has picked the handler for it. Field reads and writes pass
 * through `read` and `write` to the virtual `get` and `set`, while indexed ones are done here by
 * the kind of the container. A store first asks the cycle check to refuse it, then tells it what
 * is changing, and only then changes the container. Locals, open blocks and the record of hidden
 * names outlive a command, so a failure has to unwind them too.
 */
#include "lang/script/ScriptInterp.h"

#include <utility>

#include "lang/PropertyTable.h"
#include "lang/script/ScriptError.h"
#include "lang/script/ScriptOperators.h"

namespace lang {
namespace {

using Type = ScriptExpr::Type;
using Kind = Dynamic::Kind;

/// The values that scripts themselves make: records (and string maps), arrays and strings.
bool isScriptData(const Dynamic& value) {
    switch (value.kind()) {
        case Kind::Record:
        case Kind::StringMap:
        case Kind::Array:
        case Kind::List:
        case Kind::String:
            return true;
        // Int maps and object maps land here as well: a script can index them, but their fields
        // count as the engine's.
        default:
            return false;
    }
}

/// Forgets what the cycle check knows when it ends, however it ends: the code it guards is code the check cannot
/// see.
class OutsideCode {
public:
    // With `outside` false the guard does nothing, which lets `read` decide at run time whether
    // the access may run a getter.
    explicit OutsideCode(ScriptCycleCheck& check, bool outside = true) : check_(check), outside_(outside) {}
    // A copy would forget a second time, at the end of its own scope.
    OutsideCode(const OutsideCode&) = delete;
    OutsideCode& operator=(const OutsideCode&) = delete;
    // Runs during unwinding too, so code that changed values and then threw still clears the kept
    // walks.
    ~OutsideCode() {
        if (outside_) check_.forget();
    }

private:
    ScriptCycleCheck& check_;
    bool              outside_;
};

}  // namespace

// A null expression gives null without starting a command. The budget is reset before the counter
// goes up, so a throw from there leaves no command marked as running.
Dynamic ScriptInterp::expr(const ScriptExprPtr& expression) {
    if (!expression) return Dynamic();
    if (runningCommands_ == 0) {
        budget_.reset(session_.room(variables, locals));
        // Only the outermost command clears this; a store made by a nested one therefore counts
        // for the whole command.
        stored_ = false;
    }
    ++runningCommands_;
    // Ends the command on return and on throw alike. Only the exit that brings the counter back to
    // zero reports to the session, so a nested command leaves the budget and the kept walks to the
    // outer one.
    struct Finished {
        ScriptInterp& interp;
        ~Finished() {
            if (--interp.runningCommands_ > 0) return;
            interp.session_.ended(interp.budget_.bytes(), interp.stored_);
            interp.cycles_.forget();
        }
    } finished{*this};
    // The result is made and counted before `finished` is destroyed, so the bytes reported to the
    // session include it.
    return evaluate(*expression);
}

Dynamic ScriptInterp::get(const Dynamic& object, const std::string& field) {
    // Null is tested first to keep its own error type, which carries the field name; the next test
    // would turn it into a plain ScriptError.
    if (object.isNull()) throw ScriptInvalidAccess(field);
    if (!isScriptData(object)) throw ScriptError("Cannot read field " + field + " of " + scriptops::kindText(object));
    return PropertyTable::readMember(object, field);
}

Dynamic ScriptInterp::set(const Dynamic& object, const std::string& field, const Dynamic& value) {
    if (object.isNull()) throw ScriptInvalidAccess(field);
    if (!object.hasNamedEntries()) {
        throw ScriptError("Cannot write field " + field + " of " + scriptops::kindText(object));
    }
    object.set(field, value);
    return value;
}

Dynamic ScriptInterp::evaluate(const ScriptExpr& e) {
    // The value is counted once it exists, and since operands come through here too, the parts of
    // an expression are counted before the whole.
    Dynamic value = evaluateNode(e);
    budget_.count(value);
    return value;
}

Dynamic ScriptInterp::evaluateNode(const ScriptExpr& e) {
    switch (e.type) {
        case Type::Constant:
            return e.value;
        case Type::Identifier:
            return evaluateIdentifier(e);
        case Type::Var:
            return evaluateVar(e);
        case Type::Field:
            return read(evaluate(*e.children[0]), e.name);
        case Type::Index: {
            // Held in a local so the target is evaluated before the index; as two arguments of one
            // call their order would be left to the compiler.
            Dynamic target = evaluate(*e.children[0]);
            return readIndex(target, evaluate(*e.children[1]));
        }
        case Type::Call:
            return evaluateCall(e);
        case Type::Unary:
            return scriptops::unary(e.op, evaluate(*e.children[0]));
        case Type::Chain:
            return evaluateChain(e);
        case Type::Ternary:
            // Only the chosen branch is evaluated, so the other has no effects and costs nothing.
            return evaluate(*e.children[scriptops::condition(evaluate(*e.children[0])) ? 1 : 2]);
        case Type::Assign:
            return evaluateAssign(e);
        case Type::ArrayLiteral: {
            // The slots are counted before the array is made and its memory reserved.
            budget_.countContainer(e.children.size(), ScriptBudget::ARRAY_SLOT_BYTES);
            Dynamic array = Dynamic::makeArray();
            array.array().reserve(e.children.size());
            for (const auto& item : e.children) array.array().push_back(evaluate(*item));
            return array;
        }
        case Type::ObjectLiteral:
            return evaluateObject(e);
        case Type::Block:
            return evaluateBlock(e, true);
        case Type::Sequence:
            return evaluateBlock(e, false);
    }
    return Dynamic();
}

// Gives the value of the last statement, or null for an empty block. `declaredBefore` marks the
// height of `declared_` on entry, so closing the block undoes only what was declared since.
Dynamic ScriptInterp::evaluateBlock(const ScriptExpr& block, bool scoped) {
    size_t  declaredBefore = declared_.size();
    Dynamic last;
    if (scoped) ++openBlocks_;
    try {
        for (const auto& statement : block.children) last = evaluate(*statement);
    } catch (...) {
        // Without this a failed statement would leave the block's locals defined and `openBlocks_`
        // too high for the next command.
        if (scoped) closeBlock(declaredBefore);
        throw;
    }
    if (scoped) closeBlock(declaredBefore);
    return last;
}

void ScriptInterp::closeBlock(size_t declaredBefore) {
    --openBlocks_;
    restoreLocals(declaredBefore);
}

// Undoes declarations newest first, which matters when a block declares one name twice. With x at
// 1 outside, `var x = 2; var x = 3` records 1 and then 2; going back sets 2 and then 1.
void ScriptInterp::restoreLocals(size_t declaredBefore) {
    while (declared_.size() > declaredBefore) {
        Hidden& hidden = declared_.back();
        if (hidden.existed) {
            locals.set(hidden.name, hidden.value);
        } else {
            locals.remove(hidden.name);
        }
        // `hidden` refers into the vector, so the entry may go only after its last use.
        declared_.pop_back();
    }
}

Dynamic ScriptInterp::evaluateVar(const ScriptExpr& declaration) {
    // Set before anything is evaluated, so a command that fails halfway is still reported as one
    // that may have stored.
    stored_ = true;
    // Evaluated before the name is looked up: `var x = x + 1` reads the old x, and nothing the
    // initial value runs can disturb the `previous` pointer taken below.
    Dynamic value = declaration.children.empty() ? Dynamic() : evaluate(*declaration.children[0]);
    // Only a block gives back what its declarations hid; at the top of a command the new value simply replaces the
    // old one.
    const Dynamic* previous = locals.find(declaration.name);
    if (!previous) countName(declaration.name);
    // The old value is copied here, before `locals.set` replaces what `previous` points to.
    if (openBlocks_ > 0) declared_.push_back({declaration.name, previous != nullptr, previous ? *previous : Dynamic()});
    locals.set(declaration.name, value);
    return Dynamic();
}

Dynamic ScriptInterp::evaluateIdentifier(const ScriptExpr& identifier) {
    // Locals are searched first, so a local hides a global of the same name.
    if (const Dynamic* local = locals.find(identifier.name)) return *local;
    if (const Dynamic* global = variables.find(identifier.name)) return *global;
    throw ScriptError("Unknown variable " + identifier.name);
}

Dynamic ScriptInterp::evaluateCall(const ScriptExpr& call) {
    const ScriptExpr& callee = *call.children[0];
    // A method is read through the field hook, like any other field.
    Dynamic      function = evaluate(callee);
    DynamicArray arguments;
    arguments.reserve(call.children.size() - 1);
    // Arguments are evaluated left to right, and before the callee is tested, so their effects
    // stay even when the call is then refused.
    for (size_t i = 1; i < call.children.size(); ++i) arguments.push_back(evaluate(*call.children[i]));
    if (!function.isFunction()) {
        // A callee without a name, such as an array element, is described by the kind of its value
        // instead.
        std::string name = callee.name.empty() ? scriptops::kindText(function) : callee.name;
        throw ScriptError("Cannot call " + name);
    }
    // Placed after the arguments, so it covers the call alone; the function may change any value
    // it can reach.
    OutsideCode called(cycles_);
    return function.call(arguments);
}

Dynamic ScriptInterp::evaluateChain(const ScriptExpr& chain) {
    Dynamic value = evaluate(*chain.children[0]);
    for (size_t i = 0; i < chain.ops.size(); ++i) {
        ScriptOp op = chain.ops[i];
        if (op == ScriptOp::And || op == ScriptOp::Or) {
            bool left = scriptops::condition(value);
            // `||` stops on true and `&&` on false, and the return leaves the whole chain: in `a
            // && b && c` with a false, neither b nor c is evaluated. The result is a truth value,
            // not the operand.
            if (left == (op == ScriptOp::Or)) return left;
            value = scriptops::condition(evaluate(*chain.children[i + 1]));
        } else {
            value = scriptops::binary(op, value, evaluate(*chain.children[i + 1]));
        }
        // Each step makes a value of its own; the last is counted as the chain's.
        if (i + 1 < chain.ops.size()) budget_.count(value);
    }
    return value;
}

// Container and index are evaluated once, before the right side, and a combining operator reads
// the old value after it. So with x at 1, `x += (x = 5)` adds 5 to 5 and stores 10.
Dynamic ScriptInterp::evaluateAssign(const ScriptExpr& assign) {
    stored_ = true;
    const ScriptExpr& target = *assign.children[0];
    ScriptOp          op = assign.op;
    switch (target.type) {
        case Type::Identifier: {
            Dynamic value = evaluate(*assign.children[1]);
            if (op != ScriptOp::None) value = scriptops::binary(op, evaluateIdentifier(target), value);
            if (locals.has(target.name)) {
                locals.set(target.name, value);
            } else {
                // Only a new global costs a slot; assigning to an existing name reuses its own.
                if (!variables.has(target.name)) countName(target.name);
                variables.set(target.name, value);
            }
            return value;
        }
        case Type::Field: {
            Dynamic object = evaluate(*target.children[0]);
            Dynamic value = evaluate(*assign.children[1]);
            if (op != ScriptOp::None) value = scriptops::binary(op, read(object, target.name), value);
            // Has to follow the right side and the read of the old value, since both can run code
            // that changes what the values hold. A refusal here leaves the object untouched.
            cycles_.refuse(object, value, budget_);
            return write(object, target.name, value);
        }
        // Any other target is taken as an indexed one, so it must have two children.
        default: {
            Dynamic object = evaluate(*target.children[0]);
            Dynamic index = evaluate(*target.children[1]);
            Dynamic value = evaluate(*assign.children[1]);
            if (op != ScriptOp::None) value = scriptops::binary(op, readIndex(object, index), value);
            // A map keyed by values holds its keys too.
            if (object.kind() == Kind::ObjectMap) cycles_.refuse(object, index, budget_);
            cycles_.refuse(object, value, budget_);
            writeIndex(object, index, value);
            return value;
        }
    }
}

// Needs no cycle check: the record is not yet reachable by any name or value while its fields are
// evaluated. `names` and `children` must match in length.
Dynamic ScriptInterp::evaluateObject(const ScriptExpr& object) {
    budget_.countContainer(object.names.size(), ScriptBudget::RECORD_SLOT_BYTES);
    Dynamic record = Dynamic::makeRecord();
    for (size_t i = 0; i < object.names.size(); ++i) record.set(object.names[i], evaluate(*object.children[i]));
    return record;
}

// Reading outside an array gives null: with three items, both -1 and 3 do. An index of the wrong
// kind leaves the switch and throws, and a Float is not taken for an Int.
Dynamic ScriptInterp::readIndex(const Dynamic& target, const Dynamic& index) {
    switch (target.kind()) {
        case Kind::Array:
        case Kind::List: {
            if (index.kind() != Kind::Int) break;
            const DynamicArray& items = target.array();
            int                 at = index.asInt();
            return at >= 0 && at < static_cast<int>(items.size()) ? items[at] : Dynamic();
        }
        case Kind::Record:
        case Kind::StringMap:
            if (index.kind() != Kind::String) break;
            return target.get(index.asString());
        case Kind::IntMap:
            if (index.kind() != Kind::Int) break;
            return target.intMap().get(index.asInt());
        case Kind::ObjectMap:
            return target.objectMap().get(index);
        default:
            break;
    }
    throw ScriptError("Cannot index " + scriptops::kindText(target) + " with " + scriptops::kindText(index));
}

// Index kind and range are tested before the cycle check is told of a change, and new slots are
// counted before the container grows, so a refusal leaves it as it was.
void ScriptInterp::writeIndex(const Dynamic& target, const Dynamic& index, const Dynamic& value) {
    switch (target.kind()) {
        case Kind::Array:
        case Kind::List: {
            if (index.kind() != Kind::Int) break;
            DynamicArray& items = target.array();
            int           at = index.asInt();
            // One past the end appends; anything further would make room without end.
            if (at < 0 || at > static_cast<int>(items.size())) throw ScriptError("Index out of range");
            // Needed for replacing as well as appending, since either can alter what the array
            // reaches.
            cycles_.changing(target);
            if (at == static_cast<int>(items.size())) {
                budget_.countSlots(1, ScriptBudget::ARRAY_SLOT_BYTES);
                items.push_back(value);
            } else {
                items[at] = value;
            }
            return;
        }
        case Kind::Record:
        case Kind::StringMap:
            if (index.kind() != Kind::String) break;
            cycles_.changing(target);
            // Replacing an entry is free; only a new key pays for its slot and its text.
            if (!target.has(index.asString())) countName(index.asString());
            target.set(index.asString(), value);
            return;
        case Kind::IntMap:
            if (index.kind() != Kind::Int) break;
            cycles_.changing(target);
            if (!target.intMap().has(index.asInt())) budget_.countSlots(1, ScriptBudget::RECORD_SLOT_BYTES);
            target.intMap().set(index.asInt(), value);
            return;
        case Kind::ObjectMap:
            // Any kind of value can be a key here, so there is no index kind to test.
            cycles_.changing(target);
            if (!target.objectMap().find(index)) budget_.countSlots(1, ScriptBudget::RECORD_SLOT_BYTES);
            target.objectMap().set(index, value);
            return;
        default:
            break;
    }
    throw ScriptError("Cannot index " + scriptops::kindText(target) + " with " + scriptops::kindText(index));
}

Dynamic ScriptInterp::read(const Dynamic& object, const std::string& field) {
    // A property's getter is the engine's code.
    OutsideCode getter(cycles_, !isScriptData(object));
    return get(object, field);
}

// For engine objects `changing` is not enough, as a setter may touch other values, so the guard
// forgets all the walks afterwards.
Dynamic ScriptInterp::write(const Dynamic& object, const std::string& field, const Dynamic& value) {
    if (!isScriptData(object)) {
        OutsideCode setter(cycles_);
        return set(object, field, value);
    }
    cycles_.changing(object);
    // Data without named entries is not counted, and is left to `set` to refuse.
    if (object.hasNamedEntries() && !object.has(field)) countName(field);
    return set(object, field, value);
}

void ScriptInterp::countName(const std::string& name) {
    // The key's text is charged with its slot, so a name of five bytes costs RECORD_SLOT_BYTES +
    // 5.
    budget_.countSlots(1, ScriptBudget::RECORD_SLOT_BYTES + name.size());
}

}  // namespace lang
