/*
 * Helpers resolve relative names against one directory path, set at construction, whose whole tree
 * goes with the object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// A fresh temporary directory, removed with everything in it when the test is done.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer.
        dir = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error code overload reports failure instead of throwing out of the destructor.
        std::filesystem::remove_all(dir, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& relative) const { return dir + "/" + relative; }
    void        write(const std::string& relative, const std::string& text) const {
               // For "a/b.txt" this makes "a" first, as ofstream creates no folders.
               std::filesystem::create_directories(std::filesystem::path(file(relative)).parent_path());
               std::ofstream(file(relative), std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const {
        std::ifstream      in(file(relative), std::ios::binary);
        std::ostringstream text;
        // A missing file gives empty text, just as an empty one does.
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(file(relative)); }

    std::string dir;
};
