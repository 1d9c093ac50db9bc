#pragma once

#include <memory>
#include <string>

#include "arc/ArcState.h"
#include "lang/Callback.h"
#include "lang/Dynamic.h"

namespace arc {
class ArcSprite;
class ArcText;
class ArcTextFormat;
class ArcUIInputText;
}  // namespace arc

namespace game {
namespace helpers::text {
class FlashingText;
}

/// The ten best results. Viewer mode shows the table and returns to the title menu; entry mode shows the final
/// score, takes the initials, stores the entry with them and shows the table with the new row in red, then goes on
/// to the follow-up (or the title menu).
class ScoreState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "ScoreState";
    static constexpr const char* FONT = "assets/fonts/ARCADE_N.TTF";

    void onDestroy() override;
    void update(double elapsed) override;
    void create() override;

    void generateTable();
    void onInput(const std::string& text, const std::string& action);
    void wrapUp();
    /// One row of the table (without markers), line break included.
    static std::string tableRow(int rank, const lang::Dynamic& entry);

    lang::Dynamic                                scoreArray;
    std::shared_ptr<arc::ArcText>                msg1;
    std::shared_ptr<arc::ArcSprite>              bg1;
    std::shared_ptr<arc::ArcSprite>              bg2;
    std::shared_ptr<helpers::text::FlashingText> flashMsg;

protected:
    friend struct lang::MakeAccess;
    void construct(int score, int combo, bool submittingNew = false, lang::Callback<void()> onDoneCallback = nullptr);

private:
    int                                  _score = -1;
    int                                  _combo = -1;
    std::shared_ptr<arc::ArcTextFormat>  _highlightFormat;
    std::shared_ptr<arc::ArcTextFormat>  _headerFormat;
    double                               _delay = 1.0;
    bool                                 _submittingNew = false;
    lang::Callback<void()>               _onDoneCallback;
    std::string                          _enteredName;
    std::shared_ptr<arc::ArcUIInputText> _nameInput;
    std::shared_ptr<arc::ArcText>        _table;
    bool                                 _inputDone = false;
    bool                                 _finished = false;

    friend struct ScoreStateTestAccess;
};

}  // namespace game
