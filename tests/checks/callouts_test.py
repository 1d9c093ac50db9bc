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
        template <class F> struct Detached { F callable; };
        template <class F> Detached<F> detached(F callable) { return {std::move(callable)}; }
        template <class S> class Delegate;
        template <class R, class... A> class Delegate<R(A...)> {
        public:
            Delegate() = default;
            template <class F> Delegate(F f) : function_(std::move(f)) {}
            template <class F> Delegate(Detached<F> detached) : function_(std::move(detached.callable)) {}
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
            template <class T, class M> static Callback bind(T* object, M method) {
                return Callback([object, method](A... args) { return (object->*method)(args...); });
            }
            template <class T, class P> static Callback bind(T* object, R (T::*method)(P&)) {
                return Callback([object, method](A... args) { return (object->*method)(dynamic_cast<P&>(args)...); });
            }
            R operator()(A... args) const { return function_(args...); }
            explicit operator bool() const { return true; }
        private:
            Delegate<R(A...)> function_;
        };
        }  // namespace lang
        """,
    "src/lang/Dynamic.h": """
        #pragma once
        #include <memory>
        #include <vector>
        namespace lang {
        class Dynamic {
        public:
            Dynamic call(const std::vector<Dynamic>& arguments) const;
        private:
            std::shared_ptr<const void> value_;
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
    # The fields of the tree's class templates, of their instances and template bases, of classes declared in a
    # function, and the other kinds of callable.
    ("src/arc/Templates.h", """
        #pragma once
        #include <functional>
        #include <memory>
        #include <vector>
        #include "arc/Sprite.h"
        #include "lang/Dynamic.h"
        namespace arc {
        template <class T> struct Box {
            std::function<void(T&)> onEach;
            T*                      raw = nullptr;
        };
        template <class T> class Filtered {
        public:
            bool hasNext() { return _filter(_member); }
        private:
            lang::Callback<bool(const std::shared_ptr<T>&)> _filter;
            std::shared_ptr<T>                               _member;
        };
        template <class T> struct Owned { T* owner = nullptr; };
        struct OwnedSprite : Owned<ArcSprite> {};
        struct SpriteList : std::vector<ArcSprite*> {};
        struct Kinds {
            void (*hook)(int) = nullptr;
            void (ArcSprite::*step)() = nullptr;
            std::reference_wrapper<ArcSprite> referred;
            lang::Dynamic                     handler;
            void fire();
        };
        }  // namespace arc
        """, ["src/arc/Templates.h:9: Box::onEach: stores a callable (std::function)",
              "src/arc/Templates.h:10: Box::raw: holds a raw pointer or reference to arc::ArcSprite",
              "src/arc/Templates.h:14: Filtered::hasNext: calls the stored callable `_filter` with no lang::CallOut",
              "src/arc/Templates.h:19: Owned::owner: holds a raw pointer or reference to arc::ArcSprite",
              "src/arc/Templates.h:21: SpriteList::(base): holds a raw pointer or reference to arc::ArcSprite",
              "Kinds::hook: stores a callable (function pointer)",
              "Kinds::step: stores a callable (member function pointer)",
              "Kinds::referred: holds a raw pointer or reference to arc::ArcSprite"]),
    ("src/arc/Templates.cpp", """
        #include "arc/Templates.h"
        namespace arc {
        void Kinds::fire() {
            hook(1);
            handler.call({});
        }
        void keep() {
            Box<ArcSprite> box;
            struct Local {
                ArcSprite*            raw;
                std::function<void()> later;
            };
            Local local{};
            (void)local;
            (void)box;
        }
        }  // namespace arc
        """, ["src/arc/Templates.cpp:4: Kinds::fire: calls the stored callable `hook` with no lang::CallOut guard",
              "src/arc/Templates.cpp:5: Kinds::fire: calls the stored callable `handler` with no lang::CallOut guard",
              "src/arc/Templates.cpp:10: arc::keep::Local::raw: holds a raw pointer or reference to arc::ArcSprite",
              "src/arc/Templates.cpp:11: arc::keep::Local::later: stores a callable (std::function)"]),
    # Values that reach a call through an iterator, an index helper, a getter, an algorithm, a helper that steps
    # one member, a member function pointer and std::invoke.
    ("src/arc/Flows.h", """
        #pragma once
        #include <algorithm>
        #include <functional>
        #include <memory>
        #include "arc/Sprite.h"
        #include "lang/CallOut.h"
        namespace arc {
        class Flows : public lang::Object {
        public:
            void iterate();
            void indexed();
            void got();
            void algorithm();
            void typed();
            void helped();
            void pointed(void (ArcSprite::*step)());
            void invoked();
            void guardedHelp();
            void visit(const lang::Callback<void()>& function);
            template <class F> void eachMember(const F& call) {
                lang::CallOut guard(*this);
                for (const auto& member : members_) call(member);
            }
            const std::vector<std::shared_ptr<ArcSprite>>& members() const { return members_; }
            std::shared_ptr<ArcSprite> memberAt(int index) const { return members_[index]; }
            lang::Callback<void()> done;
        private:
            void stepOne(const std::shared_ptr<ArcSprite>& member) { member->update(); }
            std::vector<std::shared_ptr<ArcSprite>> members_;
        };
        }  // namespace arc
        """, []),
    ("src/arc/Flows.cpp", """
        #include "arc/Flows.h"
        namespace arc {
        void Flows::iterate() {
            for (auto it = members_.begin(); it != members_.end(); ++it) (*it)->update();
        }
        void Flows::indexed() {
            memberAt(0)->update();
        }
        void Flows::got() {
            for (const auto& member : members()) member->update();
        }
        void Flows::algorithm() {
            std::for_each(members_.begin(), members_.end(), [](const auto& member) { member->update(); });
        }
        void Flows::typed() {
            std::for_each(members_.begin(), members_.end(), [](const std::shared_ptr<ArcSprite>& m) { m->update(); });
        }
        void Flows::helped() {
            for (const auto& member : members_) stepOne(member);
        }
        void Flows::pointed(void (ArcSprite::*step)()) {
            for (const auto& member : members_) ((*member).*step)();
        }
        void Flows::invoked() {
            std::invoke(done);
            std::invoke(&ArcSprite::update, *members_.front());
        }
        void Flows::guardedHelp() {
            lang::CallOut guard(*this);
            for (const auto& member : members_) stepOne(member);
            memberAt(0)->update();
        }
        void Flows::visit(const lang::Callback<void()>& function) {
            eachMember([&](const auto&) { function(); });
        }
        }  // namespace arc
        """, ["src/arc/Flows.cpp:4: Flows::iterate: calls `update` of the entries of `(*it)`",
              "src/arc/Flows.cpp:7: Flows::indexed: calls `update` of the entries of `memberAt(0)`",
              "src/arc/Flows.cpp:10: Flows::got: calls `update` of the entries of `member`",
              "src/arc/Flows.cpp:13: Flows::algorithm: calls `update` of the entries of `member`",
              "src/arc/Flows.cpp:16: Flows::typed: calls `update` of the entries of `m`",
              "src/arc/Flows.cpp:19: Flows::helped: calls `update` of the entries of `member` (through "
              "`Flows::stepOne`)",
              "src/arc/Flows.cpp:22: Flows::pointed: calls a method through a member pointer of the entries of",
              "src/arc/Flows.cpp:25: Flows::invoked: calls the stored callable `done`",
              "src/arc/Flows.cpp:26: Flows::invoked: calls `update` of the entries of `*members_.front()`"]),
    # Lambdas that become callbacks away from where they are written, a std::bind, a captured container of raw
    # pointers, a `Callback::of` naming one object of two; helpers counted as guarded though a callback calls them.
    ("src/arc/Lambdas.h", """
        #pragma once
        #include <functional>
        #include <memory>
        #include "arc/Sprite.h"
        #include "lang/CallOut.h"
        namespace arc {
        class Lambdas : public lang::Object {
        public:
            void local();
            void function();
            void helped();
            void bound();
            void container();
            void named();
            void guarded();
            void atOnce();
            lang::Callback<void()> done;
        private:
            void step() {}
            void later(std::function<void()> call) { timer_->start(0.5, call); }
            void walkAll();
            void pointedWalk();
            std::shared_ptr<ArcTimer>               timer_;
            std::vector<std::shared_ptr<ArcSprite>> members_;
        };
        }  // namespace arc
        """, []),
    ("src/arc/Lambdas.cpp", """
        #include "arc/Lambdas.h"
        namespace arc {
        void Lambdas::local() {
            auto call = [this] { step(); };
            timer_->start(0.5, call);
        }
        void Lambdas::function() {
            std::function<void()> call = [this] { step(); };
            done = call;
        }
        void Lambdas::helped() {
            later([this] { step(); });
        }
        void Lambdas::bound() {
            done = std::bind(&Lambdas::step, this);
        }
        void Lambdas::container() {
            std::vector<ArcSprite*> sprites;
            done = [sprites] { sprites.front()->update(); };
        }
        void Lambdas::named() {
            ArcSprite* first = nullptr;
            done = lang::Callback<void()>::of(this, [this, first] { step(); first->update(); });
        }
        void Lambdas::guarded() {
            lang::CallOut guard(*this);
            walkAll();
            auto again = [this] { walkAll(); };
            timer_->start(0.5, lang::Callback<void()>::of(this, again));
            pointedWalk();
            timer_->start(0.5, lang::Callback<void()>::bind(this, &Lambdas::pointedWalk));
        }
        void Lambdas::walkAll() {
            for (const auto& member : members_) member->update();
        }
        void Lambdas::pointedWalk() {
            for (const auto& member : members_) member->update();
        }
        void Lambdas::atOnce() {
            auto call = [this] { step(); };
            call();
            std::for_each(members_.begin(), members_.end(), [this](const auto&) { step(); });
        }
        }  // namespace arc
        """, ["src/arc/Lambdas.cpp:4: Lambdas::local: a lambda capturing `this` (arc::Lambdas) becomes a "
              "lang::Callback at src/arc/Lambdas.cpp:5",
              "src/arc/Lambdas.cpp:8: Lambdas::function: a lambda capturing `this` (arc::Lambdas) becomes a "
              "lang::Callback at src/arc/Lambdas.cpp:9",
              "src/arc/Lambdas.cpp:12: Lambdas::helped: a lambda capturing `this` (arc::Lambdas) becomes a "
              "lang::Callback through `Lambdas::later`",
              "src/arc/Lambdas.cpp:15: Lambdas::bound: a std::bind of `this` (arc::Lambdas) becomes a lang::Callback",
              "src/arc/Lambdas.cpp:19: Lambdas::container: a lambda capturing `sprites` (arc::ArcSprite*) becomes a "
              "lang::Callback",
              "src/arc/Lambdas.cpp:23: Lambdas::named: a lambda capturing `first` (arc::ArcSprite*) becomes a "
              "lang::Callback by `of` naming only `this`",
              "src/arc/Lambdas.cpp:34: Lambdas::walkAll: calls `update` of the entries of `member`",
              "src/arc/Lambdas.cpp:37: Lambdas::pointedWalk: calls `update` of the entries of `member`"]),
    # A lambda handed to lang::detached holds no engine object: not `this` of one or of a class holding one, nor a
    # raw pointer, reference or shared_ptr to one, a list of them or a value holding one; where it is written or
    # later (a local lambda, a std::function, a helper). Values, strings and weak_ptrs it may hold.
    ("src/arc/Detaching.h", """
        #pragma once
        #include <functional>
        #include <memory>
        #include <string>
        #include "arc/Sprite.h"
        namespace arc {
        struct Pack { std::shared_ptr<ArcSprite> sprite; int count = 0; };
        class Detaching : public lang::Object {
        public:
            void self();
            void raw();
            void referenced(ArcSprite& sprite);
            void shared();
            void listed();
            void packed();
            void local();
            void function();
            void helped();
            void values();
            lang::Callback<void()> done;
        private:
            void step() {}
            void later(std::function<void()> call) { done = lang::detached(call); }
            std::shared_ptr<ArcSprite>              sprite_;
            std::vector<std::shared_ptr<ArcSprite>> members_;
        };
        class Holding {
        public:
            void later();
            lang::Callback<void()> done;
        private:
            std::shared_ptr<ArcSprite> sprite_;
            int                        count_ = 0;
        };
        class Counting {
        public:
            void later();
            lang::Callback<void()> done;
        private:
            int count_ = 0;
        };
        }  // namespace arc
        """, []),
    ("src/arc/Detaching.cpp", """
        #include "arc/Detaching.h"
        namespace arc {
        void Detaching::self() {
            done = lang::detached([this] { step(); });
        }
        void Detaching::raw() {
            ArcSprite* first = sprite_.get();
            done = lang::detached([first] { first->update(); });
        }
        void Detaching::referenced(ArcSprite& sprite) {
            done = lang::detached([&sprite] { sprite.update(); });
        }
        void Detaching::shared() {
            done = lang::detached([sprite = sprite_] { sprite->update(); });
        }
        void Detaching::listed() {
            auto members = members_;
            done = lang::detached([members] { members.front()->update(); });
        }
        void Detaching::packed() {
            Pack pack{sprite_};
            done = lang::detached([pack] { pack.sprite->update(); });
        }
        void Detaching::local() {
            auto call = [this] { step(); };
            done = lang::detached(call);
        }
        void Detaching::function() {
            std::function<void()> call = [this] { step(); };
            done = lang::detached(call);
        }
        void Detaching::helped() {
            later([this] { step(); });
        }
        void Detaching::values() {
            int                      count = 2;
            std::string              name = "a";
            std::weak_ptr<ArcSprite> weak = sprite_;
            done = lang::detached([count, name, weak] {
                if (auto sprite = weak.lock()) sprite->update();
            });
        }
        void Holding::later() {
            done = lang::detached([this] { ++count_; });
        }
        void Counting::later() {
            done = lang::detached([this] { ++count_; });
        }
        }  // namespace arc
        """, ["src/arc/Detaching.cpp:4: Detaching::self: a lambda capturing `this` (arc::Detaching) is handed to "
              "lang::detached, which is for a callable that holds no engine object",
              "src/arc/Detaching.cpp:8: Detaching::raw: a lambda capturing `first` (arc::ArcSprite*) is handed to "
              "lang::detached",
              "src/arc/Detaching.cpp:11: Detaching::referenced: a lambda capturing `sprite` (arc::ArcSprite) is "
              "handed to lang::detached",
              "src/arc/Detaching.cpp:14: Detaching::shared: a lambda capturing `sprite` (std::shared_ptr to "
              "arc::ArcSprite) is handed to lang::detached",
              "src/arc/Detaching.cpp:18: Detaching::listed: a lambda capturing `members` (std::shared_ptr to "
              "arc::ArcSprite) is handed to lang::detached",
              "src/arc/Detaching.cpp:22: Detaching::packed: a lambda capturing `pack` (holding arc::ArcSprite) is "
              "handed to lang::detached",
              "src/arc/Detaching.cpp:25: Detaching::local: a lambda capturing `this` (arc::Detaching) is handed to "
              "lang::detached, which is for a callable that holds no engine object at src/arc/Detaching.cpp:26",
              "src/arc/Detaching.cpp:29: Detaching::function: a lambda capturing `this` (arc::Detaching) is handed "
              "to lang::detached, which is for a callable that holds no engine object at src/arc/Detaching.cpp:30",
              "src/arc/Detaching.cpp:33: Detaching::helped: a lambda capturing `this` (arc::Detaching) is handed to "
              "lang::detached, which is for a callable that holds no engine object through `Detaching::later`",
              "src/arc/Detaching.cpp:44: Holding::later: a lambda capturing `this` (holding arc::ArcSprite) is handed "
              "to lang::detached"]),
    # `of` names one object: a second one beside it, by shared_ptr, by reference or as another `this`, is named.
    ("src/arc/Naming.h", """
        #pragma once
        #include <memory>
        #include "arc/Sprite.h"
        namespace arc {
        class Naming : public lang::Object {
        public:
            void shared();
            void otherThis();
            void referenced(ArcSprite& sprite);
            void delegated();
            void named();
            lang::Callback<void()> done;
        private:
            void step() {}
            std::shared_ptr<ArcSprite> sprite_;
            std::shared_ptr<ArcSignal> signal_;
        };
        }  // namespace arc
        """, []),
    ("src/arc/Naming.cpp", """
        #include "arc/Naming.h"
        namespace arc {
        void Naming::shared() {
            auto other = sprite_;
            done = lang::Callback<void()>::of(this, [this, other] { step(); other->update(); });
        }
        void Naming::otherThis() {
            done = lang::Callback<void()>::of(sprite_.get(), [this] { step(); });
        }
        void Naming::referenced(ArcSprite& sprite) {
            done = lang::Callback<void()>::of(this, [this, &sprite] { step(); sprite.update(); });
        }
        void Naming::delegated() {
            signal_->add(lang::Delegate<void()>::of(this, [this, kept = sprite_] { step(); kept->update(); }));
        }
        void Naming::named() {
            ArcSprite* first = sprite_.get();
            done = lang::Callback<void()>::of(first, [first] { first->update(); });
        }
        }  // namespace arc
        """, ["src/arc/Naming.cpp:5: Naming::shared: a lambda capturing `other` (std::shared_ptr to arc::ArcSprite) "
              "becomes a lang::Callback by `of` naming only `this`",
              "src/arc/Naming.cpp:8: Naming::otherThis: a lambda capturing `this` (arc::Naming) becomes a "
              "lang::Callback by `of` naming only `sprite_.get()`",
              "src/arc/Naming.cpp:11: Naming::referenced: a lambda capturing `sprite` (arc::ArcSprite) becomes a "
              "lang::Callback by `of` naming only `this`",
              "src/arc/Naming.cpp:14: Naming::delegated: a lambda capturing `kept` (std::shared_ptr to "
              "arc::ArcSprite) becomes a lang::Delegate by `of` naming only `this`"]),
    # What a function value of a value type holds: a callback behind a shared_ptr, in a variant, called through
    # std::get; a delegate behind a shared_ptr is a stored callable as any other.
    ("src/arc/Values.h", """
        #pragma once
        #include <memory>
        #include <variant>
        #include "lang/Callback.h"
        namespace arc {
        class Value {
        public:
            void call() const;
        private:
            std::variant<std::monostate, int, std::shared_ptr<const lang::Callback<void()>>> value_;
            std::shared_ptr<lang::Delegate<void()>>                                          delegate_;
        };
        }  // namespace arc
        """, ["src/arc/Values.h:11: Value::delegate_: stores a callable (lang::Delegate) that is not a lang::Callback",
              "src/arc/Values.h:10: Value::value_: calls out, and no row of tests/lifetime/ runs it against"]),
    ("src/arc/Values.cpp", """
        #include "arc/Values.h"
        namespace arc {
        void Value::call() const {
            (*std::get<std::shared_ptr<const lang::Callback<void()>>>(value_))();
        }
        }  // namespace arc
        """, ["src/arc/Values.cpp:4: Value::call: calls the stored callable `(*std::get<std::shared_ptr<constlang::"
              "Callback<void()>>>("]),
    # Call outs that a row reaches only as the check follows values: a callback taken out with std::exchange, a list
    # copied from a range of another, a local assigned anew in a branch, a handler of a subclass of the event a
    # dispatch hands on, a signal template's dispatch of its instance's parameters, a state whose hooks are its
    # template's member pointers.
    ("src/arc/Reached.h", """
        #pragma once
        #include <memory>
        #include <utility>
        #include <vector>
        #include "arc/Sprite.h"
        #include "lang/CallOut.h"
        namespace arc {
        class Reached : public lang::Object {
        public:
            void fire();
            void tellAll();
            void pick();
            void idle() {}
            lang::Callback<void()>              onFire;
            std::vector<lang::Callback<void()>> listeners;
            lang::Callback<double()>            source;
        };
        struct Event { virtual ~Event() = default; };
        struct KeyEvent : Event {};
        class Events : public lang::Object {
        public:
            void dispatch(Event& event) {
                lang::CallOut guard(*this);
                for (const auto& listener : listeners_) listener(event);
            }
            std::vector<lang::Callback<void(Event&)>> listeners_;
        };
        class Ear : public lang::Object {
        public:
            void listen(Events& events) {
                events.listeners_.push_back(lang::Callback<void(Event&)>::bind(this, &Ear::heard));
            }
            void heard(KeyEvent&) {
                lang::CallOut guard(*this);
                done();
            }
            lang::Callback<void()> done;
        };
        template <class... A> class Signal : public lang::Object {
        public:
            void dispatch(A... args) {
                lang::CallOut guard(*this);
                for (const auto& handler : handlers_) handler.listener(args...);
            }
            struct Handler { lang::Callback<void(A...)> listener; };
            std::vector<Handler> handlers_;
        };
        class Remapper : public lang::Object {
        public:
            void listen(Signal<int, bool>& signal) {
                signal.handlers_.push_back({lang::Callback<void(int, bool)>::bind(this, &Remapper::remapped)});
            }
            void remapped(int, bool) {
                lang::CallOut guard(*this);
                done();
            }
            void press() { signal_->dispatch(1, true); }
            lang::Callback<void()>             done;
            std::shared_ptr<Signal<int, bool>> signal_;
        };
        class Robot;
        class RobotState {
        public:
            virtual ~RobotState() = default;
            virtual void enter(Robot& robot) = 0;
        };
        class Robot : public lang::Object {
        public:
            void patrol() {
                lang::CallOut guard(*this);
                done();
            }
            void step() { state_->enter(*this); }
            lang::Callback<void()>      done;
            std::shared_ptr<RobotState> state_;
        };
        template <void (Robot::*Enter)()> class HookState : public RobotState {
        public:
            void enter(Robot& robot) override { (robot.*Enter)(); }
        };
        class Patrol : public HookState<&Robot::patrol> {};
        }  // namespace arc
        """, []),
    ("src/arc/Reached.cpp", """
        #include "arc/Reached.h"
        namespace arc {
        void Reached::fire() {
            lang::Callback<void()> call = std::exchange(onFire, nullptr);
            lang::CallOut          guard(*this);
            call();
        }
        void Reached::tellAll() {
            const std::vector<lang::Callback<void()>> copy(listeners.begin(), listeners.end());
            lang::CallOut                             guard(*this);
            for (const auto& listener : copy) listener();
        }
        void Reached::pick() {
            lang::Callback<double()> random = source;
            if (!random) random = [] { return 0.5; };
            lang::CallOut guard(*this);
            random();
        }
        }  // namespace arc
        """, []),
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
         "Walker.cpp:25:", "Walker.cpp:26:", "Walker.cpp:30:", "Walker::done: holds", "Walker::each: stores",
         # A helper stepping one member, an index helper under a guard; a lambda called at once or by an algorithm;
         # a lambda named by `of` that captures nothing else; a guarded walk's helper called only under the guard.
         "Flows::guardedHelp: calls `", "Flows::visit:", "Flows::eachMember: calls `", "Flows.cpp:29:",
         "Flows.cpp:30:", "Flows::stepOne:", "Lambdas::atOnce:", "Lambdas.cpp:28:", "Lambdas::guarded: calls `",
         "Lambdas::guarded: a lambda", "Kinds::handler:", "Filtered::_member",
         # Values, strings and weak_ptrs in a detached callable; `this` of a class holding no engine object; `of`
         # naming the one object its lambda captures.
         "Detaching::values:", "Counting::later:", "Naming::named:"]

ALLOWED = """
    # kind file name reason
    held src/arc/Sound.h Sound::owner_ The sprite owns its sound and outlives it.
    held src/arc/Gone.h Gone::pointer A field that is no more.
    machinery src/lang/Delegate.h * The callable with identity that callbacks are made of.
    machinery src/lang/Callback.h * The callback type itself.
    """

# The table: Walker::done faces every callee but one, which a line excuses; Walker::guarded (a guarded walk) faces
# only one, in a loop; Walker::each is named in a comment only, and in a row that runs nothing; a row and a line name
# members that do not call out. A row runs a lambda or a function, handed to the helper that builds it.
TABLE = ("tests/lifetime/WalkerTable.cpp", """
    #include <memory>
    #include "arc/Walker.h"
    #include "lifetime/CallOutTable.h"
    using lifetime::CallOutNotApplicable;
    using lifetime::CallOutTable;
    namespace {
    using lifetime::Callee;
    using lifetime::CallOutRow;
    using lifetime::NotApplicable;
    // "Walker::each" has no row yet.
    CallOutRow walkerRow(const char* member, Callee callee, std::function<void()> run) { return {member, callee, run}; }
    void runGuarded() {
        auto walker = std::make_shared<arc::Walker>();
        walker->guarded();
    }
    std::vector<CallOutRow> walkerRows() {
        std::vector<CallOutRow> rows;
        for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller}) {
            rows.push_back(walkerRow("Walker::done", callee, [] {
                auto walker = std::make_shared<arc::Walker>();
                walker->guarded();
            }));
        }
        rows.push_back(walkerRow("Walker::guarded", Callee::DropsItsObject, runGuarded));
        rows.push_back({"Walker::gone", Callee::DropsItsObject, [] {}});
        rows.push_back({"Walker::each", Callee::EndsItsCaller, [] {}});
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
# Rows whose code reaches their member's call out only as the check follows values, and one that reaches only
# another function of the member's class, which counts for nothing.
REACHED = ("tests/lifetime/ReachedTable.cpp", """
    #include <memory>
    #include "arc/Reached.h"
    #include "lifetime/CallOutTable.h"
    using lifetime::CallOutTable;
    namespace {
    using lifetime::Callee;
    using lifetime::CallOutRow;
    std::vector<CallOutRow> reachedRows() {
        return {
            {"Reached::onFire", Callee::DestroysItsObject, [] { std::make_shared<arc::Reached>()->fire(); }},
            {"Reached::onFire", Callee::DropsItsObject, [] { std::make_shared<arc::Reached>()->idle(); }},
            {"Reached::listeners", Callee::DestroysItsObject, [] { std::make_shared<arc::Reached>()->tellAll(); }},
            {"Reached::source", Callee::DestroysItsObject, [] { std::make_shared<arc::Reached>()->pick(); }},
            {"Ear::heard", Callee::DestroysItsObject,
             [] {
                 arc::KeyEvent key;
                 auto          events = std::make_shared<arc::Events>();
                 std::make_shared<arc::Ear>()->listen(*events);
                 events->dispatch(key);
             }},
            {"Remapper::remapped", Callee::DestroysItsObject, [] { std::make_shared<arc::Remapper>()->press(); }},
            {"Robot::patrol", Callee::DestroysItsObject, [] { std::make_shared<arc::Robot>()->step(); }},
        };
    }
    }  // namespace
    INSTANTIATE_TEST_SUITE_P(Reached, CallOutTable, testing::ValuesIn(reachedRows()), lifetime::rowName);
    """)
REACHED_FAULTS = ["tests/lifetime/ReachedTable.cpp:11: Reached::onFire: the row of DropsItsObject runs no code that "
                  "reaches a call out of it"]
REACHED_QUIET = ["Reached::onFire: the row of DestroysItsObject", "Reached::listeners: the row",
                 "Reached::source: the row", "Ear::heard: the row", "Remapper::remapped: the row",
                 "Robot::patrol: the row", "Value::value_: a row"]
TABLE_FAULTS = [
    "Walker::each: calls out, and no row of tests/lifetime/ runs it against DestroysItsObject",
    "Walker::each: calls out, and no row of tests/lifetime/ runs it against ObjectDroppedBefore",
    "Walker::guarded: calls out, and no row of tests/lifetime/ runs it against EndsItsCaller",
    "tests/lifetime/WalkerTable.cpp:25: Walker::gone: a row (DropsItsObject) of a member that does not call out",
    "tests/lifetime/WalkerTable.cpp:26: Walker::each: the row of EndsItsCaller runs no code that reaches a call out",
    "Walker::later: a NotApplicable line (EndsItsCaller) of a member that does not call out",
    "scripts/checks/callouts.allowed:3: Gone::pointer: allows nothing",
]
TABLE_QUIET = ["Walker::done: calls out", "Walker::guarded: calls out, and no row of tests/lifetime/ runs it against "
               "DropsItsObject", "Walker::each: a row", "Walker::done: the row", "Walker::guarded: the row"]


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
        write(root, *REACHED)
        write(root, "scripts/checks/callouts.allowed", ALLOWED)
        flags = ["-std=c++20", f"-I{root / 'src'}"]
        sources = sorted(str(path) for path in (root / "src").rglob("*.cpp"))
        # A header is read through the sources that include it: one source includes every header of the tree.
        write(root, "src/arc/All.cpp", "".join(f'#include "{path[4:]}"\n' for path, *_ in PLANTS + [SOUND]
                                               if path.endswith(".h")))
        sources.append(str(root / "src/arc/All.cpp"))
        commands = [{"directory": str(root), "file": source, "command": " ".join(["c++", *flags, "-c", source])}
                    for source in sources]
        table_flags = ["-std=c++20", f"-I{root / 'tests'}", f"-I{ROOT / 'tests'}", f"-I{root / 'src'}"]
        for table in (root / TABLE[0], root / REACHED[0]):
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

    def test_counts_a_row_only_where_its_code_reaches_its_members_call_out(self):
        self.expect(REACHED_FAULTS)
        self.expect_none(REACHED_QUIET)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
