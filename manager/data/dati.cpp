/*
 * Defines the manager's shared globals with their start values: every request flag cleared, the
 * configuration origin set to coDefault, the help language set to kStartHelpLanguage, and the
 * summer-time buffer zero-filled with ID 0.
 */
#include "data/dati.h"

TConfigImage ConfigImage;
TConfigImage editImage;

TMasterStatus MasterStatus;
TPlayerStatus PlayerStatus;
std::mutex StatusImageMutex;

std::array<std::uint8_t, kLegalTableBufferSize> LegalTable{};
std::uint32_t LegalTableId = 0;

std::atomic<int> reqMasterWrite{0};
std::atomic<int> reqMasterClockWrite{0};
std::atomic<int> reqConfigDownload{0};
std::atomic<int> reqConfigUpload{0};
std::atomic<int> reqPlayerWrite{0};
std::atomic<int> reqLegalTableSend{0};

std::atomic<LinkOperation> UsbOperation{LinkOperation::None};
std::atomic<int> UsbProgress{0};
std::atomic<int> FirstStatusAfterConnect{0};

std::atomic<int> ConfigOrigin{coDefault};
std::atomic<int> ConfigModified{0};
std::atomic<int> DefaultMasterAddress{0};
std::atomic<int> ConfigMasterAddress{0};

QString ConfigFileName;
QString HelpLanguage = QString::fromLatin1(kStartHelpLanguage);
QString Language;
QString MapFileValue;
std::array<QString, 10> LanguageList;

void configChangedOnPc() {
    // The flag is only cleared here; any upload the link worker has already started is not
    // affected by this store.
    reqConfigUpload = 0;
}
