#pragma once

#include "dais/events/Event.h"

namespace dais {

/// Loading progress: how much of how much is loaded.
class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded;
    double bytesTotal;
};

}  // namespace dais
