#include "dais/net/SharedObject.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SteppedChild.h"
#include "support/TempStorage.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

namespace fs = std::filesystem;

using dais::SharedObject;
using dais::SharedObjectFlushStatus;

TEST(SharedObject, RefusesNamesAndPathsThatAreNotPlainSaveNames) {
    TempStorage storage;
    for (const std::string& name :
         std::vector<std::string>{"", "a b", "x:y", "50%", "a~b", "a&b", "a\\b", "a;b", "a\"b", "a'b", "a,b", "a<b",
                                  "a>b", "a?b", "a#b", std::string("a\0b", 3)}) {
        EXPECT_THROW(SharedObject::getLocal(name), dais::SharedObjectError) << name;
    }
    EXPECT_THROW(SharedObject::getLocal("ok", "../outside"), dais::SharedObjectError);
    EXPECT_THROW(SharedObject::getLocal("ok", "a/../../outside"), dais::SharedObjectError);
    try {
        SharedObject::getLocal("a b");
    } catch (const dais::SharedObjectError& e) {
        EXPECT_STREQ(e.what(), "Error #2134: Cannot create SharedObject.");
    }
}

TEST(SharedObject, NamesWithSlashesBecomeMarkedFolders) {
    TempStorage                               storage;
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/c", "#a/#b/c.sol"},
        {"/lead/", "lead.sol"},
        {"a////b", "#a/b.sol"},
        {"../up", "#../up.sol"},
    };
    for (const auto& [name, file] : cases) {
        auto object = SharedObject::getLocal(name);
        object->data.set("v", 1);
        EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
        EXPECT_EQ(storage.read(file), "oy1:vi1g") << name;
        EXPECT_EQ(object->filePath(), storage.file(file)) << name;
    }
    auto nested = SharedObject::getLocal("n", "sub/dir");
    nested->data.set("v", 2);
    nested->flush();
    EXPECT_EQ(storage.read("sub/dir/n.sol"), "oy1:vi2g");
    // One separator between the storage folder, the local path and the file, as the log shows the path.
    for (const char* localPath : {"sub/dir", "sub/dir/", "/sub/dir", "sub//dir"}) {
        EXPECT_EQ(SharedObject::getLocal("n", localPath)->filePath(), storage.file("sub/dir/n.sol")) << localPath;
    }
}

TEST(SharedObject, OneObjectPerKeyReadOnceFromItsFile) {
    TempStorage storage;
    storage.write("arc.sol", "oy1:ai1g");
    auto first = SharedObject::getLocal("arc");
    EXPECT_EQ(first->data.get("a"), lang::Dynamic(1));
    storage.write("arc.sol", "oy1:ai2g");
    EXPECT_EQ(SharedObject::getLocal("arc"), first);
    EXPECT_EQ(first->data.get("a"), lang::Dynamic(1));
    EXPECT_NE(SharedObject::getLocal("arc", ""), first);  // another key: "/arc" instead of "null/arc"
}

TEST(SharedObject, ACorruptOrForeignFileIsSetAsideAndTheRecordStartsEmpty) {
    TempStorage storage;
    // 48 levels of arrays that each name the level below twice: 250 bytes that would stand for 2^48 values.
    std::string bomb = "oy1:xlazh";
    for (int level = 2; level < 50; ++level) bomb += "ar" + std::to_string(level) + "r" + std::to_string(level) + "h";
    const std::pair<std::string, std::string> cases[] = {
        {"cut", "oy1:a"},
        {"notrecord", "ai1h"},
        {"classy", "cy8:sys.Evilg"},
        {"bomb", bomb + "hg"},
    };
    for (const auto& [name, text] : cases) {
        std::string file = std::string(name) + ".sol";
        storage.write(file, text);
        auto object = SharedObject::getLocal(name);
        EXPECT_TRUE(object->data.stringMap().empty()) << name;
        EXPECT_FALSE(storage.exists(file)) << name;
        EXPECT_EQ(storage.read(file + ".corrupt"), text) << name;
    }
    // A second bad file under the same name keeps the first one set aside too.
    SharedObject::unloadAll();
    storage.write("cut.sol", "zz");
    SharedObject::getLocal("cut");
    EXPECT_EQ(storage.read("cut.sol.corrupt"), "oy1:a");
    EXPECT_EQ(storage.read("cut.sol.corrupt-2"), "zz");
}

