#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "lang/Object.h"
#include "lang/Step.h"

#if !defined(__SANITIZE_ADDRESS__)
#include <cstdlib>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocated)(const volatile void*, std::size_t),
                                                         void (*onFreed)(const volatile void*));
#endif

namespace makeTest {

/// The heap blocks allocated and freed on this thread while counting: the sanitizer's hooks see every allocation of
/// the sanitized build; the other builds count in their own operator new.
struct Heap {
    bool counting = false;
    int  allocated = 0;
    int  freed = 0;
};
thread_local Heap heap;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): what the hooks count into

void noteAllocated() {
    if (heap.counting) ++heap.allocated;
}
void noteFreed(const void* block) {
    if (heap.counting && block) ++heap.freed;
}

#if defined(__SANITIZE_ADDRESS__)
[[maybe_unused]] const bool hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t) { noteAllocated(); },
        [](const volatile void* block) { noteFreed(const_cast<const void*>(block)); });
    return true;
}();
#endif

/// What `run` allocates and frees.
template <class F>
Heap counted(const F& run) {
    heap = Heap{.counting = true};
    run();
    Heap seen = heap;
    seen.counting = false;
    heap = Heap{};
    return seen;
}

/// Allocates nothing of its own.
struct Plain : lang::Object {
    int value = 0;
};
/// Asks for the strictest plain alignment.
struct Aligned : lang::Object {
    alignas(std::max_align_t) unsigned char bytes[3] = {};
};
/// Larger than any count.
struct Large : lang::Object {
    std::array<double, 64> values{};
};

template <class T>
void expectOneAllocation(const char* what) {
    const Heap made = counted([what] {
        auto object = lang::make<T>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object.get()) % alignof(T), 0U) << what;
        std::weak_ptr<T> watched = object;
        object = nullptr;
        EXPECT_TRUE(watched.expired()) << what;
    });
    EXPECT_EQ(made.allocated, 1) << what << ": the object and its count in one block";
    EXPECT_EQ(made.freed, 1) << what << ": the block goes with the last reference";
}

TEST(Make, AnObjectAndItsCountAreOneAllocation) {
    expectOneAllocation<Plain>("a small object");
    expectOneAllocation<Aligned>("an aligned one");
    expectOneAllocation<Large>("a large one");
    // The count sees what a separate count costs, so the rows above count what they claim.
    const Heap apart = counted([] { std::shared_ptr<Plain> object(new Plain()); });
    EXPECT_EQ(apart.allocated, 2);
    EXPECT_EQ(apart.freed, 2);
}

TEST(Make, InsideAStepTheBlockWaitsForTheStepsEnd) {
    {
        // The list of what waits keeps its room, so a warm step allocates nothing for it.
        lang::Step warm;
        lang::make<Plain>();
    }
    const Heap seen = counted([] {
        lang::Step step;
        lang::make<Plain>();
        EXPECT_EQ(heap.freed, 0) << "nothing is freed inside a step";
    });
    EXPECT_EQ(seen.allocated, 1);
    EXPECT_EQ(seen.freed, 1);
}

TEST(Make, ACountLargerThanItsRoomGetsABlockOfItsOwnAndBothGo) {
    using Big = std::array<unsigned char, lang::detail::COUNT_ROOM + 1>;
    const Heap seen = counted([] {
        void* const block = ::       operator new(sizeof(lang::detail::MadeBlock<Plain>));
        auto* const                  made = static_cast<lang::detail::MadeBlock<Plain>*>(block);
        lang::detail::CountRoom<Big> room(block, made->count);
        Big* const                   count = room.allocate(1);
        EXPECT_NE(static_cast<void*>(count), static_cast<void*>(made->count));
        room.deallocate(count, 1);
    });
    EXPECT_EQ(seen.allocated, 2);
    EXPECT_EQ(seen.freed, 2);
}

}  // namespace makeTest

#if !defined(__SANITIZE_ADDRESS__)
// The builds without the sanitizer count in the program's own allocation functions.
void* operator new(std::size_t size) {
    makeTest::noteAllocated();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Out of line: inlined, the compiler takes its free for a mismatch with the operator new it pairs with.
[[gnu::noinline]] void operator delete(void* block) noexcept {
    makeTest::noteFreed(block);
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    makeTest::noteFreed(block);
    std::free(block);
}
#endif
