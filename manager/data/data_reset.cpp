// The data layer's values put back to the program's start: a fixture calls this between tests.
#include <initializer_list>

#include "data/datamodule.h"
#include "data/dati.h"
#include "data/name_lists.h"

// Only the pointer is cleared; the module object itself is not destroyed here.
void resetDataState() {
    DataModule1 = nullptr;
    ConfigImage = {};
    editImage = {};
    {
        // Both status images are cleared under StatusImageMutex, held just for these two
        // assignments.
        std::lock_guard lock(StatusImageMutex);
        MasterStatus = {};
        PlayerStatus = {};
    }
    LegalTable = {};
    LegalTableId = 0;
    // Each request flag is an atomic, so every reset is an atomic store.
    for (std::atomic<int>* request : {&reqMasterWrite, &reqMasterClockWrite, &reqConfigDownload,
                                      &reqConfigUpload, &reqPlayerWrite, &reqLegalTableSend})
        *request = 0;
    UsbOperation = LinkOperation::None;
    for (std::atomic<int>* value : {&UsbProgress, &FirstStatusAfterConnect, &ConfigModified,
                                    &DefaultMasterAddress, &ConfigMasterAddress})
        *value = 0;
    ConfigOrigin = coDefault;
    ConfigFileName.clear();
    // The help language goes back to its start value, not to empty.
    HelpLanguage = QString::fromLatin1(kStartHelpLanguage);
    Language.clear();
    MapFileValue.clear();
    LanguageList.fill(QString());
    // Names are reset last, after the language state.
    resetNamesToDefaults();
}
