// The about box TAboutBoxMain: its controls at their design places, and the texts it fills in at
// every showing.
#include "mainwindow/about_box.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <mutex>
#include <string_view>

#include "data/dati.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "platform/core/version_block.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/window_frame.h"

TAboutBoxMain* AboutBoxMain = nullptr;
const char* const TAboutBoxMain::kPicturePath = ":/aboutbox/program_icon.jpg";

// The picture lives in the library; a static library registers it itself (outside any
// namespace, as the resource's own function is).
static void initAboutBoxResources() {
    Q_INIT_RESOURCE(about_box);
}

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 220;
constexpr int kLabelLeft = 8;
constexpr int kLabelWidth = 265;
constexpr int kLabelHeight = 16;

// The label texts were built in a buffer of 100 characters with its end mark: a longer value is
// cut there instead of running past it.
constexpr int kLabelTextMax = 99;

// Version keys, the label each fills and the label's prefix, in the order they are looked up.
struct VersionLine {
    std::string_view key;
    QLabel* TAboutBoxMain::*label;
    const char* prefix;
};
const VersionLine kVersionLines[] = {
    {"FileVersion", &TAboutBoxMain::Version, "Version: "},
    {"FileDescription", &TAboutBoxMain::ProductName, "Product : "},
    {"CompanyName", &TAboutBoxMain::CompanyName, "Company Name: "},
};

const char kCommentsText[] =
    "Telk\n"
    "Public-address and voice-alarm systems\n"
    "Manager of the R4720 and VRAX4720 units";

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The version texts come from the file in the start folder: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setGeometry(kLabelLeft, top, kLabelWidth, kLabelHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QString firmwareText() {
    if (ConnectionState != csConnected)
        return QString();
    // The layout tells which kind of unit answered: the player panel is shown only for a player.
    const bool player = Form1 != nullptr && Form1->playerPanelVisible();
    std::lock_guard lock(StatusImageMutex);
    if (player) {
        return QStringLiteral("VRXA4720 firmware release: ") +
               QString::number(PlayerStatus.bytes[PlayerOffset::firmwareMajor]) + '.' +
               QString::number(PlayerStatus.bytes[PlayerOffset::firmwareMinor]);
    }
    return QStringLiteral("R4720 firmware release: ") +
           QString::number(MasterStatus.bytes[MasterOffset::firmwareMajor]) + '.' +
           QString::number(MasterStatus.bytes[MasterOffset::firmwareMinor]);
}

}  // namespace

TAboutBoxMain::TAboutBoxMain(QWidget* Owner) : QDialog(Owner) {
    initAboutBoxResources();
    setObjectName("AboutBoxMain");
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font;
    font.setFamilies({"MS Sans Serif", "DejaVu Sans"});
    font.setPointSize(8);
    setFont(font);
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = new kv::VclPanel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 8, 281, 181);
    Panel1->setBevelOuter(kv::BevelCut::Lowered);
    Panel1->setBevelInner(kv::BevelCut::Raised);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(8, 16, 70, 20);
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stretched to the image box with its proportions kept.
    const QImage picture(QString::fromLatin1(kPicturePath), "JPEG");
    if (!picture.isNull()) {
        ProgramIcon->setPixmap(QPixmap::fromImage(
            picture.scaled(ProgramIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }

    ProductName = makeLabel(Panel1, "ProductName", QStringLiteral("Product Name"), 50);
    Version = makeLabel(Panel1, "Version", QStringLiteral("Software version"), 69);
    Firmware =
        makeLabel(Panel1, "Firmware", QStringLiteral("Connected R4720 firmware version"), 88);
    CompanyName = makeLabel(Panel1, "CompanyName", QStringLiteral("Company Name"), 107);

    Comments = new QLabel(Panel1);
    Comments->setObjectName("Comments");
    Comments->setGeometry(16, 129, 250, 50);
    Comments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Comments->setWordWrap(true);
    Comments->setText(QString::fromLatin1(kCommentsText));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(111, 190, 75, 25);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBoxMain::~TAboutBoxMain() {
    if (AboutBoxMain == this)
        AboutBoxMain = nullptr;
}

void TAboutBoxMain::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        kv::centreFrame(this);
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TAboutBoxMain::FormShow(QObject*) {
    // The executable is looked for in the start folder, not where the running program lies.
    const std::optional<kv::VersionInfo> info = kv::readVersionBlock(StartDir + "/kv4720");
    if (info && !info->translations.empty()) {
        const kv::VersionTranslation first = info->translations.front();
        for (const VersionLine& line : kVersionLines) {
            const std::optional<QString> value = info->value(first, line.key);
            if (value)
                (this->*line.label)->setText((line.prefix + *value).left(kLabelTextMax));
        }
    }
    Firmware->setText(firmwareText());
}