TEST(SharedObject, AStringOfAHandMadeFileIsWrittenBackAsItWasOrTheFileIsSetAside) {
    TempStorage storage;
    // The engine's volume beside a name the player typed into the file by hand.
    const std::string volume = "y6:volumed0.5";
    const struct {
        const char* what;
        std::string text;
        const char* name;  ///< the name read and written back; null: the file is set aside
    } cases[] = {
        {"UTF-8 text, not escaped", "oy4:namey2:\xC3\xA9" + volume + "g", "\xC3\xA9"},
        {"bytes that are not UTF-8 text", "oy4:namey2:\xFF\xFE" + volume + "g", nullptr},
        {"escaped bytes that are not UTF-8 text", "oy4:namey6:%FF%FE" + volume + "g", nullptr},
        {"an escape that is no byte", "oy4:namey3:%ZZ" + volume + "g", nullptr},
        {"a field name that is not UTF-8 text", "oy2:\xFF\xFEi1" + volume + "g", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SharedObject::unloadAll();
        fs::remove_all(storage.dir);
        storage.write("arc.sol", c.text);
        auto engine = SharedObject::getLocal("arc");
        if (!c.name) {
            EXPECT_TRUE(engine->data.stringMap().empty()) << "the defaults are used";
            EXPECT_EQ(storage.read("arc.sol.corrupt"), c.text);
            EXPECT_FALSE(storage.exists("arc.sol"));
            continue;
        }
        EXPECT_EQ(engine->data.get("name"), lang::Dynamic(c.name));
        engine->data.set("volume", 0.25);
        ASSERT_EQ(engine->flush(), SharedObjectFlushStatus::FLUSHED);
        SharedObject::unloadAll();
        EXPECT_EQ(SharedObject::getLocal("arc")->data.get("name"), lang::Dynamic(c.name)) << storage.read("arc.sol");
        EXPECT_FALSE(storage.exists("arc.sol.corrupt"));
    }
}

TEST(SharedObject, AFailedWriteLeavesThePreviousFileWhole) {
    TempStorage storage;
    auto        object = SharedObject::getLocal("slot");
    object->data.set("score", 10);
    ASSERT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
    // Writing stops after 8 bytes, as on a full disk.
    object->data.set("score", 20);
    struct rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    auto          oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    SharedObjectFlushStatus status = object->flush();
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, SharedObjectFlushStatus::PENDING);
    EXPECT_EQ(storage.read("slot.sol"), "oy5:scorei10g");
    EXPECT_EQ(std::distance(fs::directory_iterator(storage.dir), fs::directory_iterator()), 1)
        << "the temporary file is gone";
}

TEST(SharedObject, AStaleTemporaryLinkCannotRedirectTheSave) {
    TempStorage storage;
    storage.write("outside/victim", "precious");
    for (const char* stale : {"slot.sol.tmp", "slot.sol.tmp-1-0123456789abcdef"}) {
        fs::create_symlink(storage.file("outside/victim"), storage.file(stale));
    }
    auto object = SharedObject::getLocal("slot");
    object->data.set("a", 1);
    EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(storage.read("slot.sol"), "oy1:ai1g");
    EXPECT_EQ(storage.read("outside/victim"), "precious");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(storage.dir)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"outside", "slot.sol"})) << "stale temporary files are cleaned up";

    // A link planted later, under the name a flush would use, is not followed either: each flush makes a new file.
    fs::create_symlink(storage.file("outside/victim"), storage.file("slot.sol.tmp"));
    object->data.set("a", 2);
    EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(storage.read("slot.sol"), "oy1:ai2g");
    EXPECT_EQ(storage.read("outside/victim"), "precious");
}

