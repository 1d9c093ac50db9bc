// Start-up probe for any program with one window: starts it, and reports the milliseconds from the start to the
// window being mapped and to the first drawing into it (the first damage the X server reports on the window after
// the one of its mapping; a frame's present makes one whatever its colours). Then it stops the program.
//
//   peer_startup_probe program [arguments...]
//
// Prints "window <ms> frame <ms>", or "timeout" after 10 s.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    auto  start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no damage extension\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 2;
    }
    double window = -1, frame = -1;
    Window shown = 0;
    Damage damage = 0;
    int    damages = 0;
    while (frame < 0 && since(start) < 10000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !shown) {
                shown = event.xmap.window;
                window = since(start);
                damage = XDamageCreate(display, shown, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == damageEvent + XDamageNotify && frame < 0) {
                // The mapping exposes the window first; the next damage is a drawing.
                if (++damages == 2) frame = since(start);
                XDamageSubtract(display, damage, None, None);
                XFlush(display);
            }
        }
        if (frame < 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (frame < 0) {
        std::printf("timeout\n");
        return 1;
    }
    std::printf("window %.1f frame %.1f\n", window, frame);
    return 0;
}
