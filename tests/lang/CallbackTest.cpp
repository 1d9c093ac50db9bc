#include "lang/Callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lang/Delegate.h"

using namespace lang;

namespace {
struct Held : Object {
    int  calls = 0;
    void hit() { ++calls; }
    int  count() const { return calls; }
};

int  functionCalls = 0;
void countCall() {
    ++functionCalls;
}

using StoredHook = Callback<void()>;
using StoredListener = Delegate<void()>;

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
