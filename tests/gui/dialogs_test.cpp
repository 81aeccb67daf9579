// The dialog seam: scripted answers and what each dialog showed, the results of each kind of
// dialog, a print to PDF, and the real dialogs when no responder is installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <pwd.h>
#include <unistd.h>

#include "platform/gui/dialog_seam.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/input_box.h"
#include "platform/gui/message_box.h"
#include "platform/gui/print_dialog.h"
#include "platform/gui/show_last_error.h"
#include "support/dialog_user.h"
#include "support/special_files.h"

namespace {

using namespace kv;

// Four answers are queued and taken in order, one per dialog. inputBox gives the answer's text on
// OK and its default on cancel; inputQuery gives true and writes the answer into the value on OK,
// and gives false on cancel.
TEST(DialogSeam, InputBoxRecordsWhatItShowsAndCancelGivesTheDefault) {
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(QStringLiteral("Kitchen")))
        .answer(DialogAnswer::cancel())
        .answer(DialogAnswer::ok(QString()))
        .answer(DialogAnswer::cancel());

    EXPECT_EQ(inputBox("Edit box", "Max 20 Characters", "Unit"), "Kitchen");
    // Cancel gives back the default "3", not an empty string, so a caller cannot tell a cancel
    // from accepting the default.
    EXPECT_EQ(inputBox("Edit box", "Addr 0...5", "3"), "3");
    QString value = QStringLiteral("Unknown description");
    EXPECT_TRUE(inputQuery("Edit text box", "Enter a title", value));
    EXPECT_EQ(value, "");  // OK with an emptied field is an answer
    value = QStringLiteral("old");
    // On cancel, inputQuery returns false and leaves the caller's value exactly as it was set
    // before the call.
    EXPECT_FALSE(inputQuery("Edit text box", "Enter a title", value));
    EXPECT_EQ(value, "old");

    ASSERT_EQ(dialogs.shown().size(), 4u);
    const DialogRecord& first = dialogs.shown()[0];
    EXPECT_EQ(first.kind, DialogKind::InputBox);
    EXPECT_EQ(first.caption, "Edit box");
    EXPECT_EQ(first.text, "Max 20 Characters");
    EXPECT_EQ(first.defaultText, "Unit");
    EXPECT_EQ(dialogs.shown()[1].text, "Addr 0...5");
    EXPECT_EQ(dialogs.shown()[1].defaultText, "3");
    // The record keeps the value inputQuery held on entry, "Unknown description", as its default,
    // not the empty answer that replaced it.
    EXPECT_EQ(dialogs.shown()[2].defaultText, "Unknown description");
    // pending() counts queued answers that no dialog has taken yet. unanswered() counts dialogs
    // that came when the queue was already empty; EmptyQueueAnswersCancelWithoutBlocking shows it
    // reaching 4.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(dialogs.unanswered(), 0);
}

// Scripted answers map onto the buttons the box really has. A press of a button the box lacks (Yes
// on OkCancel) falls back to the cancel result. ok() on YesNoCancel picks Yes. cancel() gives
// Cancel where the box has it, otherwise No, and Ok on a box with only OK.
TEST(DialogSeam, MessageBoxGivesThePressedButton) {
    struct Case {
        MsgButtons buttons;
        DialogAnswer answer;
        MsgResult expected;
    };
    const Case cases[] = {
        {MsgButtons::OkCancel, DialogAnswer::press(MsgResult::Ok), MsgResult::Ok},
        {MsgButtons::OkCancel, DialogAnswer::cancel(), MsgResult::Cancel},
        {MsgButtons::OkCancel, DialogAnswer::press(MsgResult::Yes), MsgResult::Cancel},
        {MsgButtons::YesNoCancel, DialogAnswer::ok(), MsgResult::Yes},
        {MsgButtons::YesNoCancel, DialogAnswer::press(MsgResult::No), MsgResult::No},
        {MsgButtons::YesNoCancel, DialogAnswer::cancel(), MsgResult::Cancel},
        {MsgButtons::YesNo, DialogAnswer::cancel(), MsgResult::No},
        {MsgButtons::Ok, DialogAnswer::cancel(), MsgResult::Ok},
    };
    // A real owner widget is passed so the record can show that the owner pointer is kept as
    // given.
    QWidget owner;
    for (const Case& c : cases) {
        // Each case gets a fresh responder, so its only record is always at index 0 and answers
        // never leak between cases.
        ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        EXPECT_EQ(messageBox(&owner, "ARE YOU SURE ?", "Remove file from Message List", c.buttons,
                             MsgIcon::Warning),
                  c.expected);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const DialogRecord& r = dialogs.shown()[0];
        EXPECT_EQ(r.kind, DialogKind::MessageBox);
        EXPECT_EQ(r.owner, &owner);
        EXPECT_EQ(r.caption, "Remove file from Message List");
        EXPECT_EQ(r.text, "ARE YOU SURE ?");
        EXPECT_EQ(r.buttons, c.buttons);
        EXPECT_EQ(r.icon, MsgIcon::Warning);
    }
}

