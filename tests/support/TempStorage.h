#pragma once

#include "dais/net/SharedObject.h"
#include "keel/system/StorageDirectory.h"
#include "support/TempFolder.h"

/// Points the storage directory at a fresh temporary directory and forgets every storage object, so each test
/// starts like a new process and never touches the user's real save files.
class TempStorage : public TempFolder {
public:
    TempStorage() {
        keel::StorageDirectory::setOverride(dir);
        dais::SharedObject::unloadAll();
    }
    ~TempStorage() {
        dais::SharedObject::unloadAll();
        keel::StorageDirectory::setOverride("");
    }
};
