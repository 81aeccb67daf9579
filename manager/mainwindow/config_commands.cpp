// TForm1: the Config menu: editor, transfers, configuration files and defaults.
#include <QAction>
#include <QByteArrayView>
#include <atomic>

#include "data/config_file.h"
#include "data/datamodule.h"
#include "data/dati.h"
#include "editor/config.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "platform/core/atomic_file.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/show_last_error.h"

namespace {

constexpr char kOpenFilter[] = "Configuration files (*.cfi)|*.cfi|All files (*.*)|*.*";
constexpr char kOpenTitle[] = "Load configuration from file";
constexpr char kSaveFilter[] = "Configuration files (*.cfi)|*.cfi|All Files (*.*)|*.*";
constexpr char kSaveTitle[] = "Save current configuration to file";
constexpr char kSaveInitialDir[] = ".";

// What failed, named in the "Errore" box above the file and the reason.
const QString kSaveFailed = QStringLiteral("Could not save the configuration file");
const QString kOpenFailed = QStringLiteral("Could not read the configuration file");

// Hands a configuration transfer to the link: the window stays disabled until the link has
// moved all blocks or recovered from a failure, so nothing touches ConfigImage meanwhile.
void requestTransfer(TForm1& form, std::atomic<int>& request) {
    if (ConnectionState.load() == csNotConnected)
        return;
    // A player never serves a transfer; the Config menu is off in its layout, and a command that
    // still arrives must not leave the window disabled.
    if (form.playerPanelVisible())
        return;
    form.setFormEnabled(false);  // before the request: the link may serve it at once
    request = 1;
}

}  // namespace

// Modal: its own event loop goes on serving the link's main-thread calls. Available whatever the
// link's state.
void TForm1::Edit2Click(QObject*) {
    if (Form2 != nullptr)
        Form2->exec();
}

void TForm1::Edit1Click(QObject*) {
    requestTransfer(*this, reqConfigUpload);
}

void TForm1::Download1Click(QObject*) {
    requestTransfer(*this, reqConfigDownload);
}

void TForm1::Save1Click(QObject*) {
    kv::FileDialogOptions options;
    options.title = QString::fromLatin1(kSaveTitle);
    options.filter = QString::fromLatin1(kSaveFilter);
    options.initialDir = QString::fromLatin1(kSaveInitialDir);
    const QString chosen = kv::saveFileDialog(this, options);
    if (chosen.isEmpty())
        return;
    const QString name = configSaveName(chosen);
    // Written to a new file that replaces the old one only once complete: a failed save leaves
    // the old file as it was.
    const kv::FileResult written = kv::writeFileAtomic(
        name, QByteArrayView(ConfigImage.bytes.data(), qsizetype(ConfigImage.bytes.size())));
    if (!written) {
        ShowLastError(written.error, kSaveFailed, name);
        return;
    }
    if (ConfigOrigin.load() == coFile && name == ConfigFileName)
        ConfigModified = 0;
    showConfigOrigin();
}

void TForm1::Open1Click(QObject*) {
    kv::FileDialogOptions options;
    options.title = QString::fromLatin1(kOpenTitle);
    options.filter = QString::fromLatin1(kOpenFilter);
    const QString chosen = kv::openFileDialog(this, options);
    if (chosen.isEmpty())
        return;
    // A failed read leaves image and origin alone.
    const ConfigFileRead read = openConfigFile(chosen, ConfigImage.bytes);
    if (!read.result) {
        if (read.kind != kv::FileKind::Regular)
            ShowErrorText(kOpenFailed, chosen, kv::notRegularReason(read.kind));
        else
            ShowLastError(read.result.error, kOpenFailed, chosen);
        return;
    }
    ConfigFileName = chosen;
    ConfigOrigin = coFile;
    ConfigModified = 0;
    configChangedOnPc();
    showConfigOrigin();
}

void TForm1::Master01Click(QObject* Sender) {
    const auto* item = qobject_cast<const QAction*>(Sender);
    if (item == nullptr || DataModule1 == nullptr)
        return;
    bool isNumber = false;
    const int address = item->data().toInt(&isNumber);  // the item's Tag
    if (!isNumber || address < 0 || address >= kMasterCount)
        return;
    DefaultMasterAddress = address;
    DataModule1->defaultConfig(address);
    ConfigModified = 0;
    ConfigOrigin = coDefault;
    configChangedOnPc();
    showConfigOrigin();
}
