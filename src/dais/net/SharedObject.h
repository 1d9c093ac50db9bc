#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lang/Dynamic.h"
#include "lang/Error.h"
#include "lang/Object.h"

namespace dais {

/// A refused save name or local path.
class SharedObjectError : public arc::Error {
public:
    using arc::Error::Error;
};

enum class SharedObjectFlushStatus { FLUSHED = 0, PENDING = 1 };

/// A named record of values kept for the whole run and stored in one ".sol" file per name in the application
/// storage directory, as save-data text. One object per (local path, name) for the process; its file is read once,
/// when the object is made.
class SharedObject : public arc::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.net.SharedObject";

    /// The process's object for the name, read from its file on first use. Throws SharedObjectError
    /// ("Error #2134: Cannot create SharedObject.") for an empty name, a name holding one of ` ~%&\;:"',<>?#`,
    /// or a local path that would leave the storage directory.
    static std::shared_ptr<SharedObject> getLocal(const std::string&                name,
                                                  const std::optional<std::string>& localPath = std::nullopt);
    /// Flushes every object, in the order they were made; the application calls it when it exits.
    static void flushAll();
    /// Forgets every object without writing, as a new process would start; the next getLocal reads the files again.
    static void unloadAll();

    /// The record; fields are read and written by name. Always a record.
    arc::Dynamic data;

    /// Writes the record when it has fields (an empty record writes nothing and reports FLUSHED). The file is
    /// replaced atomically: a failure (PENDING) leaves the previous file whole. A value the writer refuses throws.
    SharedObjectFlushStatus flush();
    /// The record becomes a new empty record and the file is deleted; a failure to delete is ignored.
    void clear();
    /// For a file whose contents the caller cannot use: the file is kept beside under a ".corrupt" name, as an
    /// unreadable file is at load, and the record becomes a new empty record.
    void setAsideFile();

    const std::string& get_name() const { return _name; }
    const std::string& get_localPath() const { return _localPath; }
    /// Where the file of this object lies.
    std::string filePath() const;

private:
    SharedObject() = default;

    void load();

    std::string _name;
    std::string _localPath;
};

}  // namespace dais
