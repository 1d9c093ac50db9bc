#include "dais/net/SharedObject.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keel/Application.h"
#include "keel/Log.h"
#include "keel/system/StorageDirectory.h"
#include "lang/Class.h"
#include "lang/Enum.h"
#include "tamsk/LimitError.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

namespace dais {
namespace fs = std::filesystem;

/// Which file lies at a save's place: every write makes a new file and renames it there, so another process's write
/// shows as another file (or, at the least, another size or time of change).
struct SaveFileStamp {
    bool     exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t  size = 0;
    int64_t  modified = 0;  ///< nanoseconds

    bool operator==(const SaveFileStamp&) const = default;
};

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

SaveFileStamp stampOf(const struct stat& info) {
    return {true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

/// As `readSave` would find it; a file that is not there has the empty stamp.
SaveFileStamp stampOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    return stampOf(info);
}

/// What reading a save file found: nothing, its text, something in its place that cannot be a save (UNUSABLE), or
/// a file the system did not let us read (UNREADABLE: permissions, an I/O error), which may well be good.
struct ReadResult {
    enum Kind { MISSING, READ, UNUSABLE, UNREADABLE } kind = MISSING;
    std::string   text;
    std::string   problem;  ///< why the file cannot be used
    SaveFileStamp stamp;    ///< the file read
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
        ::close(fd);
        return result;
    }
    result.stamp = stampOf(info);
    if (!S_ISREG(info.st_mode)) {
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

/// How long a temporary file may stand while its writer still lives: far longer than any write takes, even of the
/// largest save to a slow disk. An older one was left by a process that ended, whose PID another one has taken since.
constexpr auto LONGEST_WRITE = std::chrono::hours(24);

/// The PID in a temporary file's name as `openTemporary` makes it ("<prefix>-<pid>-<random>"); none for another name.
std::optional<pid_t> writerOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + "-") != 0) return std::nullopt;
    const char* digits = name.data() + prefix.size() + 1;
    const char* end = name.data() + name.size();
    pid_t       pid = 0;
    auto [after, error] = std::from_chars(digits, end, pid);
    if (error != std::errc() || after == digits || after == end || *after != '-' || pid <= 0) return std::nullopt;
    return pid;
}

bool isRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

/// Whether a writer may still rename the temporary file over its save: a regular file (writers make nothing else)
/// named by a writer that is another process still running, younger than the longest write. This process writes
/// nothing while it reads a save, so a file under its own PID was left by an earlier process of that PID.
bool mayStillBeRenamed(const fs::directory_entry& entry, const std::string& prefix) {
    std::error_code      error;
    std::optional<pid_t> writer = writerOf(entry.path().filename().string(), prefix);
    if (!writer || *writer == ::getpid() || !fs::is_regular_file(entry.symlink_status(error)) || error) return false;
    if (!isRunning(*writer)) return false;
    auto written = entry.last_write_time(error);
    return !error && fs::file_time_type::clock::now() - written < LONGEST_WRITE;
}

/// Temporary files of writes that ended between making one and renaming it: those no live writer can still rename.
void removeStaleTemporaries(const std::string& path) {
    fs::path        target(path);
    std::string     prefix = target.filename().string() + ".tmp";
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0 || mayStillBeRenamed(*it, prefix)) continue;
        // A link is removed itself, never what it points at.
        std::error_code ignored;
        fs::remove(it->path(), ignored);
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
    std::string temporary;
    int         fd = openTemporary(path, temporary);
    if (fd < 0) {
        keel::log("saves", "cannot write save file " + path + ": " + systemError(errno));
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

/// The record a save file holds: an empty one for a missing or empty file; none, and why in `problem`, for one that
/// does not read as a record or could not be read.
std::optional<lang::Dynamic> recordIn(const ReadResult& read, std::string& problem) {
    if (read.kind == ReadResult::MISSING || (read.kind == ReadResult::READ && read.text.empty())) {
        return lang::Dynamic::makeRecord();
    }
    problem = read.problem;
    if (read.kind != ReadResult::READ) return std::nullopt;
    try {
        // No class lookup for saves: the reader refuses every class name, so there is nothing to look up, and a file
        // that names a class is refused like any other that does not read. A string is read exactly or not at all,
        // so no flush writes back a string other than the file's.
        lang::Dynamic value = tamsk::Unserializer::runExact(read.text);
        if (value.kind() == lang::Dynamic::Kind::Record) return value;
        problem = "not a record";
    } catch (const lang::Error& error) {
        problem = error.what();
    }
    return std::nullopt;
}

/// Holds the lock of a save folder while it lives: the check that a save is still the file its writer knows and the
/// replacement of it run in one game at a time. Without a folder to lock (it cannot be opened) it holds nothing, and
/// the write reports its own failure.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        while (fd >= 0 && ::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd >= 0) ::close(fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd;
};

/// A print of a value, to tell whether it changed since a file was read or written without writing its text: its
/// kinds, scalars and entries, and where it holds one container twice, as its text would show it. A walk without
/// text, so a save of megabytes costs no copy of itself.
class Printer {
public:
    /// None for what no save holds (a function, an object) or nesting deeper than a save is read; that counts as a
    /// change.
    std::optional<size_t> of(const lang::Dynamic& value) {
        if (!add(value, 0)) return std::nullopt;
        return print;
    }

private:
    using Kind = lang::Dynamic::Kind;

