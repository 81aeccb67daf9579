// The about box: its form, its picture, the version texts read from the executable in the start
// folder, and the firmware line of the unit connected at the moment it is shown.
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <vector>

#include "elf_image.h"
#include "link/usb_state.h"
#include "mainwindow/about_box.h"
#include "platform/core/version_block_builder.h"
#include "platform/gui/vcl_panel.h"
#include "player_fixture.h"

namespace {

namespace vb = kv::version_block;

// Checks the about box dialog. Tests build ELF executables in memory that carry a version block,
// write them as kv4720 into the fixture's folder, point StartDir there and show the box, reading
// its labels from inside the modal loop. The block definitions cover one translation, two
// translations, an over-long value and no translation. The expectations are that only the first
// translation's table is read, values get a prefix, text is cut to 99 characters, and labels with
// no value keep their earlier text. Other tests cover the form's fixed geometry, the JPEG picture,
// the firmware line for each connection state and layout, modal behaviour through Info1, and
// saving a screenshot.
constexpr vb::TranslationDef kItalian{0x0410, 0x04E4};
constexpr vb::TranslationDef kEnglish{0x0409, 0x04B0};

// The manager's own values.
constexpr vb::TranslationDef kOneTranslation[] = {kItalian};
constexpr vb::StringDef kManagerStrings[] = {
    {kItalian, "CompanyName", "Telk"},
    {kItalian, "FileDescription", "R4720 Manager"},
    {kItalian, "FileVersion", "1.0.0.0"},
};
constexpr vb::BlockDef kManager{{1, 0, 0, 0}, {1, 0, 0, 0}, kOneTranslation, kManagerStrings};

// Two translations: only the first one's table counts, even where the second has a key it lacks.
constexpr vb::TranslationDef kTwoTranslations[] = {kEnglish, kItalian};
constexpr vb::StringDef kTwoTableStrings[] = {
    {kItalian, "CompanyName", "Wrong table"},
    {kItalian, "FileDescription", "Wrong table"},
    {kItalian, "FileVersion", "9.9"},
    {kEnglish, "FileVersion", "2.1.0.0"},
    {kEnglish, "FileDescription", "English Manager"},
};
constexpr vb::BlockDef kTwoTables{{2, 1, 0, 0}, {2, 1, 0, 0}, kTwoTranslations, kTwoTableStrings};

// A description longer than the 99 characters a label text holds.
constexpr char kLongText[] =
    "A very long description that goes on and on, far past the room that the about box keeps "
    "for one line of text";
constexpr vb::StringDef kLongStrings[] = {{kItalian, "FileDescription", kLongText}};
constexpr vb::BlockDef kLong{{1, 0, 0, 0}, {1, 0, 0, 0}, kOneTranslation, kLongStrings};

// No translation at all.
constexpr vb::BlockDef kNoTranslation{{1, 0, 0, 0}, {1, 0, 0, 0}, {}, kManagerStrings};

// blockSize(def) supplies the exact array length as a template argument, so buildBlock runs at
// compile time and returns a fixed array. That array is copied into a vector for makeElf.
template <const vb::BlockDef& def>
std::vector<std::uint8_t> blockBytes() {
    constexpr auto bytes = vb::buildBlock<vb::blockSize(def)>(def);
    return {bytes.begin(), bytes.end()};
}

// Puts the block into a generated ELF image as the section named vb::kSectionName and returns the
// image's bytes for writing to disk.
QByteArray executableWith(const std::vector<std::uint8_t>& block) {
    const kvtest::ElfImage elf = kvtest::makeElf(true, {{vb::kSectionName, block}});
    return QByteArray(reinterpret_cast<const char*>(elf.bytes.data()),
                      static_cast<qsizetype>(elf.bytes.size()));
}

struct Texts {
    QString product, version, company, firmware;
};

Texts textsOf(const TAboutBoxMain& box) {
    return {box.ProductName->text(), box.Version->text(), box.CompanyName->text(),
            box.Firmware->text()};
}

}  // namespace

// SetUp gives each test a fresh box and sets the global AboutBoxMain to it. TearDown destroys the
// box before the base fixture's teardown runs.
class AboutBoxTest : public PlayerPanelTest {
  protected:
    void SetUp() override {
        PlayerPanelTest::SetUp();
        box_ = std::make_unique<TAboutBoxMain>();
        AboutBoxMain = box_.get();
    }
    void TearDown() override {
        box_.reset();
        PlayerPanelTest::TearDown();
    }
    // Shows the box as Help > Info does and closes it with OK once it has filled its texts.
    Texts showOnce() {
        Texts texts;
        // A zero-delay timer runs inside exec's event loop, after the box has filled its texts for
        // this showing. It copies the labels and clicks OK, so exec returns Accepted. texts is
        // captured by reference, which is fine because exec blocks until the lambda has run.
        QTimer::singleShot(0, box_.get(), [&] {
            texts = textsOf(*box_);
            box_->OKButton->click();
        });
        EXPECT_EQ(box_->exec(), QDialog::Accepted);
        return texts;
    }
    std::unique_ptr<TAboutBoxMain> box_;
};

