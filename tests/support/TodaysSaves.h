#pragma once

#include <fstream>
#include <sstream>
#include <string>

/// The whole text of a file; empty when there is none.
inline std::string textOfFile(const std::string& path) {
    std::ifstream      in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A save file as today's game leaves it (tests/dais/net/saves): "game.sol" holds the table with two entered records
/// and the finished game, "controls.sol" the controls with jump also on Z, "arc.sol" the engine's volume and mute.
inline std::string savedByTodaysGame(const std::string& name) {
    return textOfFile(std::string(VELTRANE_SOURCE_DIR) + "/tests/dais/net/saves/" + name);
}
