// The report window on its own, offscreen: its form, where it shows itself, closing, lines with
// their attributes, and its tool bar's save and print driven by clicks with scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "platform/gui/dialog_seam.h"
#include "reportwindow/listForm.h"
#include "support/event_pump.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (const QString& text : list)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

namespace {

using kv::DialogAnswer;
using kv::DialogKind;
using kv::ScriptedDialogs;

class ReportWindowTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString path(const QString& name) const { return folder_.filePath(name); }

    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A short report the way another window writes one.
    void writeSample(const QString& caption = QStringLiteral("Status report")) {
        window_.setWindowTitle(caption);
        window_.clearReport();
        window_.setParagraphAlignment(Qt::AlignHCenter);
        window_.setUnderline(true);
        window_.setFontSize(12);
        window_.addLine(QStringLiteral("Status report of the master with address 3"));
        window_.setFontSize(8);
        window_.addLine(QString());
        window_.setUnderline(false);
        window_.setParagraphAlignment(Qt::AlignLeft);
        window_.addLine(QStringLiteral("Music level setting = 15"));
        window_.showReport();
    }

    void click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir folder_;
    TForm3 window_;
};

TEST_F(ReportWindowTest, FormAsDesigned) {
    TForm3& w = window_;
    EXPECT_FALSE(w.isVisible());  // hidden until a report shows it
    EXPECT_EQ(w.size(), QSize(541, 241));
    EXPECT_EQ(w.windowTitle(), "");
    EXPECT_EQ(w.windowModality(), Qt::NonModal);
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(w.font().pointSize(), 8);
    EXPECT_EQ(QFontInfo(w.font()).family(), "Tahoma");

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The tool bar over the whole width at the top, the text below it to the bottom.
    EXPECT_EQ(w.ToolBar1->geometry(), QRect(0, 0, 541, 25));
    EXPECT_EQ(w.RichEdit1->geometry(), QRect(0, 25, 541, 216));
    EXPECT_FALSE(w.RichEdit1->isReadOnly());
    EXPECT_EQ(w.RichEdit1->toPlainText(), "RichEdit1");

    const struct {
        QToolButton* button;
        QAction* action;
        const char* caption;
    } buttons[] = {{w.ToolButton1, w.save, "save"}, {w.ToolButton2, w.print, "print"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption);
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->defaultAction(), b.action);
        EXPECT_EQ(b.action->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.caption);
        EXPECT_FALSE(b.action->icon().isNull());
        EXPECT_TRUE(b.button->isVisible());
    }
    EXPECT_LT(w.ToolButton1->x(), w.ToolButton2->x());  // save, then print
    EXPECT_EQ(w.ImageList1[0].cacheKey(), w.print->icon().cacheKey());
    EXPECT_EQ(w.ImageList1[1].cacheKey(), w.save->icon().cacheKey());
}

TEST_F(ReportWindowTest, EveryShowingPlacesTheWindowButAVisibleOneStaysWhereTheUserPutIt) {
    writeSample();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(window_.pos(), QPoint(10, 10));

    window_.move(200, 150);  // the user moves it
    writeSample(QStringLiteral("Configuration report"));
    EXPECT_EQ(window_.pos(), QPoint(200, 150));

    window_.close();
    EXPECT_FALSE(window_.isVisible());
    writeSample();
    EXPECT_EQ(window_.pos(), QPoint(10, 10));
}

TEST_F(ReportWindowTest, ClosingOnlyHidesItAndDoesNotKeepTheProgramRunning) {
    QWidget mainWindow;
    mainWindow.show();
    writeSample();
    const QString text = window_.RichEdit1->toPlainText();

    window_.close();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(window_.RichEdit1->toPlainText(), text);
    EXPECT_EQ(window_.windowTitle(), "Status report");

    // With the report open, closing the main window still ends the program's message loop
    // (which ends with 1 only when it is still running at the deadline).
    writeSample();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(lastClosed.count(), 1);
}