TEST(SharedObject, OnlyARegularFileWithinTheCapIsRead) {
    // Each stands in the save's place; none may hang or fill memory. Each is set aside and the save starts empty.
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"endless", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"folder", [](const std::string& path) { fs::create_directory(path); }},
        {"huge",
         [](const std::string& path) {
             std::ofstream(path) << "oy1:ai1g";
             fs::resize_file(path, SharedObject::MAX_FILE_BYTES + 1);
         }},
        {"dangling", [](const std::string& path) { fs::create_symlink(path + ".nowhere", path); }},
    };
    TempStorage storage;
    for (const auto& [name, make] : cases) {
        std::string file = std::string(name) + ".sol";
        make(storage.file(file));
        auto kind = fs::symlink_status(storage.file(file)).type();
        auto object = SharedObject::getLocal(name);
        EXPECT_TRUE(object->data.stringMap().empty()) << name;
        EXPECT_EQ(fs::symlink_status(storage.file(file + ".corrupt")).type(), kind) << name;
        object->data.set("a", 1);
        EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED) << name;
        EXPECT_EQ(storage.read(file), "oy1:ai1g") << name;
    }
    // The largest file allowed is still read.
    size_t      length = SharedObject::MAX_FILE_BYTES - 16;  // "oy1:ay", 8 digits, ":", the string, "g"
    std::string largest = "oy1:ay" + std::to_string(length) + ":" + std::string(length, 'x') + "g";
    ASSERT_EQ(largest.size(), SharedObject::MAX_FILE_BYTES);
    storage.write("large.sol", largest);
    EXPECT_EQ(SharedObject::getLocal("large")->data.get("a").asString().size(), length);
}

