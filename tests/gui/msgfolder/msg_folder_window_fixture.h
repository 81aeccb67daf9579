// The message folder compiler shown offscreen in a temporary working folder, with every dialog
// answered from a script and a fake desktop opener first in PATH; the compiler's program-wide
// data are put back to their start values around it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <cstring>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "data/dati.h"
#include "msgfolder/sdimain.h"
#include "platform/gui/dialog_seam.h"
#include "support/temp_folder.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using kv::DialogAnswer;
using kv::DialogKind;
using kv::DialogRecord;
using kv::MsgButtons;
using kv::MsgIcon;
using kv::MsgResult;

using GridRows = std::vector<std::pair<QString, QString>>;

class MsgFolderWindowTest : public testing::Test, protected kv::test::TempFolder {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folderValid());
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(path()));
        previousPath_ = qgetenv("PATH");
        installOpener();
        resetSharedState();
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
    }

    void TearDown() override {
        form_.reset();
        resetSharedState();
        qputenv("PATH", previousPath_);
        QDir::setCurrent(previousDir_);
    }

    static void resetSharedState() {
        resetDataState();
        resetMsgFolderState();
    }

    // A fake "xdg-open" that notes its arguments, and notes again when it is about to end, a
    // moment later: a caller that does not wait returns before the second note. It ends with
    // `exitStatus` (xdg-open ends with 3 when it finds no program for the file).
    void installOpener(int exitStatus = 0) {
        QDir().mkpath(path("bin"));
        writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                      QFile::encodeName(path("opened")) + "\"\nsleep 0.3\n" +
                                      "echo done > \"" + QFile::encodeName(path("finished")) +
                                      "\"\nexit " + QByteArray::number(exitStatus) + "\n");
        QFile::setPermissions(path("bin/xdg-open"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(path("bin")) + ":" + previousPath_);
    }
    // No opener anywhere on PATH.
    void removeOpener() { qputenv("PATH", QFile::encodeName(path("empty"))); }

    // The user clicks the action's tool bar button, or its item on the menu bar.
    void click(QAction* action) {
        if (QWidget* button = form_->ToolBar1->widgetForAction(action)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        const QRect item = form_->MainMenu1->actionGeometry(action);
        ASSERT_FALSE(item.isEmpty()) << action->objectName().toStdString();
        QTest::mouseClick(form_->MainMenu1, Qt::LeftButton, {}, item.center());
    }

    // A key pressed in the active window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(form_.get(), key, modifiers);
    }

    // Opens `chosen` with Open-create, answering the dialogs that follow the folder browser.
    std::vector<DialogRecord> openFolder(const QString& chosen,
                                         std::vector<DialogAnswer> answers = {}) {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok(chosen));
        for (DialogAnswer& a : answers)
            dialogs.answer(std::move(a));
        click(form_->MsgFolder);
        EXPECT_EQ(dialogs.pending(), 0u) << "every scripted answer used";
        EXPECT_EQ(dialogs.unanswered(), 0) << "no dialog left without an answer";
        return dialogs.shown();
    }

    // A folder "card/MSGTELK" holding `index` and the given message files.
    void makeFolder(const QByteArray& index,
                    const std::vector<std::pair<const char*, int>>& waves = {}) {
        writeFile("card/MSGTELK/MSGLIST.TXT", index);
        for (const auto& [name, size] : waves)
            writeFile(QStringLiteral("card/MSGTELK/") + name, QByteArray(size, 'w'));
    }

    GridRows grid() const {
        GridRows rows;
        for (int r = 0; r < form_->Lista->rowCount(); ++r) {
            const QTableWidgetItem* key = form_->Lista->item(r, 0);
            const QTableWidgetItem* value = form_->Lista->item(r, 1);
            rows.emplace_back(key ? key->text() : QString(), value ? value->text() : QString());
        }
        return rows;
    }

    QByteArray index() const { return readFile("card/MSGTELK/MSGLIST.TXT"); }

    QString previousDir_;
    QByteArray previousPath_;
    std::unique_ptr<TSDIAppForm> form_;
};

// A message box as the seam recorded it.
inline void expectBox(const DialogRecord& r, const QString& text, const QString& caption,
                      MsgButtons buttons, MsgIcon icon) {
    EXPECT_EQ(r.kind, DialogKind::MessageBox);
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.caption, caption);
    EXPECT_EQ(r.buttons, buttons);
    EXPECT_EQ(r.icon, icon);
}

// The "Errore" box of a system error: what could not be done, with which file or folder, and
// the system's text.
inline QString systemErrorText(int error, const QString& action, const QString& path) {
    return action + "\n" + path + "\n" + QString::fromLocal8Bit(std::strerror(error));
}
inline void expectSystemError(const DialogRecord& r, int error, const QString& action,
                              const QString& path) {
    expectBox(r, systemErrorText(error, action, path), "Errore", MsgButtons::Ok,
              MsgIcon::Information);
    EXPECT_EQ(r.owner, nullptr);
}
