#include "dais/net/SharedObject.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempStorage.h"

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
    }
    auto nested = SharedObject::getLocal("n", "sub/dir");
    nested->data.set("v", 2);
    nested->flush();
    EXPECT_EQ(storage.read("sub/dir/n.sol"), "oy1:vi2g");
}

TEST(SharedObject, OneObjectPerKeyReadOnceFromItsFile) {
    TempStorage storage;
    storage.write("arc.sol", "oy1:ai1g");
    auto first = SharedObject::getLocal("arc");
    EXPECT_EQ(first->data.get("a"), arc::Dynamic(1));
    storage.write("arc.sol", "oy1:ai2g");
    EXPECT_EQ(SharedObject::getLocal("arc"), first);
    EXPECT_EQ(first->data.get("a"), arc::Dynamic(1));
    EXPECT_NE(SharedObject::getLocal("arc", ""), first);  // another key: "/arc" instead of "null/arc"
}

TEST(SharedObject, ACorruptOrForeignFileIsSetAsideAndTheRecordStartsEmpty) {
    TempStorage                               storage;
    const std::pair<const char*, const char*> cases[] = {
        {"cut", "oy1:a"},
        {"notrecord", "ai1h"},
        {"classy", "cy8:sys.Evilg"},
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

TEST(SharedObject, AFailedWriteLeavesThePreviousFileWhole) {
    TempStorage storage;
    auto        object = SharedObject::getLocal("slot");
    object->data.set("score", 10);
    ASSERT_EQ(object->flush(), SharedObjectFlushStatus::FLUSHED);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(storage.file("slot.sol.tmp"));
    object->data.set("score", 20);
    EXPECT_EQ(object->flush(), SharedObjectFlushStatus::PENDING);
    EXPECT_EQ(storage.read("slot.sol"), "oy5:scorei10g");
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
