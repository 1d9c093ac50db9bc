/*
 * Feeds maps from CSV text, rows of arrays and picture pixels, and checks the remapping that
 * rewrites values during a load. Mappings are set first and take effect at the following load. A
 * new load replaces the map's former contents, which lets several tests reuse one map. The CSV
 * helper turns a thrown error into its text, so exact messages can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TileFixture.h"
#include "lang/Error.h"

namespace arc {
namespace {

class OtherLoadersTest : public test::TileFixture {
protected:
    std::string csvError(const std::string& text) {
        try {
            blank()->loadMapFromCSV(text, sheet(8), 16, 16);
        } catch (const lang::Error& e) {
            // The message is copied into the returned string before the exception object is gone.
            return e.what();
        }
        return "no error";
    }
};

TEST_F(OtherLoadersTest, CsvTextInItsAcceptedForms) {
    // The variants cover a final line break, a comma before the break, blanks and tabs around it,
    // empty last lines and a lone carriage return.
    const char* texts[] = {
        "1,2,3\n4,5,6", "1,2,3\n4,5,6\n", "1,2,3,\r\n4,5,6", "1,2,3  \t\r\n\t 4,5,6\n\n", "1, 2, 3\r4, 5, 6",
    };
    for (const char* text : texts) {
        auto m = blank();
        m->loadMapFromCSV(text, sheet(8), 16, 16);
        EXPECT_EQ(m->widthInTiles, 3) << text;
        EXPECT_EQ(m->heightInTiles, 2) << text;
        EXPECT_EQ(*m->getData(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << text;
    }
}

TEST_F(OtherLoadersTest, CsvCellsReadAsLeadingIntegers) {
    auto m = blank();
    m->loadMapFromCSV("7abc,0x1A,-4,0x\n+3, 2,1,0", sheet(30), 16, 16);
    // Reading stops at the first character that does not fit, so 7abc is 7; 0x1A is hexadecimal
    // 26. A bare 0x gives 0, and the negative -4 is stored as 0.
    EXPECT_EQ(*m->getData(), (std::vector<int>{7, 26, 0, 0, 3, 2, 1, 0}));
}

TEST_F(OtherLoadersTest, FirstRowFixesTheWidth) {
    auto m = blank();
    m->loadMapFromCSV("1,2\n3,4,5", sheet(8), 16, 16);
    // The first row sets two columns, so the 5 in the longer second row is dropped without an
    // error.
    EXPECT_EQ(*m->getData(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(csvError("1,2,3\n4,x,6"), "String in row 1, column 1 is not a valid integer: \"x\"");
    // A row that is too short fails at its first missing cell, reported as "null". Rows and
    // columns count from 0.
    EXPECT_EQ(csvError("1,2,3\n4,5"), "String in row 1, column 2 is not a valid integer: \"null\"");
}

TEST_F(OtherLoadersTest, RowsOfArrays) {
    auto m = blank();
    m->loadMapFrom2DArray({{1, 2}, {3, 4}, {5, 6}}, sheet(8), 16, 16);
    EXPECT_EQ(m->widthInTiles, 2);
    EXPECT_EQ(m->heightInTiles, 3);
    EXPECT_EQ(*m->getData(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    m->loadMapFrom2DArray({}, sheet(8), 16, 16);
    // No rows is accepted and leaves an empty map in place of the six cells loaded before.
    EXPECT_EQ(m->totalTiles, 0);
}

TEST_F(OtherLoadersTest, MapImagePixelsBecomeCells) {
    auto picture = lang::make<dais::BitmapData>(3, 1, true, 0xFFFFFFFFu);
    picture->setPixel32(1, 0, 0xFF000000u);
    auto m = blank();
    m->loadMapFromGraphic(picture, false, 1, std::nullopt, sheet(8), 16, 16);
    // The black pixel becomes a filled cell and the white ones empty cells.
    EXPECT_EQ(*m->getData(), (std::vector<int>{0, 1, 0}));
    m->loadMapFromGraphic(picture, true, 2, std::nullopt, sheet(8), 16, 16);
    EXPECT_EQ(m->widthInTiles, 6);
    // At scale 2 a pixel covers 2 x 2 cells, so column 2 falls on pixel 1, the black one;
    // inverted, black is empty and white is filled.
    EXPECT_EQ(m->getTile(2, 1), 0);
    EXPECT_EQ(m->getTile(0, 1), 1);
}

TEST_F(OtherLoadersTest, RemapTableReplacesTheValuesItCovers) {
    auto m = blank();
    m->setCustomTileMappings(std::vector<int>{0, 5, 6});
    m->loadMapFromArray({0, 1, 2, 3, -1}, 5, 1, sheet(8), 16, 16);
    // The table covers 0 to 2. The 3 lies past its end and stays, while -1 ends as 0.
    EXPECT_EQ(*m->getData(), (std::vector<int>{0, 5, 6, 3, 0}));
}

TEST_F(OtherLoadersTest, RandomChoicesFollowTheSource) {
    auto m = blank();
    for (auto [draw, expected] : {std::pair{0.5, 8}, std::pair{0.49, 7}}) {
        // Before C++20 a lambda cannot capture a structured binding, hence this copy.
        double value = draw;
        m->setCustomTileMappings(std::nullopt, std::vector<int>{2}, std::vector<std::vector<int>>{{7, 8}},
                                 lang::detached([value] { return value; }));
        // The draw is scaled by the two choices: 0.5 gives 1.0, index 1, value 8; 0.49 gives 0.98,
        // index 0, value 7. The 1 is not listed for random choice and stays.
        m->loadMapFromArray({2, 1, 2}, 3, 1, sheet(8), 16, 16);
        EXPECT_EQ(*m->getData(), (std::vector<int>{expected, 1, expected})) << draw;
    }
    // Without a source the engine's generator decides; every 2 still becomes one of the choices.
    m->setCustomTileMappings(std::nullopt, std::vector<int>{2}, std::vector<std::vector<int>>{{7, 8}});
    m->loadMapFromArray({2, 2, 2, 2}, 4, 1, sheet(8), 16, 16);
    for (int value : *m->getData()) EXPECT_TRUE(value == 7 || value == 8) << value;
}

TEST_F(OtherLoadersTest, RandomIndicesNeedChoices) {
    auto m = blank();
    // The mismatch is reported when the mapping is set, before any load could pick from an empty
    // list.
    EXPECT_THROW(m->setCustomTileMappings(std::nullopt, std::vector<int>{2}, std::vector<std::vector<int>>{}),
                 lang::Error);
    m->setCustomTileMappings(std::nullopt, std::nullopt, std::nullopt, nullptr);
    m->loadMapFromArray({2}, 1, 1, sheet(8), 16, 16);
    EXPECT_EQ(m->getTileByIndex(0), 2);
}

TEST_F(OtherLoadersTest, RemappingRunsOnAutoTiledShapes) {
    auto             m = blank();
    // AUTO yields 0 for empty and 1 to 16 for its shapes, so 17 entries cover them all.
    std::vector<int> table(17);
    for (int i = 0; i < 17; ++i) table[i] = i + 100;
    m->setCustomTileMappings(table);
    m->loadMapFromArray({0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3, sheet(8), 16, 16, ArcTilemapAutoTiling::AUTO);
    // The lone cell is first shaped to 1 and then mapped to 101; mapping the raw data first would
    // give another result.
    EXPECT_EQ(m->getTileByIndex(4), 101);
    EXPECT_EQ(m->getTileByIndex(0), 100);
}

}  // namespace
}  // namespace arc
