/*
 * Starts the program and builds its window settings. The entry point stores the arguments, and the
 * launch then opens the window, shows a loading screen and queues the assets. When loading is
 * done, a chain of callbacks leads to the step that builds the document class on the stage. Window
 * settings come in layers: built-in defaults, then a configuration value, then "--window-"
 * arguments, with later layers written over earlier ones. The static preloader_ joins the two
 * halves of the start: it is set during the launch and released when the game begins or at
 * teardown.
 */
#include "app/ApplicationMain.h"

#include <cctype>
#include <climits>
#include <functional>
#include <map>
#include <utility>

#include "app/AssetPaths.h"
#include "app/DocumentClass.h"
#include "app/ManifestResources.h"
#include "arc/ArcG.h"
#include "arc/system/ArcPreloader.h"
#include "dais/Lib.h"
#include "dais/display/Preloader.h"
#include "dais/display/Stage.h"
#include "dais/utils/AssetPreloader.h"
#include "dais/utils/Assets.h"
#include "dais/utils/EmbeddedResources.h"
#include "dais/utils/PngDecoder.h"
#include "game/Reg.h"
#include "keel/Application.h"
#include "keel/System.h"
#include "keel/WindowAttributes.h"
#include "keel/audio/AudioDevice.h"
#include "keel/system/ComposeCache.h"
#include "keel/system/StorageDirectory.h"
#include "lang/Callback.h"

