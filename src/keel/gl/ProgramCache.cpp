#include "keel/gl/ProgramCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "keel/Log.h"

namespace keel::gl {
namespace {

// The last character counts the layout: an entry of an earlier one is refused and linked anew.
constexpr char MAGIC[8] = {'V', 'L', 'T', 'P', 'R', 'O', 'G', '2'};
// Far above any linked program (a few hundred kilobytes at most), far below what would hurt to read.
constexpr size_t   MAX_ENTRY_BYTES = size_t(16) << 20;
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;

std::string& folder() {
    static std::string instance;
    return instance;
}

std::string text(GLenum name) {
    const auto* value = reinterpret_cast<const char*>(KEEL_GL(glGetString(name)));
    return value ? value : "";
}

/// Whether the context can hand out and take back program binaries: asking a context without them would itself be
/// a GL error.
bool offersBinaries() {
    GLint major = 0, minor = 0, extensions = 0;
    KEEL_GL(glGetIntegerv(GL_MAJOR_VERSION, &major));
    KEEL_GL(glGetIntegerv(GL_MINOR_VERSION, &minor));
    bool offered = major > 4 || (major == 4 && minor >= 1);
    KEEL_GL(glGetIntegerv(GL_NUM_EXTENSIONS, &extensions));
    for (GLint i = 0; !offered && i < extensions; ++i) {
        const auto* name = reinterpret_cast<const char*>(KEEL_GL(glGetStringi(GL_EXTENSIONS, GLuint(i))));
        offered = name && std::strcmp(name, "GL_ARB_get_program_binary") == 0;
    }
    if (!offered) return false;
    GLint formats = 0;
    KEEL_GL(glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats));
    return formats > 0;
}

bool isOfferedFormat(GLenum format) {
    GLint count = 0;
    KEEL_GL(glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count));
    std::vector<GLint> formats(size_t(std::max(count, 0)));
    if (!formats.empty()) KEEL_GL(glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data()));
    return std::find(formats.begin(), formats.end(), GLint(format)) != formats.end();
}

/// What a stored binary must have been made from: the sources under this very driver.
std::string keyOf(const std::string& sources) {
    return text(GL_VENDOR) + '\n' + text(GL_RENDERER) + '\n' + text(GL_VERSION) + '\n' + sources;
}

/// FNV-1a: the same value for the same bytes in every run.
uint64_t fnv1a(std::string_view bytes, uint64_t hash = FNV_OFFSET) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

/// What ties a binary to the program it was linked from: a binary of another program under this key, or a damaged
/// one the driver might still take, no longer matches.
uint64_t digestOf(std::string_view key, uint32_t format, std::string_view binary) {
    return fnv1a(binary, fnv1a(std::string_view(reinterpret_cast<const char*>(&format), sizeof format), fnv1a(key)));
}

std::string fileName(const std::string& key) {
    uint64_t hash = fnv1a(key);
    char     name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
    return name;
}

std::string pathOf(const std::string& key) {
    return (std::filesystem::path(folder()) / fileName(key)).string();
}

template <class T>
void append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool take(const std::string& in, size_t& at, T& value) {
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

/// The entry at `path` when it is a regular file of at most MAX_ENTRY_BYTES, else nothing. Opened without blocking
/// and looked at before anything is read, so a FIFO, a device, a folder or a huge file in its place neither stops
/// the start nor fills the memory.
std::string readEntry(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string data;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= off_t(MAX_ENTRY_BYTES)) {
        data.resize(size_t(info.st_size));
        size_t  got = 0;
        ssize_t n = 0;
        while (got < data.size() && (n = ::read(fd, data.data() + got, data.size() - got)) > 0) got += size_t(n);
        data.resize(got);  // a file cut meanwhile fails the checks below
    }
    ::close(fd);
    return data;
}

/// Moves `partial` into the entry's place, whatever lies there: a folder would refuse the rename.
void replaceEntry(const std::string& partial, const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        log("gl", "could not store a program: " + error.message());
        std::filesystem::remove(partial, error);
    }
}

}  // namespace

void ProgramCache::setDirectory(const std::string& directory) {
    folder() = directory;
}

std::string ProgramCache::directory() {
    return folder();
}

bool ProgramCache::load(GLuint program, const std::string& sources) {
    if (folder().empty() || !offersBinaries()) return false;
    std::string key = keyOf(sources);
    std::string data = readEntry(pathOf(key));
    // magic, key length, key, binary format, digest, binary
    size_t   at = sizeof MAGIC;
    uint64_t keyLength = 0, digest = 0;
    uint32_t format = 0;
    if (data.compare(0, sizeof MAGIC, MAGIC, sizeof MAGIC) != 0 || !take(data, at, keyLength)) return false;
    if (keyLength != key.size() || data.compare(at, key.size(), key) != 0) return false;
    at += key.size();
    if (!take(data, at, format) || !take(data, at, digest) || at == data.size()) return false;
    std::string_view binary = std::string_view(data).substr(at);
    if (digest != digestOf(key, format, binary) || !isOfferedFormat(format)) return false;
    KEEL_GL(glProgramBinary(program, format, binary.data(), GLsizei(binary.size())));
    GLint linked = GL_FALSE;
    KEEL_GL(glGetProgramiv(program, GL_LINK_STATUS, &linked));
    return linked == GL_TRUE;
}

void ProgramCache::store(GLuint program, const std::string& sources) {
    if (folder().empty() || !offersBinaries()) return;
    GLint length = 0;
    KEEL_GL(glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length));
    if (length <= 0) return;
    std::string binary(size_t(length), '\0');
    GLenum      format = 0;
    KEEL_GL(glGetProgramBinary(program, length, &length, &format, binary.data()));
    binary.resize(size_t(std::max(length, 0)));
    if (binary.empty()) return;

    std::string key = keyOf(sources), data(MAGIC, sizeof MAGIC);
    append(data, uint64_t(key.size()));
    data += key;
    append(data, uint32_t(format));
    append(data, digestOf(key, uint32_t(format), binary));
    data += binary;
    if (data.size() > MAX_ENTRY_BYTES) return;  // it would never be read back
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    // Written aside and renamed into place, so a second running copy never reads half a file.
    std::string path = pathOf(key), partial = path + "." + std::to_string(getpid());
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(data.data(), std::streamsize(data.size()));
        if (!file.flush()) {
            log("gl", "could not store a program in " + folder());
            std::filesystem::remove(partial, error);
            return;
        }
    }
    replaceEntry(partial, path);
}

void ProgramCache::prepare(GLuint program) {
    if (folder().empty() || !offersBinaries()) return;
    KEEL_GL(glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE));
}

}  // namespace keel::gl
