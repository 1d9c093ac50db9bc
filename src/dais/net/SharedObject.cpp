#include "dais/net/SharedObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "keel/Application.h"
#include "keel/Log.h"
#include "keel/system/StorageDirectory.h"
#include "tamsk/LimitError.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

namespace dais {
namespace fs = std::filesystem;

namespace {

struct Table {
    std::unordered_map<std::string, std::shared_ptr<SharedObject>> byKey;
    std::vector<std::shared_ptr<SharedObject>>                     inOrder;
};

Table& table() {
    static Table instance;
    return instance;
}

[[noreturn]] void refuse() {
    throw SharedObjectError("Error #2134: Cannot create SharedObject.");
}

bool isValidName(const std::string& name) {
    static const std::string forbidden = std::string(" ~%&\\;:\"',<>?#") + '\0';
    return !name.empty() && name.find_first_of(forbidden) == std::string::npos;
}

/// A local path may name sub-folders of the storage directory but never climb out of it.
bool isValidLocalPath(const std::string& localPath) {
    if (localPath.find('\0') != std::string::npos) return false;
    std::stringstream parts(localPath);
    std::string       part;
    while (std::getline(parts, part, '/')) {
        if (part == "..") return false;
    }
    return true;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

/// "a/b/c" is stored as "#a/#b/c": folders made from a name are marked, so no name reaches another's file.
std::string fileName(std::string name) {
    replaceAll(name, "//", "/");
    replaceAll(name, "//", "/");
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    if (!name.empty() && name.back() == '/') name.pop_back();
    auto last = name.rfind('/');
    if (last == std::string::npos) return name;
    std::string result;
    size_t      start = 0;
    for (size_t slash = name.find('/'); slash != std::string::npos && slash <= last; slash = name.find('/', start)) {
        result.append("#").append(name, start, slash - start).append("/");
        start = slash + 1;
    }
    return result + name.substr(last + 1);
}

/// What reading a save file found: nothing, its text, something in its place that cannot be a save (UNUSABLE), or
/// a file the system did not let us read (UNREADABLE: permissions, an I/O error), which may well be good.
struct ReadResult {
    enum Kind { MISSING, READ, UNUSABLE, UNREADABLE } kind = MISSING;
    std::string text;
    std::string problem;  ///< why the file cannot be used
};

std::string systemError(int code) {
    return std::error_code(code, std::generic_category()).message();
}

/// A text from a file or a value, cut for the log: a hostile save can make one of megabytes.
std::string shown(const std::string& text) {
    constexpr size_t MOST = 200;
    if (text.size() <= MOST) return text;
    return text.substr(0, MOST) + "... (" + std::to_string(text.size()) + " bytes)";
}

/// Whether a failure to open names the thing in the save's place (a link to nothing or in a loop, a device or socket
/// that nobody serves), rather than the system refusing or failing to read a file.
bool namesTheThingInPlace(int error) {
    return error == ENOENT || error == ELOOP || error == ENXIO || error == ENODEV;
}

/// Reads the save file when it is a regular file within the size cap. Anything else in its place (a folder, a
/// FIFO, a device, a link to one) is unusable, and nothing here waits on it or reads it without end.
ReadResult readSave(const std::string& path) {
    ReadResult result;
    int        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        struct stat link {};
        int         error = errno;
        if (error == ENOENT && ::lstat(path.c_str(), &link) != 0) return result;
        result.kind = namesTheThingInPlace(error) ? ReadResult::UNUSABLE : ReadResult::UNREADABLE;
        result.problem = systemError(error);
        return result;
    }
    struct stat info {};
    result.kind = ReadResult::UNUSABLE;
    if (::fstat(fd, &info) != 0) {
        result.kind = ReadResult::UNREADABLE;
        result.problem = systemError(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = "not a regular file";
    } else if (info.st_size > static_cast<off_t>(SharedObject::MAX_FILE_BYTES)) {
        result.problem = "larger than " + std::to_string(SharedObject::MAX_FILE_BYTES) + " bytes";
    } else {
        // The file may grow while it is read; the cap holds all the same. Read in pieces: a buffer of the cap's
        // size would be paged in whole for a save of a few hundred bytes.
        std::string text;
        text.reserve(static_cast<size_t>(info.st_size));
        char    piece[16384];
        ssize_t n = 0;
        while (text.size() <= SharedObject::MAX_FILE_BYTES && (n = ::read(fd, piece, sizeof piece)) > 0) {
            text.append(piece, static_cast<size_t>(n));
        }
        if (n < 0) {
            result.kind = ReadResult::UNREADABLE;
            result.problem = systemError(errno);
        } else if (text.size() > SharedObject::MAX_FILE_BYTES) {
            result.problem = "larger than " + std::to_string(SharedObject::MAX_FILE_BYTES) + " bytes";
        } else {
            result.kind = ReadResult::READ;
            result.text = std::move(text);
        }
    }
    ::close(fd);
    return result;
}

/// Renames `from` to `to` unless `to` exists; errno tells why not.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the exclusive rename: check first.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

/// Renames what lies at the save's place to a free "<file>.corrupt[-n]" beside it, so the next flush does not
/// overwrite what may still be recovered. Says what happened; false when it stays where it was.
bool setAside(const std::string& path, const std::string& problem) {
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + ".corrupt" + (n > 1 ? '-' + std::to_string(n) : "");
        // Never replaces an earlier file set aside, even one that appears meanwhile.
        if (renameWithoutReplacing(path, target)) {
            keel::log("saves", "save file " + path + " cannot be used (" + shown(problem) + "); kept as " + target);
            return true;
        }
        if (errno != EEXIST) {
            keel::log("saves", "save file " + path + " cannot be used (" + shown(problem) + ") nor set aside (" +
                                   systemError(errno) + "); it is left as it is and not written over");
            return false;
        }
    }
    keel::log("saves", "save file " + path + " cannot be used (" + shown(problem) +
                           ") nor set aside (every name for it is taken); it is left as it is and not written over");
    return false;
}

/// Temporary files of earlier runs that ended between making one and renaming it.
void removeStaleTemporaries(const std::string& path) {
    fs::path        target(path);
    std::string     prefix = target.filename().string() + ".tmp";
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        // A link is removed itself, never what it points at.
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), error);
    }
}

