#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dais/net/SharedObject.h"
#include "keel/system/StorageDirectory.h"

/// Points the storage directory at a fresh temporary directory and forgets every storage object, so each test
/// starts like a new process and never touches the user's real save files.
class TempStorage {
public:
    TempStorage() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-save-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        keel::StorageDirectory::setOverride(dir);
        dais::SharedObject::unloadAll();
    }
    ~TempStorage() {
        dais::SharedObject::unloadAll();
        keel::StorageDirectory::setOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string file(const std::string& relative) const { return dir + "/" + relative; }
    void        write(const std::string& relative, const std::string& text) const {
               std::filesystem::create_directories(std::filesystem::path(file(relative)).parent_path());
               std::ofstream(file(relative), std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const {
        std::ifstream      in(file(relative), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(file(relative)); }

    std::string dir;
};
