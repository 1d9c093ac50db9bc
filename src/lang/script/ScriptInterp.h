#pragma once

#include <string>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/script/ScriptBudget.h"
#include "lang/script/ScriptCycleCheck.h"
#include "lang/script/ScriptExpr.h"
#include "lang/script/ScriptSessionBudget.h"

namespace lang {

/// Evaluates parsed scripts against the names it holds. A script reaches nothing but those names and what their
/// values lead to: it cannot open files, start processes, read the environment or load code. Every field read and
/// write goes through `get` and `set`, which a subclass overrides to bind the engine's reflection. Values are the
/// engine's own dynamic values: literals make arrays and records, numbers keep Int and Float apart with the
/// engine's wrapping Int arithmetic. Every failure throws lang::Error: ScriptError for the script's own faults,
/// whatever a called function throws for its own. Each command runs within a ScriptBudget, and what the names hold
/// together within a ScriptSessionBudget.
class ScriptInterp {
public:
    ScriptInterp() = default;
    virtual ~ScriptInterp() = default;

    /// The names every script can use; an assignment to a name that is neither local nor global makes a global.
    DynamicMap<std::string> variables;
    /// The names that scripts declared with `var`; a declaration in a block ends with the block, one at the top of a
    /// command stays and replaces an earlier one of the same name.
    DynamicMap<std::string> locals;

    /// The value of the expression, run as one command; one that a function called from a command runs shares that
    /// command's budget.
    Dynamic expr(const ScriptExprPtr& expression);

    /// Reads a field of a value. This base knows only what scripts make: the entries of records and string maps
    /// and the `length` of strings and arrays. A field of null throws ScriptInvalidAccess with the field's name.
    virtual Dynamic get(const Dynamic& object, const std::string& field);
    /// Writes an entry of a record or string map and gives the value written; a field of null throws
    /// ScriptInvalidAccess.
    virtual Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value);

    /// What the running command, or else the last one, has spent of its budget.
    const ScriptBudget& budget() const { return budget_; }
    /// What the names hold together, within ScriptSessionBudget::MAX_HELD_BYTES.
    const ScriptSessionBudget& session() const { return session_; }

private:
    /// A local that a `var` hid, restored when the block that declared it ends.
    struct Hidden {
        std::string name;
        bool        existed;
        Dynamic     value;
    };

    /// The value of the expression, counted against the budget.
    Dynamic evaluate(const ScriptExpr& expression);
    Dynamic evaluateNode(const ScriptExpr& expression);
    Dynamic evaluateBlock(const ScriptExpr& block, bool scoped);
    Dynamic evaluateVar(const ScriptExpr& declaration);
    Dynamic evaluateIdentifier(const ScriptExpr& identifier);
    Dynamic evaluateCall(const ScriptExpr& call);
    Dynamic evaluateChain(const ScriptExpr& chain);
    Dynamic evaluateAssign(const ScriptExpr& assign);
    Dynamic evaluateObject(const ScriptExpr& object);
    Dynamic readIndex(const Dynamic& target, const Dynamic& index);
    void    writeIndex(const Dynamic& target, const Dynamic& index, const Dynamic& value);
    /// A field read or written through the hooks.
    Dynamic read(const Dynamic& object, const std::string& field);
    Dynamic write(const Dynamic& object, const std::string& field, const Dynamic& value);
    /// A new entry in a record or a new name.
    void countName(const std::string& name);
    void closeBlock(size_t declaredBefore);
    void restoreLocals(size_t declaredBefore);

    /// The locals that the `var`s of the open blocks hid, in the order declared.
    std::vector<Hidden> declared_;
    int                 openBlocks_ = 0;
    int                 runningCommands_ = 0;
    /// Whether the running command has assigned or declared a name or stored into a value.
    bool                stored_ = false;
    ScriptBudget        budget_;
    ScriptSessionBudget session_;
    ScriptCycleCheck    cycles_;
};

}  // namespace lang
