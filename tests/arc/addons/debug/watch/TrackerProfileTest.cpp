/*
 * Checks the text a tracker profile gives of itself and what making that text leaves behind. The
 * first test changes a list after construction to show that it is shared; the second watches the
 * pool of label and value pairs by comparing addresses.
 */
#include "arc/addons/debug/watch/TrackerProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/util/LabelValuePair.h"
#include "lang/Class.h"

namespace arc {
namespace {

TEST(TrackerProfile, TextShowsTheVariablesAndExtensionsButNotTheClass) {
    auto variables = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x", "velocity"});
    // The extensions hold pointers to class objects, and the text shows each by its class name.
    auto extensions = std::make_shared<TrackerProfile::Extensions::element_type>(
        TrackerProfile::Extensions::element_type{&lang::Class::of<ArcObject>()});
    TrackerProfile profile(&lang::Class::of<ArcSprite>(), variables, extensions);
    EXPECT_EQ(profile.toString(), "(variables: [x,velocity] | extensions: [arc.ArcObject])");

    variables->push_back("alpha");
    EXPECT_EQ(profile.toString(), "(variables: [x,velocity,alpha] | extensions: [arc.ArcObject])")
        << "the lists are held, not copied";

    EXPECT_EQ(TrackerProfile().toString(), "(variables: null | extensions: null)");
    EXPECT_EQ(TrackerProfile(&lang::Class::of<ArcSprite>()).objectClass, &lang::Class::of<ArcSprite>());
}

TEST(TrackerProfile, TheTextGivesItsTwoPairsBackToThePool) {
    std::set<LabelValuePair*> spare;
    auto                      first = LabelValuePair::weak("a", 1);
    auto                      second = LabelValuePair::weak("b", 2);
    // Remembers the two addresses before the pairs go back, so that they can be recognised when
    // the pool hands them out again.
    spare = {first.get(), second.get()};
    first->put();
    second->put();
    first.reset();
    second.reset();

    TrackerProfile().toString();

    auto again = LabelValuePair::weak("c", 3);
    auto andAgain = LabelValuePair::weak("d", 4);
    // Compared as sets because the order in which the pool returns them does not matter. A pair
    // kept by toString() would leave a different address here.
    EXPECT_EQ((std::set<LabelValuePair*>{again.get(), andAgain.get()}), spare);
    again->put();
    andAgain->put();
}

}  // namespace
}  // namespace arc
