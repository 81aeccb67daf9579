// The manager's shared data: configuration images, device images, the link's request flags,
// the configuration-origin state, the summer-time table and the settings strings.
//
// The main thread and the link worker share these. Plain integers are atomics; the status
// images are copied in and out under StatusImageMutex; ConfigImage is used on the main thread
// only: the link installs an uploaded image and copies the one a download sends there.
#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "data/config_image.h"
#include "data/status_images.h"
#include "data/usb_operation.h"

extern TConfigImage ConfigImage;
extern TConfigImage editImage;

extern TMasterStatus MasterStatus;
extern TPlayerStatus PlayerStatus;
extern std::mutex StatusImageMutex;

constexpr std::size_t kLegalTableBufferSize = 300;
extern std::array<std::uint8_t, kLegalTableBufferSize> LegalTable;
extern std::uint32_t LegalTableId;

// UsbRequests: raised (1) on the main thread, served and cleared (0) by the link worker.
extern std::atomic<int> reqMasterWrite;
extern std::atomic<int> reqMasterClockWrite;
extern std::atomic<int> reqConfigDownload;
extern std::atomic<int> reqConfigUpload;
extern std::atomic<int> reqPlayerWrite;
extern std::atomic<int> reqLegalTableSend;

// Main thread: the user has changed the configuration on the PC (opened a file, loaded a
// default, kept the editor's changes). An upload kept across a link failure is dropped, so that
// it cannot replace that newer work later; a transfer the user is waiting for blocks the window,
// so this never meets one.
void configChangedOnPc();

extern std::atomic<LinkOperation> UsbOperation;
extern std::atomic<int> UsbProgress;  // 0..15
extern std::atomic<int> FirstStatusAfterConnect;

enum : int { coDefault = 0, coMaster = 1, coFile = 2 };
extern std::atomic<int> ConfigOrigin;
extern std::atomic<int> ConfigModified;
extern std::atomic<int> DefaultMasterAddress;  // 0..5
extern std::atomic<int> ConfigMasterAddress;   // master flags byte, 0..255

extern QString ConfigFileName;
inline constexpr char kStartHelpLanguage[] = "italiano";
extern QString HelpLanguage;  // kStartHelpLanguage at start
extern QString Language;
extern QString MapFileValue;
extern std::array<QString, 10> LanguageList;

// Puts the values above, the name lists and DataModule1 back to what the program starts with,
// while no data module is there. The views the windows register are left to them.
void resetDataState();