// With no answers queued, every dialog behaves as if cancelled and returns at once. inputBox gives
// its default, messageBox gives Cancel, and the file and folder dialogs give an empty string. All
// four are still recorded and each counts as unanswered.
TEST(DialogSeam, EmptyQueueAnswersCancelWithoutBlocking) {
    ScriptedDialogs dialogs;
    EXPECT_EQ(inputBox("Edit box", "Max 20 Characters", "Zone 1"), "Zone 1");
    EXPECT_EQ(messageBox(nullptr, "x", "y", MsgButtons::YesNoCancel), MsgResult::Cancel);
    EXPECT_EQ(saveFileDialog(nullptr, {}), "");
    EXPECT_EQ(browseForFolder(nullptr, "Message list folder"), "");
    EXPECT_EQ(dialogs.unanswered(), 4);
    EXPECT_EQ(dialogs.shown().size(), 4u);
}

// Responders nest like a stack: the newest one answers while it lives. When it is destroyed, the
// outer one answers again. The outer record count of 1 shows that the inner dialog never reached
// it.
TEST(DialogSeam, ResponderPutsThePreviousOneBack) {
    ScriptedDialogs outer;
    outer.answer(DialogAnswer::ok(QStringLiteral("outer")));
    {
        ScriptedDialogs inner;
        inner.answer(DialogAnswer::ok(QStringLiteral("inner")));
        EXPECT_EQ(inputBox("c", "p", "d"), "inner");
    }
    EXPECT_EQ(inputBox("c", "p", "d"), "outer");
    EXPECT_EQ(outer.shown().size(), 1u);
}

// The save dialog adds the default extension only when the chosen name has none. The dot in the
// folder name "a.b" does not count, so ".txt" is still added; "status.rtf" is kept as it is.
TEST(DialogSeam, FileDialogsRecordOptionsAndApplyTheDefaultExtension) {
    ScriptedDialogs dialogs;
    std::vector<std::pair<int, QString>> typeChanges;
    FileDialogOptions save;
    save.title = QStringLiteral("Save report");
    save.filter = QStringLiteral("Rich Text Format|*.rtf|Text|*.txt");
    save.defaultExt = QStringLiteral("txt");
    save.initialDir = QStringLiteral(".");
    save.fileName = QStringLiteral("report.rtf");
    save.typeChanged = [&](int index, const QString& name) {
        typeChanges.emplace_back(index, name);
    };

    DialogAnswer withTypeChange = DialogAnswer::cancel();
    // typeChanges replays the filter changes a user would make while the dialog is open. They
    // reach save.typeChanged even though this answer then cancels, which is why the third call
    // returns "".
    withTypeChange.typeChanges = {{2, QStringLiteral("/tmp/report.rtf")}};
    dialogs.answer(DialogAnswer::ok(QStringLiteral("/tmp/a.b/status")))
        .answer(DialogAnswer::ok(QStringLiteral("/tmp/status.rtf")))
        .answer(withTypeChange);

    EXPECT_EQ(saveFileDialog(nullptr, save), "/tmp/a.b/status.txt");
    EXPECT_EQ(saveFileDialog(nullptr, save), "/tmp/status.rtf");
    EXPECT_EQ(saveFileDialog(nullptr, save), "");
    ASSERT_EQ(typeChanges.size(), 1u);
    EXPECT_EQ(typeChanges[0].first, 2);
    EXPECT_EQ(typeChanges[0].second, "/tmp/report.rtf");

    // The record keeps the options as passed; the suggested fileName is stored as defaultText.
    const DialogRecord& r = dialogs.shown().at(0);
    EXPECT_EQ(r.kind, DialogKind::SaveFile);
    EXPECT_EQ(r.caption, "Save report");
    EXPECT_EQ(r.filter, "Rich Text Format|*.rtf|Text|*.txt");
    EXPECT_EQ(r.defaultExt, "txt");
    EXPECT_EQ(r.initialDir, ".");
    EXPECT_EQ(r.defaultText, "report.rtf");

    FileDialogOptions open;
    open.title = QStringLiteral("Open wave files");
    // These answers are queued after the first three have been used. shown() keeps growing for the
    // life of the responder, so these two dialogs land at indices 3 and 4.
    dialogs.answer(DialogAnswer::ok(QStringLiteral("/music/gong.wav")));
    dialogs.answer(DialogAnswer::ok(QStringLiteral("/media/sd")));
    EXPECT_EQ(openFileDialog(nullptr, open), "/music/gong.wav");
    EXPECT_EQ(browseForFolder(nullptr, "Message list folder", "/media"), "/media/sd");
    EXPECT_EQ(dialogs.shown().at(3).kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.shown().at(4).kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.shown().at(4).caption, "Message list folder");
    EXPECT_EQ(dialogs.shown().at(4).initialDir, "/media");
}

