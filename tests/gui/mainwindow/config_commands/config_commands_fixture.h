// A main window with its data module, as the program makes them, for the Config menu's commands;
// the configuration image, its origin state and the transfer requests are put back around it.
#pragma once

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

#include "data/datamodule.h"
#include "data/dati.h"
#include "main_window_fixture.h"
#include "platform/gui/dialog_seam.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using ImageBytes = std::array<std::uint8_t, kConfigImageSize>;

// The configuration-origin state and the text that shows it.
struct OriginState {
    int origin = 0;
    int modified = 0;
    int defaultAddress = 0;
    int masterAddress = 0;
    QString fileName;
    QString text;
    bool operator==(const OriginState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const OriginState& s) {
    return out << "{origin " << s.origin << ", modified " << s.modified << ", default "
               << s.defaultAddress << ", master " << s.masterAddress << ", file \""
               << s.fileName.toStdString() << "\", text \"" << s.text.toStdString() << "\"}";
}

class ConfigCommandsTest : public MainWindowTest {
  protected:
    void TearDown() override {
        delete DataModule1;
        MainWindowTest::TearDown();
    }

    // The window, then the data module with the default of master 0, in the program's order.
    TForm1& startWithData() {
        TForm1& form = start();
        delete DataModule1;  // a test may start more than once
        DataModule1 = new TDataModule1();
        return form;
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    OriginState state() const {
        return {ConfigOrigin.load(),        ConfigModified.load(), DefaultMasterAddress.load(),
                ConfigMasterAddress.load(), ConfigFileName,        form_->statusPanelText(3)};
    }

    // What the configuration editor does when it keeps its changes.
    void markModified() {
        ConfigModified = 1;
        form_->showConfigOrigin();
    }

    // Runs a menu item with one scripted dialog answer and gives what the dialogs showed.
    std::vector<kv::DialogRecord> runWith(QAction* item, const kv::DialogAnswer& answer) {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(answer);
        // Further dialogs (an error box) are answered OK.
        dialogs.answer(kv::DialogAnswer::ok());
        item->trigger();
        return dialogs.shown();
    }
    std::vector<kv::DialogRecord> saveAs(const QString& name) {
        return runWith(form_->Save1, kv::DialogAnswer::ok(name));
    }
    std::vector<kv::DialogRecord> open(const QString& name) {
        return runWith(form_->Open1, kv::DialogAnswer::ok(name));
    }

    // Bytes that differ from their neighbours and from the other seeds' at every offset.
    static QByteArray pattern(int seed, qsizetype size) {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 251 + seed * 31) & 0xFF);
        return bytes;
    }
    static ImageBytes patternImage(int seed) {
        const QByteArray bytes = pattern(seed, qsizetype(kConfigImageSize));
        ImageBytes image{};
        std::copy(bytes.begin(), bytes.end(), image.begin());
        return image;
    }
    static QByteArray imageBytes() {
        return QByteArray(reinterpret_cast<const char*>(ConfigImage.bytes.data()),
                          qsizetype(ConfigImage.bytes.size()));
    }

    QStringList folderEntries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};