/// A new temporary file beside the target: made exclusively under a name nobody else uses, and never through a
/// link, so a planted link cannot redirect the save elsewhere.
int openTemporary(const std::string& path, std::string& temporary) {
    static std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + suffix;
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

/// Makes the rename itself survive a crash of the system.
void syncFolder(const std::string& path) {
    int fd = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// Writes a temporary file beside the target, syncs it and renames it over the target. Says why when it fails.
bool writeAtomically(const std::string& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::string temporary;
    int         fd = error ? -1 : openTemporary(path, temporary);
    if (fd < 0) {
        keel::log("saves", "cannot write save file " + path + ": " + (error ? error.message() : systemError(errno)));
        return false;
    }
    size_t written = 0;
    int    failure = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (!failure && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        std::remove(temporary.c_str());
        keel::log("saves", "cannot write save file " + path + ": " + systemError(failure));
        return false;
    }
    syncFolder(path);
    return true;
}

/// Why the next start would refuse the text as a save file; empty when it reads back as a record. A file is only
/// ever replaced by one that reads back.
std::string problemReadingBack(const std::string& text) {
    if (text.size() > SharedObject::MAX_FILE_BYTES) {
        return "it would be larger than " + std::to_string(SharedObject::MAX_FILE_BYTES) + " bytes";
    }
    try {
        if (tamsk::Unserializer::runExact(text).kind() == lang::Dynamic::Kind::Record) return "";
        return "it would not read back as a record";
    } catch (const lang::Error& error) {
        return "it would not read back (" + shown(error.what()) + ")";
    }
}

/// Flushes every save when the running application exits; attached once to each application.
void attachExitFlush() {
    // The application the exit flush is attached to, held weakly: a later one made at the same address is another.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static std::weak_ptr<lang::Object> attached;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    keel::Application* application = keel::Application::current();
    if (!application || attached.lock().get() == application) return;
    attached = application->weak_from_this();
    application->addExitListener([] { SharedObject::flushAll(); });
}

}  // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string&                name,
                                                     const std::optional<std::string>& localPath) {
    if (!isValidName(name) || (localPath && !isValidLocalPath(*localPath))) refuse();
    attachExitFlush();
    std::string key = localPath.value_or("null") + "/" + name;
    Table&      objects = table();
    auto        found = objects.byKey.find(key);
    if (found != objects.byKey.end()) return found->second;

    std::shared_ptr<SharedObject> object(new SharedObject());
    object->_name = name;
    object->_localPath = localPath.value_or("");
    object->data = lang::Dynamic::makeRecord();
    object->load();
    objects.byKey.emplace(key, object);
    objects.inOrder.push_back(object);
    return object;
}

