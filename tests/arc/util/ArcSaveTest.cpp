/*
 * Checks saves from binding to the file on disk, with a storage object of its own for each test.
 * Bound saves write through data into a record that is shared by name; flush and close put that
 * record into a .sol file, whose exact text several tests compare. Two tests run their saves in a
 * child process because they end the program, and the parent then looks at the files left behind.
 */
#include "arc/util/ArcSave.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "lang/Class.h"
#include "lang/Error.h"

#include "dais/net/SharedObject.h"
#include "keel/Application.h"
#include "keel/System.h"
#include "support/ChildProcess.h"
#include "support/TempStorage.h"

using namespace arc;

namespace {

struct Saves : testing::Test {
    TempStorage storage;
};

/// Never registered, so the writer has no class name to give it.
struct Unwritable : lang::Object {
    static constexpr const char* CLASS_NAME = "test.Unwritable";
};

}  // namespace

TEST_F(Saves, AValueSurvivesARestart) {
    {
        ArcSave save;
        ASSERT_TRUE(save.bind("arc"));
        save.data.set("volume", 0.5);
        save.data.set("mute", false);
        save.data.set("level", 1.0);  // a whole float is written as an integer
        EXPECT_TRUE(save.flush());
    }
    EXPECT_EQ(storage.read("arc.sol"), "oy6:volumed0.5y4:mutefy5:leveli1g");
    // Drops the records held in memory, so that the next bind has to read the file; otherwise it
    // could be handed the same record and prove nothing about storage.
    dais::SharedObject::unloadAll();

    ArcSave later;
    ASSERT_TRUE(later.bind("arc"));
    EXPECT_EQ(later.data.get("volume"), lang::Dynamic(0.5));
    EXPECT_EQ(later.data.get("mute"), lang::Dynamic(false));
    EXPECT_EQ(later.data.get("level"), lang::Dynamic(1));
}

TEST_F(Saves, BindingTheSameNameSharesTheRecord) {
    ArcSave first, second;
    first.bind("arc");
    second.bind("arc");
    first.data.set("a", 1);
    EXPECT_EQ(second.data.get("a"), lang::Dynamic(1));
}

TEST_F(Saves, RefusedNamesLeaveTheSaveUnbound) {
    ArcSave save;
    for (const char* name : {"a b", "x:y", "50%", ""}) {
        EXPECT_FALSE(save.bind(name)) << name;
        EXPECT_FALSE(save.isBound());
        EXPECT_FALSE(save.name.has_value());
        EXPECT_TRUE(save.data.isNull());
    }
    EXPECT_FALSE(save.bind("ok", "../../home"));
}

TEST_F(Saves, CloseFlushesCallsBackAndUnbinds) {
    ArcSave save;
    save.bind("game");
    save.data.set("s", "by4:beatth");
    std::vector<bool> results;
    EXPECT_TRUE(save.close(0, ArcSave::Callback(lang::detached([&](bool ok) { results.push_back(ok); }))));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(save.isBound());
    EXPECT_TRUE(save.data.isNull());
    EXPECT_FALSE(save.name.has_value());
    // The colon is escaped as %3A before the length is counted, so the 10 characters become 12,
    // and a value that resembles the format stays plain text.
    EXPECT_EQ(storage.read("game.sol"), "oy1:sy12:by4%3Abeatthg");
}

TEST_F(Saves, FlushingAnUnboundSaveDoesNothing) {
    ArcSave save;
    bool    called = false;
    EXPECT_FALSE(save.flush(0, ArcSave::Callback(lang::detached([&](bool) { called = true; }))));
    EXPECT_FALSE(save.close());
    EXPECT_FALSE(save.erase());
    EXPECT_FALSE(called);
}

TEST_F(Saves, AFailedWriteReportsFalseAndCloseStillUnbinds) {
    ArcSave save;
    save.bind("slot");
    save.data.set("a", 1);
    std::filesystem::create_directory(storage.file("slot.sol"));  // nothing can be renamed over a folder
    bool result = true;
    EXPECT_FALSE(save.close(0, ArcSave::Callback(lang::detached([&](bool ok) { result = ok; }))));
    EXPECT_FALSE(result);
    EXPECT_FALSE(save.isBound());
}