TEST(SharedObject, ACorruptFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TempStorage storage;
    storage.write("cut.sol", "oy1:a");
    // The folder cannot be changed (for the superuser too: the check runs as an unprivileged user).
    fs::permissions(storage.dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int code = exitCodeOfChild([] {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        auto object = SharedObject::getLocal("cut");
        if (!object->data.stringMap().empty()) _exit(11);
        object->data.set("a", 1);
        _exit(object->flush() == SharedObjectFlushStatus::PENDING ? 0 : 12);
    });
    fs::permissions(storage.dir, fs::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(storage.read("cut.sol"), "oy1:a");
    EXPECT_FALSE(storage.exists("cut.sol.corrupt"));
}

TEST(SharedObject, WithoutAnyHomeFolderNothingIsReadOrWrittenAnywhere) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can become an account without a home folder";
    TempFolder current;  // the folder the game is started in, open to the account the check runs as
    fs::permissions(current.dir, fs::perms::all);
    int code = exitCodeOfChild([&] {
        // An account whose recorded home is missing (the unprivileged account's is), with no HOME and no data home.
        if (setuid(65534) != 0) _exit(10);
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        if (chdir(current.dir.c_str()) != 0) _exit(11);
        auto object = SharedObject::getLocal("slot");
        if (!object->filePath().empty()) _exit(12);
        object->data.set("a", 1);
        _exit(object->flush() == SharedObjectFlushStatus::PENDING ? 0 : 13);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::is_empty(current.dir)) << "nothing is written in the current folder";
}

TEST(SharedObject, EmptyRecordsAreNotWrittenAndClearDeletesTheFile) {
    TempStorage storage;
    storage.write("keep.sol", "oy1:ai1g");
    auto object = SharedObject::getLocal("keep");
    object->data.stringMap().clear();
    EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(storage.read("keep.sol"), "oy1:ai1g");
    object->clear();
    EXPECT_FALSE(storage.exists("keep.sol"));
    EXPECT_TRUE(object->data.stringMap().empty());
}

TEST(SharedObject, FlushAllWritesEveryObjectOfTheRun) {
    TempStorage storage;
    SharedObject::getLocal("one")->data.set("x", 1);
    SharedObject::getLocal("two")->data.set("y", "b");
    SharedObject::flushAll();
    EXPECT_EQ(storage.read("one.sol"), "oy1:xi1g");
    EXPECT_EQ(storage.read("two.sol"), "oy1:yy1:bg");
}

TEST(SharedObject, AFileTheSystemWillNotLetUsReadIsLeftAsItIsAndNeverWrittenOver) {
    TempStorage storage;
    storage.write("locked.sol", "oy5:scorei10g");
    fs::permissions(storage.file("locked.sol"), fs::perms::none);
    // The folder stays open to the unprivileged user, who could set the file aside but must not.
    fs::permissions(storage.dir, fs::perms::all);
    int code = exitCodeOfChild([] {
        // The superuser reads any file: the check runs as an unprivileged user.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        auto object = SharedObject::getLocal("locked");
        if (!object->data.stringMap().empty()) _exit(11);
        object->data.set("score", 0);
        if (object->flush() != SharedObjectFlushStatus::PENDING) _exit(12);
        SharedObject::flushAll();
        _exit(0);
    });
    fs::permissions(storage.file("locked.sol"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(code, 0) << "10: no user to run as; 11: a record was read; 12: the flush reported success";
    EXPECT_EQ(storage.read("locked.sol"), "oy5:scorei10g");
    EXPECT_FALSE(storage.exists("locked.sol.corrupt")) << "nothing was read, so nothing is known to be bad";
}

namespace {

/// Arrays that each hold the level below twice: small in memory and written small, but standing for 2^levels
/// values once read.
lang::Dynamic doublingChain(int levels) {
    lang::Dynamic level = lang::Dynamic::makeArray({0});
    for (int i = 0; i < levels; ++i) level = lang::Dynamic::makeArray({level, level});
    return level;
}

}  // namespace

/// Arrays in arrays, `depth` levels.
lang::Dynamic nestedArrays(int depth) {
    lang::Dynamic value = lang::Dynamic::makeArray();
    for (int i = 1; i < depth; ++i) value = lang::Dynamic::makeArray({value});
    return value;
}

TEST(SharedObject, AFlushNeverReplacesAFileWithOneTheNextStartWouldRefuse) {
    TempStorage   storage;
    lang::Dynamic flags = lang::Dynamic::makeArray();
    flags.array().assign(400000, lang::Dynamic(true));
    // Each is refused while it is written, before the whole of it is: the record already holds "a".
    const std::pair<const char*, lang::Dynamic> cases[] = {
        {"shared", doublingChain(20)},
        {"large", lang::Dynamic(std::string(SharedObject::MAX_FILE_BYTES, 'x'))},
        {"many", flags},
        {"deep", nestedArrays(tamsk::Unserializer::MAX_DEPTH)},
        {"cycle", lang::Dynamic::makeArray()},
    };
    cases[4].second.array().push_back(cases[4].second);
    for (const auto& [name, value] : cases) {
        auto object = SharedObject::getLocal(name);
        object->data.set("a", 1);
        ASSERT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
        object->data.set("a", value);
        testing::internal::CaptureStderr();
        EXPECT_EQ(object->flush(), SharedObjectFlushStatus::PENDING) << name;
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(storage.read(std::string(name) + ".sol"), "oy1:ai1g") << name;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << name << ": " << logged;
        EXPECT_NE(logged.find("is not written: "), std::string::npos) << logged;
        // Once the value is gone the record is written as usual.
        object->data.set("a", 2);
        EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED) << name;
    }
    cases[4].second.array().clear();
}

TEST(SharedObject, WhatIsLoggedOfABadFileIsCut) {
    TempStorage storage;
    // A raised value of 100,000 characters: the reader's own message is that value.
    storage.write("loud.sol", "xy100000:" + std::string(100000, 'A'));
    testing::internal::CaptureStderr();
    SharedObject::getLocal("loud");
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(storage.exists("loud.sol.corrupt"));
    EXPECT_NE(logged.find("AAAA"), std::string::npos) << logged;
    EXPECT_LT(logged.size(), 1000u);
}

namespace {

std::string repeatedPiece(const std::string& piece, size_t count) {
    std::string text = count ? piece : "";
    // Doubled, then the rest: a few appends however many pieces.
    while (text.size() * 2 <= piece.size() * count) text += text;
    return text + text.substr(0, piece.size() * count - text.size());
}

}  // namespace

TEST(SharedObject, ASaveReadAtStartIsWrittenAgainAfterAChange) {
    // Files that spell out what the writer packs: its shorter text must read back too, or no change is ever stored.
    TempStorage                               storage;
    const std::pair<const char*, std::string> cases[] = {
        {"holes", "oy5:holesa" + repeatedPiece("n", 70000) + "hg"},
        {"words", "oy5:wordsa" + repeatedPiece("y1000:" + std::string(1000, 'w'), 1000) + "hg"},
    };
    for (const auto& [name, text] : cases) {
        storage.write(std::string(name) + ".sol", text);
        auto object = SharedObject::getLocal(name);
        ASSERT_FALSE(object->data.stringMap().empty()) << name;
        object->data.set("volume", 0.5);
        EXPECT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED) << name;
    }
    SharedObject::unloadAll();
    EXPECT_EQ(SharedObject::getLocal("holes")->data.get("holes").array().size(), 70000u);
    EXPECT_EQ(SharedObject::getLocal("words")->data.get("words").array().size(), 1000u);
    EXPECT_EQ(SharedObject::getLocal("words")->data.get("volume"), lang::Dynamic(0.5));
}

TEST(SharedObject, AFileThatWouldBuildTooMuchIsSetAsideAndNothingElseIsLost) {
    TempStorage storage;
    // 16 MiB of empty records: some eight million of them.
    std::string records = "oy5:statsa" + repeatedPiece("og", (SharedObject::MAX_FILE_BYTES - 12) / 2) + "hg";
    ASSERT_LE(records.size(), SharedObject::MAX_FILE_BYTES);
    storage.write("arc.sol", records);
    storage.write("game.sol", "oy1:sy12:by4%3Abeatfhg");
    auto engine = SharedObject::getLocal("arc");
    EXPECT_TRUE(engine->data.stringMap().empty()) << "the defaults are used";
    EXPECT_EQ(storage.read("arc.sol.corrupt"), records);
    EXPECT_EQ(SharedObject::getLocal("game")->data.get("s"), lang::Dynamic("by4:beatfh"));
    engine->data.set("volume", 0.5);
    EXPECT_EQ(engine->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(storage.read("arc.sol"), "oy6:volumed0.5g");
}

namespace {

/// A save file the game and the engine wrote before the reader had a budget of its own: the engine's volume, mute
/// and the debugger's windows; the game's slot with two entered scores and the finished game; the controls with
/// jump bound to Z as well.
std::string savedBefore(const std::string& name) {
    std::ifstream      in(std::string(VELTRANE_SOURCE_DIR) + "/tests/dais/net/saves/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<int> fieldOfEach(const lang::Dynamic& list, const std::string& field) {
    std::vector<int> values;
    for (const lang::Dynamic& item : list.array()) values.push_back(item.get(field).asInt());
    return values;
}

}  // namespace

TEST(SharedObject, SavesOfTodaysGameReadAsBeforeAndAreWrittenBackByteForByte) {
    TempStorage storage;
    const char* files[] = {"arc.sol", "game.sol", "controls.sol"};
    for (const char* file : files) storage.write(file, savedBefore(file));

    auto engine = SharedObject::getLocal("arc");
    EXPECT_EQ(engine->data.get("mute"), lang::Dynamic(false));
    EXPECT_EQ(engine->data.get("volume"), lang::Dynamic(1.0 - 0.1 - 0.1 - 0.1)) << "three steps down, exactly";
    lang::Dynamic windows = lang::Dynamic::makeArray();
    windows.array().assign(10, lang::Dynamic(true));
    windows.array()[3] = lang::Dynamic(false);
    EXPECT_EQ(engine->data.get("windowSettings"), windows);

    // A slot's map is text inside the record, read and written again by the same two.
    std::string   slotText = SharedObject::getLocal("game")->data.get("s").asString();
    lang::Dynamic slot = tamsk::Unserializer::run(slotText);
    EXPECT_EQ(slot.get("beat"), lang::Dynamic(true));
    const lang::Dynamic scores = slot.get("scorelist");
    EXPECT_EQ(fieldOfEach(scores, "score"), (std::vector<int>{48210, 9050, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fieldOfEach(scores, "stage"), (std::vector<int>{12, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(scores.array()[0], lang::Dynamic::makeRecord({{"score", 48210},
                                                            {"combo", 7},
                                                            {"name", "VEL"},
                                                            {"date", lang::Dynamic::makeDate(1797684186644.0)},
                                                            {"stage", 12}}));
    EXPECT_EQ(scores.array()[9].get("name"), lang::Dynamic("..."));
    EXPECT_EQ(tamsk::Serializer::run(slot), slotText);

    std::string   controlsText = SharedObject::getLocal("controls")->data.get("s").asString();
    lang::Dynamic actions = tamsk::Unserializer::run(controlsText).get("actionMap");
    const std::pair<const char*, std::vector<int>> bound[] = {
        {"left", {37}},     {"right", {39}}, {"up", {38}},    {"down", {40}},
        {"jump", {67, 90}}, {"shoot", {88}}, {"pause", {27}},
    };
    EXPECT_EQ(actions.stringMap().size(), std::size(bound));
    for (const auto& [action, keys] : bound) {
        EXPECT_EQ(fieldOfEach(actions.get(action), "inputID"), keys) << action;
        EXPECT_EQ(actions.get(action).array()[0].get("action"), lang::Dynamic(action));
    }
    EXPECT_EQ(tamsk::Serializer::run(tamsk::Unserializer::run(controlsText)), controlsText);

    for (const char* file : files) {
        std::string name(file, std::strlen(file) - 4);
        EXPECT_EQ(SharedObject::getLocal(name)->flush(), SharedObjectFlushStatus::FLUSHED) << name;
        EXPECT_EQ(storage.read(file), savedBefore(file)) << name;
    }
}

namespace {

/// A child process's step: an exit code from a check, 0 when it holds.
int check(bool holds, int code) {
    return holds ? 0 : code;
}

/// The engine's save as a game starts with it: read once and kept for the run.
std::function<int()> startWith(const std::string& name) {
    return [name] { return check(!SharedObject::getLocal(name)->data.stringMap().empty(), 20); };
}

/// What the application's exit does with every save.
int quit() {
    SharedObject::flushAll();
    return 0;
}

}  // namespace

TEST(SharedObject, AGameThatChangedNothingLeavesWhatAnotherGameStoredMeanwhile) {
    TempStorage storage;
    storage.write("arc.sol", savedBefore("arc.sol"));
    // Both start on the same saves; the first turns the volume down and stores it while the second sits on its
    // title; the second then quits, and its exit flush must not bring back the volume it read.
    SteppedChild first({startWith("arc"), [] {
                            SharedObject::getLocal("arc")->data.set("volume", 0.25);
                            return check(SharedObject::getLocal("arc")->flush() == SharedObjectFlushStatus::FLUSHED,
                                         21);
                        }});
    SteppedChild second({startWith("arc"), quit});
    ASSERT_EQ(first.next(), 0);
    ASSERT_EQ(second.next(), 0);
    ASSERT_EQ(first.next(), 0);
    const std::string stored = storage.read("arc.sol");
    ASSERT_NE(stored, savedBefore("arc.sol"));
    EXPECT_EQ(second.next(), 0);
    EXPECT_EQ(storage.read("arc.sol"), stored);
}

TEST(SharedObject, WhatOneGameChangedGoesOverAnotherGamesNewerFileAndTheRestOfThatFileStays) {
    TempStorage storage;
    storage.write("arc.sol", savedBefore("arc.sol"));
    // The first stores a lower volume; the second, which read the file before that, then mutes the sound.
    auto set = [](const char* field, lang::Dynamic value) {
        return [field, value] {
            SharedObject::getLocal("arc")->data.set(field, value);
            return check(SharedObject::getLocal("arc")->flush() == SharedObjectFlushStatus::FLUSHED, 21);
        };
    };
    SteppedChild first({startWith("arc"), set("volume", 0.25)});
    SteppedChild second({startWith("arc"), set("mute", true), quit});
    for (SteppedChild* step : {&first, &second, &first, &second, &second}) ASSERT_EQ(step->next(), 0);

    lang::Dynamic expected = tamsk::Unserializer::run(savedBefore("arc.sol"));
    expected.set("volume", 0.25);
    expected.set("mute", true);
    EXPECT_EQ(storage.read("arc.sol"), tamsk::Serializer::run(expected));
}

TEST(SharedObject, AWriteThatMustNotGoOverAReplacementWaitsForTheCallerToTakeItIn) {
    TempStorage storage;
    storage.write("slot.sol", "oy1:ai1g");
    // Two objects on one file, as two processes hold them: forgetting the first makes the next read the file anew.
    auto ours = SharedObject::getLocal("slot");
    SharedObject::unloadAll();
    auto theirs = SharedObject::getLocal("slot");
    EXPECT_FALSE(ours->takeReplacement()) << "nobody has written the file since it was read";
    theirs->data.set("b", 2);
    ASSERT_EQ(theirs->flush(), SharedObjectFlushStatus::FLUSHED);

    ours->data.set("a", 3);
    EXPECT_FALSE(ours->flushUnlessReplaced()) << "the file is no longer the one it read";
    EXPECT_EQ(storage.read("slot.sol"), "oy1:ai1y1:bi2g");
    std::optional<lang::Dynamic> taken = ours->takeReplacement();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, lang::Dynamic::makeRecord({{"a", 1}, {"b", 2}}));
    EXPECT_EQ(ours->data, lang::Dynamic::makeRecord({{"a", 3}, {"b", 2}})) << "its own change stays, theirs comes in";
    EXPECT_EQ(ours->flushUnlessReplaced(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(storage.read("slot.sol"), "oy1:ai3y1:bi2g");

    // A field this run removed stays removed; one the other game removed goes.
    theirs->takeReplacement();
    theirs->data.stringMap().remove("b");
    ASSERT_EQ(theirs->flush(), SharedObjectFlushStatus::FLUSHED);
    ours->data.stringMap().remove("a");
    ours->data.set("c", 4);
    ASSERT_EQ(ours->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(storage.read("slot.sol"), "oy1:ci4g");
}

TEST(SharedObject, ALoadRemovesOnlyTheTemporaryFilesThatNoLiveWriterCanStillRename) {
    TempStorage  storage;
    SteppedChild writer({[] { return 0; }});  // a live process, between its write and its rename
    pid_t        ended = SteppedChild({}).pid();
    ASSERT_GT(writer.pid(), 0);
    ASSERT_GT(ended, 0);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    const auto tmp = [](pid_t pid, const char* random) { return "slot.sol.tmp-" + std::to_string(pid) + "-" + random; };
    const struct {
        std::string name;
        bool        old;
        bool        kept;
    } cases[] = {
        {tmp(writer.pid(), "00000000000000a1"), false, true},
        {tmp(writer.pid(), "00000000000000a2"), true, false},  // older than any write: its writer ended long ago
        {tmp(ended, "00000000000000b1"), false, false},
        {tmp(getpid(), "00000000000000c1"), false, false},  // this process is not writing while it loads
        {"slot.sol.tmp", false, false},                     // no writer's name
        {"slot.sol.tmp-x-00000000000000d1", false, false},
    };
    for (const auto& c : cases) {
        storage.write(c.name, "oy1:ai2g");
        if (c.old) std::filesystem::last_write_time(storage.file(c.name), old);
    }
    storage.write("slot.sol", "oy1:ai1g");
    auto object = SharedObject::getLocal("slot");
    for (const auto& c : cases) EXPECT_EQ(storage.exists(c.name), c.kept) << c.name;
    // The live writer's rename still succeeds, and its save is the one the next start reads.
    EXPECT_EQ(std::rename(storage.file(cases[0].name).c_str(), storage.file("slot.sol").c_str()), 0);
    SharedObject::unloadAll();
    EXPECT_EQ(SharedObject::getLocal("slot")->data.get("a"), lang::Dynamic(2));
}

TEST(SharedObject, TheLineOfADamagedSaveNamesTheCharacterItStoppedAt) {
    TempStorage storage;
    storage.write("game.sol", std::string("oy1:s\0y1:ag", 11));
    testing::internal::CaptureStderr();
    SharedObject::getLocal("game");
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("(Invalid char \\x00 at position 5)"), std::string::npos) << logged;
}
