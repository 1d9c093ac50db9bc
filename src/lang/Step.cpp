#include "lang/Step.h"

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "lang/Error.h"

namespace lang::detail {
namespace {

struct Waiting {
    void* object;
    void (*free)(void*);
};

/// What waits, freed at once should the thread end with steps open; later drops on it then free at once too.
struct WaitingList {
    std::vector<Waiting> entries;
    /// The owners kept to the step's end, let go first: what they let go of then waits in `entries` and goes in the
    /// same end.
    std::vector<std::shared_ptr<const void>> owners;
    ~WaitingList();
};
thread_local WaitingList waiting;        // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): per thread
thread_local bool        ended = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
/// Set while `freeWaiting` runs: a destructor that opens and closes a step of its own leaves what it let go to the
/// running loop instead of starting a second one inside it.
thread_local bool freeing = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

void freeWaiting() noexcept {
    if (freeing) return;
    freeing = true;
    // A destructor may let go of more objects (freed at once, outside any step) or open a step that holds some back.
    std::vector<std::shared_ptr<const void>> owners;
    std::vector<Waiting>                     batch;
    while (!waiting.owners.empty() || !waiting.entries.empty()) {
        if (!waiting.owners.empty()) {
            owners.swap(waiting.owners);
            owners.clear();
            continue;
        }
        batch.swap(waiting.entries);
        for (const Waiting& entry : batch) entry.free(entry.object);
        batch.clear();
    }
    // The lists keep their room, so a frame that lets go of as many as the last one allocates nothing for it.
    if (batch.capacity() > waiting.entries.capacity()) batch.swap(waiting.entries);
    if (owners.capacity() > waiting.owners.capacity()) owners.swap(waiting.owners);
    freesWaiting = false;
    freeing = false;
}

WaitingList::~WaitingList() {
    endSteps();
}

void endSteps() noexcept {
    ended = true;
    openSteps = 0;
    freeWaiting();
}

void release(void* object, void (*free)(void*)) noexcept {
    if (ended || (openSteps == 0 && !freeing)) {
        free(object);
        return;
    }
    waiting.entries.push_back({object, free});
    freesWaiting = true;
}

void keepOwner(std::shared_ptr<const void> owner) noexcept {
    if (ended || (openSteps == 0 && !freeing)) return;
    waiting.owners.push_back(std::move(owner));
    freesWaiting = true;
}

void checkEngineThread() {
    static const std::thread::id engine = std::this_thread::get_id();
    if (std::this_thread::get_id() != engine) throw Error("A call out of the engine ran off the engine's thread");
}

}  // namespace lang::detail