TEST_F(Saves, AValueTheWriterRefusesFailsTheFlushAndKeepsTheBinding) {
    ArcSave save;
    save.bind("odd");
    save.data.set("thing", lang::Dynamic::makeInstance(lang::make<Unwritable>()));
    // Unlike a failed write, which reports false and unbinds, the exception leaves close before
    // the unbinding, so the caller still holds the record.
    EXPECT_THROW(save.close(), lang::Error);
    EXPECT_TRUE(save.isBound());
    EXPECT_FALSE(storage.exists("odd.sol"));
}

TEST_F(Saves, ACorruptFileGivesAnEmptyRecordAndIsKept) {
    // The text breaks off after the key, with no value and no closing g. Binding succeeds all the
    // same, and the old text ends up beside the save under a .corrupt name.
    storage.write("arc.sol", "oy1:a");
    ArcSave save;
    EXPECT_TRUE(save.bind("arc"));
    EXPECT_TRUE(save.data.stringMap().empty());
    save.data.set("b", 2);
    save.flush();
    EXPECT_EQ(storage.read("arc.sol"), "oy1:bi2g");
    EXPECT_EQ(storage.read("arc.sol.corrupt"), "oy1:a");
}

TEST_F(Saves, EraseDeletesTheFileAndLaterWritesStillReachStorage) {
    ArcSave save;
    save.bind("gone");
    save.data.set("a", 1);
    save.flush();
    EXPECT_TRUE(save.erase());
    EXPECT_FALSE(storage.exists("gone.sol"));
    // The save is still bound after erase, with the old value gone. The new one needs no flush to
    // be seen by the second save, since both share one record.
    save.data.set("b", 2);
    ArcSave other;
    other.bind("gone");
    EXPECT_EQ(other.data.get("b"), lang::Dynamic(2));
    EXPECT_FALSE(other.data.has("a"));
}

TEST_F(Saves, EverySaveOfTheRunIsWrittenWhenTheProgramEndsNormally) {
    // The program ends the way ApplicationMain does: the loop ends when the window is closed, then System::exit;
    // or a direct System::exit.
    for (bool windowClosed : {true, false}) {
        int code = exitCodeOfChild([windowClosed] {
            auto    application = lang::make<keel::Application>();
            ArcSave save;
            save.bind("controls");
            // Keeps a handle on the record past close, which clears save.data. close writes 1 and
            // nothing flushes the 2, so finding 2 in the file shows that the exit wrote it.
            lang::Dynamic record = save.data;
            record.set("a", 1);
            save.close();
            record.set("a", 2);
            ArcSave other;
            other.bind("options");
            // The value differs between the two passes, so an options file left by the first
            // cannot satisfy the check of the second.
            other.data.set("b", windowClosed);
            if (!windowClosed) keel::System::exit(3);
            // The event system must be up before an event can be pushed; the queued quit lets exec
            // return instead of waiting for a user.
            SDL_Init(SDL_INIT_EVENTS);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            keel::System::exit(application->exec());
        });
        EXPECT_EQ(code, windowClosed ? 0 : 3);
        EXPECT_EQ(storage.read("controls.sol"), "oy1:ai2g") << windowClosed;
        EXPECT_EQ(storage.read("options.sol"), windowClosed ? "oy1:btg" : "oy1:bfg") << windowClosed;
    }
}

TEST_F(Saves, WithoutARunningApplicationNothingIsWrittenAtExit) {
    int code = exitCodeOfChild([] {
        ArcSave save;
        save.bind("controls");
        save.data.set("a", 1);
        // The same direct exit as above, but with no Application made first, so the unflushed
        // record is not written.
        keel::System::exit(0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(storage.exists("controls.sol"));
}

TEST(ArcSaveStatus, TextForms) {
    EXPECT_EQ(toString(ArcSaveStatus::SUCCESS), "ArcSaveStatus.SUCCESS");
    EXPECT_EQ(toString(ArcSaveStatus::ERROR), "ArcSaveStatus.ERROR");
}
