// A prepared message folder: links, FIFOs, a device and directories under the names the compiler
// reads and writes. An SD card holds no links, so nothing in the folder is followed: nothing
// outside the folder changes, nothing blocks the window, and the user is told what was found.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "msg_folder_window_fixture.h"
#include "platform/gui/message_box.h"
#include "support/event_pump.h"
#include "support/special_files.h"

namespace {

const QString kLoadCaption = "Error loading message folder.";

// What every name under `root` is, links and special files told apart and never followed; a
// subtree can be left out.
std::map<QString, QByteArray> snapshot(const QString& root, const QString& leaveOut = {}) {
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = path.mid(root.size() + 1);
        if (!leaveOut.isEmpty() && name.startsWith(leaveOut + "/"))
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            out[name] = "gone";
        } else if (S_ISLNK(st.st_mode)) {
            out[name] = "link to " + QFile::symLinkTarget(path).toUtf8();
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            out[name] = file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : "unreadable";
        } else {
            out[name] = S_ISDIR(st.st_mode) ? "folder" : S_ISFIFO(st.st_mode) ? "fifo" : "device";
        }
    }
    return out;
}

class HostileFolderTest : public MsgFolderWindowTest {
  protected:
    QString folder(const QString& name = {}) const {
        return name.isEmpty() ? path("card/MSGTELK") : path("card/MSGTELK/" + name);
    }

    // Puts `kind` under `name` in the folder; what links point to lies in "elsewhere", beside the
    // card.
    void plant(const QString& name, const QString& kind) {
        const QString at = folder(name);
        QFile::remove(at);
        if (kind == "link") {
            ASSERT_TRUE(kv::test::makeLink(at, path("elsewhere/victim")));
        } else if (kind == "dangling link") {
            ASSERT_TRUE(kv::test::makeLink(at, path("elsewhere/none")));
        } else if (kind == "FIFO") {
            ASSERT_TRUE(kv::test::makeFifo(at));
        } else if (kind == "device link") {
            const QString device = kv::test::makeTestDevice(path("elsewhere"));
            ASSERT_FALSE(device.isEmpty());
            ASSERT_TRUE(kv::test::makeLink(at, device));
        } else if (kind == "directory") {
            ASSERT_TRUE(QDir().mkpath(at + "/inside"));
        } else {
            ASSERT_EQ(kind, "over 1 MiB");
            ASSERT_TRUE(kv::test::makeSparseFile(at, (1 << 20) + 1, ";Spots\n", "\n"));
        }
    }

    // Starts each case as the program starts, from a card and an "elsewhere" beside it that are
    // not there yet.
    void fresh() {
        QDir(path("card")).removeRecursively();
        QDir(path("elsewhere")).removeRecursively();
        form_.reset();
        resetSharedState();
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
    }

    // The window serves its events: a call queued now runs at once.
    bool answers() {
        bool ran = false;
        QTimer::singleShot(0, form_.get(), [&ran] { ran = true; });
        return kv::test::pumpUntil([&ran] { return ran; }, std::chrono::seconds(10));
    }

    void expectFolderClosed() {
        EXPECT_FALSE(form_->folderOpen());
        EXPECT_TRUE(form_->MsgFolder->isEnabled());
        EXPECT_FALSE(form_->AddMsg->isEnabled());
        EXPECT_FALSE(form_->Lista->isVisible());
        EXPECT_EQ(form_->StatusPanel1->text(), "Message folder: not selected");
    }
};

// The boxes shown after the folder browser: text and caption of each.
using Boxes = std::vector<std::pair<QString, QString>>;

void expectBoxes(const std::vector<DialogRecord>& shown, const Boxes& boxes) {
    ASSERT_EQ(shown.size(), boxes.size() + 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(shown[i + 1].kind, DialogKind::MessageBox) << i;
        EXPECT_EQ(shown[i + 1].text, boxes[i].first) << i;
        EXPECT_EQ(shown[i + 1].caption, boxes[i].second) << i;
    }
}

