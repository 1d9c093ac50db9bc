#pragma once

#include <cstdint>
#include <memory>

namespace keel {

/// The millisecond clock behind the frame loop and `dais::Lib::getTimer()`. Tests install a `ManualClock` so a
/// loop of hundreds of frames runs at once and reads exact times.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since the clock started.
    virtual uint64_t now() = 0;
    /// Returns once now() >= target (a real clock sleeps; a test clock jumps).
    virtual void waitUntil(uint64_t target) = 0;

    /// The clock in force; a system clock started on first use unless one was installed.
    static Clock& current();
    /// Installs `clock` (null restores a fresh system clock).
    static void install(std::shared_ptr<Clock> clock);
};

/// Wall time since construction, from the monotonic system clock.
class SystemClock : public Clock {
public:
    SystemClock();
    uint64_t now() override;
    void     waitUntil(uint64_t target) override;

private:
    uint64_t start_;
};

/// A clock that moves only when told: `waitUntil` jumps to the target, `advance` adds time.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint64_t start = 0) : now_(start) {}
    uint64_t now() override { return now_; }
    void     waitUntil(uint64_t target) override {
        if (target > now_) now_ = target;
    }
    void advance(uint64_t ms) { now_ += ms; }

private:
    uint64_t now_;
};

}  // namespace keel