TEST_F(ReportWindowTest, LinesTakeTheAttributesSetBeforeThemAndAClearLeavesNone) {
    EXPECT_EQ(window_.lineCount(), 1);  // the design-time text
    window_.clearReport();
    EXPECT_EQ(window_.lineCount(), 0);
    window_.addLine(QString());  // an empty line is a line
    EXPECT_EQ(window_.lineCount(), 1);
    window_.clearReport();

    writeSample();
    ASSERT_EQ(window_.lineCount(), 3);
    struct Look {
        QString text;
        Qt::Alignment alignment;
        bool underline;
        int points;
    };
    const Look expected[] = {
        {"Status report of the master with address 3", Qt::AlignHCenter, true, 12},
        {"", Qt::AlignHCenter, true, 8},
        {"Music level setting = 15", Qt::AlignLeft, false, 8},
    };
    QTextBlock block = window_.RichEdit1->document()->begin();
    for (const Look& look : expected) {
        SCOPED_TRACE(look.text.toStdString());
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text(), look.text);
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, look.alignment);
        // An empty line keeps its attributes too: they set its height.
        const QTextCharFormat format = block.charFormat();
        EXPECT_EQ(format.fontUnderline(), look.underline);
        EXPECT_EQ(format.fontPointSize(), look.points);
        EXPECT_FALSE(format.font().bold());
        EXPECT_FALSE(format.font().italic());
        EXPECT_EQ(QFontInfo(format.font()).family(), "Tahoma");  // the face nobody changed
        block = block.next();
    }

    // The next report replaces everything.
    window_.setWindowTitle(QStringLiteral("Configuration report"));
    window_.clearReport();
    window_.addLine(QStringLiteral("only line"));
    EXPECT_EQ(window_.lineCount(), 1);
    EXPECT_EQ(window_.RichEdit1->toPlainText(), "only line");
    EXPECT_EQ(window_.windowTitle(), "Configuration report");
}

TEST_F(ReportWindowTest, LinesOfAnUpdateReplaceTheTextAtItsEnd) {
    writeSample();
    const QString shown = window_.RichEdit1->toPlainText();
    window_.beginUpdate();
    window_.clearReport();
    window_.setUnderline(true);
    window_.addLine(QStringLiteral("first"));
    window_.setUnderline(false);
    window_.addLine(QString());
    window_.addLine(QStringLiteral("third"));
    EXPECT_EQ(window_.lineCount(), 3);                   // the lines written so far
    EXPECT_EQ(window_.RichEdit1->toPlainText(), shown);  // still the old report on screen
    window_.showReport();                                // ends the update
    EXPECT_EQ(window_.RichEdit1->toPlainText(), "first\n\nthird");
    EXPECT_EQ(window_.reportLines(), QStringList({"first", "", "third"}));
    EXPECT_TRUE(window_.RichEdit1->document()->begin().charFormat().fontUnderline());
    // The user may go on editing the new text, with undo.
    window_.RichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window_.RichEdit1, "!");
    EXPECT_EQ(window_.reportLines().last(), "third!");
    EXPECT_TRUE(window_.RichEdit1->document()->isUndoAvailable());
}

// Each report of the main window and the editor is written as an update; the text it replaces
// must go, or every report stays in memory until the program ends.
TEST_F(ReportWindowTest, AReplacedReportLeavesNoTextBehind) {
    for (int report = 1; report <= 3; ++report) {
        SCOPED_TRACE(report);
        window_.setWindowTitle(QStringLiteral("Configuration report"));
        window_.beginUpdate();
        window_.clearReport();
        for (int i = 0; i < 50; ++i)
            window_.addLine(QStringLiteral("report %1 line %2").arg(report).arg(i));
        window_.endUpdate();
        window_.showReport();
        const QList<QTextDocument*> texts = window_.findChildren<QTextDocument*>();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts.front(), window_.RichEdit1->document());
        EXPECT_EQ(window_.reportLines().front(), QStringLiteral("report %1 line 0").arg(report));
    }
    // A report written straight into the shown text keeps that one text too.
    writeSample();
    EXPECT_EQ(window_.findChildren<QTextDocument*>().size(), 1);
}

