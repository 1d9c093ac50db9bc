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

bool isAccessor(const std::string& name) {
    return name.rfind("get_", 0) == 0 || name.rfind("set_", 0) == 0;
}

}  // namespace

Dynamic Interp::get(const Dynamic& object, const std::string& field) {
    if (object.isNull()) throw ScriptInvalidAccess(field);
    return PropertyTable::readMember(object, field);
}

Dynamic Interp::set(const Dynamic& object, const std::string& field, const Dynamic& value) {
    if (object.isNull()) throw ScriptInvalidAccess(field);
    if (!PropertyTable::writeMember(object, field, value)) throw ScriptError("Cannot write field " + field);
    return value;
}

std::vector<std::string> Interp::getGlobals() const {
    std::vector<std::string> names = toArray(locals);
    std::vector<std::string> globals = toArray(variables);
    names.insert(names.end(), globals.begin(), globals.end());
    return names;
}

std::vector<std::string> Interp::toArray(const DynamicMap<std::string>& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

std::shared_ptr<ConsoleUtil::Session> ConsoleUtil::init() {
    auto session = std::make_shared<Session>();
    session->parser = std::make_shared<ScriptParser>();
    session->parser->allowJSON = true;
    session->parser->allowTypes = true;
    session->interp = std::make_shared<Interp>();
    parser_ = session->parser;
    interp_ = session->interp;
    return session;
}

ScriptExprPtr ConsoleUtil::parseCommand(std::string input) {
    auto current = parser_.lock();
    if (!current) throw Error("The console has not been initialised");
    if (!input.empty() && input.back() == ';') input.pop_back();
    return current->parseString(input);
}

Dynamic ConsoleUtil::runCommand(const std::string& command) {
    return runExpr(parseCommand(command));
}

Dynamic ConsoleUtil::runExpr(const ScriptExprPtr& expression) {
    // Held for the whole command: a command may end the console's session.
    auto target = requireInterp();
    return target->expr(expression);
}

void ConsoleUtil::registerObject(const std::string& alias, const Dynamic& value) {
    auto target = requireInterp();
    if (value.isNull() || PropertyTable::isObject(value)) target->variables.set(alias, value);
}

void ConsoleUtil::registerFunction(const std::string& alias, const Dynamic& value) {
    auto target = requireInterp();
    if (value.isFunction()) target->variables.set(alias, value);
}

std::vector<std::string> ConsoleUtil::getFields(const Dynamic& value) {
    std::vector<std::string> raw = rawFields(value);
    auto                     constructs = std::find(raw.begin(), raw.end(), "__constructs__");
    if (constructs != raw.end()) raw.erase(constructs);

    std::vector<std::string> fields;
    for (const std::string& name : raw) {
        if (!isAccessor(name)) {
            fields.push_back(name);
            continue;
        }
        std::string property = name.substr(4);
        if (!contains(raw, property) && !contains(fields, property)) fields.push_back(property);
    }
    return sortFields(fields);
}

std::vector<std::string> ConsoleUtil::sortFields(const std::vector<std::string>& names) {
    std::vector<std::string> plain, underscored;
    for (const std::string& name : names) (name.rfind('_', 0) == 0 ? underscored : plain).push_back(name);
    ArcStringUtil::sortAlphabetically(plain);
    ArcStringUtil::sortAlphabetically(underscored);
    plain.insert(plain.end(), underscored.begin(), underscored.end());
    return plain;
}

void ConsoleUtil::log(const Dynamic& value) {
    if (ArcG::log) ArcG::log->advanced(Dynamic::makeArray({value}), LogStyle::CONSOLE);
}

std::shared_ptr<Interp> ConsoleUtil::requireInterp() {
    auto current = interp_.lock();
    if (!current) throw Error("The console has not been initialised");
    return current;
}

std::vector<std::string> ConsoleUtil::rawFields(const Dynamic& value) {
    switch (value.kind()) {
        case Dynamic::Kind::ClassValue: {
            const ClassStatics* statics = value.classValue().statics();
            return statics ? statics->names() : std::vector<std::string>();
        }
        case Dynamic::Kind::EnumType:
            return value.enumType().constructors();
        default:
            return PropertyTable::isObject(value) ? PropertyTable::memberNames(value) : std::vector<std::string>();
    }
}

}  // namespace arc
