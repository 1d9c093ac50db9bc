/*
 * Installs the failure handler first, so an exception from either static initialiser is reported
 * too.
 */
#include <exception>

#include "app/ApplicationMain.h"
#include "app/FatalError.h"
#include "arc/ArcG.h"
#include "game/Reg.h"

int main(int argc, char** argv) {
    game::FatalError::install();
    arc::ArcG::staticInit();
    game::Reg::staticInit();
    game::ApplicationMain::main(argc, argv);
}
