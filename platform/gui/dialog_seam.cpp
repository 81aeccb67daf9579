/*
 * Keeps one process-wide responder. Dialog code calls respondToDialog before building a real
 * dialog. ScriptedDialogs installs itself as that responder when constructed, answers dialogs in
 * the order they were queued, and puts back the previous responder when destroyed.
 */
#include "platform/gui/dialog_seam.h"

namespace kv {

namespace {

DialogResponder& installedResponder() {
    // A function-local static, built on first use and empty until a responder is set.
    static DialogResponder responder;
    return responder;
}

}  // namespace

DialogAnswer DialogAnswer::ok(QString text) {
    DialogAnswer a;
    a.accepted = true;
    a.text = std::move(text);
    return a;
}

DialogAnswer DialogAnswer::cancel() {
    return DialogAnswer{};
}

DialogAnswer DialogAnswer::press(MsgResult button) {
    DialogAnswer a;
    // Only Ok and Yes count as accepted; Cancel and No leave it false.
    a.accepted = button == MsgResult::Ok || button == MsgResult::Yes;
    a.button = button;
    return a;
}

DialogAnswer DialogAnswer::real() {
    DialogAnswer a;
    a.showReal = true;
    return a;
}

void setDialogResponder(DialogResponder responder) {
    installedResponder() = std::move(responder);
}

std::optional<DialogAnswer> respondToDialog(const DialogRecord& record) {
    // A copy: the responder may replace itself while it answers.
    DialogResponder responder = installedResponder();
    if (!responder) {
        return std::nullopt;
    }
    DialogAnswer answer = responder(record);
    if (answer.showReal) {
        return std::nullopt;
    }
    if (answer.whileShown) {
        answer.whileShown();
    }
    return answer;
}

ScriptedDialogs::ScriptedDialogs() : previous_(installedResponder()) {
    setDialogResponder([this](const DialogRecord& record) { return next(record); });
}

ScriptedDialogs::~ScriptedDialogs() {
    setDialogResponder(std::move(previous_));
}

ScriptedDialogs& ScriptedDialogs::answer(DialogAnswer answer) {
    answers_.push_back(std::move(answer));
    return *this;
}

DialogAnswer ScriptedDialogs::next(const DialogRecord& record) {
    shown_.push_back(record);
    // With the queue used up, for example two answers queued and a third dialog shown, the answer
    // is cancel() and unanswered becomes 1; the record is still kept.
    if (nextAnswer_ >= answers_.size()) {
        ++unanswered_;
        return DialogAnswer::cancel();
    }
    return answers_[nextAnswer_++];
}

}  // namespace kv