const char* const kKinds[] = {"link", "dangling link", "FIFO", "device link", "directory"};

}  // namespace

// A name under MSGLIST.TXT that is no regular file, or a file too large for an index, is no
// index: the user is told what it is, the folder is closed, and nothing is written.
TEST_F(HostileFolderTest, IndexThatIsNoFileClosesTheFolderAndWritesNothing) {
    const std::map<QString, QString> said = {
        {"link", "a symbolic link, not a file."},
        {"dangling link", "a symbolic link, not a file."},
        {"FIFO", "a named pipe (FIFO), not a file."},
        {"device link", "a symbolic link, not a file."},
        {"directory", "a directory, not a file."},
        {"over 1 MiB", "larger than 1 MiB, too large for a message list."},
    };
    for (const auto& [kind, what] : said) {
        SCOPED_TRACE(kind.toStdString());
        fresh();
        writeFile("elsewhere/victim", ";Elsewhere\r\n005|Promo|12\r\n");
        makeFolder(";Spots\r\n", {{"005.WAV", 12}});
        plant("MSGLIST.TXT", kind);
        const auto before = snapshot(path());

        kv::test::FifoGuard guard({folder("MSGLIST.TXT")});
        const std::vector<DialogRecord> shown = openFolder(path("card"), {DialogAnswer::ok()});
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        EXPECT_TRUE(answers());

        expectBoxes(shown, {{folder("MSGLIST.TXT") + " is " + what +
                                 "\nIt is not read as the message list: the folder is closed and "
                                 "nothing is written.",
                             kLoadCaption}});
        EXPECT_EQ(shown[1].owner, form_.get());
        EXPECT_EQ(shown[1].icon, MsgIcon::Warning);
        expectFolderClosed();
        EXPECT_EQ(snapshot(path()), before) << "nothing written, in the folder or outside";
    }
}

// The load report replaces whatever stands under error.log, never writing through it; a
// directory there cannot be replaced, and the user is told the system's reason.
TEST_F(HostileFolderTest, LoadReportReplacesTheNameItselfOrSaysWhyNot) {
    const QString askLog = "Errors found: open the error log?";
    const QString askSave = "Save the list with the corrections?";
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        fresh();
        writeFile("elsewhere/victim", "the victim's own text");
        makeFolder(";Spots\r\n005|Promo|99\r\n", {{"005.WAV", 12}});  // a size to correct
        plant("error.log", kind);
        const auto outside = snapshot(path(), "card/MSGTELK");
        const bool directory = QByteArray(kind) == "directory";

        kv::test::FifoGuard guard({folder("error.log")});
        const std::vector<DialogRecord> shown =
            directory ? openFolder(path("card"), {DialogAnswer::ok(), DialogAnswer::cancel()})
                      : openFolder(path("card"), {DialogAnswer::cancel(), DialogAnswer::cancel()});
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        EXPECT_TRUE(answers());

        if (directory) {
            // The report could not be written, so it is not offered.
            expectBoxes(
                shown,
                {{systemErrorText(EISDIR, "Could not write the error log", folder("error.log")),
                  "Errore"},
                 {askSave, kLoadCaption}});
            EXPECT_TRUE(QFileInfo(folder("error.log")).isDir());
        } else {
            expectBoxes(shown, {{askLog, kLoadCaption}, {askSave, kLoadCaption}});
            EXPECT_TRUE(kv::test::isRegular(folder("error.log")));
            EXPECT_EQ(readFile("card/MSGTELK/error.log").count("\r\n"), 3);
        }
        EXPECT_TRUE(form_->folderOpen());
        EXPECT_EQ(grid(), GridRows({{"005", "Promo"}}));
        EXPECT_EQ(index(), ";Spots\r\n005|Promo|99\r\n") << "Cancel: the index as it was";
        EXPECT_EQ(snapshot(path(), "card/MSGTELK"), outside) << "nothing changed outside";
    }
}