TEST_F(AboutBoxTest, FormHoldsItsControlsAtTheirPlaces) {
    TAboutBoxMain& box = *box_;
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.size(), QSize(298, 220));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    const Place places[] = {
        {box.Panel1, {8, 8, 281, 181}},      {box.ProgramIcon, {8, 16, 70, 20}},
        {box.Comments, {16, 129, 250, 50}},  {box.OKButton, {111, 190, 75, 25}},
        {box.ProductName, {8, 50, 265, 16}}, {box.Version, {8, 69, 265, 16}},
        {box.Firmware, {8, 88, 265, 16}},    {box.CompanyName, {8, 107, 265, 16}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        EXPECT_EQ(p.widget->geometry(), p.rect);
    }
    EXPECT_EQ(box.Panel1->bevelOuter(), kv::BevelCut::Lowered);
    EXPECT_EQ(box.Panel1->bevelInner(), kv::BevelCut::Raised);
    EXPECT_EQ(box.ProductName->text(), "Product Name");
    EXPECT_EQ(box.Version->text(), "Software version");
    EXPECT_EQ(box.Firmware->text(), "Connected R4720 firmware version");
    EXPECT_EQ(box.CompanyName->text(), "Company Name");
    EXPECT_EQ(box.OKButton->text(), "OK");
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_EQ(box.Comments->text().count('\n'), 2) << "three lines";
    EXPECT_TRUE(box.Comments->text().startsWith("Telk"));
    EXPECT_TRUE(box.Comments->wordWrap());
}

TEST_F(AboutBoxTest, PictureIsAJpegDecodedToItsSize) {
    QFile file(QString::fromLatin1(TAboutBoxMain::kPicturePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 3);
    EXPECT_EQ(bytes.left(3), QByteArray("\xFF\xD8\xFF")) << "a JPEG stream";
    const QImage picture = QImage::fromData(bytes, "JPEG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(TAboutBoxMain::kPictureWidth, TAboutBoxMain::kPictureHeight));
    // Shown in the 70 x 20 image box with its proportions kept.
    const QPixmap shown = box_->ProgramIcon->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(70, 20));
}

TEST_F(AboutBoxTest, VersionTextsComeFromTheExecutableInTheStartFolder) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no kv4720 in the start folder
        Texts expected;
    };
    const Texts design{"Product Name", "Software version", "Company Name", ""};
    // In the two-translation case, CompanyName keeps its design text: the English table, which
    // comes first, has no such key, and the Italian table's value is ignored. In the long case the
    // "Product : " prefix counts toward the 99-character cut.
    const Case cases[] = {
        {"manager's values",
         executableWith(blockBytes<kManager>()),
         {"Product : R4720 Manager", "Version: 1.0.0.0", "Company Name: Telk", ""}},
        {"first of two translations",
         executableWith(blockBytes<kTwoTables>()),
         {"Product : English Manager", "Version: 2.1.0.0", "Company Name", ""}},
        {"long value cut",
         executableWith(blockBytes<kLong>()),
         {QString::fromLatin1(("Product : " + std::string(kLongText)).substr(0, 99)),
          "Software version", "Company Name", ""}},
        {"no translation", executableWith(blockBytes<kNoTranslation>()), design},
        {"file without a version section", executableWith({}).left(64), design},
        {"started from another folder", QByteArray(), design},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new box so texts from an earlier case cannot carry over; the next test
        // shows that a reused box keeps them.
        box_ = std::make_unique<TAboutBoxMain>();
        AboutBoxMain = box_.get();
        QFile::remove(folder_.filePath("kv4720"));
        // Only the default-constructed QByteArray of the "another folder" case is null. The remove
        // above it clears any file left by an earlier case.
        if (!c.file.isNull())
            writeFile("kv4720", c.file);
        StartDir = folder_.path();
        const Texts t = showOnce();
        EXPECT_EQ(t.product, c.expected.product);
        EXPECT_EQ(t.version, c.expected.version);
        EXPECT_EQ(t.company, c.expected.company);
        EXPECT_EQ(t.firmware, c.expected.firmware);
    }
}

