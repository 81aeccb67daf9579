// A main window in a folder of its own, without a device, for the benchmarks on offscreen windows.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "mainwindow/form1.h"

struct OffscreenWindow {
    QTemporaryDir folder;
    QString previousDir = QDir::currentPath();
    std::unique_ptr<TForm1> form;
    OffscreenWindow() {
        QDir::setCurrent(folder.path());
        qputenv("KV4720_DEVICE", QFile::encodeName(folder.filePath("no-device")));
        form = std::make_unique<TForm1>();
    }
    ~OffscreenWindow() {
        form.reset();
        QDir::setCurrent(previousDir);
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;
};
