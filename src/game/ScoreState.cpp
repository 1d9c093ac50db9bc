/*
 * Runs the score screen in one of two modes, chosen by `_submittingNew`. The viewer's table is in
 * place from the start, and once `_delay` has run out pause or jump leads to the menu. In entry
 * mode the table waits below the screen while the initials are typed; `onInput` stores the entry,
 * rebuilds the table and slides it up. The end of that tween sets `_inputDone`, `update` then
 * waits out `_delay`, shows the flashing message and sets `_finished`, and from then on a press
 * reaches `wrapUp`.
 */
#include "game/ScoreState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/text/ArcText.h"
#include "arc/text/ArcTextFormat.h"
#include "arc/text/ArcTextFormatMarkerPair.h"
#include "arc/tweens/ArcTween.h"
#include "arc/ui/ArcUIInputText.h"
#include "dais/text/TextField.h"
#include "game/MenuState.h"
#include "game/Reg.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/text/FlashingText.h"
#include "lang/CallOut.h"

namespace game {
namespace {

std::string padLeft(std::string text, size_t width, char fill) {
    // Text that already fills the width is returned whole; without this test the unsigned
    // difference would wrap to a huge count.
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

/// A stored name as the table shows it: no marker characters, so a name cannot open or close a coloured span.
std::string shownName(const std::string& name) {
    std::string shown;
    for (char c : name) {
        if (c != '<' && c != '>' && c != '\n' && c != '\r') shown += c;
    }
    return shown;
}

int intOf(const lang::Dynamic& value) {
    // A missing or non-numeric field counts as 0, so a damaged entry still gives a row.
    return value.isNumber() ? value.asInt() : 0;
}

/// Six places filled with zeros after the sign, as numbers are padded: a stored negative score reads as one.
std::string scoreText(int score) {
    // Widened before the sign is turned, because the lowest int has no positive counterpart. 1250
    // becomes "001250" and -50 becomes "-00050"; longer scores are not cut.
    std::string digits = std::to_string(score < 0 ? -static_cast<int64_t>(score) : score);
    return score < 0 ? '-' + padLeft(digits, 5, '0') : padLeft(digits, 6, '0');
}

/// What the initials field takes, once it has forced the case.
constexpr const char* INITIALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/// The width of a field in the format of `field` that shows `count` of the widest initial on one line, its
/// margins included: a narrower field wraps the last initial below its frame.
double widthForInitials(const arc::ArcText& field, int count) {
    auto measure = lang::make<dais::TextField>();
    // With wrapping off and automatic sizing on, the measuring field's width follows its text.
    measure->set_wordWrap(false);
    measure->set_autoSize(dais::TextFieldAutoSize::LEFT);
    measure->set_defaultTextFormat(field.textField->get_defaultTextFormat());
    double widest = 0;
    // Measures runs of one initial, for a count of 4 "AAAA", "BBBB" and so on, so the widest entry
    // fits even if the font's letters differ in width.
    for (const char* initial = INITIALS; *initial; ++initial) {
        measure->set_text(std::string(static_cast<size_t>(count), *initial));
        widest = std::max(widest, measure->get_width());
    }
    return std::ceil(widest);
}

}  // namespace

void ScoreState::construct(int score, int combo, bool submittingNew, lang::Callback<void()> onDoneCallback) {
    ArcState::construct(0);
    _score = score;
    _combo = combo;
    _submittingNew = submittingNew;
    _onDoneCallback = std::move(onDoneCallback);
    _highlightFormat = lang::make<arc::ArcTextFormat>(Reg::COL_RED, false, false);
    _headerFormat = lang::make<arc::ArcTextFormat>(Reg::COL_ORANGE, false, false);
    helpers::ControlBox::get_instance()->initGameplaySet();
}

void ScoreState::create() {
    ArcState::create();
    MenuState::decodeBackdropsAhead();
    msg1 = lang::make<arc::ArcText>(16, 16, 300, std::string("10 BEST PLAYERS"), 8);
    msg1->set_font(std::string(FONT));
    msg1->set_alignment("center");
    msg1->screenCenter(arc::ArcAxes::X);
    msg1->set_color(Reg::COL_RED);
    msg1->set_y(16);
    add(msg1);

    if (_submittingNew) {
        msg1->set_text("FINAL SCORE: " + std::to_string(_score) + " \n\nENTER 1P INITIALS!");
        // Centred again because the new text has another size, then raised by 24 to make room for
        // the field.
        msg1->screenCenter();
        msg1->set_color(0xFFFFFFFF);
        msg1->set_y(msg1->get_y() - 24);

        _nameInput = lang::make<arc::ArcUIInputText>(0, msg1->get_y() + msg1->get_height() + 16, 28, "", 8, 0xFFFFFFFF,
                                                     0xFF000000);
        _nameInput->forceCase = arc::ArcUIInputText::CaseMode::UPPER_CASE;
        _nameInput->filterMode = arc::ArcUIInputText::FilterMode::ONLY_ALPHANUMERIC;
        _nameInput->set_font(std::string(FONT));
        _nameInput->maxLength = 4;
        // Needs the font and `maxLength` set above, and must come before the centring and the
        // frame, which are worked out from the field's width.
        _nameInput->set_fieldWidth(widthForInitials(*_nameInput, _nameInput->maxLength));
        _nameInput->callback = arc::ArcUIInputText::Callback::bind(this, &ScoreState::onInput);
        _nameInput->set_hasFocus(true);
        _nameInput->screenCenter(arc::ArcAxes::X);

        // The frame is two filled boxes added before the field, so they lie behind it. A field 40
        // wide gets a red box of 48 and a black one of 44, which leaves a red border 2 pixels
        // wide.
        bg1 = lang::make<arc::ArcSprite>(_nameInput->get_x() - 4, _nameInput->get_y() - 4);
        bg1->makeGraphic(static_cast<int>(_nameInput->get_width() + 8), static_cast<int>(_nameInput->get_height() + 8),
                         Reg::COL_RED);
        bg2 = lang::make<arc::ArcSprite>(_nameInput->get_x() - 2, _nameInput->get_y() - 2);
        bg2->makeGraphic(static_cast<int>(_nameInput->get_width() + 4), static_cast<int>(_nameInput->get_height() + 4),
                         0xFF000000);
        add(bg1);
        add(bg2);
        add(_nameInput);
    }

    _table = lang::make<arc::ArcText>(16, 16, 0, std::string(""), 8);
    _table->set_font(std::string(FONT));
    generateTable();
    // Centred only now that the text gives the table its width; the vertical position is then
    // replaced.
    _table->screenCenter();
    _table->set_y(_submittingNew ? arc::ArcG::height : 40);
    add(_table);
}

std::string ScoreState::tableRow(int rank, const lang::Dynamic& entry) {
    // Columns of 2, 6, 3 and 3 characters with three spaces between them make 23, plus the line
    // break. A fourth initial makes its row one longer, since nothing is cut.
    return padLeft(std::to_string(rank), 2, ' ') + "   " + scoreText(intOf(entry.get("score"))) + "   " +
           padLeft(std::to_string(intOf(entry.get("stage"))), 3, ' ') + "   " +
           padRight(shownName(entry.get("name").toString()), 3) + "\n";
}

void ScoreState::generateTable() {
    scoreArray = helpers::HighScoreBox::get_instance()->get_highScoreArray();
    std::string text = "     <h>SCORE   STAGE  NAME<h>\n\n";
    int         i = 0;
    for (const auto& entry : scoreArray.array()) {
        std::string  row = tableRow(i + 1, entry);
        // Taken before the markers go on, as they are not part of the shown text: a row of 24 with
        // its break is followed by a line of 23 spaces, equally wide.
        const size_t length = row.size();
        // Compared with the name as stored, not as `shownName` displays it.
        if (entry.get("name").toString() == _enteredName && intOf(entry.get("score")) == _score) {
            row = "<r>" + row + "<r>";
        }
        text += row + std::string(length - 1, ' ') + "\n";
        ++i;
    }
    _table->applyMarkup(text, {arc::ArcTextFormatMarkerPair(_headerFormat, "<h>"),
                               arc::ArcTextFormatMarkerPair(_highlightFormat, "<r>")});
}

void ScoreState::onInput(const std::string& text, const std::string& action) {
    // `_inputDone` is set only when the tween ends, so during the slide it is the killed field
    // that keeps a second ENTER from storing the score twice.
    if (_inputDone || !_nameInput || !_nameInput->get_alive() || action != arc::ArcUIInputText::ENTER_ACTION) return;
    const int stage = static_cast<int>(std::trunc(helpers::Statbox::get_instance()->getSessionStat("stagesCompleted")));
    // The run's best combo goes into the stored entry along with the score.
    if (!helpers::HighScoreBox::get_instance()->submitScore(_score, text, stage, std::max(_combo, 0))) return;
    // Set before the table is rebuilt, which finds the new row by it. A refused score has already
    // returned and leaves the field open for another try.
    _enteredName = text;
    generateTable();
    // Killed but not destroyed, because this method runs inside the field's own callback. `update`
    // refocuses a living field only, so the focus given up next stays off.
    _nameInput->kill();
    _nameInput->set_hasFocus(false);
    msg1->destroy();
    bg1->destroy();
    bg2->destroy();
    arc::TweenOptions options;
    options.onComplete = arc::TweenCallback::of(this, [this](arc::ArcTween*) { _inputDone = true; });
    arc::ArcTween::tween(_table, lang::Dynamic::makeRecord({{"y", 24.0}}), 1.0, options);
}

void ScoreState::update(double elapsed) {
    ArcState::update(elapsed);
    auto       controls = helpers::ControlBox::get_instance();
    const bool pressed = controls->pause->triggered || controls->jump->triggered;
    if (_submittingNew) {
        // A field that has lost the focus gets it back here, so typing goes on.
        if (_nameInput && _nameInput->get_alive() && !_nameInput->get_hasFocus()) _nameInput->set_hasFocus(true);
        if (_inputDone && !_finished) {
            if (_delay > 0) _delay -= elapsed;
            // Tested apart from the countdown, so the message comes in the very update that uses
            // up the delay: 0.010 less 0.016 is already below zero.
            if (_delay <= 0) {
                flashMsg = lang::make<helpers::text::FlashingText>(0, _table->get_y() + _table->get_height() + 6, 0,
                                                                   std::string("PRESS START"), 8, true, 0.5);
                flashMsg->set_font(std::string(FONT));
                flashMsg->screenCenter(arc::ArcAxes::X);
                add(flashMsg);
                _finished = true;
            }
        }
        if (_inputDone && _finished && pressed) wrapUp();
        return;
    }
    if (_delay > 0) {
        // A press in the update that ends the delay is still ignored; the next update is the first
        // to read it.
        _delay -= elapsed;
        return;
    }
    if (pressed) arc::ArcG::switchState(lang::make<MenuState>());
}

void ScoreState::wrapUp() {
    if (!_onDoneCallback) {
        arc::ArcG::switchState(lang::make<MenuState>());
        return;
    }
    lang::CallOut guard(*this);
    // The callback may end this state, so nothing of the state is used after it.
    _onDoneCallback();
}

void ScoreState::onDestroy() {
    _score = 0;
    _combo = 0;
    // Done while the field is still held; the viewer has no field.
    if (_nameInput) _nameInput->set_hasFocus(false);
    _onDoneCallback = nullptr;
    _nameInput = nullptr;
    _table = nullptr;
    msg1 = nullptr;
    bg1 = nullptr;
    bg2 = nullptr;
    flashMsg = nullptr;
    ArcState::onDestroy();
}

}  // namespace game
