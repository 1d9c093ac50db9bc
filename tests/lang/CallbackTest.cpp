#include "lang/Callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "lang/Delegate.h"
#include "lang/Dynamic.h"

using namespace lang;

namespace {
struct Held : Object {
    int  calls = 0;
    void hit() { ++calls; }
    int  count() const { return calls; }
    /// What a member function would hand out as its callback if nothing stopped it.
    auto capturingThis() {
        return [this] { hit(); };
    }
};

/// A class with methods and no `lang::Object` base: nothing could hold it for a call.
struct NoObject {
    void hit() {}
};

int  functionCalls = 0;
void countCall() {
    ++functionCalls;
}

using StoredHook = Callback<void()>;
using StoredListener = Delegate<void()>;

using CapturingThis = decltype(std::declval<Held&>().capturingThis());
using CapturingPointer = decltype([object = static_cast<Held*>(nullptr)] { object->hit(); });
using CapturingValue = decltype([text = std::string()] { return text.size(); });
using BoundByStd = decltype(std::bind(&Held::hit, static_cast<Held*>(nullptr)));
using Captureless = decltype([] {});
using CapturelessWithAResult = decltype([] { return 1; });

template <class Stored, class F>
constexpr bool converts = std::is_constructible_v<Stored, F> || std::is_convertible_v<F, Stored>;

// What holds something never becomes a callback or a delegate by itself, however it is spelled.
static_assert(!converts<StoredHook, CapturingThis>);
static_assert(!converts<StoredHook, CapturingPointer>);
static_assert(!converts<StoredHook, CapturingValue>);
static_assert(!converts<StoredHook, std::function<void()>>);
static_assert(!converts<StoredHook, const std::function<void()>&>);
static_assert(!converts<StoredHook, BoundByStd>);
static_assert(!converts<StoredListener, CapturingThis>);
static_assert(!converts<StoredListener, CapturingPointer>);
static_assert(!converts<StoredListener, std::function<void()>>);
static_assert(!converts<StoredListener, BoundByStd>);
static_assert(!converts<DynamicFunction, decltype([&functionCalls = functionCalls](const DynamicArray&) {
                            return Dynamic(functionCalls);
                        })>);
static_assert(!converts<DynamicFunction, std::function<Dynamic(const DynamicArray&)>>);

// What holds nothing converts, and so does a callable marked as detached.
static_assert(std::is_convertible_v<Captureless, StoredHook>);
static_assert(std::is_convertible_v<CapturelessWithAResult, StoredHook>);
static_assert(std::is_convertible_v<void (*)(), StoredHook>);
static_assert(std::is_convertible_v<Captureless, StoredListener>);
static_assert(std::is_convertible_v<Detached<CapturingValue>, StoredHook>);
static_assert(std::is_convertible_v<Detached<std::function<void()>>, StoredListener>);
static_assert(std::is_convertible_v<Detached<BoundByStd>, StoredHook>);
// A detached callable still has to fit the signature.
static_assert(!converts<Callback<void(int, int)>, Detached<CapturingValue>>);

// A method or a lambda belongs to an object only when a shared owner can hold that object for the call.
template <class T>
concept BindsDelegate = requires(T* object) {
    StoredListener::bind(object, &T::hit);
};
template <class T>
concept BindsCallback = requires(T* object) {
    StoredHook::bind(object, &T::hit);
};
template <class T>
concept BelongsByOf = requires(T* object) {
    StoredHook::of(object, [] {});
};
template <class T>
concept DelegateBelongsByOf = requires(T* object) {
    StoredListener::of(object, [] {});
};
static_assert(BindsDelegate<Held> && BindsCallback<Held> && BelongsByOf<Held> && DelegateBelongsByOf<Held>);
static_assert(!BindsDelegate<NoObject>);
static_assert(!BindsCallback<NoObject>);
static_assert(!BelongsByOf<NoObject>);
static_assert(!DelegateBelongsByOf<NoObject>);
}  // namespace

// Each way a callback may be made still calls what it names.
TEST(Callback, EachAllowedKindCallsWhatItWasMadeFrom) {
    auto owned = make<Held>();
    int  counted = 0;
    struct Case {
        const char*          kind;
        StoredHook           callback;
        std::function<int()> calls;
    };
    functionCalls = 0;
    const std::vector<Case> cases = {
        {"a plain function", &countCall, [] { return functionCalls; }},
        {"a lambda that captures nothing", [] { ++functionCalls; }, [] { return functionCalls; }},
        {"a lambda that captures nothing and drops its result", [] { return ++functionCalls; },
         [] { return functionCalls; }},
        {"bind", StoredHook::bind(owned.get(), &Held::hit), [&owned] { return owned->count(); }},
        {"of", StoredHook::of(owned.get(), [object = owned.get()] { object->hit(); }),
         [&owned] { return owned->count(); }},
        {"detached", detached([&counted] { ++counted; }), [&counted] { return counted; }},
        {"detached std::function", detached(std::function<void()>([&counted] { ++counted; })),
         [&counted] { return counted; }},
    };
    for (const Case& c : cases) {
        int before = c.calls();
        c.callback();
        EXPECT_EQ(c.calls(), before + 1) << c.kind;
    }
}

TEST(Callback, AnEmptyDetachedCallableGivesAnEmptyCallback) {
    EXPECT_FALSE(static_cast<bool>(StoredHook(detached(std::function<void()>()))));
    EXPECT_FALSE(static_cast<bool>(StoredListener(detached(std::function<void()>()))));
    EXPECT_FALSE(static_cast<bool>(StoredHook(detached(static_cast<void (*)()>(nullptr)))));
    EXPECT_EQ(Dynamic::makeFunction(detached(std::function<Dynamic(const DynamicArray&)>())), Dynamic());
}

// A captureless lambda keeps the identity any lambda had: a listener list tells two of them apart, and a copy from
// the other.
TEST(Callback, ACapturelessLambdaHasAnIdentityOfItsOwn) {
    auto           lambda = [] { ++functionCalls; };
    StoredListener first = lambda;
    StoredListener second = lambda;
    StoredListener copy = first;
    EXPECT_NE(first, second);
    EXPECT_EQ(first, copy);
    EXPECT_NE(StoredListener(&countCall), first);
    EXPECT_EQ(StoredListener(&countCall), StoredListener(&countCall));
}

// What a detached callable captures is its own: the call copies it, so it lives while the call clears the field.
TEST(Callback, ADetachedCallableKeepsItsCapturesForTheCall) {
    struct Holder {
        StoredHook  callback;
        std::string seen;
    } holder;
    std::string text(64, 'y');
    holder.callback = detached([&holder, text] {
        holder.callback = nullptr;
        holder.seen = text;
    });
    holder.callback();
    EXPECT_EQ(holder.seen, text);
    EXPECT_FALSE(static_cast<bool>(holder.callback));
}