TEST_F(ReportWindowTest, ANewReportIsShownFromItsTop) {
    window_.clearReport();
    for (int i = 0; i < 200; ++i)
        window_.addLine(QStringLiteral("line %1 of a report wider than the window, so that it "
                                       "scrolls sideways as well as down")
                            .arg(i));
    window_.showReport();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    EXPECT_GT(window_.RichEdit1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(window_.RichEdit1->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window_.RichEdit1->horizontalScrollBar()->value(), 0);
}

TEST_F(ReportWindowTest, TheTextStaysPlainWhateverItHolds) {
    window_.clearReport();
    window_.addLine(QStringLiteral("<b>Unit</b> & <i>hall</i>"));
    EXPECT_EQ(window_.RichEdit1->toPlainText(), "<b>Unit</b> & <i>hall</i>");
}

TEST_F(ReportWindowTest, SaveWritesPlainTextLinesUnderTheExactNameChosen) {
    writeSample();
    const QByteArray expected =
        "Status report of the master with address 3\r\n\r\nMusic level setting = 15\r\n";
    // Rich text chosen, a name typed without extension, and an existing file replaced.
    ASSERT_TRUE(QFile(path("old.txt")).open(QIODevice::WriteOnly));
    for (const QString name : {"report.rtf", "report", "old.txt"}) {
        SCOPED_TRACE(name.toStdString());
        ScriptedDialogs dialogs;
        DialogAnswer answer = DialogAnswer::ok(path(name));
        answer.typeChanges = {{1, path(name)}};
        dialogs.answer(answer);
        click(window_.ToolButton1);
        ASSERT_EQ(dialogs.shown().size(), 1u);  // no overwrite question, no error
        const kv::DialogRecord& shown = dialogs.shown()[0];
        EXPECT_EQ(shown.kind, DialogKind::SaveFile);
        EXPECT_EQ(shown.filter, "Rich Text Format|*.rtf|Text|*.txt");
        EXPECT_EQ(shown.defaultExt, "");
        EXPECT_EQ(readFile(name), expected);
    }
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"old.txt", "report", "report.rtf"}));

    // Cancel writes nothing.
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::cancel());
    click(window_.ToolButton1);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(ReportWindowTest, ASaveThatFailsSaysWhatFailedWithWhichFileAndKeepsTheReport) {
    writeSample();
    const QString text = window_.RichEdit1->toPlainText();
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(path("missing/report.txt"))).answer(DialogAnswer::ok());
    click(window_.ToolButton1);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const kv::DialogRecord& box = dialogs.shown()[1];
    EXPECT_EQ(box.kind, DialogKind::MessageBox);
    EXPECT_EQ(box.caption, "Errore");
    EXPECT_EQ(box.text, "Could not save the report\n" + path("missing/report.txt") + "\n" +
                            QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(window_.RichEdit1->toPlainText(), text);
    EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).empty());
}

TEST_F(ReportWindowTest, AFileTypeChangeProposesTheLastNameWithABareExtensionNextTime) {
    writeSample();
    {
        // The type changed twice, then cancelled: the last name held counts.
        ScriptedDialogs dialogs;
        DialogAnswer answer = DialogAnswer::cancel();
        answer.typeChanges = {{2, path("first.rtf")}, {1, path("status.txt")}};
        dialogs.answer(answer).answer(DialogAnswer::cancel());
        click(window_.ToolButton1);
        click(window_.ToolButton1);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].defaultText, "");
        EXPECT_EQ(dialogs.shown()[1].defaultText, "status.");
        EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Files).empty());
    }
    {
        // A confirmed dialog stores the name chosen.
        ScriptedDialogs dialogs;
        DialogAnswer answer = DialogAnswer::ok(path("kept.txt"));
        answer.typeChanges = {{2, path("kept.txt")}};
        dialogs.answer(answer).answer(DialogAnswer::cancel());
        click(window_.ToolButton1);
        click(window_.ToolButton1);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[1].defaultText, path("kept.txt"));
    }
}

