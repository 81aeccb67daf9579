// The Report menu on the whole window: the pre-check's refusals, the reports as they land in the
// report window (caption, width, lines and their looks), a picture of a desk-unit report, and
// every report printed to a PDF file as the print dialog's default does, and the screen after a
// print.
#include <QAction>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "report_menu_fixture.h"
#include "reports/report_bodies.h"
#include "support/printed_report.h"

namespace {

using kv::DialogAnswer;
using kv::ScriptedDialogs;

// The report window as an earlier report left it, hidden again.
void leaveEarlierReport(TForm3& window) {
    window.setWindowTitle(QStringLiteral("earlier"));
    window.clearReport();
    window.addLine(QStringLiteral("earlier line"));
    window.hide();
}

}  // namespace

TEST_F(ReportMenuTest, PreCheckRefusesWithTheReasonAndLeavesTheReportWindowAlone) {
    const struct {
        const char* name;
        QAction* TForm1::*item;
        int connection;
        int origin;
        int modified;
        std::uint8_t configFlags;  // the master flags the configuration was uploaded with
        std::uint8_t masterFlags;  // the master flags the connected master reports
        const char* refusal;       // nullptr: the report is written
        const char* caption;
    } cases[] = {
        {"status, no device", &TForm1::Status1, csNotConnected, coMaster, 0, 0, 0,
         "No master connected", "Status Report"},
        {"status, searching", &TForm1::Status1, csSearching, coMaster, 0, 0, 0,
         "No master connected", "Status Report"},
        {"desk units, searching", &TForm1::Connectedunits1, csSearching, coMaster, 0, 0, 0,
         "No master connected", "Configuration Report"},
        {"I/O cards, no device, from a file", &TForm1::ConnectedIOcard1, csNotConnected, coFile, 0,
         0, 0, "No master connected", "Configuration Report"},
        {"I/O cards, from a file", &TForm1::ConnectedIOcard1, csConnected, coFile, 0, 0, 0,
         "Configuration not Uploaded", "Configuration Report"},
        {"timers, default", &TForm1::imers1, csConnected, coDefault, 0, 0, 0,
         "Configuration not Uploaded", "Configuration Report"},
        {"desk units, modified", &TForm1::Connectedunits1, csConnected, coMaster, 1, 1, 2,
         "Configuration modified", "Configuration Report"},
        {"I/O cards, master 2 then 3", &TForm1::ConnectedIOcard1, csConnected, coMaster, 0, 0x02,
         0x03, "Configuration is not uploaded from the connected master", "Configuration Report"},
        {"timers, master 2 then 3, chime on", &TForm1::imers1, csConnected, coMaster, 0, 0x82, 0x83,
         "Configuration is not uploaded from the connected master", "Configuration Report"},
        {"timers, chime switched off since the upload", &TForm1::imers1, csConnected, coMaster, 0,
         0x82, 0x02, nullptr, "Configuration report"},
        {"desk units, chime switched on since the upload", &TForm1::Connectedunits1, csConnected,
         coMaster, 0, 0x05, 0x85, nullptr, "Configuration report"},
        {"status of a master with the chime on, whatever the configuration", &TForm1::Status1,
         csConnected, coFile, 1, 0, 0x83, nullptr, "Status report"},
    };
    TForm1& form = startWithData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MasterStatus.bytes[MasterOffset::masterFlags] = c.masterFlags;
        form.refreshMasterPanel();
        ConnectionState = c.connection;
        ConfigOrigin = c.origin;
        ConfigModified = c.modified;
        ConfigMasterAddress = c.configFlags;
        leaveEarlierReport(*report_);

        ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok());
        (form.*c.item)->trigger();

        if (c.refusal != nullptr) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            const kv::DialogRecord& box = dialogs.shown()[0];
            EXPECT_EQ(box.kind, kv::DialogKind::MessageBox);
            EXPECT_EQ(box.text, c.refusal);
            EXPECT_EQ(box.caption, c.caption);
            EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
            EXPECT_EQ(box.buttons, kv::MsgButtons::Ok);
            EXPECT_EQ(box.owner, &form);
            EXPECT_EQ(report_->windowTitle(), "earlier");
            EXPECT_EQ(reportText(), QStringList{"earlier line"});
            EXPECT_FALSE(report_->isVisible());
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(report_->windowTitle(), c.caption);
            EXPECT_TRUE(report_->isVisible());
            // The title ends with the master's address, without the chime bit.
            const int address = c.masterFlags & 7;
            EXPECT_TRUE(reportText().value(0).endsWith(
                QStringLiteral("of the master with address %1").arg(address)))
                << reportText().value(0).toStdString();
        }
    }
}

