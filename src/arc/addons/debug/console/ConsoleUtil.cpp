/*
 * Turns a command line into an expression and evaluates it in an interpreter whose member access
 * goes through reflection. `init` makes the parser and interpreter and keeps only weak references
 * to them, so the holder of the session decides how long they live; parsing, running and
 * registering throw once they are gone. Registered names land in the interpreter's variables,
 * where commands find them. Listing and sorting field names needs no session.
 */
#include "arc/addons/debug/console/ConsoleUtil.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/addons/debug/log/LogStyle.h"
#include "arc/system/frontEnds/LogFrontEnd.h"
#include "arc/util/ArcStringUtil.h"
#include "lang/Class.h"
#include "lang/ClassStatics.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/script/ScriptError.h"
#include "lang/script/ScriptParser.h"

namespace arc {
namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Searching backwards from position 0 can match only at the start, so "widget_x" is not taken for
// an accessor.
bool isAccessor(const std::string& name) {
    return name.rfind("get_", 0) == 0 || name.rfind("set_", 0) == 0;
}

}  // namespace

lang::Dynamic Interp::get(const lang::Dynamic& object, const std::string& field) {
    if (object.isNull()) throw lang::ScriptInvalidAccess(field);
    return lang::PropertyTable::readMember(object, field);
}

lang::Dynamic Interp::set(const lang::Dynamic& object, const std::string& field, const lang::Dynamic& value) {
    if (object.isNull()) throw lang::ScriptInvalidAccess(field);
    if (!lang::PropertyTable::writeMember(object, field, value)) throw lang::ScriptError("Cannot write field " + field);
    // This is the value passed in, not the property read back, so a setter that adjusts its input
    // does not show in the result.
    return value;
}

std::vector<std::string> Interp::getGlobals() const {
    // Nothing removes duplicates: a name that is both a local and a global comes out twice.
    std::vector<std::string> names = toArray(locals);
    std::vector<std::string> globals = toArray(variables);
    names.insert(names.end(), globals.begin(), globals.end());
    return names;
}

std::vector<std::string> Interp::toArray(const lang::DynamicMap<std::string>& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

std::shared_ptr<ConsoleUtil::Session> ConsoleUtil::init() {
    auto session = std::make_shared<Session>();
    session->parser = std::make_shared<lang::ScriptParser>();
    session->parser->allowJSON = true;
    session->parser->allowTypes = true;
    session->interp = std::make_shared<Interp>();
    // A second `init` replaces these references: the earlier session lives on with its holder, but
    // commands now go to the new one.
    parser_ = session->parser;
    interp_ = session->interp;
    return session;
}

lang::ScriptExprPtr ConsoleUtil::parseCommand(std::string input) {
    auto current = parser_.lock();
    if (!current) throw lang::Error("The console has not been initialised");
    // Only the last character is looked at: "a;" becomes "a", "a;;" becomes "a;", and "a; " stays
    // as it is.
    if (!input.empty() && input.back() == ';') input.pop_back();
    return current->parseString(input);
}

lang::Dynamic ConsoleUtil::runCommand(const std::string& command) {
    return runExpr(parseCommand(command));
}

lang::Dynamic ConsoleUtil::runExpr(const lang::ScriptExprPtr& expression) {
    // Held for the whole command: a command may end the console's session.
    auto target = requireInterp();
    return target->expr(expression);
}

void ConsoleUtil::registerObject(const std::string& alias, const lang::Dynamic& value) {
    auto target = requireInterp();
    // A refused value also leaves an earlier binding of the alias in place.
    if (value.isNull() || lang::PropertyTable::isObject(value)) target->variables.set(alias, value);
}

void ConsoleUtil::registerFunction(const std::string& alias, const lang::Dynamic& value) {
    auto target = requireInterp();
    if (value.isFunction()) target->variables.set(alias, value);
}

std::vector<std::string> ConsoleUtil::getFields(const lang::Dynamic& value) {
    std::vector<std::string> raw = rawFields(value);
    auto                     constructs = std::find(raw.begin(), raw.end(), "__constructs__");
    if (constructs != raw.end()) raw.erase(constructs);

    std::vector<std::string> fields;
    for (const std::string& name : raw) {
        if (!isAccessor(name)) {
            fields.push_back(name);
            continue;
        }
        // Both prefixes are four characters long. "get_x" and "set_x" together give one "x", and
        // none is added here when the raw names already hold a plain "x".
        std::string property = name.substr(4);
        if (!contains(raw, property) && !contains(fields, property)) fields.push_back(property);
    }
    return sortFields(fields);
}

std::vector<std::string> ConsoleUtil::sortFields(const std::vector<std::string>& names) {
    std::vector<std::string> plain, underscored;
    // Splitting before sorting keeps the two parts apart: "_b", "y", "_a", "X" becomes "X", "y",
    // "_a", "_b".
    for (const std::string& name : names) (name.rfind('_', 0) == 0 ? underscored : plain).push_back(name);
    ArcStringUtil::sortAlphabetically(plain);
    ArcStringUtil::sortAlphabetically(underscored);
    plain.insert(plain.end(), underscored.begin(), underscored.end());
    return plain;
}

void ConsoleUtil::log(const lang::Dynamic& value) {
    // The value travels as the single element of an array; without a log nothing is written.
    if (ArcG::log) ArcG::log->advanced(lang::Dynamic::makeArray({value}), LogStyle::CONSOLE);
}

// The returned pointer keeps the interpreter alive while the caller holds it, even if the session
// is dropped meanwhile.
std::shared_ptr<Interp> ConsoleUtil::requireInterp() {
    auto current = interp_.lock();
    if (!current) throw lang::Error("The console has not been initialised");
    return current;
}

std::vector<std::string> ConsoleUtil::rawFields(const lang::Dynamic& value) {
    switch (value.kind()) {
        case lang::Dynamic::Kind::ClassValue: {
            const lang::ClassStatics* statics = value.classValue().statics();
            return statics ? statics->names() : std::vector<std::string>();
        }
        case lang::Dynamic::Kind::EnumType:
            return value.enumType().constructors();
        default:
            return lang::PropertyTable::isObject(value) ? lang::PropertyTable::memberNames(value)
                                                        : std::vector<std::string>();
    }
}

}  // namespace arc
