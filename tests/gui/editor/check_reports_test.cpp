// The five check-report buttons write their lists of the working copy into the report window:
// title, empty line, the matching records or "No match found", with the attributes set on the
// window's text and its face left as it was; printed to a PDF file, each reads as it is shown.
#include <QFontInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "editor_fixture.h"
#include "platform/gui/dialog_seam.h"
#include "reportwindow/listForm.h"
#include "support/printed_report.h"

namespace {

class CheckReportTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Form3 = new TForm3();
    }
    void TearDown() override {
        delete Form3;
        EditorTest::TearDown();
    }

    QStringList report(QPushButton* button) {
        click(button);
        return Form3->reportLines();
    }
};

}  // namespace

TEST_F(CheckReportTest, AnAllZeroImageListsEveryKeyAndMessageEventAndNothingElse) {
    TForm2& form = open();
    const struct {
        QPushButton* button;
        const char* title;
        int lines;  // below the title and the empty line
        const char* first;
    } reports[] = {
        {form.Button3, "Keys and inputs with message or output event associated", 1,
         "No match found"},
        {form.Button4, "Keys and inputs with no zones associated", 624, "Unit (1) - Key/input 1"},
        {form.Button5, "Message events with output event associated", 1, "No match found"},
        {form.Button6, "Message events with no messages or zones associated", 127,
         "Message event 1 - NO message - NO zones"},
        {form.Button7, "Programmed timer events", 1, "No match found"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.title);
        const QStringList lines = report(r.button);
        EXPECT_EQ(Form3->windowTitle(), r.title);
        ASSERT_EQ(lines.size(), r.lines + 2);
        EXPECT_EQ(lines[0], r.title);
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], r.first);
        EXPECT_TRUE(Form3->isVisible());
        EXPECT_TRUE(form.isVisible());  // the editor stays open
    }
    EXPECT_EQ(report(form.Button4).last(), "Unit (16) - ALL Esp. 2");
}

TEST_F(CheckReportTest, TitleLinesAreCentredUnderlinedAndLargeAndTheFaceIsLeftAlone) {
    ConfigImage.msgEvent(3)[KeyField::outEvent] = 65;
    Form3->setFontName(QStringLiteral("Courier"));  // as a main-window report may leave it
    TForm2& form = open();
    report(form.Button5);
    struct Look {
        QString text;
        Qt::Alignment alignment;
        bool underline;
        int points;
    };
    const Look expected[] = {
        {"Message events with output event associated", Qt::AlignHCenter, true, 12},
        {"", Qt::AlignHCenter, true, 12},
        {"Message event 3 - output event 65", Qt::AlignLeft, false, 8},
    };
    ASSERT_EQ(Form3->lineCount(), 3);
    QTextBlock block = Form3->RichEdit1->document()->begin();
    for (const Look& look : expected) {
        SCOPED_TRACE(look.text.toStdString());
        EXPECT_EQ(block.text(), look.text);
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, look.alignment);
        const QTextCharFormat format = block.charFormat();
        EXPECT_EQ(format.fontUnderline(), look.underline);
        EXPECT_EQ(format.fontPointSize(), look.points);
        EXPECT_TRUE(QFontInfo(format.font()).fixedPitch());  // still the fixed face
        block = block.next();
    }
    // The window's attributes are left as the report's last step set them.
    EXPECT_EQ(Form3->paragraphAlignment(), Qt::AlignLeft);
    EXPECT_FALSE(Form3->underline());
    EXPECT_EQ(Form3->fontSize(), 8);
    EXPECT_EQ(Form3->fontName(), "Courier");
}

// The lists read the working copy: a change not yet kept shows, and after No it is gone. The unit
// part of a line is the unit's caption as the main window shows it when the button is pressed.
TEST_F(CheckReportTest, ListsShowTheUnkeptChangesAndTheCurrentUnitNames) {
    TForm2& form = open();
    choose(form.CBUnit, 3);
    choose(form.CBKey, 37);
    click(cell(5, 0));
    UnitNames[3] = QStringLiteral("Desk");
    QStringList lines = report(form.Button4);
    EXPECT_EQ(lines.size(), 2 + 623);
    EXPECT_FALSE(lines.contains("Desk (4) - ALL Esp. 1"));
    EXPECT_TRUE(lines.contains("Desk (4) - ALL Esp. 2"));
    EXPECT_TRUE(lines.contains("Desk (4) - Key/input 1"));

    kv::ScriptedDialogs dialogs;
    dialogs.answer(kv::DialogAnswer::press(kv::MsgResult::No));
    form.close();
    open();
    lines = report(form.Button4);
    EXPECT_EQ(lines.size(), 2 + 624);
    EXPECT_TRUE(lines.contains("Desk (4) - ALL Esp. 1"));
}

