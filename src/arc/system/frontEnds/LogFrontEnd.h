#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace arc {

class LogStyle;

/// The log of the debugger overlay, which this program never creates: everything logged is dropped.
class LogFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.LogFrontEnd";

    /// Where a trace came from; `customParams` are extra values given to the trace.
    struct PosInfos {
        std::string                                 fileName;
        int                                         lineNumber = 0;
        std::string                                 className;
        std::string                                 methodName;
        std::shared_ptr<std::vector<lang::Dynamic>> customParams;
    };
    /// A plain function, so that the hook can hold no object: one that must reach an object finds it by a weak
    /// reference of static storage, as the redirection does.
    using TraceFunction = void (*)(const lang::Dynamic& value, const PosInfos* infos);

    // The program-wide trace hook, which a program may replace.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The program-wide trace hook, which a program replaces at start and the engine calls only to
    /// print. Writes the value to standard output by default.
    static TraceFunction trace;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    void add(const lang::Dynamic&) {}
    void warn(const lang::Dynamic&) {}
    void error(const lang::Dynamic&) {}
    void notice(const lang::Dynamic&) {}
    /// The style says how a log view would show the message; never looked at.
    void advanced(const lang::Dynamic&, const std::shared_ptr<LogStyle>& style = nullptr, bool fireOnce = false) {
        (void)style, (void)fireOnce;
    }
    void clear() {}

    bool get_redirectTraces() const { return redirectTraces_; }
    /// True points the trace hook into this front end (traces are dropped); false restores the hook in force when
    /// the front end was made.
    bool set_redirectTraces(bool redirect);
    /// The hook installed while traces are redirected: hands the value and its custom parameters to `advanced`.
    void processTraceData(const lang::Dynamic& value, const PosInfos* infos);

private:
    /// The hook while traces are redirected: hands them to the front end that redirected them, while it lives.
    static void traceRedirected(const lang::Dynamic& value, const PosInfos* infos);

    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The front end that redirected traces last, held weakly: the hook is process-wide and may outlive it.
    static std::weak_ptr<LogFrontEnd> redirectedTo_;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    bool redirectTraces_ = false;
    // The hook that was in place before redirection, with the front end it redirected to, put back as they were.
    TraceFunction              standardTraceFunction_ = nullptr;
    std::weak_ptr<LogFrontEnd> standardRedirectedTo_;
};

}  // namespace arc