// Filters are "name|pattern" pairs. "*.*" becomes "*" and ";"-separated patterns become
// space-separated. " (pattern)" is appended unless the name already ends with it, so "Odd (x)"
// still gets "(*.cfi)". A trailing name with no pattern is dropped, and an empty string gives no
// filters.
TEST(FileDialogs, FiltersAndExtensionsInQtForm) {
    const std::pair<const char*, QStringList> filters[] = {
        {"Configuration files (*.cfi)|*.cfi|All files (*.*)|*.*",
         {"Configuration files (*.cfi)", "All files (*)"}},
        {"Rich Text Format|*.rtf|Text|*.txt", {"Rich Text Format (*.rtf)", "Text (*.txt)"}},
        {"Pictures|*.bmp;*.jpg", {"Pictures (*.bmp *.jpg)"}},
        {"wave files (*.wav)|*.wav", {"wave files (*.wav)"}},
        {"Odd (x)|*.cfi|dangling", {"Odd (x) (*.cfi)"}},
        {"", {}},
    };
    for (const auto& [vcl, qt] : filters) {
        EXPECT_EQ(toQtNameFilters(QString::fromLatin1(vcl)), qt) << vcl;
    }
    // The extension is added only when the last path part has no dot. A trailing dot counts as
    // having one ("status." stays as it is). An empty extension or an empty name leaves the name
    // unchanged.
    const std::tuple<const char*, const char*, const char*> names[] = {
        {"/tmp/a.b/status", "txt", "/tmp/a.b/status.txt"},
        {"/tmp/status.rtf", "txt", "/tmp/status.rtf"},
        {"/tmp/status.", "txt", "/tmp/status."},
        {"/tmp/status", "", "/tmp/status"},
        {"", "txt", ""},
    };
    for (const auto& [name, ext, expected] : names) {
        EXPECT_EQ(withDefaultExt(name, ext), expected) << name;
    }
}

TEST(DialogSeam, ShowLastErrorShowsTheSystemText) {
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok());
    // ENOENT is passed in explicitly, so the expected text is known without depending on the
    // current errno.
    ShowLastError(ENOENT);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const DialogRecord& r = dialogs.shown()[0];
    EXPECT_EQ(r.kind, DialogKind::MessageBox);
    EXPECT_EQ(r.owner, nullptr);
    EXPECT_EQ(r.caption, "Errore");
    // The text is the system's strerror message, decoded from the local 8-bit encoding, shown in
    // an ownerless Ok box with the Information icon.
    EXPECT_EQ(r.text, QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(r.buttons, MsgButtons::Ok);
    EXPECT_EQ(r.icon, MsgIcon::Information);
}

