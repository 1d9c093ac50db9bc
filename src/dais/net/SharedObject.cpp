#include "dais/net/SharedObject.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "keel/system/StorageDirectory.h"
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
        result += "#" + name.substr(start, slash - start) + "/";
        start = slash + 1;
    }
    return result + name.substr(last + 1);
}

bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    text = content.str();
    return true;
}

/// Renames a save that cannot be used, so the next flush does not overwrite what may still be recovered.
void setAside(const std::string& path) {
    std::error_code ignored;
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + ".corrupt" + (n > 1 ? "-" + std::to_string(n) : "");
        if (fs::exists(target, ignored)) continue;
        fs::rename(path, target, ignored);
        std::cerr << "Save file " << path << " cannot be read; kept as " << target << "\n";
        return;
    }
}

/// Writes a temporary file beside the target, syncs it and renames it over the target.
bool writeAtomically(const std::string& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) return false;
    std::string temporary = path + ".tmp";
    int         fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == text.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string&                name,
                                                     const std::optional<std::string>& localPath) {
    if (!isValidName(name) || (localPath && !isValidLocalPath(*localPath))) refuse();
    std::string key = localPath.value_or("null") + "/" + name;
    Table&      objects = table();
    auto        found = objects.byKey.find(key);
    if (found != objects.byKey.end()) return found->second;

    std::shared_ptr<SharedObject> object(new SharedObject());
    object->_name = name;
    object->_localPath = localPath.value_or("");
    object->data = arc::Dynamic::makeRecord();
    object->load();
    objects.byKey.emplace(key, object);
    objects.inOrder.push_back(object);
    return object;
}

void SharedObject::flushAll() {
    for (const auto& object : table().inOrder) object->flush();
}

void SharedObject::unloadAll() {
    table().byKey.clear();
    table().inOrder.clear();
}

std::string SharedObject::filePath() const {
    return keel::StorageDirectory::path() + _localPath + "/" + fileName(_name) + ".sol";
}

void SharedObject::load() {
    std::string     path = filePath();
    std::error_code error;
    if (!fs::exists(path, error)) return;
    std::string text;
    if (!readWhole(path, text)) {
        setAside(path);
        return;
    }
    if (text.empty()) return;
    try {
        arc::Dynamic value = tamsk::Unserializer::run(text);
        if (value.kind() != arc::Dynamic::Kind::Record) throw arc::Error("not a record");
        data = value;
    } catch (const arc::Error&) {
        setAside(path);
    }
}

SharedObjectFlushStatus SharedObject::flush() {
    // Only a record reads back as a record; anything else put into data cannot be stored.
    if (data.kind() != arc::Dynamic::Kind::Record) return SharedObjectFlushStatus::PENDING;
    if (data.stringMap().empty()) return SharedObjectFlushStatus::FLUSHED;
    std::string text = tamsk::Serializer::run(data);
    return writeAtomically(filePath(), text) ? SharedObjectFlushStatus::FLUSHED : SharedObjectFlushStatus::PENDING;
}

void SharedObject::setAsideFile() {
    data = arc::Dynamic::makeRecord();
    std::error_code error;
    if (fs::exists(filePath(), error)) setAside(filePath());
}

void SharedObject::clear() {
    data = arc::Dynamic::makeRecord();
    std::error_code ignored;
    fs::remove(filePath(), ignored);
}

}  // namespace dais
