// The application object of both programs: an exception thrown by an event handler is shown in
// the error box with its message, under the program's name, and the program goes on; the boxes
// that Qt's own dialogs make show their texts as plain text. The program runs its cases under
// that application object, so it has a main of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/gui/application.h"
#include "platform/gui/dialog_seam.h"
#include "support/dialog_user.h"
#include "support/event_pump.h"
#include "support/special_files.h"

namespace {

using kv::DialogAnswer;
using kv::DialogKind;
using kv::MsgButtons;
using kv::MsgIcon;

// An object whose handler of one event throws. The event is posted to it rather than raised by a
// click: Qt's widget code unwinds without its cleanups, so a throw through a button's click
// leaves a few of Qt's own objects behind, which the leak checker would report here.
class FaultyHandler : public QObject {
  public:
    explicit FaultyHandler(std::function<void()> fault) : fault_(std::move(fault)) {}

    static QEvent::Type faultEvent() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void raise() { QCoreApplication::postEvent(this, new QEvent(faultEvent())); }

    bool event(QEvent* event) override {
        if (event->type() != faultEvent()) {
            return QObject::event(event);
        }
        ++handled;
        fault_();
        return true;
    }

    int handled = 0;

  private:
    std::function<void()> fault_;
};

TEST(ApplicationTest, HandlerExceptionIsShownAndTheProgramGoesOn) {
    const struct {
        const char* name;
        std::function<void()> fault;
        const char* shown;
    } cases[] = {
        {"an exception with its message", [] { throw std::runtime_error("Disk full"); },
         "Disk full"},
        {"an exception of no known type", [] { throw 42; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok()).answer(DialogAnswer::ok());
        FaultyHandler handler(c.fault);

        handler.raise();
        ASSERT_TRUE(kv::test::pumpUntil([&] { return !dialogs.shown().empty(); }));
        const kv::DialogRecord& box = dialogs.shown().front();
        EXPECT_EQ(box.kind, DialogKind::MessageBox);
        EXPECT_EQ(box.text, c.shown);
        EXPECT_EQ(box.caption, "kv4720");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::Error);

        // The loop serves the next events: a queued call runs and the handler runs again.
        bool served = false;
        QMetaObject::invokeMethod(
            &handler, [&] { served = true; }, Qt::QueuedConnection);
        handler.raise();
        EXPECT_TRUE(kv::test::pumpUntil([&] { return served && dialogs.shown().size() == 2; }));
        EXPECT_EQ(handler.handled, 2);
    }
}

// A file dialog of Qt's puts the name typed into a box it makes itself ("not found", "delete?"),
// past the program's own box layer: shown as text all the same, and an <img> in it opens nothing
// (on the FIFO it names the main thread would block for good; the guard frees it and the case
// fails).
TEST(ApplicationTest, BoxesThatQtMakesItselfShowPlainText) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(kv::test::makeFifo(fifo));
    const QString text = "<img src=\"" + fifo + "\"><b>site</b>.cfi\nFile not found.";
    QString shown = QStringLiteral("(not shown)");
    Qt::TextFormat format = Qt::AutoText;
    kv::test::onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr || !box->isVisible())
            return false;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        format = label->textFormat();
        shown = label->text();
        box->grab();  // drawn once, as on the screen
        QTest::keyClick(box, Qt::Key_Escape);
        return true;
    });
    kv::test::FifoGuard guard({fifo}, std::chrono::seconds(3));
    QMessageBox::warning(nullptr, QStringLiteral("Load configuration from file"), text);
    EXPECT_FALSE(guard.stop()) << "the box opened the file its text names";
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("kv4720"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
