/*
 * Turns a fixed list of asset ids into file reads from the source tree and checks what comes back.
 * The list drives two of the tests, one for the format of every listed file and one for the WAV
 * effects, while the image sizes and the power-up atlas are checked from their own tables. PNG
 * files are never decoded: a small parser takes the size from the header, and it reports 0 x 0 for
 * anything that is not a PNG, so the size checks also catch a wrong format. A file that cannot be
 * read ends the test it belongs to, because the bytes are used right after.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"

using assettest::readAsset;

namespace {

// Every file the program embeds, fonts aside (they are supplied separately), by directory.
std::vector<std::string> manifestIds() {
    std::vector<std::string> ids;
    // Joins directory and name as they stand, so each directory must end in a slash.
    auto                     add = [&](const std::string& dir, std::initializer_list<const char*> names) {
        for (const char* n : names) ids.push_back(dir + n);
    };
    add("assets/data/", {"data-goes-here.txt"});
    ids.push_back("assets/data/levels/empty.tmx");
    // The numbers are not padded: the ids run from level1.tmx to level50.tmx.
    for (int i = 1; i <= 50; ++i) ids.push_back("assets/data/levels/level" + std::to_string(i) + ".tmx");
    for (int i = 1; i <= 6; ++i) ids.push_back("assets/data/levels/old/oldlevel" + std::to_string(i) + ".tmx");
    add("assets/", {"icon.png"});
    add("assets/images/", {"Pellow.png",     "beam.png",     "bg.png",           "bg2.png",       "bigbox.png",
                           "bigboxdust.png", "bound.png",    "dizzystars.png",   "dust.png",      "dustclouddetail.png",
                           "duust.png",      "endfloor.png", "enemy.png",        "explosion.png", "flyer.png",
                           "gem.png",        "ghost.png",    "heavyenemy.png",   "pirel.png",     "images-go-here.txt",
                           "jumper.png",     "logo.png",     "magnetbullet.png", "myninja.png",   "zel_splash.png",
                           "planet.png",     "ship.png",     "spikes.png",       "Gorm.png"});
    add("assets/images/gui/", {"cursor.png", "pausebg.png"});
    add("assets/images/sheets/",
        {"combo1.png",      "combo2.png",      "combo3.png",      "ghost1.png", "ghost2.png", "ghost3.png",
         "invincible1.png", "invincible2.png", "invincible3.png", "life1.png",  "life2.png",  "life3.png",
         "life4.png",       "powerups.png",    "powerups.xml",    "score1.png", "score2.png", "score3.png",
         "score4.png",      "score5.png",      "stun1.png",       "stun2.png",  "stun3.png"});
    add("assets/images/tilesets/", {"altset1.png", "altset2.png", "altset3.png", "altset4.png", "autoset - Kopie.png",
                                    "autoset.png", "auto_tiles.png", "simpleset.png"});
    add("assets/music/",
        {"Holberd - Minuet in G major.ogg", "Tessaly - Minuetto.ogg", "Varnel - Te Deum.ogg",
         "Vennick - Requiem - Dies irae.ogg", "Vennick - Turkish March.ogg", "Strauven - Canon in D Major.ogg"});
    add("assets/sounds/",
        {"1up.wav",     "blip.wav",      "boxdrop.wav",        "charge.wav",    "combo.wav",   "combo2.wav",
         "combo3.wav",  "explosion.wav", "gameover.wav",       "ghost.wav",     "go.wav",      "hurt.wav",
         "jump.wav",    "land.wav",      "points.wav",         "powershot.wav", "powerup.wav", "pull.wav",
         "respawn.wav", "select.wav",    "sounds-go-here.txt", "spawnin.wav",   "tick.wav",    "zap.wav"});
    // Ids that start with "arc/" are looked up below resources/, so "arc/sounds/beep.ogg" is read
    // from resources/arc/sounds/beep.ogg.
    add("arc/sounds/", {"beep.ogg", "arc.ogg"});
    add("arc/images/ui/", {"button.png"});
    add("arc/images/logo/", {"default.png"});
    add("arc/arc-ui/img/", {"box.png",
                            "button.png",
                            "button_arrow_down.png",
                            "button_arrow_left.png",
                            "button_arrow_right.png",
                            "button_arrow_up.png",
                            "button_thin.png",
                            "button_toggle.png",
                            "check_box.png",
                            "check_mark.png",
                            "chrome.png",
                            "chrome_flat.png",
                            "chrome_inset.png",
                            "chrome_light.png",
                            "dropdown_mark.png",
                            "finger_big.png",
                            "finger_small.png",
                            "hilight.png",
                            "invis.png",
                            "minus_mark.png",
                            "plus_mark.png",
                            "radio.png",
                            "radio_dot.png",
                            "swatch.png",
                            "tab.png",
                            "tab_back.png",
                            "tooltip_arrow.png"});
    add("arc/arc-ui/xml/", {"defaults.xml", "default_loading_screen.xml", "default_popup.xml"});
    return ids;
}

// Case-sensitive test of the last characters.
bool endsWith(const std::string& s, const std::string& tail) {
    // The length is compared first because the subtraction is unsigned: a 3-character string with
    // a 4-character tail would give a huge position, and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Width and height in pixels, as a PNG header declares them.
struct Size {
    int width, height;
};

// Sizes the game's code cuts its frames by.
const std::map<std::string, Size> kImageSizes = {
    {"assets/images/Gorm.png", {192, 22}},
    {"assets/images/Pellow.png", {192, 22}},
    {"assets/images/magnetbullet.png", {64, 8}},
    {"assets/images/enemy.png", {176, 16}},
    {"assets/images/heavyenemy.png", {90, 22}},
    {"assets/images/flyer.png", {112, 16}},
    {"assets/images/jumper.png", {240, 18}},
    {"assets/images/dizzystars.png", {160, 27}},
    {"assets/images/beam.png", {48, 480}},
    {"assets/images/explosion.png", {64, 16}},
    {"assets/images/duust.png", {120, 16}},
    {"assets/images/bigboxdust.png", {220, 8}},
    {"assets/images/bigbox.png", {32, 32}},
    {"assets/images/bound.png", {8, 12}},
    {"assets/images/spikes.png", {96, 12}},
    {"assets/images/bg.png", {832, 480}},
    {"assets/images/bg2.png", {832, 480}},
    {"assets/images/logo.png", {352, 72}},
    {"assets/images/zel_splash.png", {416, 240}},
    {"assets/images/pirel.png", {416, 240}},
    {"assets/images/gui/pausebg.png", {128, 100}},
    {"assets/images/ship.png", {64, 16}},
    {"assets/images/endfloor.png", {832, 48}},
    {"assets/images/tilesets/altset1.png", {256, 48}},
    {"assets/images/tilesets/altset2.png", {256, 48}},
    {"assets/images/tilesets/altset3.png", {256, 48}},
    {"assets/images/tilesets/altset4.png", {256, 48}},
    {"arc/images/ui/button.png", {80, 60}},
};

// The defaults mean "no PNG header found". The colour type starts at -1 because 0 is a real PNG
// colour type.
struct PngHeader {
    int width = 0, height = 0, colourType = -1;
};

// Reads the fields straight from their fixed places, which works because the PNG format requires
// IHDR to be the first chunk.
PngHeader pngHeader(const std::string& bytes) {
    PngHeader h;
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // checksum. The length test comes first and covers every index used below, the highest being
    // 25.
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return h;
    // The data of IHDR starts at byte 16, most significant byte first: 00 00 03 40 gives 832.
    h.width = int(assettest::bigEndian32(bytes, 16));
    h.height = int(assettest::bigEndian32(bytes, 20));
    // Width fills bytes 16 to 19, height 20 to 23 and the bit depth byte 24, which puts the colour
    // type at 25.
    h.colourType = uint8_t(bytes[25]);
    return h;
}

// Picks the check by file extension, and looks only at signatures and well-formedness, not at the
// content.
TEST(AssetManifest, EveryFileExistsInItsFormat) {
    for (const auto& id : manifestIds()) {
        auto bytes = readAsset(id);
        // Must be an ASSERT, since the branches below dereference the optional. The first missing
        // file therefore ends the loop, and later ids are not looked at in that run.
        ASSERT_TRUE(bytes.has_value()) << id << " is missing";
        if (endsWith(id, ".txt")) {
            EXPECT_TRUE(bytes->empty()) << id << ": placeholders stay empty";
        } else if (endsWith(id, ".png")) {
            // A file without a valid header comes back as 0 x 0 and fails both expectations.
            auto h = pngHeader(*bytes);
            EXPECT_GT(h.width, 0) << id << ": not a PNG";
            EXPECT_GT(h.height, 0) << id;
        } else if (endsWith(id, ".wav")) {
            // 44 bytes is the length of the plain RIFF header with its fmt and data chunk heads.
            // Checking it first keeps the substr calls inside the file.
            ASSERT_GE(bytes->size(), 44u) << id;
            EXPECT_EQ(bytes->substr(0, 4), "RIFF") << id;
            EXPECT_EQ(bytes->substr(8, 4), "WAVE") << id;
        } else if (endsWith(id, ".ogg")) {
            EXPECT_EQ(bytes->substr(0, 4), "OggS") << id;
            // Ogg is only a container, so the codec's name is searched for as well; a Vorbis
            // stream carries it in its header packets.
            EXPECT_NE(bytes->find("vorbis"), std::string::npos) << id;
        } else if (endsWith(id, ".xml") || endsWith(id, ".tmx")) {
            pugi::xml_document doc;
            // The parse result converts to true only when the document is well formed.
            EXPECT_TRUE(doc.load_string(bytes->c_str())) << id;
        } else {
            // An extension without a branch fails here, so a new kind of file in the list needs a
            // check of its own.
            ADD_FAILURE() << id << ": unexpected kind of file";
        }
    }
}

// Compares the header of each picture in the table with the exact size, not a minimum, then checks
// which backgrounds carry transparency data.
TEST(AssetManifest, ImagesHaveTheSizesTheirFramesNeed) {
    for (const auto& [id, size] : kImageSizes) {
        auto bytes = readAsset(id);
        ASSERT_TRUE(bytes.has_value()) << id;
        auto h = pngHeader(*bytes);
        EXPECT_EQ(h.width, size.width) << id;
        EXPECT_EQ(h.height, size.height) << id;
    }
    // The splash logos and the star field are opaque pictures; the second star layer is see-through.
    for (const char* id : {"assets/images/bg.png", "assets/images/zel_splash.png", "assets/images/pirel.png"}) {
        auto bytes = readAsset(id);
        ASSERT_TRUE(bytes.has_value());
        // tRNS is the PNG chunk that holds transparency for palette and plain colour images. Its
        // name is searched for in the raw bytes instead of walking through the chunks.
        EXPECT_EQ(bytes->find("tRNS"), std::string::npos) << id << " must be opaque";
    }
    auto bg2 = readAsset("assets/images/bg2.png");
    ASSERT_TRUE(bg2.has_value());
    EXPECT_NE(bg2->find("tRNS"), std::string::npos);
}

// Checks the atlas XML three ways: against the size of the packed sheet, against the separate
// image of each frame, and against the full set of expected names.
TEST(AssetManifest, PowerUpAtlasDescribesTwentyOneFrames) {
    auto xml = readAsset("assets/images/sheets/powerups.xml");
    auto image = readAsset("assets/images/sheets/powerups.png");
    // Both optionals are dereferenced below, so neither may be empty.
    ASSERT_TRUE(xml && image);
    auto               atlas = pngHeader(*image);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml->c_str()));
    auto root = doc.child("TextureAtlas");
    ASSERT_TRUE(root);
    std::set<std::string> names;
    for (auto sub : root.children("SubTexture")) {
        // The names include the extension, such as "combo1.png", and so double as file names in
        // the sheets directory.
        std::string name = sub.attribute("name").value();
        names.insert(name);
        int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
        int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
        // Touching the edge is allowed: x + w is one past the last column used.
        EXPECT_LE(x + w, atlas.width) << name;
        EXPECT_LE(y + h, atlas.height) << name;
        // The frame attributes are present only where a piece was trimmed before packing. Without
        // them the packed size is the frame size, and either way a frame must come to 16 x 16.
        int frameW = sub.attribute("frameWidth") ? sub.attribute("frameWidth").as_int() : w;
        int frameH = sub.attribute("frameHeight") ? sub.attribute("frameHeight").as_int() : h;
        EXPECT_EQ(frameW, 16) << name;
        EXPECT_EQ(frameH, 16) << name;
        if (name.rfind("invincible", 0) == 0) {
            // These pieces were trimmed at both sides. The offset of -2 puts the 12 px piece in
            // the middle of its frame: 2 + 12 + 2 = 16.
            EXPECT_EQ(w, 12) << name;
            EXPECT_EQ(h, 16) << name;
            EXPECT_EQ(sub.attribute("frameX").as_int(), -2) << name;
        } else if (name.rfind("life", 0) == 0) {
            EXPECT_EQ(w, 16) << name;
            EXPECT_EQ(h, 14) << name;
            // With no offset at the top, the two rows missing from the 14 px piece lie at the
            // bottom of the frame. A missing attribute also reads as 0 and passes.
            EXPECT_EQ(sub.attribute("frameY").as_int(), 0) << name;
        } else {
            EXPECT_EQ(w, 16) << name;
            EXPECT_EQ(h, 16) << name;
        }
        // Each packed frame also exists as a separate 16 x 16 image.
        auto single = readAsset("assets/images/sheets/" + name);
        // Stops at the first frame without its own image, because the header is read from these
        // bytes next.
        ASSERT_TRUE(single.has_value()) << name;
        auto sh = pngHeader(*single);
        EXPECT_EQ(sh.width, 16) << name;
        EXPECT_EQ(sh.height, 16) << name;
    }
    // The counts add up to 3 + 3 + 3 + 4 + 5 + 3 = 21 names.
    std::set<std::string> expected;
    for (auto [prefix, n] : std::vector<std::pair<std::string, int>>{
             {"combo", 3}, {"ghost", 3}, {"invincible", 3}, {"life", 4}, {"score", 5}, {"stun", 3}})
        for (int i = 1; i <= n; ++i) expected.insert(prefix + std::to_string(i) + ".png");
    // Comparing whole sets reports a missing frame as well as one that nobody expects.
    EXPECT_EQ(names, expected);
}

// WAV effects: plain PCM that the platform's decoder takes, short, and starting at once.
TEST(AssetManifest, SoundEffectsArePcmAndShort) {
    // Reads the header at fixed offsets, which holds only for files whose fmt chunk has 16 bytes
    // and is followed directly by the data chunk.
    for (const auto& id : manifestIds()) {
        if (!endsWith(id, ".wav")) continue;
        auto b = readAsset(id);
        ASSERT_TRUE(b.has_value()) << id;
        // The highest byte read below is 43, the last one of the data length.
        ASSERT_GE(b->size(), 44u) << id;
        // Each byte goes through uint8_t first, because a plain char may be signed and a byte such
        // as 0x88 would turn negative.
        auto le16 = [&](size_t at) { return int(uint8_t((*b)[at])) | (int(uint8_t((*b)[at + 1])) << 8); };
        // Low half first: the bytes 22 56 00 00 give 0x5622, which is 22050.
        auto le32 = [&](size_t at) { return uint32_t(le16(at)) | (uint32_t(le16(at + 2)) << 16); };
        EXPECT_EQ(b->substr(12, 4), "fmt ") << id;
        EXPECT_EQ(le16(20), 1) << id << ": PCM";
        EXPECT_EQ(le16(22), 1) << id << ": mono";
        uint32_t rate = le32(24);
        EXPECT_EQ(rate, 22050u) << id;
        EXPECT_EQ(le16(34), 16) << id;
        // The fmt chunk starts at 12 and takes 8 + 16 bytes, so the next chunk has to start at 36.
        // An extra chunk in between fails here.
        EXPECT_EQ(b->substr(36, 4), "data") << id;
        // One mono 16-bit sample takes 2 bytes, so a data length of 22050 bytes lasts 22050 /
        // 44100 = 0.5 seconds.
        double seconds = double(le32(40)) / (rate * 2);
        // At this rate the limits mean more than 882 and fewer than 110250 bytes of sample data.
        EXPECT_GT(seconds, 0.02) << id;
        EXPECT_LT(seconds, 2.5) << id;
    }
}

}  // namespace
