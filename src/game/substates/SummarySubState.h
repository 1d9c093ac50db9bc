#pragma once

#include <memory>
#include <string>

#include "arc/ArcSubState.h"
#include "lang/Callback.h"

namespace arc {
class ArcText;
class ArcTween;
}  // namespace arc

namespace game::substates {

/// What the level-end and game-end summaries share: over the darkened, frozen stage a title and two result lines
/// slide up, stay, fade out, and 5.2 s after the opening the follow-up runs and the overlay closes. No input is
/// read: the sequence can be neither skipped nor confirmed.
class SummarySubState : public arc::ArcSubState {
public:
    /// The title and the texts in front of the score and of the combo on the two result lines.
    struct Wording {
        std::string title;
        std::string scoreLabel;
        std::string comboLabel;
        /// The game-end summary stops the music as it opens and plays "gameover".
        bool endsGame = false;
    };

    /// The numbers the next opening shows.
    void setValues(int score, int maxCombo);
    void create() override;
    void onDestroy() override;
    /// The end of the sequence: the follow-up, then `close`.
    void finishUp(arc::ArcTween* tween);

    std::shared_ptr<arc::ArcText> get_title() const { return _title; }
    std::shared_ptr<arc::ArcText> get_lines() const { return _lines; }
    /// "Score: 12\nMax Combo: 3" and the like.
    std::string resultText() const;

protected:
    friend struct lang::MakeAccess;
    /// The parent is kept only as a reference; a null follow-up is skipped.
    void construct(const std::shared_ptr<arc::ArcState>& parent, lang::Callback<void()> cb, int score, int maxCombo);

    explicit SummarySubState(Wording wording) : _wording(std::move(wording)) {}

private:
    std::shared_ptr<arc::ArcText> makeText(const std::string& text) const;
    void                          startSequence();

    Wording                       _wording;
    std::weak_ptr<arc::ArcState>  _parent;
    double                        _timer = 0;
    int                           _score = 0;
    int                           _maxCombo = 0;
    lang::Callback<void()>        _cb;
    std::shared_ptr<arc::ArcText> _title;
    std::shared_ptr<arc::ArcText> _lines;
};

/// Opened when the last robot of a stage is gone; the follow-up moves on to the next level. The music goes on.
class LevelEndSubState : public SummarySubState {
public:
    static constexpr const char* CLASS_NAME = "substates.LevelEndSubState";
    LevelEndSubState() : SummarySubState({"LEVEL COMPLETE", "Score: ", "Max Combo: ", false}) {}
};

/// Opened when the last life is lost: stops the music and plays "gameover" as it opens.
class GameEndSubState : public SummarySubState {
public:
    static constexpr const char* CLASS_NAME = "substates.GameEndSubState";
    GameEndSubState() : SummarySubState({"GAME OVER", "Final Score: ", "Best Combo: ", true}) {}
};

}  // namespace game::substates