TEST_F(ReportMenuTest, StatusReportShowsWhatThePanelShows) {
    MasterStatus.bytes[MasterOffset::levels + 1] = 2;  // music level 2: the bar at 18
    MasterStatus.bytes[MasterOffset::musicFlags] = 1 | MusicFlags::onRemote;
    MasterStatus.bytes[MasterOffset::unitStates + 3] = UnitState::present | 6;
    MasterStatus.bytes[MasterOffset::firmwareMajor] = 3;
    MasterStatus.bytes[MasterOffset::firmwareMinor] = 12;
    TForm1& form = startConnected(0x84);
    // The user drags the music level to position 5 before the next status read sends it.
    form.LevelBars[1]->setValue(5);
    form.Status1->trigger();

    const QStringList text = reportText();
    ASSERT_GE(text.size(), 3 + 36);
    EXPECT_EQ(text[0], "Status report of the master with address 4");
    EXPECT_TRUE(QRegularExpression(R"(^Creation date-hour: \d\d/\d\d/\d\d\d\d - \d\d:\d\d\.\d\d$)")
                    .match(text[1])
                    .hasMatch())
        << text[1].toStdString();
    EXPECT_EQ(text[2], "");
    EXPECT_EQ(text[3 + 2], "Music level setting = 15");
    EXPECT_EQ(text[3 + 25], "Music source selected = CD");
    EXPECT_EQ(text[3 + 26], "Music on Remote setting = ON");
    EXPECT_EQ(text[3 + 30], "Master address = 4");
    EXPECT_EQ(text[3 + 31], "Chime enable = ON");
    EXPECT_EQ(text[3 + 32], "Master firmware release = 3.12");
    EXPECT_EQ(text[3 + 36], "Desk microphone Unit (4)");
    EXPECT_EQ(text[3 + 38], "Priority = 6");
    EXPECT_EQ(text.last(), "");
    EXPECT_EQ(text[text.size() - 2], "Slave units connected to the master:");
}

TEST_F(ReportMenuTest, ASecondReportReplacesTheFirstAndTheWidthOfAConfigurationReportStays) {
    MasterStatus.bytes[MasterOffset::unitStates + 0] = UnitState::present;
    TForm1& form = startConnected();
    uploadedFrom(0);
    const QSize designed = report_->size();

    form.Connectedunits1->trigger();
    EXPECT_EQ(report_->windowTitle(), "Configuration report");
    EXPECT_EQ(report_->frameGeometry().width(), 800);
    EXPECT_EQ(report_->height(), designed.height());
    EXPECT_EQ(report_->lineCount(), 3 + 46 + 13 * 39);

    form.Status1->trigger();
    EXPECT_EQ(report_->windowTitle(), "Status report");
    EXPECT_EQ(report_->frameGeometry().width(), 800);
    const QStringList text = reportText();
    EXPECT_EQ(text.size(), 3 + 36 + 5 + 2);  // one desk unit, no slave
    for (const QString& line : text)
        EXPECT_FALSE(line.contains("Key") || line.contains("configuration report"))
            << line.toStdString();
}

