#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
/// storage directory, as save-data text. One object per (local path, name) for the process; its file is read when
/// the object is made, and again only when another process has replaced it (takeReplacement, flush).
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

    /// Writes the record when this run has changed it since this object last read or wrote its file: an empty record,
    /// or one left as it was, writes nothing and reports FLUSHED, so a game that changed nothing never writes over a
    /// save that another game stored meanwhile. When another process has replaced the file since, the record takes
    /// that file in first (takeReplacement), so only the fields this run changed go over the other's. The file is
    /// replaced atomically through a new temporary file, and only by text that reads back as a record within
    /// MAX_FILE_BYTES: a failure (PENDING, with the reason on one line of the log) leaves the previous file whole, as
    /// does a file this object must not write over (PENDING). A value too large or too deep to read back is such a
    /// failure, found while it is written; any other value the writer refuses (a function) throws.
    SharedObjectFlushStatus flush();
    /// As flush, but only over the file this object last read or wrote: none, and nothing written, when another
    /// process has replaced it since. The caller then reads it with takeReplacement, merges what it must and tries
    /// again. The check and the replacement run while no other game's flush of a save in the same folder can.
    std::optional<SharedObjectFlushStatus> flushUnlessReplaced();
    /// When another process has replaced or removed the file since this object last read or wrote it: reads it again
    /// and returns its record, after bringing it into `data`: each field this run has not changed takes the file's
    /// value, or goes where the file has it no more, and each field this run changed keeps this run's. The file read
    /// is the one later changes are counted from. A file that is gone gives an empty record; so does one that does
    /// not read as a save, which brings nothing in and is left for the next write to replace. None, and nothing
    /// read, while the file is still the one this object knows.
    std::optional<lang::Dynamic> takeReplacement();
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

    ~SharedObject() override;

private:
    struct Known;

    SharedObject();

    void load();
    /// The record the file at `path` holds now; an empty one for a missing, empty or unusable file (set aside, as
    /// getLocal says). Remembers the file read as the one this object knows.
    lang::Dynamic readFile(const std::string& path);
    /// Each field of a record and a print of its value (none for one no save holds), in the record's order.
    using FieldPrints = std::vector<std::pair<std::string, std::optional<size_t>>>;
    /// Brings the record of a replacement into `data`: the fields this run changed keep this run's values.
    void bringIn(const lang::Dynamic& theirs);
    /// Remembers the fields as the known file holds them.
    void rememberFields(FieldPrints fields);
    bool mayWrite() const;
    /// Writes the record unless it is the known file's (FLUSHED) or the file is no longer the one this object
    /// knows (none).
    std::optional<SharedObjectFlushStatus> writeIfChanged();

    std::string _name;
    std::string _localPath;
    bool        _keepsUnusableFile = false;  ///< an unusable file that could not be set aside stays untouched
    /// The file as this object last read or wrote it, and what each field of the record held there.
    std::unique_ptr<Known> _known;
};

}  // namespace dais