    void mix(size_t part) { print ^= part + 0x9e3779b97f4a7c15ULL + (print << 6) + (print >> 2); }
    void mixText(std::string_view text) { mix(std::hash<std::string_view>{}(text)); }
    void mixNumber(double number) { mix(std::bit_cast<uint64_t>(number)); }

    bool add(const lang::Dynamic& value, int depth) {
        if (depth > tamsk::Unserializer::MAX_DEPTH) return false;
        mix(static_cast<size_t>(value.kind()));
        switch (value.kind()) {
            case Kind::Null:
                return true;
            case Kind::Bool:
                mix(value.asBool());
                return true;
            case Kind::Int:
                mix(static_cast<size_t>(value.asInt()));
                return true;
            case Kind::Float:
                mixNumber(value.asFloat());
                return true;
            case Kind::Date:
                mixNumber(value.dateMs());
                return true;
            case Kind::String:
                mixText(value.asString());
                return true;
            case Kind::ClassValue:
                mixText(value.classValue().name());
                return true;
            case Kind::EnumType:
                mixText(value.enumType().name());
                return true;
            case Kind::Instance:
            case Kind::Function:
                return false;
            default:
                return addShared(value, depth);
        }
    }
    /// A container met before counts by the order it was first met in, as a reference in the text does.
    bool addShared(const lang::Dynamic& value, int depth) {
        if (const void* identity = value.identity()) {
            auto [earlier, first] = met.emplace(identity, met.size());
            if (!first) {
                mix(earlier->second);
                return true;
            }
        }
        switch (value.kind()) {
            case Kind::Bytes: {
                const lang::DynamicBytes& bytes = value.bytes();
                mixText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
                return true;
            }
            case Kind::Array:
            case Kind::List:
                mix(value.array().size());
                return std::all_of(value.array().begin(), value.array().end(),
                                   [&](const lang::Dynamic& item) { return add(item, depth + 1); });
            case Kind::StringMap:
            case Kind::Record:
                return addEntries(
                    value.stringMap(), [&](const std::string& key) { mixText(key); }, depth);
            case Kind::IntMap:
                return addEntries(
                    value.intMap(), [&](int key) { mix(static_cast<size_t>(key)); }, depth);
            case Kind::ObjectMap:
                mix(value.objectMap().size());
                return std::all_of(value.objectMap().begin(), value.objectMap().end(), [&](const auto& entry) {
                    return add(entry.first, depth + 1) && add(entry.second, depth + 1);
                });
            default: {  // an enum value
                const lang::Dynamic::EnumRef enumValue = value.enumValue();
                mixText(enumValue.type->name());
                mix(static_cast<size_t>(enumValue.index));
                const lang::DynamicArray& arguments = value.enumArguments();
                return std::all_of(arguments.begin(), arguments.end(),
                                   [&](const lang::Dynamic& item) { return add(item, depth + 1); });
            }
        }
    }
    template <class Map, class MixKey>
    bool addEntries(const Map& entries, const MixKey& mixKey, int depth) {
        mix(entries.size());
        return std::all_of(entries.begin(), entries.end(), [&](const auto& entry) {
            mixKey(entry.first);
            return add(entry.second, depth + 1);
        });
    }

    size_t                                  print = 0;
    std::unordered_map<const void*, size_t> met;
};

std::optional<size_t> printOf(const lang::Dynamic& value) {
    return Printer().of(value);
}

/// Whether two prints are known to be those of the same text.
bool samePrint(const std::optional<size_t>& a, const std::optional<size_t>& b) {
    return a && b && *a == *b;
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

struct SharedObject::Known {
    SaveFileStamp                                          file;
    FieldPrints                                            fields;  ///< of the record in the file
    std::unordered_map<std::string, std::optional<size_t>> printByName;
};

namespace {

/// SharedObject::FieldPrints, named here where its private name cannot be.
using Prints = std::vector<std::pair<std::string, std::optional<size_t>>>;

Prints printsOf(const lang::Dynamic& record) {
    Prints prints;
    for (const auto& [name, value] : record.stringMap()) prints.emplace_back(name, printOf(value));
    return prints;
}

bool sameFields(const Prints& a, const Prints& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first && samePrint(x.second, y.second); });
}

}  // namespace

SharedObject::SharedObject() : _known(std::make_unique<Known>()) {}

SharedObject::~SharedObject() = default;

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
    data = readFile(path);
    rememberFields(printsOf(data));
}

lang::Dynamic SharedObject::readFile(const std::string& path) {
    ReadResult read = readSave(path);
    _known->file = read.stamp;
    std::string problem;
    if (std::optional<lang::Dynamic> record = recordIn(read, problem)) return *record;
    if (read.kind == ReadResult::UNREADABLE) {
        // Nothing was read, so nothing is known to be wrong with it: the run goes on with an empty record and the
        // file is neither set aside nor written over.
        keel::log("saves", "save file " + path + " cannot be read (" + shown(problem) +
                               "); this run starts without it and leaves it as it is");
        _keepsUnusableFile = true;
        return lang::Dynamic::makeRecord();
    }
    _keepsUnusableFile = !setAside(path, problem);
    if (!_keepsUnusableFile) _known->file = SaveFileStamp{};
    return lang::Dynamic::makeRecord();
}

