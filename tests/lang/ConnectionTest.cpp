/*
 * Checks that a connection runs its cut callback once, by disconnect, destruction or replacement,
 * and that a collection cuts newest first. The callbacks append to vectors declared outside the
 * inner scopes, so these can still be read after the destructors have run.
 */
#include "lang/Connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lang;

TEST(Connection, CutsOnceWhenDisconnectedDestroyedOrMovedOver) {
    std::vector<std::string> cuts;
    {
        Connection a([&] { cuts.push_back("a"); });
        Connection b([&] { cuts.push_back("b"); });
        EXPECT_TRUE(a.connected());
        a.disconnect();
        a.disconnect();
        EXPECT_FALSE(a.connected());
        Connection moved(std::move(b));
        EXPECT_FALSE(b.connected());  // NOLINT(bugprone-use-after-move): a moved-from connection is empty
        moved = Connection([&] { cuts.push_back("c"); });  // replacing a live connection cuts it
        // The explicit disconnect gave "a" and the assignment over moved gave "b"; "c" is still
        // live until the closing brace.
        EXPECT_EQ(cuts, (std::vector<std::string>{"a", "b"}));
    }
    EXPECT_EQ(cuts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Connection, AnOwnersConnectionsAreCutNewestFirstWhenItGoes) {
    std::vector<int> cuts;
    {
        Connections owned;
        for (int i = 0; i < 3; ++i) owned += Connection([&cuts, i] { cuts.push_back(i); });
        EXPECT_FALSE(owned.empty());
    }
    EXPECT_EQ(cuts, (std::vector<int>{2, 1, 0}));

    Connections owned;
    owned += Connection([&cuts] { cuts.push_back(9); });
    owned.disconnectAll();
    EXPECT_TRUE(owned.empty());
    EXPECT_EQ(cuts.back(), 9);
}
