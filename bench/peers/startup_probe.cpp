// Start-up probe for any program with one window: starts it, and reports the milliseconds from the start to the
// window being mapped and to the first frame being on screen (the window's centre pixel no longer black), as the X
// server sees them. Then it stops the program.
//
//   peer_startup_probe program [arguments...]
//
// Prints "window <ms> frame <ms>", or "timeout" after 10 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

    double window = -1, frame = -1;
    Window shown = 0;
    while (frame < 0 && since(start) < 10000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !shown) {
                shown = event.xmap.window;
                window = since(start);
            }
        }
        if (shown) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, shown, &attributes)) {
                XImage* image =
                    XGetImage(display, shown, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
                if (image) {
                    if ((XGetPixel(image, 0, 0) & 0xFFFFFF) != 0) frame = since(start);
                    XDestroyImage(image);
                }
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
