#include "keel/Clock.h"

#include <chrono>
#include <thread>

namespace keel {
namespace {

uint64_t monotonicMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::shared_ptr<Clock>& installed() {
    // Never destroyed: sounds still read the clock when they stop while the program's statics are destroyed.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *clock;
}

}  // namespace

Clock& Clock::current() {
    return *installed();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

SystemClock::SystemClock() : start_(monotonicMs()) {}

uint64_t SystemClock::now() {
    return monotonicMs() - start_;
}

void SystemClock::waitUntil(uint64_t target) {
    uint64_t t = now();
    if (target > t) std::this_thread::sleep_for(std::chrono::milliseconds(target - t));
}

}  // namespace keel
