// Loaded into the game's own executable (LD_PRELOAD) by the tests that run the program as a player starts it:
// it counts the frames the program shows and, at the frames VELTRANE_INPUT_SCRIPT names, hands the program keys
// and text as the window system would. The script is a list separated by blanks of
//   FRAME:down:KEY  FRAME:up:KEY  FRAME:text:TEXT  FRAME:tell:FD  FRAME:wait:FD  FRAME:end
// with KEY a key name of the platform ("Up", "C", "Return"); "end" ends the program with code 75, which tells the
// test that the program did not end by itself. "tell" writes a byte to the file descriptor FD that the program
// inherited from the test, and "wait" holds the program in that frame until a byte (or the end) comes through FD:
// the test orders its own work against the program's that way, never by time.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

}  // namespace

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
        }
    }
}
