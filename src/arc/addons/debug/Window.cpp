#include "arc/addons/debug/Window.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcG.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/DebuggerUtil.h"
#include "arc/math/ArcMath.h"
#include "arc/util/ArcSave.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/events/Event.h"
#include "dais/text/TextField.h"
#include "lang/Dynamic.h"
#include "lang/Num.h"
#include "lang/Object.h"

namespace arc {
namespace {

constexpr const char* WINDOW_SETTINGS = "windowSettings";

/// The lower bound first, then the upper one: the upper wins when they cross.
double clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

std::shared_ptr<dais::Bitmap> filledBitmap(int width, int height, uint32_t color) {
    return lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(width, height, true, color));
}

/// The bound save's records, or null while there is no save to keep the setting in.
lang::Dynamic* saveData() {
    if (!ArcG::save || !ArcG::save->data.hasNamedEntries()) return nullptr;
    return &ArcG::save->data;
}

/// Ten shown windows: the list a first start stores.
lang::Dynamic freshSettings() {
    lang::Dynamic settings = lang::Dynamic::makeArray();
    settings.array().assign(10, lang::Dynamic(true));
    return settings;
}

/// The stored settings, mended where the save holds something other than a list of booleans (a damaged or
/// hand-edited file): an entry of another kind reads as shown, like that of a window that never stored its state,
/// and a value that is no list at all gives way to a fresh list. The mended list takes the stored one's place, so
/// the next flush writes it and the bad value does not come back at every start. Null while nothing is stored.
lang::Dynamic storedSettings(const lang::Dynamic& data) {
    lang::Dynamic settings = data.get(WINDOW_SETTINGS);
    if (settings.isNull()) return settings;
    if (settings.kind() != lang::Dynamic::Kind::Array && settings.kind() != lang::Dynamic::Kind::List) {
        settings = freshSettings();
        data.set(WINDOW_SETTINGS, settings);
        return settings;
    }
    for (lang::Dynamic& entry : settings.array()) {
        if (entry.kind() != lang::Dynamic::Kind::Bool) entry = lang::Dynamic(true);
    }
    return settings;
}

}  // namespace

void Window::construct(const std::string& title, const std::shared_ptr<dais::BitmapData>& icon, double width,
                       double height, bool resizable, const std::optional<dais::Rectangle>& bounds, bool closable,
                       bool alwaysOnTop) {
    _width = lang::num::toInt(std::fabs(width));
    _height = lang::num::toInt(std::fabs(height));
    updateBounds(bounds);
    _resizable = resizable;
    _closable = closable;
    _alwaysOnTop = alwaysOnTop;

    _shadow = filledBitmap(1, 2, 0xFF000000);
    _background = filledBitmap(1, 1, BG_COLOR);
    _header = filledBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
    _background->set_y(_header->get_height());
    _title = DebuggerUtil::createTextField(2, -1);
    _title->set_alpha(HEADER_ALPHA);
    _title->set_text(title);
    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        _icon = lang::make<dais::Bitmap>(DebuggerUtil::fixSize(icon));
        _icon->set_x(5);
        _icon->set_y(2);
        _icon->set_alpha(0.8);
        _title->set_x(_icon->get_x() + _icon->get_width() + 2);
        addChild(_icon);
    }
    if (resizable) {
        _handle = lang::make<dais::Bitmap>(DebuggerUtil::fixSize(lang::make<GraphicWindowHandle>(0, 0)));
        addChild(_handle);
    }
    if (closable) {
        _closeButton = lang::make<ArcSystemButton>(lang::make<GraphicCloseButton>(0, 0),
                                                   ArcSystemButton::Handler::bind(this, &Window::close), false);
        _closeButton->set_alpha(0.8);
        addChild(_closeButton);
    } else {
        _id = WINDOW_AMOUNT;
        loadSaveData();
        WINDOW_AMOUNT++;
    }
    if (_width != 0 || _height != 0) updateSize();
    bound();
    _waitForStage = connect(dais::Event::ENTER_FRAME, dais::listener(this, &Window::init));
}

void Window::onDestroy() {
    _bounds.reset();
    for (auto* part : {&_shadow, &_background, &_header, &_handle}) {
        if (*part) removeChild(*part);
        *part = nullptr;
    }
    if (_title) removeChild(_title);
    _title = nullptr;
    if (_closeButton) _closeButton->destroy();
    _closeButton = nullptr;
    // A window destroyed before it reached a stage would otherwise keep waiting for one, every frame.
    _waitForStage.disconnect();
    _pointer.disconnectAll();
}

void Window::close() {
    destroy();
}

void Window::toggleVisible() {
    setVisible(!get_visible());
}

