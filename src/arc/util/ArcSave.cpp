/*
 * Ties a name to a platform storage object and passes reading, writing and erasing on to it while
 * bound. flush and close both end in onDone, which runs the callback and then destroys the save if
 * close asked for it. bind may follow either, since it first clears whatever an earlier binding
 * left.
 */
#include "arc/util/ArcSave.h"

#include "arc/math/ArcNewLife.h"
#include "dais/net/SharedObject.h"
#include "lang/CallOut.h"

namespace arc {

bool ArcSave::bind(const std::string& saveName, const std::optional<std::string>& localPath) {
    unbind();
    // A binding is a new life, which `close` or `destroy` ends again.
    ArcNewLife::begin(*this);
    name = saveName;
    path = localPath;
    try {
        _sharedObject = dais::SharedObject::getLocal(saveName, localPath);
    } catch (const dais::SharedObjectError&) {
        // name and path were set before the attempt, so a refused name has to clear them again.
        unbind();
        return false;
    }
    data = _sharedObject->data;
    return true;
}

bool ArcSave::flush(int, const Callback& onComplete) {
    if (!isBound()) return false;
    _onComplete = onComplete;
    ArcSaveStatus status;
    try {
        status = _sharedObject->flush() == dais::SharedObjectFlushStatus::FLUSHED ? ArcSaveStatus::SUCCESS
                                                                                  : ArcSaveStatus::PENDING;
    } catch (const dais::SharedObjectError&) {
        status = ArcSaveStatus::ERROR;
    }
    return onDone(status);
}

bool ArcSave::close(int minFileSize, const Callback& onComplete) {
    // Set before flush, because onDone reads it inside that call.
    _closeRequested = true;
    return flush(minFileSize, onComplete);
}

std::optional<bool> ArcSave::flushUnlessReplaced() {
    if (!isBound()) return false;
    std::optional<dais::SharedObjectFlushStatus> status = _sharedObject->flushUnlessReplaced();
    if (!status) return std::nullopt;
    return *status == dais::SharedObjectFlushStatus::FLUSHED;
}

std::optional<lang::Dynamic> ArcSave::takeReplacement() {
    if (!isBound()) return std::nullopt;
    return _sharedObject->takeReplacement();
}

bool ArcSave::erase() {
    if (!isBound()) return false;
    _sharedObject->clear();
    // Fetched again so that `data` refers to the storage object's current record after the clear.
    data = _sharedObject->data;
    return true;
}

bool ArcSave::setAside() {
    if (!isBound()) return false;
    _sharedObject->setAsideFile();
    data = _sharedObject->data;
    return true;
}

void ArcSave::onDestroy() {
    unbind();
}

void ArcSave::unbind() {
    _sharedObject = nullptr;
    name.reset();
    path.reset();
    data = nullptr;
    _onComplete = nullptr;
    _closeRequested = false;
}

bool ArcSave::onDone(ArcSaveStatus status) {
    bool          success = status == ArcSaveStatus::SUCCESS;
    // The callback may destroy this save, so the guard is asked before _closeRequested is read;
    // the result is a local and can still be returned.
    lang::CallOut guard(*this);
    _onComplete.callIfSet(success);
    if (guard.destroyed()) return success;
    if (_closeRequested) destroy();
    return success;
}

}  // namespace arc
