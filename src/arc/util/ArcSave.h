#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/util/ArcSaveStatus.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"
#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace dais {
class SharedObject;
}

namespace arc {

/// A named save: bind a name, read and write the fields of `data`, then flush or close. The values live in the
/// platform's storage object of that name for the whole run and in its file across runs.
class ArcSave : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.util.ArcSave";
    using Callback = lang::Callback<void(bool)>;

    /// The bound record, the storage object's own, so writes to it are what the next flush stores. Null unbound.
    lang::Dynamic data;
    /// Null while unbound.
    std::optional<std::string> name;
    std::optional<std::string> path;

    /// Unbinds without writing, then binds the name; false (and unbound) when the name or path is refused.
    bool bind(const std::string& name, const std::optional<std::string>& path = std::nullopt);
    /// Writes the record; true when it was written (or had nothing to write). Unbound: false, callback not called.
    /// minFileSize has no effect. The callback receives the same result; one that destroys this save ends the flush
    /// there, one that drops it lets the flush finish (a close then unbinds), and the save goes after it.
    bool flush(int minFileSize = 0, const Callback& onComplete = nullptr);
    /// flush, then unbind whatever the result; unbound: false.
    bool close(int minFileSize = 0, const Callback& onComplete = nullptr);
    /// Writes the record only over the file this save last read or wrote: true when written (or nothing to write),
    /// false when it failed, none (nothing written) when another process has replaced the file since; then
    /// takeReplacement reads it. Stays bound. Unbound: false.
    std::optional<bool> flushUnlessReplaced();
    /// The record of the file when another process has replaced or removed it since this save last read or wrote
    /// it, after the fields this run left alone have taken its values in `data`; none otherwise, and unbound.
    std::optional<lang::Dynamic> takeReplacement();
    /// Deletes the file and empties the record; `data` stays the storage object's record. Unbound: false.
    bool erase();
    /// For a save whose contents the caller cannot use: the file is kept beside under a ".corrupt" name and the
    /// record starts empty. Unbound: false.
    bool setAside();
    bool isBound() const { return _sharedObject != nullptr; }

protected:
    /// Unbinds without writing; the storage object keeps its values for the run.
    void onDestroy() override;

private:
    void unbind();
    bool onDone(ArcSaveStatus status);

    std::shared_ptr<dais::SharedObject> _sharedObject;
    Callback                            _onComplete;
    bool                                _closeRequested = false;
};

}  // namespace arc