TEST_F(ReportMenuTest, LinesInTheWindowCarryTheLookOfTheirStyle) {
    MasterStatus.bytes[MasterOffset::unitStates + 2] = UnitState::present;
    TForm1& form = startConnected();
    uploadedFrom(0);
    form.Connectedunits1->trigger();

    const struct {
        int line;
        Qt::Alignment alignment;
        bool underline;
        int points;
        bool fixed;
    } looks[] = {
        {0, Qt::AlignHCenter, true, 12, false},  // title
        {1, Qt::AlignHCenter, true, 8, false},   // creation line
        {3, Qt::AlignHCenter, true, 8, false},   // unit heading
        {5, Qt::AlignLeft, false, 8, false},     // address
        {9, Qt::AlignLeft, true, 8, true},       // key table header
        {10, Qt::AlignLeft, false, 8, true},     // key row
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.line);
        const QTextBlock block = line(look.line);
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, look.alignment);
        const QFont font = block.charFormat().font();
        EXPECT_EQ(font.underline(), look.underline);
        EXPECT_EQ(font.pointSize(), look.points);
        EXPECT_EQ(QFontInfo(font).fixedPitch(), look.fixed);
    }
    EXPECT_EQ(line(3).text(), "Configuration of desk microphone Unit (3)");
}

TEST_F(ReportMenuTest, AConfigurationReportThatFindsNothingSaysSo) {
    MasterStatus.bytes[MasterOffset::unitStates + 0] = UnitState::present;  // a desk unit only
    TForm1& form = startConnected(0x01);
    uploadedFrom(0x81);
    form.ConnectedIOcard1->trigger();
    EXPECT_EQ(reportText(),
              QStringList({"I/O cards configuration report of the master with address 1",
                           reportText().value(1), "", "NO I/O CARDS CONNECTED TO THE MASTER"}));
    const QTextBlock last = line(3);
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(last.charFormat().fontUnderline());
}

TEST_F(ReportMenuTest, WritesAScreenshotOfADeskUnitReport) {
    TForm1& form = startWithASite();
    form.Connectedunits1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report_.get()));
    EXPECT_EQ(report_->RichEdit1->verticalScrollBar()->value(), 0);  // read from the top
    report_->resize(report_->width(), 600);
    QCoreApplication::processEvents();

    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage picture = report_->grab().toImage();
    EXPECT_EQ(picture.size(), report_->size());
    EXPECT_TRUE(picture.save(folder + "/report_desk_units.png"));
}

// Printed with the print dialog's default, a PDF file, every report reads as the window shows it:
// the key tables and zone grids at the size of their style and in columns, every font embedded.
TEST_F(ReportMenuTest, EveryReportPrintsAsTheWindowShowsIt) {
    MasterStatus.bytes[MasterOffset::unitStates + 4] = UnitState::present | UnitState::ioCard;
    TForm1& form = startWithASite();
    // More of a site's configuration: inputs with messages and zones, a timer.
    ConfigImage.keyRecord(1, 0)[0] = 0x21;  // zones 1 and 6 of master 0
    ConfigImage.keyRecord(4, 3)[KeyField::msgNumber] = 45;
    auto timer = ConfigImage.timerEvent(2);
    timer[TimerField::days] = TimerDays::daily;
    timer[TimerField::outEvent] = 7;
    timer[TimerField::flags] = 3 | TimerFlags::enabled;
    timer[TimerField::msgList] = 9;

    const struct {
        const char* name;
        QAction* TForm1::*item;
        bool tables;          // the report holds fixed-pitch lines
        const char* picture;  // the first page as a picture to look at, or none
    } reports[] = {
        {"status", &TForm1::Status1, false, nullptr},
        {"desk units", &TForm1::Connectedunits1, true, "printed_desk_units"},
        {"I/O cards", &TForm1::ConnectedIOcard1, true, "printed_io_cards"},
        {"timers", &TForm1::imers1, false, nullptr},
    };
    const QString pictures = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(pictures));
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        (form.*r.item)->trigger();
        ASSERT_TRUE(report_->isVisible());
        const QString pdf = path(QString::fromLatin1(r.name).remove(' ').remove('/') + ".pdf");
        {
            ScriptedDialogs dialogs;
            dialogs.answer(DialogAnswer::ok(pdf));
            QTest::mouseClick(report_->ToolButton2, Qt::LeftButton);
            ASSERT_EQ(dialogs.shown().size(), 1u);  // the print dialog, and no error after it
        }
        const std::vector<kv::test::ShownLine> shown =
            kv::test::shownLines(*report_->RichEdit1->document());
        // Only the title is large; the tables are where the report has them.
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const kv::test::ShownLine& l) { return l.points == 12; }),
                  1);
        EXPECT_EQ(std::any_of(shown.begin(), shown.end(),
                              [](const kv::test::ShownLine& l) { return l.fixedPitch; }),
                  r.tables);
        kv::test::expectPrintedAsShown(pdf, shown);
        if (r.picture != nullptr) {
            EXPECT_TRUE(kv::test::pdfPagesAsPictures(pdf, pictures + "/" + r.picture, 1));
        }
    }
}

