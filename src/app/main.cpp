#include <cstdio>
#include <exception>

#include "arc/lang/Object.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"
#include "keel/System.h"

namespace {

/// Until the game's start-up exists: the window with the stage cleared to the background colour, and the loop.
int run() {
    auto                   application = arc::make<keel::Application>();
    keel::WindowAttributes attributes;
    dais::Lib::createWindow(*application, attributes);
    int code = application->exec();
    application->closeWindow();
    return code;
}

void reportFailure(const char* message) {
    std::printf("%s\n", message);
    std::fflush(stdout);
    keel::System::showMessageBox("Error", message);
}

}  // namespace

int main() {
    try {
        keel::System::exit(run());
    } catch (const std::exception& error) {
        reportFailure(error.what());
    } catch (...) {
        reportFailure("null");
    }
    keel::System::exit(-1);
}