void SharedObject::rememberFields(FieldPrints fields) {
    _known->fields = std::move(fields);
    _known->printByName.clear();
    for (const auto& [name, print] : _known->fields) _known->printByName.emplace(name, print);
}

std::optional<lang::Dynamic> SharedObject::takeReplacement() {
    std::string path = filePath();
    if (_keepsUnusableFile || stampOf(path) == _known->file) return std::nullopt;
    ReadResult read = readSave(path);
    _known->file = read.stamp;
    std::string                  problem;
    std::optional<lang::Dynamic> theirs = recordIn(read, problem);
    // Something that is no save took the file's place: there is nothing to take in, and a write goes over it as
    // over any other file.
    if (!theirs) return lang::Dynamic::makeRecord();
    if (data.kind() == lang::Dynamic::Kind::Record) bringIn(*theirs);
    rememberFields(printsOf(*theirs));
    return theirs;
}

void SharedObject::bringIn(const lang::Dynamic& theirs) {
    lang::DynamicMap<std::string>& ours = data.stringMap();
    auto                           changedHere = [&](const std::string& name) {
        const lang::Dynamic* mine = ours.find(name);
        auto                 known = _known->printByName.find(name);
        if (known == _known->printByName.end()) return mine != nullptr;
        return !mine || !samePrint(printOf(*mine), known->second);
    };
    // The file's fields in its order, then those this run added.
    lang::DynamicMap<std::string> merged;
    for (const auto& [name, value] : theirs.stringMap()) {
        if (!changedHere(name)) {
            merged.set(name, value);
        } else if (const lang::Dynamic* mine = ours.find(name)) {
            merged.set(name, *mine);
        }
    }
    for (const auto& [name, value] : ours) {
        if (!theirs.has(name) && changedHere(name)) merged.set(name, value);
    }
    // In place: whoever holds the record sees the merged fields.
    ours = std::move(merged);
}

bool SharedObject::mayWrite() const {
    // Only a record reads back as a record; anything else put into data cannot be stored.
    return !_keepsUnusableFile && data.kind() == lang::Dynamic::Kind::Record;
}

SharedObjectFlushStatus SharedObject::flush() {
    // Each try takes in what another process wrote since the last; a write between that and ours makes another.
    constexpr int TRIES = 16;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        takeReplacement();
        if (std::optional<SharedObjectFlushStatus> status = writeIfChanged()) return *status;
    }
    keel::log("saves", "save file " + filePath() + " is not written: other processes replaced it " +
                           std::to_string(TRIES) + " times while it was written; it stays as they left it");
    return SharedObjectFlushStatus::PENDING;
}

std::optional<SharedObjectFlushStatus> SharedObject::flushUnlessReplaced() {
    return writeIfChanged();
}

std::optional<SharedObjectFlushStatus> SharedObject::writeIfChanged() {
    if (!mayWrite()) return SharedObjectFlushStatus::PENDING;
    if (data.stringMap().empty()) return SharedObjectFlushStatus::FLUSHED;
    FieldPrints prints = printsOf(data);
    if (sameFields(prints, _known->fields)) return SharedObjectFlushStatus::FLUSHED;
    std::string path = filePath(), text, problem;
    try {
        // The writer stops as soon as the next start would refuse the text for its size or depth, so a value far
        // past the limits costs no more to refuse than one just past them.
        text = tamsk::Serializer::run(data, MAX_FILE_BYTES);
        problem = problemReadingBack(text);
    } catch (const tamsk::LimitError& error) {
        problem = shown(error.what());
    }
    if (!problem.empty()) {
        keel::log("saves", "save file " + path + " is not written: " + problem + "; the previous file stays");
        return SharedObjectFlushStatus::PENDING;
    }
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) {
        keel::log("saves", "cannot write save file " + path + ": " + error.message());
        return SharedObjectFlushStatus::PENDING;
    }
    FolderLock lock(fs::path(path).parent_path());
    if (stampOf(path) != _known->file) return std::nullopt;
    if (!writeAtomically(path, text)) return SharedObjectFlushStatus::PENDING;
    _known->file = stampOf(path);
    rememberFields(std::move(prints));
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::setAsideFile() {
    data = lang::Dynamic::makeRecord();
    rememberFields({});
    struct stat existing {};
    if (::lstat(filePath().c_str(), &existing) != 0) return;
    _keepsUnusableFile = !setAside(filePath(), "its contents cannot be used");
    if (!_keepsUnusableFile) _known->file = SaveFileStamp{};
}

void SharedObject::clear() {
    data = lang::Dynamic::makeRecord();
    rememberFields({});
    std::error_code ignored;
    fs::remove(filePath(), ignored);
    _known->file = stampOf(filePath());
}

}  // namespace dais
