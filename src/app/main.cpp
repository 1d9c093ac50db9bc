#include <exception>

#include "app/ApplicationMain.h"
#include "app/FatalError.h"
#include "arc/ArcG.h"

int main(int argc, char** argv) {
    game::FatalError::install();
    arc::ArcG::staticInit();
    game::ApplicationMain::main(argc, argv);
}
