#include "arc/util/IArcDestroyable.h"

#include <gtest/gtest.h>

#include "arc/math/ArcNewLife.h"
#include "arc/math/ArcPool.h"

using namespace arc;

namespace {

/// Counts its destroys; one may destroy it again from inside its own.
struct Life : lang::Object, IArcDestroyable {
    int  destroys = 0;
    bool destroyAgain = false;
    void onDestroy() override {
        ++destroys;
        if (destroyAgain) destroy();
    }
};

/// True where code outside the pooling mechanism could give a destroyed object a new life.
template <class T>
concept RenewableByAnyone = requires(T& object) {
    ArcNewLife::begin(object);
};

}  // namespace

TEST(IArcDestroyable, DestroyRunsOnceEvenFromInsideItself) {
    Life life;
    life.destroyAgain = true;
    EXPECT_FALSE(life.isDestroyed());
    life.destroy();
    life.destroy();
    EXPECT_EQ(life.destroys, 1);
    EXPECT_TRUE(life.isDestroyed());
}

// Only the pooling mechanism may undo a destroy: for every other holder a destroyed object stays destroyed, so a
// guard that saw it end can trust that.
TEST(IArcDestroyable, OnlyThePoolingMechanismGivesADestroyedObjectANewLife) {
    EXPECT_FALSE(RenewableByAnyone<Life>);
    ArcPool<Life> pool;
    auto          life = pool.get();
    pool.put(life);
    ASSERT_TRUE(life->isDestroyed());
    ASSERT_EQ(pool.get(), life);
    EXPECT_FALSE(life->isDestroyed());
    life->destroy();
    EXPECT_EQ(life->destroys, 2);
}
