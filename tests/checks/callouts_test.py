#!/usr/bin/python3
"""The call-out check (scripts/checks/callouts) on a scratch tree: a few small sources that plant each kind of fault
the check must name, beside the sound forms it must let pass, and a tiny call-out table. One run of the check; each
case looks for its line in the output."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "checks" / "callouts"

# The callback machinery as the check knows it: by these names, whatever their code.
LANG = {
    "src/lang/Object.h": """
        #pragma once
        #include <memory>
        namespace lang {
        class ObjectBase { public: virtual ~ObjectBase() = default; };
        class Object : public ObjectBase, public std::enable_shared_from_this<Object> {};
        }  // namespace lang
        """,
    "src/lang/Delegate.h": """
        #pragma once
        #include <functional>
        #include "lang/Object.h"
        namespace lang {
        template <class S> class Delegate;
        template <class R, class... A> class Delegate<R(A...)> {
        public:
            Delegate() = default;
            template <class F> Delegate(F f) : function_(std::move(f)) {}
            template <class T, class F> static Delegate of(const T*, F f) { return Delegate(std::move(f)); }
            R operator()(A... args) const { return function_(args...); }
        private:
            std::function<R(A...)> function_;
        };
        }  // namespace lang
        """,
    "src/lang/Callback.h": """
        #pragma once
        #include "lang/Delegate.h"
        namespace lang {
        template <class S> class Callback;
        template <class R, class... A> class Callback<R(A...)> {
        public:
            Callback() = default;
            template <class F> Callback(F f) : function_(std::move(f)) {}
            template <class T, class F> static Callback of(const T* object, F f) {
                return Callback(Delegate<R(A...)>::of(object, std::move(f)));
            }
            R operator()(A... args) const { return function_(args...); }
        private:
            Delegate<R(A...)> function_;
        };
        }  // namespace lang
        """,
    "src/lang/CallOut.h": """
        #pragma once
        namespace lang {
        class CallOut {
        public:
            template <class T> explicit CallOut(T&) {}
        };
        }  // namespace lang
        """,
}

# The engine's shapes the plants are made of.
ENGINE = {
    "src/arc/Sprite.h": """
        #pragma once
        #include <vector>
        #include "lang/Callback.h"
        #include "lang/Object.h"
        namespace arc {
        class IArcDestroyable { public: virtual ~IArcDestroyable() = default; virtual void destroy() = 0; };
        class ArcSprite : public lang::Object, public IArcDestroyable {
        public:
            void destroy() override {}
            virtual void update() {}
        };
        /// Pooled: its pool owns it.
        class ArcPoint : public lang::ObjectBase { public: virtual void set(double) {} };
        class ArcTimer : public lang::Object { public: void start(double, lang::Callback<void()>) {} };
        class ArcSignal : public lang::Object { public: void add(const lang::Delegate<void()>&) {} };
        }  // namespace arc
        """,
}

# Each plant: its file, its code, and the text the check's output must hold for it.
PLANTS = [
    ("src/arc/Containers.h", """
        #pragma once
        #include <map>
        #include <memory>
        #include <optional>
        #include <utility>
        #include "arc/Sprite.h"
        namespace arc {
        class Containers {
            std::vector<ArcSprite*>                  sprites;
            std::map<int, ArcSprite*>                byId;
            std::pair<ArcSprite*, int>               paired;
            std::optional<ArcSprite*>                maybe;
            std::unique_ptr<std::vector<ArcSprite*>> owned;
            ArcSprite*                               fixed[2];
        };
        }  // namespace arc
        """, ["Containers::sprites: holds a raw pointer", "Containers::byId: holds a raw pointer",
              "Containers::paired: holds a raw pointer", "Containers::maybe: holds a raw pointer",
              "Containers::owned: holds a raw pointer", "Containers::fixed: holds a raw pointer"]),
    ("src/arc/Aliases.h", """
        #pragma once
        #include "arc/Sprite.h"
        namespace arc {
        using SpritePointer = ArcSprite*;
        typedef ArcSprite* SpriteHandle;
        struct Aliases {
            SpritePointer    aliased;
            SpriteHandle     typedefed;
            ArcSprite* const constant = nullptr;
            ArcSprite&       referenced;
            IArcDestroyable* droppable;
            ArcSprite *first, *second;
            std::vector<
                ArcSprite*>
                spread;
        };
        }  // namespace arc
        """, ["Aliases::aliased: holds a raw pointer", "Aliases::typedefed: holds a raw pointer",
              "Aliases::constant: holds a raw pointer", "Aliases::referenced: holds a raw pointer",
              "Aliases::droppable: holds a raw pointer or reference to arc::IArcDestroyable",
              "Aliases::first: holds", "Aliases::second: holds", "src/arc/Aliases.h:15: Aliases::spread: holds"]),
    ("src/arc/Braces.h", """
        #pragma once
        #include "arc/Sprite.h"
        namespace arc {
        class
        [[nodiscard]] Braces
        {
        public:
            ArcSprite* nextLine;
        };
        class alignas(16) Attributed : public ArcSprite { ArcSprite* attributed; };
        }  // namespace arc
        """, ["Braces::nextLine: holds a raw pointer", "Attributed::attributed: holds a raw pointer"]),
    ("src/arc/Globals.cpp", """
        #include <functional>
        #include "arc/Sprite.h"
        namespace arc {
        // Not a callback: any text after the old prefix excuses nothing now.
        std::function<void()> hook;
        ArcSprite*            current = nullptr;
        namespace {
        std::vector<lang::Delegate<void()>> hooks;
        }
        }  // namespace arc
        """, ["arc::hook: stores a callable (std::function)", "arc::current: holds a raw pointer",
              "arc::hooks: stores a callable (lang::Delegate)"]),
    ("src/arc/Walker.h", """
        #pragma once
        #include <memory>
        #include "arc/Sprite.h"
        #include "lang/CallOut.h"
        namespace arc {
        class Listening { public: virtual ~Listening() = default; virtual void heard() = 0; };
        class Heard : public lang::Object, public Listening { public: void heard() override {} };
        class Walker : public lang::Object {
        public:
            void step();
            void walk();
            void tell();
            void later();
            void kept();
            void guarded();
            lang::Callback<void()>                  done;
            std::vector<lang::Callback<void(int)>>  each;
        private:
            void stepAll();
            std::vector<std::shared_ptr<ArcSprite>> members_;
            Listening*                              listener_ = nullptr;
            std::shared_ptr<ArcTimer>               timer_;
            std::shared_ptr<ArcSignal>              signal_;
        };
        }  // namespace arc
        """, ["Walker::listener_: holds a raw pointer or reference to arc::Listening"]),
    ("src/arc/Walker.cpp", """
        #include "arc/Walker.h"
        namespace arc {
        void Walker::step() {
            for (auto& callback : each) callback(1);
        }
        void Walker::walk() {
            for (const auto& member : members_) member->update();
        }
        void Walker::tell() {
            listener_->heard();
        }
        void Walker::later() {
            timer_->start(0.5, [this] { step(); });
            signal_->add([this] { walk(); });
            ArcSprite* first = members_.front().get();
            done = [first] { first->update(); };
        }
        void Walker::kept() {
            timer_->start(0.5, lang::Callback<void()>::of(this, [this] { step(); }));
            ArcPoint* point = nullptr;
            signal_->add([point] { point->set(1); });
        }
        void Walker::guarded() {
            lang::CallOut guard(*this);
            for (const auto& member : members_) member->update();
            done();
            stepAll();
        }
        void Walker::stepAll() {
            for (const auto& member : members_) member->update();
        }
        }  // namespace arc
        """, ["src/arc/Walker.cpp:4: Walker::step: calls the stored callable `callback` with no lang::CallOut guard",
              "src/arc/Walker.cpp:7: Walker::walk: calls `update` of the entries of `member`",
              "src/arc/Walker.cpp:10: Walker::tell: calls `heard` of the listener `listener_`",
              "src/arc/Walker.cpp:13: Walker::later: a lambda capturing `this` (arc::Walker) becomes a lang::Callback",
              "src/arc/Walker.cpp:14: Walker::later: a lambda capturing `this` (arc::Walker) becomes a lang::Delegate",
              "src/arc/Walker.cpp:16: Walker::later: a lambda capturing `first` (arc::ArcSprite*) becomes a"]),
]

# What the check lets pass: a back-reference the allowed list names, smart pointers, a pooled value, callbacks,
# lambdas that name their object, a walk under a guard and a private walk that only such a walk calls.
SOUND = ("src/arc/Sound.h", """
    #pragma once
    #include <memory>
    #include "arc/Sprite.h"
    namespace arc {
    class Sound : public lang::Object {
        ArcSprite*                              owner_ = nullptr;
        std::shared_ptr<ArcSprite>              shared_;
        std::weak_ptr<ArcSprite>                weak_;
        std::vector<std::shared_ptr<ArcSprite>> members_;
        ArcPoint*                               point_ = nullptr;
        lang::Callback<void()>                  onComplete;
    };
    }  // namespace arc
    """)
QUIET = ["Sound::shared_", "Sound::weak_", "Sound::members_", "Sound::point_", "Walker.cpp:19:", "Walker.cpp:21:",
         "Walker.cpp:25:", "Walker.cpp:26:", "Walker.cpp:30:", "Walker::done: holds", "Walker::each: stores"]

ALLOWED = """
    # kind file name reason
    held src/arc/Sound.h Sound::owner_ The sprite owns its sound and outlives it.
    held src/arc/Gone.h Gone::pointer A field that is no more.
    machinery src/lang/Delegate.h * The callable with identity that callbacks are made of.
    machinery src/lang/Callback.h * The callback type itself.
    """

# The table: Walker::done faces every callee but one, which a line excuses; Walker::guarded (a guarded walk) faces
# only one, in a loop; Walker::each is named in a comment only; a row and a line name members that do not call out.
TABLE = ("tests/lifetime/WalkerTable.cpp", """
    #include "lifetime/CallOutTable.h"
    using lifetime::CallOutNotApplicable;
    using lifetime::CallOutTable;
    namespace {
    using lifetime::Callee;
    using lifetime::CallOutRow;
    using lifetime::NotApplicable;
    // "Walker::each" has no row yet.
    CallOutRow walkerRow(const char* member, Callee callee) { return {member, callee, [] {}}; }
    std::vector<CallOutRow> walkerRows() {
        std::vector<CallOutRow> rows;
        for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller}) {
            rows.push_back(walkerRow("Walker::done", callee));
        }
        rows.push_back({"Walker::guarded", Callee::DropsItsObject, [] {}});
        rows.push_back({"Walker::gone", Callee::DropsItsObject, [] {}});
        return rows;
    }
    std::vector<NotApplicable> walkerLines() {
        return {{"Walker::done", Callee::ObjectDroppedBefore, "the walker is its own object"},
                {"Walker::later", Callee::EndsItsCaller, "not a member that calls out"}};
    }
    }  // namespace
    INSTANTIATE_TEST_SUITE_P(Walker, CallOutTable, testing::ValuesIn(walkerRows()), lifetime::rowName);
    INSTANTIATE_TEST_SUITE_P(Walker, CallOutNotApplicable, testing::ValuesIn(walkerLines()), lifetime::lineName);
    """)
TABLE_FAULTS = [
    "Walker::each: calls out, and no row of tests/lifetime/ runs it against DestroysItsObject",
    "Walker::each: calls out, and no row of tests/lifetime/ runs it against ObjectDroppedBefore",
    "Walker::guarded: calls out, and no row of tests/lifetime/ runs it against EndsItsCaller",
    "tests/lifetime/WalkerTable.cpp:16: Walker::gone: a row (DropsItsObject) of a member that does not call out",
    "Walker::later: a NotApplicable line (EndsItsCaller) of a member that does not call out",
    "scripts/checks/callouts.allowed:3: Gone::pointer: allows nothing",
]
TABLE_QUIET = ["Walker::done: calls out", "Walker::guarded: calls out, and no row of tests/lifetime/ runs it against "
               "DropsItsObject", "Walker::each: a row"]


def write(root, path, text):
    target = root / path
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(textwrap.dedent(text).lstrip())


class CalloutsCheck(unittest.TestCase):
    """One run of the check on the scratch tree, shared by the cases."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="callouts-"))
        root = cls.scratch
        for path, text in {**LANG, **ENGINE}.items():
            write(root, path, text)
        for path, text, _ in PLANTS:
            write(root, path, text)
        write(root, *SOUND)
        write(root, *TABLE)
        write(root, "scripts/checks/callouts.allowed", ALLOWED)
        flags = ["-std=c++20", f"-I{root / 'src'}"]
        sources = sorted(str(path) for path in (root / "src").rglob("*.cpp"))
        # A header is read through the sources that include it: one source includes every header of the tree.
        write(root, "src/arc/All.cpp", "".join(f'#include "{path[4:]}"\n' for path, *_ in PLANTS + [SOUND]
                                               if path.endswith(".h")))
        sources.append(str(root / "src/arc/All.cpp"))
        commands = [{"directory": str(root), "file": source, "command": " ".join(["c++", *flags, "-c", source])}
                    for source in sources]
        table = root / TABLE[0]
        table_flags = ["-std=c++20", f"-I{root / 'tests'}", f"-I{ROOT / 'tests'}", f"-I{root / 'src'}"]
        commands.append({"directory": str(root), "file": str(table),
                         "command": " ".join(["c++", *table_flags, "-c", str(table)])})
        (root / "compile_commands.json").write_text(json.dumps(commands))
        run = subprocess.run([str(CHECK), "--root", str(root), "--compile-commands",
                              str(root / "compile_commands.json")], capture_output=True, text=True)
        cls.status = run.returncode
        cls.output = run.stdout + run.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def expect(self, texts):
        for text in texts:
            with self.subTest(text=text):
                self.assertIn(text, self.output)

    def expect_none(self, texts):
        for text in texts:
            with self.subTest(text=text):
                self.assertFalse([line for line in self.output.splitlines()
                                  if text in line and not line.startswith("  ")], self.output)

    def test_the_tree_parses(self):
        self.assertNotIn("clang:", self.output)
        self.assertNotIn("Traceback", self.output)

    def test_names_each_planted_fault(self):
        for path, _, expected in PLANTS:
            with self.subTest(path=path):
                self.expect(expected)
        self.assertEqual(self.status, 1)

    def test_lets_the_sound_forms_pass(self):
        self.expect_none(QUIET + ["Sound::owner_: holds"])

    def test_prints_each_allowed_place_with_its_reason(self):
        self.expect(["callouts: 4 allowed places", "held src/arc/Sound.h Sound::owner_: The sprite owns its sound"])

    def test_compares_the_members_with_the_rows_the_table_runs(self):
        self.expect(TABLE_FAULTS)
        self.expect_none(TABLE_QUIET)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
