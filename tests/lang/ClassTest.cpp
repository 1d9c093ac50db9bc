/*
 * Checks the run-time class records and the two-phase creation of objects. A record is found by
 * type, by name or from an instance, and can create objects itself. Creation builds the object
 * first and then runs its construct method, with the arguments given to make.
 */
#include "lang/Class.h"

#include <gtest/gtest.h>

#include "lang/Error.h"

using namespace lang;

namespace {
struct Animal : Object {
    static constexpr const char* CLASS_NAME = "test.Animal";
    int                          legs = 0;
    bool                         built = false;
};
struct Dog : Animal {
    static constexpr const char* CLASS_NAME = "test.Dog";
    // Second phase: runs after the object is fully constructed, so it may call overridden operations.
    void construct() { built = true; }
    void construct(int n) {
        construct();
        legs = n;
    }
};
// Its only declared constructor needs an argument, so the class record can exist but create() has
// to throw.
struct Needy : Object {
    static constexpr const char* CLASS_NAME = "test.Needy";
    explicit Needy(int) {}
};
}  // namespace

TEST(Class, NamesCreatesAndTestsInstances) {
    const Class& dog = Class::of<Dog>();
    EXPECT_EQ(dog.name(), "test.Dog");
    EXPECT_EQ(&dog, &Class::of<Dog>());
    EXPECT_EQ(Class::byName("test.Dog"), &dog);
    EXPECT_EQ(Class::byName("test.Cat"), nullptr);

    auto made = dog.createAs<Dog>();
    ASSERT_NE(made, nullptr);
    // The flag starts false, so true proves that creation through the record also runs the second
    // phase.
    EXPECT_TRUE(made->built);
    EXPECT_TRUE(Class::of<Animal>().isInstance(made.get()));
    // An animal is not a dog: the instance test accepts derived classes but not base ones, and
    // null is an instance of nothing.
    EXPECT_FALSE(dog.isInstance(Class::of<Animal>().create().get()));
    EXPECT_FALSE(dog.isInstance(nullptr));
    EXPECT_EQ(Class::ofInstance(*made), &dog);
}

TEST(Class, RefusesToCreateWithoutADefaultConstructor) {
    EXPECT_THROW(Class::of<Needy>().create(), Error);
}

TEST(Make, RunsTheSecondPhaseWithArguments) {
    auto dog = make<Dog>(3);
    EXPECT_TRUE(dog->built);
    EXPECT_EQ(dog->legs, 3);
    EXPECT_EQ(dog->self<Dog>(), dog);
}
