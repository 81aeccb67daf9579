// A main window built in a temporary working folder with no device attached, and the shared
// state put back to its start values around it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "data/dati.h"
#include "data/name_lists.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"

class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
        // A device path that does not exist: the link finds no device and keeps looking.
        qputenv("KV4720_DEVICE", QFile::encodeName(folder_.filePath("no-device")));
        resetSharedState();
    }

    void TearDown() override {
        form_.reset();
        resetSharedState();
        QDir::setCurrent(previousDir_);
    }

    static void resetSharedState() {
        HelpLanguage = QStringLiteral("italiano");
        Language.clear();
        MapFileValue.clear();
        LanguageList.fill(QString());
        resetNamesToDefaults();
        ConfigOrigin = coDefault;
        ConfigModified = 0;
        DefaultMasterAddress = 0;
        ConfigMasterAddress = 0;
        ConnectionState = csNotConnected;
        EditFlags = TEditFlags{};
    }

    // Files to find in the folder before the window starts.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(folder_.filePath(name)).path());
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(folder_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TForm1& start() {
        form_ = std::make_unique<TForm1>();
        return *form_;
    }

    template <typename T>
    T* child(const char* name) const {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir folder_;
    QString previousDir_;
    std::unique_ptr<TForm1> form_;
};