namespace {

// The report window as a user sees it below the report's header (its title and the creation
// line, which holds the time): everything under the line after the creation line.
QImage belowHeader(TForm3& window) {
    const QTextBlock afterHeader = window.RichEdit1->document()->findBlockByNumber(2);
    const int top = window.RichEdit1->viewport()->mapTo(&window, QPoint(0, 0)).y() +
                    window.RichEdit1->cursorRect(QTextCursor(afterHeader)).top();
    const QImage whole = window.grab().toImage();
    return whole.copy(0, top, whole.width(), whole.height() - top);
}

// Set in the program that this case starts again: there it draws the picture without the print.
constexpr char kUnprintedPicture[] = "KV4720_TEST_UNPRINTED_PICTURE";

}  // namespace

// A print leaves the screen's faces as they were: after a report is printed, the next one shows
// every fixed-pitch character that the window had not drawn before, as a program that never
// printed shows it. That program is this case run again, which leaves out only the print.
TEST_F(ReportMenuTest, AReportShownAfterAPrintLooksAsInAProgramThatNeverPrinted) {
    const QString unprinted = qEnvironmentVariable(kUnprintedPicture);
    QString reference = unprinted;
    if (unprinted.isEmpty()) {
        reference = path("unprinted.png");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kUnprintedPicture), reference);
        // The case runs whole there, and writes no report over this program's.
        for (const char* variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
            environment.remove(QString::fromLatin1(variable));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=%1.%2")
                           .arg(QString::fromLatin1(self->test_suite_name()),
                                QString::fromLatin1(self->name()))});
        ASSERT_TRUE(program.waitForFinished(120000)) << "the program without the print hung";
        ASSERT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }

    MasterStatus.bytes[MasterOffset::unitStates + 4] = UnitState::present | UnitState::ioCard;
    TForm1& form = startWithASite();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(chooseFromMenu({form.Report1, form.Unitsconfiguration1}, form.ConnectedIOcard1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report_.get()));
    if (unprinted.isEmpty()) {
        ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok(path("io_cards.pdf")));
        QTest::mouseClick(report_->ToolButton2, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown().size(), 1u);  // the print dialog, and no error after it
        ASSERT_TRUE(QFile::exists(path("io_cards.pdf")));
    }
    ASSERT_TRUE(chooseFromMenu({form.Report1, form.Unitsconfiguration1}, form.Connectedunits1));
    report_->resize(report_->width(), 900);
    QCoreApplication::processEvents();
    const QImage shown = belowHeader(*report_);
    if (!unprinted.isEmpty()) {
        ASSERT_TRUE(shown.save(unprinted));
        return;
    }

    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "no picture from the program without the print";
    const QString pictures = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_TRUE(shown.save(pictures + "/report_after_print.png"));
    EXPECT_TRUE(expected.save(pictures + "/report_never_printed.png"));
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) ==
                expected.convertToFormat(QImage::Format_RGB32))
        << "the report after the print differs from the one in a program that never printed: "
           "see report_after_print.png and report_never_printed.png";
}