// The real save dialog: the user types a name with the rich-text extension, picks "Text" in
// the file-type list and saves. The field keeps the name typed, and that is the file written.
TEST_F(ReportWindowTest, TheSaveDialogKeepsTheTypedNameWhenTheFileTypeChanges) {
    writeSample();
    const QString typed = path("abc.rtf");
    QString fieldAfterTypeChange;
    QTimer::singleShot(0, &window_, [&] {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(kv::test::pumpUntil([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && dialog->isVisible();
        }));
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(field != nullptr && types != nullptr);
        field->setFocus();
        QTest::keyClicks(field, typed);
        ASSERT_EQ(types->currentText(), "Rich Text Format (*.rtf)");
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);  // the next entry, "Text"
        ASSERT_EQ(types->currentText(), "Text (*.txt)");
        fieldAfterTypeChange = field->text();
        QTest::keyClick(field, Qt::Key_Return);
    });
    click(window_.ToolButton1);
    EXPECT_EQ(fieldAfterTypeChange, typed);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"abc.rtf"}));
    EXPECT_TRUE(readFile("abc.rtf").startsWith("Status report of the master"));
    // The confirmed dialog stores the name chosen.
    EXPECT_EQ(window_.SaveDialog1.fileName, typed);
}

TEST(ReportSaveName, ExtensionCutToABareDot) {
    const struct {
        const char* name;
        const char* proposed;
    } cases[] = {
        {"/home/tech/report.rtf", "report."},  // the folder dropped
        {"report", "report."},                 // no dot: one is added
        {"site.2026.txt", "site.2026."},       // only the last extension goes
        {"/data/v1.2/notes", "notes."},        // a dot in a folder name does not count
        {"C:\\Reports\\hall.txt", "hall."},    // a name in the other system's form
        {"report.", "report."},
        {"", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameWithBareExtension(QString::fromUtf8(c.name)), c.proposed) << c.name;
}

// The text of a PDF, through pdftotext (poppler-utils).
QString pdfText(const QString& file, const QStringList& extra = {}) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), extra + QStringList{file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfTitle(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    if (!process.waitForFinished(30000))
        return {};
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    return {};
}

TEST_F(ReportWindowTest, PrintPrintsTheWholeReportUnderTheWindowCaption) {
    writeSample(QStringLiteral("Configuration report"));
    // The user's own change is printed as well.
    window_.RichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window_.RichEdit1, " (checked)");

    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(path("report.pdf")));
    click(window_.ToolButton2);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Print);
    EXPECT_EQ(dialogs.shown()[0].caption, "Configuration report");
    const QString text = pdfText(path("report.pdf"));
    EXPECT_TRUE(text.contains("Status report of the master with address 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Music level setting = 15 (checked)")) << text.toStdString();
    EXPECT_EQ(pdfTitle(path("report.pdf")), "Configuration report");
}

TEST_F(ReportWindowTest, CancellingThePrintDialogPrintsNothing) {
    writeSample();
    ScriptedDialogs dialogs;
    DialogAnswer cancel = DialogAnswer::cancel();
    cancel.text = path("report.pdf");  // where it would have gone
    dialogs.answer(cancel);
    click(window_.ToolButton2);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(path("report.pdf")));
}

TEST_F(ReportWindowTest, APrintThatFailsIsReported) {
    writeSample();
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(path("missing/report.pdf"))).answer(DialogAnswer::ok());
    click(window_.ToolButton2);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::MessageBox);
    EXPECT_EQ(dialogs.shown()[1].icon, kv::MsgIcon::Error);
    EXPECT_EQ(dialogs.shown()[1].text, "Printing failed");
    EXPECT_TRUE(window_.RichEdit1->toPlainText().contains("Music level"));
}

}  // namespace