// In the seam, a print dialog answered with ok(path) sets the printer up to write a PDF at that
// path. cancel() returns false, and the test then checks the printer still works for the second,
// accepted dialog.
TEST(DialogSeam, PrintsToPdfThroughTheSeam) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Status report of the master with address 0"));

    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::cancel()).answer(DialogAnswer::ok(pdf));
    QPrinter printer;
    printer.setDocName(QStringLiteral("Status report"));
    EXPECT_FALSE(printDialog(printer, nullptr));
    ASSERT_TRUE(printDialog(printer, nullptr));
    // The file is only written here by the print itself, not by the dialog. The "%PDF-" header and
    // a size above 500 bytes show that real output reached the path.
    doc.print(&printer);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 500);
    EXPECT_EQ(dialogs.shown().at(0).kind, DialogKind::Print);
    // The print dialog's recorded caption is the printer's document name.
    EXPECT_EQ(dialogs.shown().at(0).caption, "Status report");
}

using kv::test::onNextModal;

// The act passed to onNextModal runs again and again while it returns false. The box is closed
// only once the worker's blocking call has been served. That call can complete only if the open
// box's own event loop handles queued calls sent to the main thread.
TEST(RealDialogs, MessageBoxServesWorkerCallsWhileOpen) {
    std::atomic<bool> served{false};
    QObject target;
    std::thread worker;
    onNextModal([&](QWidget* modal) {
        // joinable() marks the first call, so the worker is started exactly once however many
        // times the act runs.
        if (!worker.joinable()) {
            // A worker's blocking main-thread call, made while the box is open.
            worker = std::thread([&] {
                QMetaObject::invokeMethod(
                    &target, [&] { served = true; }, Qt::BlockingQueuedConnection);
            });
            return false;
        }
        if (!served) {
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            return false;
        }
        box->button(QMessageBox::No)->click();
        return true;
    });
    EXPECT_EQ(messageBox(nullptr, "Yes = save & quit\nNo = quit\nCancel = continue",
                         "Configuration is modified, save changes ?", MsgButtons::YesNoCancel),
              MsgResult::No);
    // The join returns because served was already true before No was clicked, so the worker's
    // blocking call had completed.
    worker.join();
    EXPECT_TRUE(served);
}

// With no responder installed, the real QInputDialog runs. Accepting it returns the edited text,
// while rejecting it returns the default even though the field was changed.
TEST(RealDialogs, InputBoxAndSaveDialog) {
    onNextModal([](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (box == nullptr) {
            return false;
        }
        EXPECT_EQ(box->windowTitle(), "Edit box");
        EXPECT_EQ(box->labelText(), "Max 20 Characters");
        EXPECT_EQ(box->textValue(), "Unit");
        box->setTextValue(QStringLiteral("Hall"));
        box->accept();
        return true;
    });
    EXPECT_EQ(inputBox("Edit box", "Max 20 Characters", "Unit"), "Hall");

    onNextModal([](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (box == nullptr) {
            return false;
        }
        box->setTextValue(QStringLiteral("typed"));
        box->reject();
        return true;
    });
    EXPECT_EQ(inputBox("Edit box", "Addr 0...5", "3"), "3");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogOptions save;
    save.title = QStringLiteral("Save current configuration to file");
    save.filter = QStringLiteral("Configuration files (*.cfi)|*.cfi|All Files (*.*)|*.*");
    save.initialDir = dir.path();
    save.defaultExt = QStringLiteral("cfi");
    onNextModal([](QWidget* modal) {
        // The user types the name once the dialog is up and has the keyboard, in its name
        // field. (Qt's selectFile() leaves a name field that has the keyboard as it is: the
        // dialog then saves nothing and opens its folder instead, again and again.)
        auto* box = qobject_cast<QFileDialog*>(modal);
        auto* field =
            box != nullptr ? box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (field == nullptr || !field->hasFocus()) {
            return false;
        }
        EXPECT_EQ(box->windowTitle(), "Save current configuration to file");
        // The "(*.*)" pattern shows up as "(*)" in the real dialog as well, not only in
        // toQtNameFilters.
        EXPECT_EQ(box->nameFilters(),
                  QStringList({"Configuration files (*.cfi)", "All Files (*)"}));
        QTest::keyClicks(field, QStringLiteral("master3"));
        QTest::keyClick(field, Qt::Key_Return);
        return true;
    });
    // The typed "master3" gets the default extension "cfi" and is placed in the initial folder.
    EXPECT_EQ(saveFileDialog(nullptr, save), dir.filePath(QStringLiteral("master3.cfi")));

    // The dialog keeps its last folder among Qt's own settings: this test program's, in a folder
    // of its own, never the account's, which the tests running beside rewrite.
    const std::string settings =
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().toStdString();
    // Qt's settings file must sit directly in XDG_CONFIG_HOME.
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    EXPECT_EQ(settings, config.filePath(QStringLiteral("QtProject.conf")).toStdString());
    const std::string home = QDir::homePath().toStdString();
    // The settings path must begin with the home folder followed by a slash.
    EXPECT_EQ(settings.rfind(home + '/', 0), 0u) << "not in the home folder " << home;
    // The home Qt reports must differ from the account's home in the password database, so the run
    // uses a home of its own.
    EXPECT_NE(home, getpwuid(getuid())->pw_dir) << "the account's home folder";
    // The folder the dialog last used is stored as a file URL under FileDialog/lastVisited, and it
    // must be the folder this test saved into.
    EXPECT_EQ(QSettings(QString::fromStdString(settings), QSettings::IniFormat)
                  .value("FileDialog/lastVisited")
                  .toString()
                  .toStdString(),
              QUrl::fromLocalFile(dir.path()).toString().toStdString());
}