namespace game {
namespace {

// Ranges a window can sensibly be opened with; anything outside keeps the default.
constexpr int MAX_WINDOW_SIZE = 16384;
// Applied with both signs, as a window may lie left of or above the origin. A position outside the
// range, or one that is no number, becomes unset.
constexpr int MAX_WINDOW_POSITION = 65536;
constexpr int MAX_ANTIALIASING = 16;

// Fallback values for options that fail their checks. setWindowOption dereferences the width,
// height, antialiasing, background and colorDepth found here even when the given value is good,
// because the argument of value_or is evaluated regardless, so these defaults must hold a value.
const keel::WindowAttributes& defaults() {
    static const keel::WindowAttributes attributes;
    return attributes;
}

// Both bounds are inclusive: with 0 to 16, 16 passes and 17 gives nothing. An empty input stays
// empty, so callers handle text that is no number and a number out of range in one step.
std::optional<int> inRange(std::optional<int> value, int low, int high) {
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// configuration fields

bool readBool(const lang::Dynamic& value, bool& target) {
    // No conversion takes place: a number or the string "true" leaves the target as it was.
    if (value.kind() != lang::Dynamic::Kind::Bool) return false;
    target = value.asBool();
    return true;
}

bool readInt(const lang::Dynamic& value, int& target) {
    if (!value.isNumber()) return false;
    target = value.asInt();
    return true;
}

// Null and a wrong type differ here: null clears the target, even one that had a default, while a
// value that is neither null nor a number leaves it untouched.
bool readOptionalInt(const lang::Dynamic& value, std::optional<int>& target) {
    if (value.isNull()) {
        target.reset();
        return true;
    }
    if (!value.isNumber()) return false;
    target = value.asInt();
    return true;
}

bool readOptionalString(const lang::Dynamic& value, std::optional<std::string>& target) {
    if (value.isNull()) {
        target.reset();
        return true;
    }
    if (value.kind() != lang::Dynamic::Kind::String) return false;
    target = value.asString();
    return true;
}

/// Sets the window attribute of that name; false when there is none.
bool setWindowField(keel::WindowAttributes& a, const std::string& name, const lang::Dynamic& v) {
    // Built once, on the first call. The handlers drop the result of the read functions, so a
    // known name with a value of the wrong type still counts as found and is not tried as a
    // context field afterwards.
    static const std::map<std::string, std::function<void(keel::WindowAttributes&, const lang::Dynamic&)>> fields = {
        {"allowHighDPI", [](auto& a, auto& v) { readBool(v, a.allowHighDPI); }},
        {"alwaysOnTop", [](auto& a, auto& v) { readBool(v, a.alwaysOnTop); }},
        {"borderless", [](auto& a, auto& v) { readBool(v, a.borderless); }},
        {"element", [](auto&, auto&) {}},  // a web page element: nothing to set on the desktop
        {"frameRate", [](auto& a, auto& v) { readInt(v, a.frameRate); }},
        {"fullscreen", [](auto& a, auto& v) { readBool(v, a.fullscreen); }},
        {"height", [](auto& a, auto& v) { readOptionalInt(v, a.height); }},
        {"hidden", [](auto& a, auto& v) { readBool(v, a.hidden); }},
        {"maximized", [](auto& a, auto& v) { readBool(v, a.maximized); }},
        {"minimized", [](auto& a, auto& v) { readBool(v, a.minimized); }},
        {"parameters",
         [](auto& a, auto& v) {
             // Entries are merged as text into the parameters already there; keys not named in the
             // configuration stay.
             if (!v.hasNamedEntries()) return;
             for (const auto& [key, value] : v.stringMap()) a.parameters[key] = value.toString();
         }},
        {"resizable", [](auto& a, auto& v) { readBool(v, a.resizable); }},
        {"title",
         [](auto& a, auto& v) {
             if (v.kind() == lang::Dynamic::Kind::String) a.title = v.asString();
         }},
        {"width", [](auto& a, auto& v) { readOptionalInt(v, a.width); }},
        {"x", [](auto& a, auto& v) { readOptionalInt(v, a.x); }},
        {"y", [](auto& a, auto& v) { readOptionalInt(v, a.y); }},
        {"context", [](auto&, auto&) {}},  // the context record is set field by field
    };
    auto found = fields.find(name);
    if (found == fields.end()) return false;
    found->second(a, v);
    return true;
}

/// Sets the context attribute of that name; false when there is none.
bool setContextField(keel::ContextAttributes& c, const std::string& name, const lang::Dynamic& v) {
    // The comma operator discards the result of the read, so true means that the name is known,
    // not that the value was accepted.
    if (name == "antialiasing") return readOptionalInt(v, c.antialiasing), true;
    if (name == "background") return readOptionalInt(v, c.background), true;
    if (name == "colorDepth") return readOptionalInt(v, c.colorDepth), true;
    if (name == "depth") return readBool(v, c.depth), true;
    if (name == "hardware") return readBool(v, c.hardware), true;
    if (name == "stencil") return readBool(v, c.stencil), true;
    if (name == "type") return readOptionalString(v, c.type), true;
    if (name == "vsync") return readBool(v, c.vsync), true;
    return false;
}

// command line

/// Begins and ends with a quote character, ' or " (not necessarily the same one).
bool isQuoted(const std::string& value) {
    auto quote = [](char c) { return c == '\'' || c == '"'; };
    // The length test keeps a lone quote character from serving as both ends; without it, the
    // caller's size() - 2 would wrap round. Two quotes with nothing between them pass and give an
    // empty value.
    return value.size() >= 2 && quote(value.front()) && quote(value.back());
}

// Exact match in lower case: "1", "TRUE" and an empty value all switch an option off rather than
// leave it alone.
bool isTrue(const std::string& value) {
    return value == "true";
}

/// The window or context attribute named after "--window-"; unknown names change nothing.
void setWindowOption(keel::WindowAttributes& a, const std::string& name, const std::string& value) {
    const keel::WindowAttributes& d = defaults();
    // Parsed up front for every option; for text such as "true" it is simply empty, and the
    // branches that want text or a flag don't look at it.
    auto                          integer = ApplicationMain::parseInteger(value);
    keel::ContextAttributes&      c = a.context;
    if (name == "allow-high-dpi")
        a.allowHighDPI = isTrue(value);
    else if (name == "always-on-top")
        a.alwaysOnTop = isTrue(value);
    else if (name == "antialiasing")
        c.antialiasing = inRange(integer, 0, MAX_ANTIALIASING).value_or(*d.context.antialiasing);
    else if (name == "background") {
        // Clearing the background is a choice of its own, apart from a bad number, which brings
        // back the default: "null" unsets it, "0xFF0000" is stored as 16711680, and "0x1000000" is
        // one above the limit and gives the default.
        if (value.empty() || value == "null")
            c.background.reset();
        else
            c.background = inRange(integer, 0, 0xFFFFFF).value_or(*d.context.background);
    } else if (name == "borderless")
        a.borderless = isTrue(value);
    else if (name == "colorDepth") {
        // A list of allowed values rather than a range: 24 is taken, while 30 falls back to the
        // default.
        bool valid = integer && (*integer == 16 || *integer == 24 || *integer == 32);
        c.colorDepth = valid ? *integer : *d.context.colorDepth;
    } else if (name == "depth" || name == "depth-buffer")
        c.depth = isTrue(value);
    else if (name == "fullscreen")
        a.fullscreen = isTrue(value);
    else if (name == "hardware")
        c.hardware = isTrue(value);
    else if (name == "height")
        a.height = inRange(integer, 1, MAX_WINDOW_SIZE).value_or(*d.height);
    else if (name == "hidden")
        a.hidden = isTrue(value);
    else if (name == "maximized")
        a.maximized = isTrue(value);
    else if (name == "minimized")
        a.minimized = isTrue(value);
    else if (name == "render-type" || name == "renderer")
        c.type = value;
    else if (name == "render-version" || name == "renderer-version")
        c.version = value;
    else if (name == "resizable")
        a.resizable = isTrue(value);
    else if (name == "stencil" || name == "stencil-buffer")
        c.stencil = isTrue(value);
    else if (name == "vsync")
        c.vsync = isTrue(value);
    else if (name == "width")
        a.width = inRange(integer, 1, MAX_WINDOW_SIZE).value_or(*d.width);
    else if (name == "x")
        a.x = inRange(integer, -MAX_WINDOW_POSITION, MAX_WINDOW_POSITION);
    else if (name == "y")
        a.y = inRange(integer, -MAX_WINDOW_POSITION, MAX_WINDOW_POSITION);
}

/// The game's application icon, shown by the window system with the window.
void showIcon(keel::Window& window) {
    // A missing or undecodable icon is not an error; the window just goes without this one.
    const dais::EmbeddedResources::Entry* file = dais::EmbeddedResources::find(AssetPaths::icon__png);
    if (!file) return;
    auto image = dais::PngDecoder::decode({reinterpret_cast<const char*>(file->data), size_t(file->size)});
    if (image) window.setIcon({image->width, image->height, std::move(image->pixels)});
}

}  // namespace

void ApplicationMain::main(int argc, char** argv) {
    // Skips the program name. With an argc of 0 both ends of the range are argv, which gives an
    // empty list instead of a start beyond the end. It has to come before create, since launch
    // reads the arguments from here.
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    create(nullptr);
}

void ApplicationMain::create(const lang::Dynamic& configuration) {
    auto application = launch(configuration, true);
    // Registered before the loop runs, so it is already in place whenever the loop comes to end.
    keel::System::setTeardown(&ApplicationMain::teardown);
    keel::System::end(application->exec());
}

void ApplicationMain::teardown() {
    // The reset of the game's own statics is passed in as a callback, so ArcG::teardown decides at
    // which point it runs.
    arc::ArcG::teardown([] { Reg::staticInit(); });
    // Already empty if the game was started; this covers an exit during loading. The asset cache
    // is then emptied while the window is still open.
    preloader_ = nullptr;
    dais::Assets::cache.clear();
    // The stage and the window next; the application object itself is only a loop and the metadata.
    if (keel::Application* application = keel::Application::current()) application->closeWindow();
    // Last the sound output, once nothing plays on it: the audio library complains at exit of a device left open.
    keel::AudioDevice::closeShared();
}

// Returns with the window open and loading requested, but does not run the loop; the caller does
// that with exec or runFrames.
std::shared_ptr<keel::Application> ApplicationMain::launch(const lang::Dynamic& configuration, bool keepCaches) {
    auto application = lang::make<keel::Application>();
    fillMetadata(*application);
    // An empty path means either that no caches were asked for or that there is no place for them,
    // so one test covers both. The folder names are appended without a separator, so the path must
    // end in one.
    const std::string caches = keepCaches ? keel::StorageDirectory::cachePath() : "";
    if (!caches.empty()) {
        // Named after the metadata, and in place before the window: opening it reads the compose table, and its
        // first frame links the programs. Without a home folder there are none.
        keel::ComposeCache::use(caches + "compose/");
        keel::Application::setProgramCache(caches + "programs/");
    }
    // The window first: it is what the user waits for; the assets are only needed by the loading screen.
    auto stage = dais::Lib::createWindow(*application, windowAttributes(configuration, arguments));
    // Reads the embedded file directly, so it doesn't depend on the resources set up by the next
    // call.
    showIcon(*application->get_window());
    ManifestResources::init(configuration);

    auto screen = lang::make<arc::ArcPreloader>();
    preloader_ = lang::make<dais::Preloader>(screen, stage->get_root());
    auto             assets = lang::make<dais::AssetPreloader>();
    // The two callbacks below capture a plain pointer and so don't keep the preloader alive;
    // preloader_ does, until start or teardown releases it.
    dais::Preloader* wrapper = preloader_.get();
    assets->onProgress = lang::Callback<void(int, int)>::of(
        wrapper, [wrapper](int loaded, int total) { wrapper->update(loaded, total); });
    // The end of loading only starts the wrapper; the game itself waits for the wrapper's own
    // onComplete.
    assets->onComplete = lang::Callback<void()>::of(wrapper, [wrapper] { wrapper->start(); });
    // Held weakly so that the stored callback doesn't prolong the stage's life. If the stage is
    // gone by the time loading ends, lock() gives null and the game is not started.
    std::weak_ptr<dais::Stage> weakStage = stage;
    preloader_->onComplete = lang::detached([weakStage] {
        if (auto current = weakStage.lock()) start(current);
    });
    for (const auto& library : ManifestResources::get_preloadLibraries()) assets->addLibrary(library);
    for (const auto& name : ManifestResources::get_preloadLibraryNames()) assets->addLibraryName(name);
    // Comes last, once the callbacks are set and the libraries added, so that no report is missed
    // and no library left out.
    assets->load();
    return application;
}

void ApplicationMain::start(const std::shared_ptr<dais::Stage>& stage) {
    preloader_ = nullptr;
    // The cast gives null for a null child as well as for one that cannot hold children; either
    // way a new sprite takes its place.
    auto container = std::dynamic_pointer_cast<dais::DisplayObjectContainer>(stage->getChildAt(0));
    if (!container) {
        container = lang::make<dais::Sprite>();
        stage->addChild(container);
    }
    // The returned pointer is dropped at once, so the object lives on only if something takes
    // ownership of it while it is constructed.
    lang::make<DocumentClass>(container);
    // Sent after the document class is built, so that listeners it added on the stage hear of the
    // size, and below of a full screen, that were settled before they existed.
    dais::Event resize(dais::Event::RESIZE);
    stage->dispatchEvent(resize);
    if (stage->get_fullscreen()) {
        dais::Event fullScreen("fullScreen");
        stage->dispatchEvent(fullScreen);
    }
}

// The order decides who wins: a configured width of 800 with "--window-width=1024" gives 1024. A
// rejected argument still replaces the configured value: "--window-width=0" gives the default
// width, not 800.
keel::WindowAttributes ApplicationMain::windowAttributes(const lang::Dynamic&            configuration,
                                                         const std::vector<std::string>& args) {
    keel::WindowAttributes attributes;
    applyConfiguration(configuration, attributes);
    applyArguments(args, attributes);
    return attributes;
}

void ApplicationMain::applyConfiguration(const lang::Dynamic& configuration, keel::WindowAttributes& attributes) {
    if (!configuration.hasNamedEntries()) return;
    // Context names stand at the same level as window names: "width" is found by the first call,
    // "vsync" by the second. A name unknown to both is ignored.
    for (const auto& [name, value] : configuration.stringMap()) {
        if (!setWindowField(attributes, name, value)) setContextField(attributes.context, name, value);
    }
}

void ApplicationMain::applyArguments(const std::vector<std::string>& args, keel::WindowAttributes& attributes) {
    // Collected first, so the last of several equal keys wins. They are then applied in sorted
    // order, not in the order given, which matters for two names of one setting:
    // "--window-depth-buffer" sorts after "--window-depth" and so overrides it.
    std::map<std::string, std::string> pairs;
    for (const auto& argument : args) {
        auto equals = argument.find('=');
        // An argument without an equals sign is skipped, so "--window-hidden" alone does nothing.
        // The split is at the first one: "a=b=c" has the key "a" and the value "b=c".
        if (equals == std::string::npos || equals == 0) continue;
        std::string value = argument.substr(equals + 1);
        if (isQuoted(value)) value = value.substr(1, value.size() - 2);
        pairs[argument.substr(0, equals)] = value;
    }
    static const std::string prefix = "--window-";
    for (const auto& [key, value] : pairs) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (key.rfind(prefix, 0) == 0) {
            setWindowOption(attributes, key.substr(prefix.size()), value);
        } else {
            // The key keeps its dashes: "--level=3" is stored under "--level".
            attributes.parameters[key] = value;
        }
    }
}

// The whole text, apart from white space around it, must be one number; anything else gives
// nothing instead of a partial result, so "12px" is rejected.
std::optional<int> ApplicationMain::parseInteger(const std::string& value) {
    size_t i = 0, end = value.size();
    while (i < end && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(value[end - 1]))) --end;
    // Asks for at least one digit after the prefix. A bare "0x" and a signed "-0x10" go on to the
    // decimal part, which rejects them at the x.
    if (end - i > 2 && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) {
        long long number = 0;
        for (i += 2; i < end; ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return std::nullopt;
            // Cannot throw, as the digit has just been checked. "0xFF" runs through 15 to 15 * 16
            // + 15 = 255.
            number = number * 16 + std::stoi(std::string(1, value[i]), nullptr, 16);
            // Tested after each digit, so the 64-bit sum cannot overflow however long the text is,
            // and leading zeros do no harm.
            if (number > UINT32_MAX) return std::nullopt;
        }
        // Eight hex digits are a 32-bit pattern, read as signed.
        return static_cast<int>(static_cast<uint32_t>(number));
    }
    bool negative = false;
    if (i < end && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    // Nothing is left for an empty text or a lone sign.
    if (i >= end) return std::nullopt;
    long long number = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(value[i]))) return std::nullopt;
        number = number * 10 + (value[i] - '0');
        // The limit is one above INT_MAX because the sign is not applied yet: 2147483648 must get
        // through for "-2147483648" to work. Without a minus, the range test after the loop
        // rejects it.
        if (number > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    number = negative ? -number : number;
    if (number > INT_MAX || number < INT_MIN) return std::nullopt;
    return static_cast<int>(number);
}

void ApplicationMain::fillMetadata(keel::Application& application) {
    application.meta["build"] = "178";
    application.meta["company"] = "Corbelle Games";
    application.meta["file"] = "veltrane";
    application.meta["name"] = "Veltrane";
    application.meta["packageName"] = "com.corbellegames.veltrane";
    application.meta["version"] = "1.0.2";
    // The storage folder depends on these names, so launch fills in the metadata before it asks
    // for the cache path.
    keel::StorageDirectory::setMetadata(application.meta["company"], application.meta["file"]);
}

}  // namespace game