void SharedObject::flushAll() {
    for (const auto& object : table().inOrder) {
        // One record the writer refuses must not keep the others from being written.
        try {
            object->flush();
        } catch (const lang::Error& error) {
            keel::log("saves", "cannot write save \"" + object->_name + "\": " + shown(error.what()));
        }
    }
}

void SharedObject::unloadAll() {
    table().byKey.clear();
    table().inOrder.clear();
}

std::string SharedObject::filePath() const {
    // One separator between the parts (the storage folder ends with one), so the logged path is the plain one.
    std::string path = keel::StorageDirectory::path();
    // Without a folder for saves the empty path reads as no file and cannot be written, rather than naming one
    // in the current folder or at the root.
    if (path.empty()) return "";
    for (char c : _localPath + "/") {
        if (c != '/' || path.empty() || path.back() != '/') path += c;
    }
    return path + fileName(_name) + ".sol";
}

void SharedObject::load() {
    std::string path = filePath();
    removeStaleTemporaries(path);
    ReadResult read = readSave(path);
    if (read.kind == ReadResult::MISSING || (read.kind == ReadResult::READ && read.text.empty())) return;
    std::string problem = read.problem;
    if (read.kind == ReadResult::UNREADABLE) {
        // Nothing was read, so nothing is known to be wrong with it: the run goes on with an empty record and the
        // file is neither set aside nor written over.
        keel::log("saves", "save file " + path + " cannot be read (" + shown(problem) +
                               "); this run starts without it and leaves it as it is");
        _keepsUnusableFile = true;
        return;
    }
    if (read.kind == ReadResult::READ) {
        try {
            // No class lookup for saves: the reader refuses every class name, so there is nothing to look up, and a
            // file that names a class is set aside like any other that does not read. A string is read exactly or
            // not at all, so no flush writes back a string other than the file's.
            lang::Dynamic value = tamsk::Unserializer::runExact(read.text);
            if (value.kind() != lang::Dynamic::Kind::Record) throw lang::Error("not a record");
            data = value;
            return;
        } catch (const lang::Error& error) {
            problem = error.what();
        }
    }
    _keepsUnusableFile = !setAside(path, problem);
}

SharedObjectFlushStatus SharedObject::flush() {
    // Only a record reads back as a record; anything else put into data cannot be stored.
    if (_keepsUnusableFile || data.kind() != lang::Dynamic::Kind::Record) return SharedObjectFlushStatus::PENDING;
    if (data.stringMap().empty()) return SharedObjectFlushStatus::FLUSHED;
    std::string text, problem;
    try {
        // The writer stops as soon as the next start would refuse the text for its size or depth, so a value far
        // past the limits costs no more to refuse than one just past them.
        text = tamsk::Serializer::run(data, MAX_FILE_BYTES);
        problem = problemReadingBack(text);
    } catch (const tamsk::LimitError& error) {
        problem = shown(error.what());
    }
    if (!problem.empty()) {
        keel::log("saves", "save file " + filePath() + " is not written: " + problem + "; the previous file stays");
        return SharedObjectFlushStatus::PENDING;
    }
    return writeAtomically(filePath(), text) ? SharedObjectFlushStatus::FLUSHED : SharedObjectFlushStatus::PENDING;
}

void SharedObject::setAsideFile() {
    data = lang::Dynamic::makeRecord();
    struct stat existing {};
    if (::lstat(filePath().c_str(), &existing) != 0) return;
    _keepsUnusableFile = !setAside(filePath(), "its contents cannot be used");
}

void SharedObject::clear() {
    data = lang::Dynamic::makeRecord();
    std::error_code ignored;
    fs::remove(filePath(), ignored);
}

}  // namespace dais
