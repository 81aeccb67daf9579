// The one seam of every modal dialog the programs show (message, input, file, folder and print
// dialogs). Without a responder the real Qt dialogs run; their own event loop keeps serving queued
// calls, so the link worker's main-thread calls go on while a dialog is open. A test installs a
// responder, usually a ScriptedDialogs queue, so that no dialog ever blocks and every dialog shown
// is recorded with what it showed. Main thread only.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace kv {

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Folder, Print };

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgResult { Ok, Cancel, Yes, No };

// What a dialog showed.
struct DialogRecord {
    DialogKind kind = DialogKind::MessageBox;
    const QWidget* owner = nullptr;
    QString caption;      // window caption or dialog title
    QString text;         // message text or input prompt
    QString defaultText;  // input default, or the file name a file dialog proposes
    QString filter;       // file filter as given ("Description|pattern|...")
    QString defaultExt;
    QString initialDir;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

// How the user closed a dialog.
struct DialogAnswer {
    bool accepted = false;
    std::optional<MsgResult> button;  // message boxes: the button pressed
    QString text;  // typed text, chosen file or folder, or the PDF a print goes to (may be empty)
    // File dialogs: file-type changes made before closing (1-based filter index, name then held).
    std::vector<std::pair<int, QString>> typeChanges;
    // Runs while the dialog counts as open, before the answer is taken (for example to pump the
    // event loop, as a real modal dialog does).
    std::function<void()> whileShown;
    // The real dialog runs as without a responder, for a test that looks at the dialog itself.
    bool showReal = false;

    static DialogAnswer ok(QString text = {});  // OK, or a message box's first button
    static DialogAnswer cancel();               // Cancel, Esc or the close box
    static DialogAnswer press(MsgResult button);
    static DialogAnswer real();
};

using DialogResponder = std::function<DialogAnswer(const DialogRecord&)>;

// Installs a responder for all dialogs; an empty one brings the real dialogs back.
void setDialogResponder(DialogResponder responder);

// Asks the installed responder, runs the answer's whileShown; nothing when none is installed or
// the answer is real().
std::optional<DialogAnswer> respondToDialog(const DialogRecord& record);

// A queue of answers, installed for its lifetime (the previous responder is put back after).
// A dialog shown with the queue empty is answered with cancel() and counted as unanswered.
class ScriptedDialogs {
  public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& answer(DialogAnswer answer);

    const std::vector<DialogRecord>& shown() const { return shown_; }
    std::size_t pending() const { return answers_.size() - nextAnswer_; }
    int unanswered() const { return unanswered_; }

  private:
    DialogAnswer next(const DialogRecord& record);

    std::vector<DialogAnswer> answers_;
    std::size_t nextAnswer_ = 0;
    std::vector<DialogRecord> shown_;
    int unanswered_ = 0;
    DialogResponder previous_;
};

}  // namespace kv
