// A card that is mounted read-only: every box names what could not be done and with which file or
// folder, above the system's text, and nothing is taken for done.
#include <sys/mount.h>

#include <QAction>
#include <cerrno>
#include <functional>

#include "msg_folder_window_fixture.h"

namespace {

// The folder mounted read-only onto itself while it lives, as a write-protected card is. Only
// root may mount; without it the tests that need one are skipped.
class ReadOnlyMount {
  public:
    explicit ReadOnlyMount(const QString& folder) : path_(QFile::encodeName(folder)) {
        if (::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        mounted_ = true;
        if (::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0)
            unmount();
    }
    ~ReadOnlyMount() { unmount(); }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mounted() const { return mounted_; }

  private:
    void unmount() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        mounted_ = false;
    }

    QByteArray path_;
    bool mounted_ = false;
};

// A box as expected: its text and caption.
struct Box {
    QString text;
    QString caption;
};

void expectBoxes(const std::vector<DialogRecord>& shown, std::size_t from,
                 const std::vector<Box>& boxes) {
    ASSERT_EQ(shown.size(), from + boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const DialogRecord& r = shown[from + i];
        EXPECT_EQ(r.kind, DialogKind::MessageBox) << i;
        EXPECT_EQ(r.text, boxes[i].text) << i;
        EXPECT_EQ(r.caption, boxes[i].caption) << i;
    }
}

const QString kLoadCaption = "Error loading message folder.";

}  // namespace

class ReadOnlyCardTest : public MsgFolderWindowTest {
  protected:
    QString card(const QString& name = {}) const {
        return name.isEmpty() ? path("card") : path("card/" + name);
    }
    QString readOnly(const QString& action, const QString& name) const {
        return systemErrorText(EROFS, action, card(name));
    }
};

// Opening: the folder cannot be made, the new index cannot be written, or the load report and
// the corrected index cannot be written.
TEST_F(ReadOnlyCardTest, OpeningSaysWhatCouldNotBeWritten) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<DialogAnswer> answers;  // after the folder browser
        std::vector<Box> boxes;             // after the folder browser and any title editor
        bool titleEditor;
        bool open;  // the folder stays open
    };
    const Case cases[] = {
        {"no MSGTELK on the card",
         [&] { QDir().mkpath(card()); },
         {DialogAnswer::ok()},
         {{readOnly("Could not create the folder", "MSGTELK"), "Errore"}},
         false,
         false},
        {"MSGTELK without an index",
         [&] { QDir().mkpath(card("MSGTELK")); },
         {DialogAnswer::cancel(), DialogAnswer::ok()},
         {{readOnly("Could not save the message list", "MSGTELK/MSGLIST.TXT"), "Errore"}},
         true,
         false},
        {"an index with a size to correct",
         [&] {
             makeFolder(";Spots\r\n005|Promo|99\r\n", {{"005.WAV", 12}});
         },
         {DialogAnswer::ok(), DialogAnswer::ok(), DialogAnswer::ok()},
         {{readOnly("Could not write the error log", "MSGTELK/error.log"), "Errore"},
          {"Save the list with the corrections?", kLoadCaption},
          {readOnly("Could not save the message list", "MSGTELK/MSGLIST.TXT"), "Errore"}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(card()).removeRecursively();
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
        c.prepare();
        const QStringList before = entries("card/MSGTELK");
        const ReadOnlyMount mount(card());
        if (!mount.mounted())
            GTEST_SKIP() << "a read-only mount needs root";
        const std::vector<DialogRecord> shown = openFolder(card(), c.answers);
        expectBoxes(shown, 1 + c.titleEditor, c.boxes);
        for (std::size_t i = 1 + c.titleEditor; i < shown.size(); ++i) {
            if (shown[i].caption == "Errore") {
                EXPECT_EQ(shown[i].owner, nullptr);
                EXPECT_EQ(shown[i].icon, MsgIcon::Information);
            }
        }
        EXPECT_EQ(form_->folderOpen(), c.open);
        EXPECT_EQ(entries("card/MSGTELK"), before) << "nothing written";
    }
}

// Commands on a folder whose card became read-only after it was opened: each says what it could
// not write, and the list stays as it was.
TEST_F(ReadOnlyCardTest, CommandsSayWhatCouldNotBeWrittenAndChangeNothing) {
    writeFile("src/Welcome.wav", "RIFF");
    const QByteArray list = ";Spots\r\n002|Intro|5\r\n";
    struct Case {
        const char* name;
        QAction* TSDIAppForm::*action;
        std::vector<DialogAnswer> answers;  // before the box
        QString box;
    };
    const Case cases[] = {
        {"Add",
         &TSDIAppForm::AddMsg,
         {DialogAnswer::ok(path("src/Welcome.wav")), DialogAnswer::ok("3")},
         readOnly("Could not write the file", "MSGTELK/003.WAV")},
        {"Delete",
         &TSDIAppForm::DeleteMsg,
         {DialogAnswer::ok()},
         readOnly("Could not save the message list", "MSGTELK/MSGLIST.TXT")},
        {"Change title",
         &TSDIAppForm::ChgTitle,
         {DialogAnswer::ok("New")},
         readOnly("Could not save the message list", "MSGTELK/MSGLIST.TXT")},
        {"Change description",
         &TSDIAppForm::ChgFile,
         {DialogAnswer::ok("New")},
         readOnly("Could not save the message list", "MSGTELK/MSGLIST.TXT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(card()).removeRecursively();
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
        makeFolder(list, {{"002.WAV", 5}});
        openFolder(card());
        ASSERT_TRUE(form_->folderOpen());
        const QStringList before = entries("card/MSGTELK");
        const ReadOnlyMount mount(card());
        if (!mount.mounted())
            GTEST_SKIP() << "a read-only mount needs root";

        kv::ScriptedDialogs dialogs;
        for (const DialogAnswer& a : c.answers)
            dialogs.answer(a);
        dialogs.answer(DialogAnswer::ok());
        click(form_.get()->*c.action);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.unanswered(), 0);
        ASSERT_EQ(dialogs.shown().size(), c.answers.size() + 1);
        expectBox(dialogs.shown().back(), c.box, "Errore", MsgButtons::Ok, MsgIcon::Information);
        EXPECT_EQ(dialogs.shown().back().owner, nullptr);
        EXPECT_EQ(grid(), GridRows({{"002", "Intro"}}));
        EXPECT_EQ(form_->Edit2->text(), "Spots");
        EXPECT_EQ(index(), list) << "the index as it was";
        EXPECT_EQ(entries("card/MSGTELK"), before);
    }
}