// Whether a window is blocked by a modal window, as the application last told it.
class BlockedState : public QObject {
  public:
    explicit BlockedState(QWidget* window) { window->installEventFilter(this); }
    bool blocked = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) {
            blocked = true;
        } else if (event->type() == QEvent::WindowUnblocked) {
            blocked = false;
        }
        return false;
    }
};

// Shown from the editor's modal loop, the report window stays free for the user (to read, save
// or print a list) while the main window behind the editor is blocked.
TEST_F(CheckReportTest, TheReportWindowStaysFreeWhileTheEditorBlocksTheMainWindow) {
    QWidget mainWindow;
    mainWindow.show();
    const BlockedState main(&mainWindow);
    const BlockedState reports(Form3);
    TForm2 editor(QPixmap(QStringLiteral(KV4720_HELP_GLYPH)), &mainWindow);
    bool mainBlocked = false;
    bool reportsBlocked = true;
    QTimer::singleShot(0, &editor, [&] {
        click(editor.Button4);
        mainBlocked = main.blocked;
        reportsBlocked = reports.blocked;
        editor.close();
    });
    editor.exec();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_TRUE(mainBlocked);
    EXPECT_FALSE(reportsBlocked);
    EXPECT_FALSE(main.blocked);  // free again once the editor is closed
}

// Printed with the print dialog's default, a PDF file, each list reads as the window shows it, in
// the face that the window's text holds: Tahoma, or the fixed face that a configuration report
// leaves (on the screen a bitmap face that a page cannot embed).
TEST_F(CheckReportTest, EveryListPrintsAsTheWindowShowsIt) {
    ConfigImage.keyRecord(2, 5)[KeyField::msgNumber] = 14;
    ConfigImage.keyRecord(7, 36)[KeyField::outEvent] = 64;
    ConfigImage.msgEvent(3)[KeyField::outEvent] = 65;
    ConfigImage.msgEvent(4)[KeyField::msgNumber] = 8;
    auto timer = ConfigImage.timerEvent(5);
    timer[TimerField::outEvent] = 2;
    timer[TimerField::msgList] = 4;
    TForm2& form = open();
    const struct {
        const char* name;
        QPushButton* button;
        const char* face;     // the face the window's text holds before the list
        const char* picture;  // the first page as a picture to look at, or none
    } lists[] = {
        {"keys with an event", form.Button3, "Tahoma", nullptr},
        {"keys without zones", form.Button4, "Tahoma", "printed_check_keys_without_zones"},
        {"message events with an output", form.Button5, "Tahoma", nullptr},
        {"incomplete message events", form.Button6, "Tahoma", nullptr},
        {"programmed timers", form.Button7, "Tahoma", nullptr},
        {"keys without zones after a configuration report", form.Button4, "Courier",
         "printed_check_keys_without_zones_fixed"},
    };
    const QString pictures = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(pictures));
    int n = 0;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        Form3->setFontName(QString::fromLatin1(l.face));
        click(l.button);
        ASSERT_TRUE(Form3->isVisible());
        const QString pdf = folder_.filePath(QStringLiteral("list%1.pdf").arg(++n));
        {
            kv::ScriptedDialogs dialogs;
            dialogs.answer(kv::DialogAnswer::ok(pdf));
            QTest::mouseClick(Form3->ToolButton2, Qt::LeftButton);
            ASSERT_EQ(dialogs.shown().size(), 1u);  // the print dialog, and no error after it
        }
        const std::vector<kv::test::ShownLine> shown =
            kv::test::shownLines(*Form3->RichEdit1->document());
        ASSERT_GE(shown.size(), 2u);  // the title and at least one line
        const bool fixed = QLatin1String(l.face) == QLatin1String("Courier");
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].points, i == 0 ? 12 : 8) << i;
            EXPECT_EQ(shown[i].fixedPitch, fixed) << i;
        }
        kv::test::expectPrintedAsShown(pdf, shown);
        if (l.picture != nullptr) {
            EXPECT_TRUE(kv::test::pdfPagesAsPictures(pdf, pictures + "/" + l.picture, 1));
        }
    }
}
