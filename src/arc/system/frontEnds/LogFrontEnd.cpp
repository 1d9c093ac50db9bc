/*
 * Prints traces to standard output by default, and lets a log front end take them over through the
 * shared static hook. Construction saves the hook then in force; turning redirection on swaps in
 * one that feeds `processTraceData`, and turning it off puts the saved one back.
 */
#include "arc/system/frontEnds/LogFrontEnd.h"

#include <cstdio>

namespace arc {

// The program-wide trace hook, which a program may replace.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
LogFrontEnd::TraceFunction LogFrontEnd::trace = [](const lang::Dynamic& value, const PosInfos* infos) {
    std::string text = value.toString();
    if (infos && infos->customParams) {
        // Custom parameters follow the value, separated by commas: value a with parameters 1 and 2
        // prints as a,1,2.
        for (const auto& param : *infos->customParams) text.append(",").append(param.toString());
    }
    if (infos && !infos->fileName.empty()) {
        std::printf("%s:%d: %s\n", infos->fileName.c_str(), infos->lineNumber, text.c_str());
    } else {
        std::printf("%s\n", text.c_str());
    }
};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void LogFrontEnd::construct() {
    standardTraceFunction_ = trace;
}

bool LogFrontEnd::set_redirectTraces(bool redirect) {
    if (redirect) {
        // The hook is process-wide and may outlive this front end: it holds it weakly.
        trace = [front = weakSelf<LogFrontEnd>()](const lang::Dynamic& value, const PosInfos* infos) {
            if (auto log = front.lock()) log->processTraceData(value, infos);
        };
    } else {
        trace = standardTraceFunction_;
    }
    redirectTraces_ = redirect;
    return redirect;
}

void LogFrontEnd::processTraceData(const lang::Dynamic& value, const PosInfos* infos) {
    // The value comes first and the custom parameters after it, so one trace reaches `advanced` as
    // a single list.
    lang::Dynamic list = lang::Dynamic::makeArray({value});
    if (infos && infos->customParams) {
        for (const auto& param : *infos->customParams) list.array().push_back(param);
    }
    advanced(list);
}

}  // namespace arc