// The second showing reads kLong, which has only a description, so version and company keep the
// first showing's values. The third showing finds no file and changes no label.
TEST_F(AboutBoxTest, LabelWithoutAKeyKeepsThePreviousShowingsText) {
    writeFile("kv4720", executableWith(blockBytes<kManager>()));
    StartDir = folder_.path();
    showOnce();
    // Replaced by a file whose first table has only a description; then no file at all.
    writeFile("kv4720", executableWith(blockBytes<kLong>()));
    Texts t = showOnce();
    EXPECT_TRUE(t.product.startsWith("Product : A very long"));
    EXPECT_EQ(t.version, "Version: 1.0.0.0");
    EXPECT_EQ(t.company, "Company Name: Telk");
    QFile::remove(folder_.filePath("kv4720"));
    t = showOnce();
    EXPECT_TRUE(t.product.startsWith("Product : A very long"));
    EXPECT_EQ(t.version, "Version: 1.0.0.0");
}

TEST_F(AboutBoxTest, TheRealProgramCarriesTheManagersValues) {
    // Copies the built program from the path that KV4720_PROGRAM gives, so its real version block
    // is read.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV4720_PROGRAM), folder_.filePath("kv4720")));
    StartDir = folder_.path();
    const Texts t = showOnce();
    EXPECT_EQ(t.product, "Product : R4720 Manager");
    EXPECT_EQ(t.version, "Version: 1.0.0.0");
    EXPECT_EQ(t.company, "Company Name: Telk");
}

TEST_F(AboutBoxTest, FirmwareLineFollowsTheConnectionAndTheLayout) {
    struct Case {
        const char* name;
        int connection;
        bool playerLayout;
        const char* expected;
    };
    const Case cases[] = {
        {"not connected", csNotConnected, false, ""},
        {"identifying", csSearching, false, ""},
        {"identifying in the player layout", csSearching, true, ""},
        {"master", csConnected, false, "R4720 firmware release: 2.5"},
        {"player", csConnected, true, "VRXA4720 firmware release: 255.0"},
    };
    TForm1& form = start();
    form.show();
    {
        // The status bytes are written while holding StatusImageMutex. The firmware line prints
        // major.minor in decimal, so 2 and 5 give "2.5" and 255 and 0 give "255.0".
        std::lock_guard lock(StatusImageMutex);
        MasterStatus.bytes[MasterOffset::firmwareMajor] = 2;
        MasterStatus.bytes[MasterOffset::firmwareMinor] = 5;
        PlayerStatus.bytes[PlayerOffset::firmwareMajor] = 255;
        PlayerStatus.bytes[PlayerOffset::firmwareMinor] = 0;
    }
    // The layout is switched before ConnectionState is set. Both unconnected states give an empty
    // line in either layout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playerLayout)
            form.setPlayerLayout();
        else
            form.setMasterLayout();
        ConnectionState = c.connection;
        EXPECT_EQ(showOnce().firmware, c.expected);
    }
}

// Info1 opens the box with exec. The first timer runs inside that modal loop, records whether the
// box is modal and visible, queues a call, and only then schedules the OK click. So queuedCallRan
// shows that queued calls run while the box is open. The firmware bytes 3 and 12 give "3.12".
TEST_F(AboutBoxTest, InfoShowsTheBoxModallyWhileQueuedCallsGoOn) {
    TForm1& form = start();
    form.show();
    ConnectionState = csConnected;
    {
        std::lock_guard lock(StatusImageMutex);
        MasterStatus.bytes[MasterOffset::firmwareMajor] = 3;
        MasterStatus.bytes[MasterOffset::firmwareMinor] = 12;
    }
    bool queuedCallRan = false;
    bool wasModal = false;
    QString firmware;
    // A call queued for the main thread, as the link's are, while the box is open.
    QTimer::singleShot(0, &form, [&] {
        wasModal = box_->isModal() && box_->isVisible();
        firmware = box_->Firmware->text();
        QMetaObject::invokeMethod(
            &form, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
        QTimer::singleShot(0, box_.get(), [&] { box_->OKButton->click(); });
    });
    form.Info1->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(queuedCallRan);
    EXPECT_FALSE(box_->isVisible());
    EXPECT_EQ(firmware, "R4720 firmware release: 3.12");
}

// The image is grabbed from inside exec so the box is painted with its filled texts. It must match
// the fixed 298 x 220 size and is saved under KV4720_SCREENSHOT_DIR, which is created if missing.
TEST_F(AboutBoxTest, WritesAScreenshotOfTheAboutBox) {
    writeFile("kv4720", executableWith(blockBytes<kManager>()));
    StartDir = folder_.path();
    ConnectionState = csConnected;
    QImage picture;
    QTimer::singleShot(0, box_.get(), [&] {
        picture = box_->grab().toImage();
        box_->OKButton->click();
    });
    box_->exec();
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(picture.size(), QSize(298, 220));
    EXPECT_TRUE(picture.save(folder + "/aboutbox.png"));
}
