#include <gtest/gtest.h>

#include <cstdlib>

// Tests are headless: no display and no sound card are ever needed.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The software GL rasteriser draws on the calling thread: with its worker threads, work still in flight when
    // a test process ends (off-screen passes of the last frame) is reported as leaked.
    setenv("LP_NUM_THREADS", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
