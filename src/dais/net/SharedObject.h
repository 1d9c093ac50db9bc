#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "lang/Dynamic.h"
#include "lang/Error.h"
#include "lang/Object.h"

namespace dais {

/// A refused save name or local path.
class SharedObjectError : public lang::Error {
public:
    using lang::Error::Error;
};

enum class SharedObjectFlushStatus { FLUSHED = 0, PENDING = 1 };

/// A named record of values kept for the whole run and stored in one ".sol" file per name in the application
/// storage directory, as save-data text. One object per (local path, name) for the process; its file is read once,
/// when the object is made.
class SharedObject : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.net.SharedObject";
    /// The largest save file read; a larger one is set aside like a damaged one.
    static constexpr size_t MAX_FILE_BYTES = size_t(1) << 24;

    /// The process's object for the name, read from its file on first use. Only a regular file of at most
    /// MAX_FILE_BYTES is read; anything else in its place, or a file that does not read as a record (one that would
    /// build more than a reading may, tamsk::ReadBudget, included, and one with a string that the reader would change,
    /// tamsk::Unserializer::runExact), is renamed to "<file>.corrupt" (or "-2", "-3", ...)
    /// and the record starts empty. When it cannot be renamed it stays, and flush never writes over it. A file the
    /// system does not let us open or read (permissions, an I/O error) is left as it is: the record starts empty for
    /// this run and flush never writes over the file. The first call while an application runs makes its exit flush
    /// every object. Throws SharedObjectError ("Error #2134: Cannot create SharedObject.") for an empty name, a name
    /// holding one of ` ~%&\;:"',<>?#`, or a local path that would leave the storage directory. Temporary files of
    /// earlier writes beside the file are removed when no live writer can still rename them.
    static std::shared_ptr<SharedObject> getLocal(const std::string&                name,
                                                  const std::optional<std::string>& localPath = std::nullopt);
    /// Flushes every object, in the order they were made; a record the writer refuses is reported and skipped.
    /// The running application calls it when it exits.
    static void flushAll();
    /// Forgets every object without writing, as a new process would start; the next getLocal reads the files again.
    static void unloadAll();

    /// The record; fields are read and written by name. Always a record.
    lang::Dynamic data;

    /// Writes the record when it has fields (an empty record writes nothing and reports FLUSHED). The file is
    /// replaced atomically through a new temporary file, and only by text that reads back as a record within
    /// MAX_FILE_BYTES: a failure (PENDING, with the reason on one line of the log) leaves the previous file whole, as
    /// does a file this object must not write over (PENDING). A value too large or too deep to read back is such a
    /// failure, found while it is written; any other value the writer refuses (a function) throws.
    SharedObjectFlushStatus flush();
    /// The record becomes a new empty record and the file is deleted; a failure to delete is ignored.
    void clear();
    /// For a file whose contents the caller cannot use: the file is kept beside under a ".corrupt" name, as an
    /// unreadable file is at load (and, as there, left untouched by later flushes when it cannot be renamed), and
    /// the record becomes a new empty record.
    void setAsideFile();

    const std::string& get_name() const { return _name; }
    const std::string& get_localPath() const { return _localPath; }
    /// Where the file of this object lies; empty when there is no folder for saves (no home folder), and then
    /// nothing is read or written.
    std::string filePath() const;

private:
    SharedObject() = default;

    void load();

    std::string _name;
    std::string _localPath;
    bool        _keepsUnusableFile = false;  ///< an unusable file that could not be set aside stays untouched
};

}  // namespace dais
