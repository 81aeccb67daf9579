// A main window built in a temporary working folder with no device attached, and the shared
// state put back to its start values around it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <vector>

#include "data/dati.h"
#include "data/name_lists.h"
#include "link/thread_usb.h"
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
        endWindow();
        resetSharedState();
        QDir::setCurrent(previousDir_);
    }

    static void resetSharedState() {
        resetDataState();
        resetLinkState();
        resetMainWindowState();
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
        // One window at a time, as in the program: a second one would take over its link worker.
        endWindow();
        form_ = std::make_unique<TForm1>();
        return *form_;
    }

    // Chooses `item` with the mouse as a user does: the first menu of `menus` from the menu bar,
    // each further one from the one before, the item from the last. The window must be shown.
    // False when a menu did not open (the window blocks its input).
    bool chooseFromMenu(std::initializer_list<QMenu*> menus, QAction* item) {
        const std::vector<QMenu*> path(menus);
        QWidget* from = form_->menuBar();
        QRect where = form_->menuBar()->actionGeometry(path.front()->menuAction());
        for (std::size_t i = 0; i < path.size(); ++i) {
            QTest::mouseClick(from, Qt::LeftButton, {}, where.center());
            if (!QTest::qWaitFor([&] { return path[i]->isVisible(); }, 2000))
                return false;
            from = path[i];
            where = path[i]->actionGeometry(i + 1 < path.size() ? path[i + 1]->menuAction() : item);
        }
        QTest::mouseClick(from, Qt::LeftButton, {}, where.center());
        return true;
    }

    // As the program ends: the link worker, which calls into the window, is joined before the
    // window is destroyed.
    void endWindow() {
        EXPECT_TRUE(shutdownLink());
        form_.reset();
    }

    template <typename T>
    T* child(const char* name) const {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir folder_;
    QString previousDir_;
    std::unique_ptr<TForm1> form_;
};
