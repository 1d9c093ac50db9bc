#pragma once

#include <string>

namespace dais {

/// The text tags of a sound file; a tag the file does not have is empty.
struct ID3Info {
    std::string album;
    std::string artist;
    std::string comment;
    std::string genre;
    std::string songName;
    std::string track;
    std::string year;
};

}  // namespace dais
