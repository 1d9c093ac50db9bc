// Loaded into the game's own executable (LD_PRELOAD) by the tests that run the program as a player starts it:
// it counts the frames the program shows and, at the frames VELTRANE_INPUT_SCRIPT names, hands the program keys
// and text as the window system would, and what else happens to a running program from outside it. The script is a
// list separated by blanks of
//   FRAME:down:KEY  FRAME:up:KEY  FRAME:text:TEXT  FRAME:tell:FD  FRAME:wait:FD  FRAME:end
//   FRAME:signal:NAME  FRAME:threads:refuse  FRAME:window:destroy  FRAME:display:lose
// with KEY a key name of the platform ("Up", "C", "Return"); "end" ends the program with code 75, which tells the
// test that the program did not end by itself. "tell" writes a byte to the file descriptor FD that the program
// inherited from the test, and "wait" holds the program in that frame until a byte (or the end) comes through FD:
// the test orders its own work against the program's that way, never by time. "signal" sends the program the signal
// NAME ("HUP", "TERM", "INT"); "threads:refuse" makes every thread started from then on fail to start, as the system
// refuses one when memory is short (EAGAIN); "window:destroy" has another client of the X server destroy the
// program's window, as a crashed compositor or a tool that closes windows by force does; "display:lose" ends the
// program's connection to its X server as the server does when it ends.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<bool> threadsRefused{false};

struct Step {
    long        frame = 0;
    std::string kind;
    std::string value;
};

std::vector<Step> readScript() {
    std::vector<Step>  steps;
    const char*        text = std::getenv("VELTRANE_INPUT_SCRIPT");
    std::istringstream items(text ? text : "");
    std::string        item;
    while (items >> item) {
        const size_t first = item.find(':');
        if (first == std::string::npos) continue;
        const size_t second = item.find(':', first + 1);
        Step         step;
        step.frame = std::strtol(item.substr(0, first).c_str(), nullptr, 10);
        step.kind = item.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) step.value = item.substr(second + 1);
        steps.push_back(step);
    }
    return steps;
}

void pushKey(bool down, const std::string& name) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    SDL_PushEvent(&event);
}

/// One byte to or from the descriptor the test handed the program.
void passByte(const std::string& descriptor, bool reading) {
    const int fd = static_cast<int>(std::strtol(descriptor.c_str(), nullptr, 10));
    char      byte = 0;
    ssize_t   n = 0;
    do {
        n = reading ? read(fd, &byte, 1) : write(fd, &byte, 1);
    } while (n < 0 && errno == EINTR);
}

void pushText(const std::string& typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, typed.c_str(), sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

void sendSignal(const std::string& name) {
    static const std::map<std::string, int> signals = {{"HUP", SIGHUP}, {"TERM", SIGTERM}, {"INT", SIGINT}};
    auto                                    found = signals.find(name);
    if (found != signals.end()) kill(getpid(), found->second);
}

/// What the X server knows the program's window by; false when it is not on an X server.
bool onXServer(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

/// Destroys `window` through a connection of its own to the program's X server: another client's request.
void destroyFromOutside(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!onXServer(window, info)) return;
    Display* other = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!other) return;
    XDestroyWindow(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
}

/// Shuts the program's connection to its X server both ways: what it reads next is the end, as when the server ends.
void loseDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (onXServer(window, info)) shutdown(ConnectionNumber(info.info.x11.display), SHUT_RDWR);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (threadsRefused || !real) return EAGAIN;
    return real(thread, attributes, start, argument);
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap              real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const std::vector<Step> steps = readScript();
    static long                    frames = 0;
    if (real) real(window);
    ++frames;
    // Pushed now, read by the program at the start of its next frame.
    for (const Step& step : steps) {
        if (step.frame != frames) continue;
        if (step.kind == "down" || step.kind == "up") {
            pushKey(step.kind == "down", step.value);
        } else if (step.kind == "text") {
            pushText(step.value);
        } else if (step.kind == "tell" || step.kind == "wait") {
            passByte(step.value, step.kind == "wait");
        } else if (step.kind == "end") {
            std::_Exit(75);
        } else if (step.kind == "signal") {
            sendSignal(step.value);
        } else if (step.kind == "threads") {
            threadsRefused = step.value == "refuse";
        } else if (step.kind == "window" && step.value == "destroy") {
            destroyFromOutside(window);
        } else if (step.kind == "display" && step.value == "lose") {
            loseDisplay(window);
        }
    }
}