// Box texts name files, folders and names from outside: a box draws them as they are, and an
// <img> in them opens nothing (a FIFO would block the box's thread; the guard frees it).
TEST(RealDialogs, BoxTextsAreDrawnAsTheyAre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(kv::test::makeFifo(fifo));
    const QString text = "<img src=\"" + fifo + "\"><b>Zone</b> & <i>more</i>";
    // The label that shows the text; the box is then closed as with Esc.
    struct Case {
        const char* name;
        const char* labelName;  // empty: the box's only label
        std::function<void()> show;
        std::function<DialogAnswer()> scripted;  // empty: no responder
    };
    const Case cases[] = {
        {"message box", "qt_msgbox_label", [&] { messageBox(nullptr, text, "Caption"); }, {}},
        {"message box shown for real by a responder", "qt_msgbox_label",
         [&] { messageBox(nullptr, text, "Caption"); }, [] { return DialogAnswer::real(); }},
        {"input box prompt", "", [&] { inputBox("Caption", text, "default"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A responder is installed only for cases that script an answer. DialogAnswer::real() lets
        // the real box appear while still recording what it showed.
        std::optional<ScriptedDialogs> dialogs;
        if (c.scripted) {
            dialogs.emplace();
            dialogs->answer(c.scripted());
        }
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        onNextModal([&](QWidget* modal) {
            // An empty labelName means the first QLabel the modal holds, which for the input box
            // is its prompt.
            auto* label = c.labelName[0] != '\0'
                              ? modal->findChild<QLabel*>(QString::fromLatin1(c.labelName))
                              : modal->findChild<QLabel*>();
            if (label == nullptr) {
                return false;
            }
            format = label->textFormat();
            shown = label->text();
            modal->grab();  // drawn once, as on the screen
            // reject is invoked by name through the meta-object, so one act closes both
            // QMessageBox and QInputDialog without a cast. The value the box returns is not
            // checked here.
            QMetaObject::invokeMethod(modal, "reject");
            return true;
        });
        // The guard is started before the box appears, so any open of the FIFO during drawing is
        // caught. stop() reporting true means the text's <img> opened the file.
        kv::test::FifoGuard guard({fifo}, std::chrono::seconds(3));
        c.show();
        EXPECT_FALSE(guard.stop()) << "the box opened the file its text names";
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown, text);
        if (dialogs) {
            EXPECT_EQ(dialogs->shown().size(), 1u) << "the real box is recorded too";
            EXPECT_EQ(dialogs->shown().at(0).text, text);
        }
    }
}

}  // namespace