// A message name that is a link, a FIFO or a device is no message file: its row is discarded
// with a line of its own in the report, and nothing it points to is measured. A directory is no
// file at all: "file not found".
TEST_F(HostileFolderTest, MessageNameThatIsNoFileIsDiscardedAndReported) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        fresh();
        writeFile("elsewhere/victim", "secret");
        makeFolder(";Spots\r\n005|Promo|6\r\n007|Jingle|12\r\n", {{"007.WAV", 12}});
        plant("005.WAV", kind);
        const auto outside = snapshot(path(), "card/MSGTELK");

        kv::test::FifoGuard guard({folder("005.WAV")});
        const std::vector<DialogRecord> shown =
            openFolder(path("card"), {DialogAnswer::cancel(), DialogAnswer::cancel()});
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        EXPECT_TRUE(answers());

        ASSERT_EQ(shown.size(), 3u) << "the report and the corrected save are offered";
        EXPECT_EQ(grid(), GridRows({{"007", "Jingle"}}));
        EXPECT_EQ(msgFileSize[5], 0u) << "the size of what the link points to is not taken";
        const QByteArray line =
            QByteArray(kind) == "directory"
                ? "Row 2: file not found in message folder, discarded from list\r\n"
                : "Row 2: file in message folder is a link or a special file, not a regular "
                  "file, discarded from list\r\n";
        EXPECT_TRUE(readFile("card/MSGTELK/error.log").contains(line))
            << readFile("card/MSGTELK/error.log").toStdString();
        EXPECT_EQ(snapshot(path(), "card/MSGTELK"), outside) << "nothing changed outside";
    }
}

// A MSGTELK in the chosen folder that is a link leads out of the card: it is not taken.
TEST_F(HostileFolderTest, MsgtelkThatIsALinkIsNotTaken) {
    writeFile("elsewhere/MSGLIST.TXT", ";Elsewhere\r\n");
    QDir().mkpath(path("card"));
    ASSERT_TRUE(kv::test::makeLink(path("card/MSGTELK"), path("elsewhere")));
    const auto before = snapshot(path());
    const std::vector<DialogRecord> shown = openFolder(path("card"), {DialogAnswer::ok()});
    expectBoxes(
        shown,
        {{systemErrorText(EEXIST, "Could not create the folder", path("card/MSGTELK")), "Errore"}});
    expectFolderClosed();
    EXPECT_EQ(snapshot(path()), before);
}

// The boxes of this file as the user sees them, shown for real and saved as pictures: the refused
// index with a long path, and the log that no program could show.
TEST_F(HostileFolderTest, ScreenshotsOfTheBoxesThatSayWhatWasFound) {
    writeFile("elsewhere/victim", ";Elsewhere\r\n");
    makeFolder(";Spots\r\n");
    plant("MSGLIST.TXT", "link");
    std::vector<DialogRecord> shown = openFolder(path("card"), {DialogAnswer::ok()});
    ASSERT_EQ(shown.size(), 2u);
    const DialogRecord refused = shown[1];

    fresh();
    makeFolder(";Spots\r\n005|Promo|99\r\n", {{"005.WAV", 12}});
    installOpener(3);
    shown =
        openFolder(path("card"), {DialogAnswer::ok(), DialogAnswer::ok(), DialogAnswer::cancel()});
    ASSERT_EQ(shown.size(), 4u);
    const DialogRecord notShown = shown[2];

    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [box, file] : {std::pair{refused, "msgfolder_index_refused.png"},
                                    std::pair{notShown, "msgfolder_log_not_shown.png"}}) {
        bool saved = false;
        // The real box: grabbed once it is up, then closed.
        QTimer::singleShot(0, [&saved, name = folder + "/" + file] {
            ASSERT_TRUE(kv::test::pumpUntil([] { return QApplication::activeModalWidget(); }));
            QWidget* modal = QApplication::activeModalWidget();
            saved = modal->grab().toImage().save(name);
            modal->close();
        });
        kv::messageBox(form_.get(), box.text, box.caption, box.buttons, box.icon);
        EXPECT_TRUE(saved) << file;
    }
}