void Window::resize(double width, double height) {
    _width = lang::num::toInt(std::fabs(width));
    _height = lang::num::toInt(std::fabs(height));
    updateSize();
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    bound();
}

void Window::updateBounds(const std::optional<dais::Rectangle>& bounds) {
    _bounds = bounds;
    maxSize = bounds ? dais::Point(bounds->width, bounds->height)
                     : dais::Point(ArcMath::MAX_VALUE_FLOAT, ArcMath::MAX_VALUE_FLOAT);
}

void Window::setVisible(bool value) {
    set_visible(value);
    if (!_closable) {
        if (lang::Dynamic* data = saveData()) {
            lang::Dynamic settings = storedSettings(*data);
            if (settings.isNull()) {
                settings = lang::Dynamic::makeArray();
                data->set(WINDOW_SETTINGS, settings);
            }
            auto& list = settings.array();
            // Windows that never stored a state count as shown, like those of a fresh list.
            if (int(list.size()) <= _id) list.resize(size_t(_id) + 1, lang::Dynamic(true));
            list[size_t(_id)] = lang::Dynamic(get_visible());
            ArcG::save->flush();
        }
    }
    if (auto button = toggleButton.lock()) button->set_toggled(!get_visible());
    if (get_visible() && _alwaysOnTop) putOnTop();
}

void Window::putOnTop() {
    if (auto* parent = get_parent())
        parent->addChild(std::static_pointer_cast<dais::DisplayObject>(shared_from_this()));
}

void Window::loadSaveData() {
    lang::Dynamic* data = saveData();
    if (!data) return;
    lang::Dynamic settings = storedSettings(*data);
    if (settings.isNull()) {
        initSaveData();
        loadSaveData();
        return;
    }
    const auto& list = settings.array();
    // Only ten entries are made at first; a later window has stored nothing yet and starts shown.
    set_visible(_id >= int(list.size()) || list[size_t(_id)].asBool());
}

void Window::initSaveData() {
    lang::Dynamic* data = saveData();
    if (!data) return;
    data->set(WINDOW_SETTINGS, freshSettings());
    ArcG::save->flush();
}

void Window::init(dais::Event&) {
    auto stage = get_stage();
    if (!stage) return;
    _waitForStage.disconnect();
    _stage = std::static_pointer_cast<dais::Stage>(stage->shared_from_this());
    listenToPointer();
}

void Window::listenToPointer() {
    auto stage = _stage.lock();
    _pointer += stage->connect("mouseMove", dais::listener(this, &Window::onMouseMove));
    _pointer += stage->connect("mouseUp", dais::listener(this, &Window::onMouseUp));
    _pointer += connect("mouseDown", dais::listener(this, &Window::onMouseDown));
}

void Window::onMouseMove(dais::Event&) {
    const double mx = std::max(0.0, get_mouseX());
    const double my = std::max(0.0, get_mouseY());
    auto*        parent = get_parent();
    if (!parent || !parent->get_visible()) {
        _overHandle = _overHeader = false;
    } else if (_dragging) {
        _overHeader = true;
        reposition(parent->get_mouseX() - _drag.x, parent->get_mouseY() - _drag.y);
    } else if (_resizing) {
        _overHandle = true;
        resize(mx + _drag.x, my + _drag.y);
    } else if (mx <= _width && my <= _height) {
        _overHeader = mx <= _header->get_width() && my <= _header->get_height();
        if (_resizable) _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
    } else {
        _overHandle = _overHeader = false;
    }
}

void Window::onMouseDown(dais::Event&) {
    if (_overHeader) {
        if (_alwaysOnTop) putOnTop();
        _dragging = true;
        _drag = dais::Point(get_mouseX(), get_mouseY());
    } else if (_overHandle) {
        if (_alwaysOnTop) putOnTop();
        _resizing = true;
        _drag = dais::Point(_width - get_mouseX(), _height - get_mouseY());
    }
}

void Window::onMouseUp(dais::Event&) {
    _dragging = _resizing = false;
}

void Window::bound() {
    if (!_bounds) return;
    set_x(clamp(get_x(), _bounds->x, _bounds->right() - _width));
    set_y(clamp(get_y(), _bounds->y, _bounds->bottom() - _height));
}

void Window::updateSize() {
    _width = lang::num::toInt(clamp(_width, minSize.x, maxSize.x));
    _height = lang::num::toInt(clamp(_height, minSize.y, maxSize.y));
    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    _background->set_scaleY(_height - _header->get_height());
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    _title->set_width(_width - 4);
    if (_resizable) {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    if (_closeButton) {
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
}

}  // namespace arc
