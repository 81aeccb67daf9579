// The wizard's window and its six pages, each control at its design place.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "installer/inst.h"
#include "installer/inst_texts.h"
#include "installer/radio_group.h"
#include "platform/gui/fonts.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_panel.h"

namespace {

// The client area that every page fills. makePage gives each page this size at the origin, and
// buildPages fixes the window to it, so the pages lie on one another and showPage only changes
// which one is visible.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;

// Back and forward buttons of pages 2 to 5.
constexpr QRect kBackButton{130, 270, 70, 25};
// The two buttons meet at x = 200, the middle of the 400-wide area (130 + 70). kMiddleButton is
// centred the same way: 150 + 100 / 2 = 200.
constexpr QRect kForwardButton{200, 270, 70, 25};
// The single button of pages 1 and 6.
constexpr QRect kMiddleButton{150, 270, 100, 25};

// makeCheckBox uses the check box height; the path edit uses the edit height directly.
constexpr int kCheckBoxHeight = 17;
constexpr int kEditHeight = 21;

// Each page starts hidden. showPage in inst.cpp shows one page and hides the one shown before.
kv::VclPanel* makePage(QWidget* form, const char* name) {
    auto* page = new kv::VclPanel(form);
    page->setObjectName(name);
    page->setColor(kv::clGradientActiveCaption);
    page->setGeometry(0, 0, kClientWidth, kClientHeight);
    page->hide();
    return page;
}

// A read-only memo with a soft bevel, in the colour of inactive captions' text.
QPlainTextEdit* makeMemo(QWidget* page, const char* name, const QRect& place,
                         const QStringList& lines, bool verticalScrollBar = false) {
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    memo->setGeometry(place);
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette palette = memo->palette();
    // The memo's face colour is resolved against the memo's own palette and used as its Base, so
    // the text area takes the named caption colour.
    const QColor face = kv::resolveColor(kv::clInactiveCaptionText, palette);
    palette.setColor(QPalette::Base, face);
    // The soft bevel: light and shadow close to the memo's own colour.
    palette.setColor(QPalette::Light, face.lighter(108));
    palette.setColor(QPalette::Dark, face.darker(125));
    memo->setPalette(palette);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the licence memo in buildPages asks for the vertical bar.
    memo->setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    // Joined with newlines, so each empty QString gives a blank line and trailing spaces stay.
    memo->setPlainText(lines.join(u'\n'));
    return memo;
}

QPushButton* makeButton(QWidget* page, const char* name, const QString& caption,
                        const QRect& place) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(place);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

QCheckBox* makeCheckBox(QWidget* page, const char* name, const QString& caption, int left, int top,
                        int width) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setGeometry(left, top, width, kCheckBoxHeight);
    // Every check box starts checked, so by default drivers, software and desktop icon are all
    // chosen. BtnUsbFwClick then sets the folder controls from CheckPathInst.
    box->setChecked(true);
    return box;
}

}  // namespace

void TForm1::buildPages() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KV4720 installer"));
    // Only a title and a close button. changeEvent in inst.cpp undoes a minimise that a window
    // manager offers anyway.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // A tool window is the program's only window here: closing it ends the program.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFont(kv::tahomaFont(8));
    // The Window colour is painted only because setAutoFillBackground is on; the pages paint their
    // own colour over it.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kv::resolveColor(kv::clGradientActiveCaption, palette));
    setPalette(palette);
    setAutoFillBackground(true);
    // The window is fixed to the pages' size, so no resize can show an area that no page covers.
    setFixedSize(kClientWidth, kClientHeight);

    // Each control is a child of its page, so hiding a page hides its controls too. defaultButton
    // in inst.cpp pairs each page with the main button made here.
    Pinst = makePage(this, "Pinst");
    MemoInst = makeMemo(Pinst, "MemoInst", {15, 50, 370, 100}, welcomeLines());
    Binst = makeButton(Pinst, "Binst", QStringLiteral("INSTALL"), kMiddleButton);

    PlicAgr = makePage(this, "PlicAgr");
    MemoLicAgr = makeMemo(PlicAgr, "MemoLicAgr", {15, 10, 370, 190}, licenceLines(), true);
    RadioGroup1 =
        new TRadioGroup({QStringLiteral("Accept"), QStringLiteral("Don't accept")}, 2, PlicAgr);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(100, 210, 200, 35);
    // Starts on "Don't accept" (1), to match BtnLicFw's first caption "Exit". BinstClick sets it
    // again each time page 2 is entered.
    RadioGroup1->setItemIndex(1);
    BtnLicBk = makeButton(PlicAgr, "BtnLicBk", QStringLiteral("<< Back"), kBackButton);
    // BtnLicFwClick compares this caption with "Exit" to choose between closing and going on, so
    // it must stay equal to the text RadioGroup1Click sets.
    BtnLicFw = makeButton(PlicAgr, "BtnLicFw", QStringLiteral("Exit"), kForwardButton);

    Pusb = makePage(this, "Pusb");
    MemoUsb = makeMemo(Pusb, "MemoUsb", {15, 50, 370, 120}, usbDriverLines());
    CheckUsbDrivers = makeCheckBox(Pusb, "CheckUsbDrivers", QStringLiteral("Install"), 15, 210, 97);
    BtnUsbBk = makeButton(Pusb, "BtnUsbBk", QStringLiteral("<< Back"), kBackButton);
    BtnUsbFw = makeButton(Pusb, "BtnUsbFw", QStringLiteral("Continue >>"), kForwardButton);

    Ppath = makePage(this, "Ppath");
    MemoPath = makeMemo(Ppath, "MemoPath", {15, 30, 370, 110}, folderLines());
    CheckPathInst = makeCheckBox(Ppath, "CheckPathInst", QStringLiteral("Install KV4720 software"),
                                 15, 160, 200);
    // The bevel spans 180 to 230, around the path edit at 185 and the icon check box at 210.
    Bevel1 = new kv::Bevel(Ppath);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(10, 180, 380, 50);
    EditPath = new QLineEdit(Ppath);
    EditPath->setObjectName(QStringLiteral("EditPath"));
    EditPath->setGeometry(15, 185, 345, kEditHeight);
    // Read-only, so the folder changes only through BPathClick, which writes DestDir and this text
    // together.
    EditPath->setReadOnly(true);
    // Starts where the edit ends: 15 + 345 = 360.
    BPath = makeButton(Ppath, "BPath", QStringLiteral("..."), {360, 185, 25, 23});
    CheckPathIcon =
        makeCheckBox(Ppath, "CheckPathIcon", QStringLiteral("Create a desktop icon"), 15, 210, 200);
    BtnPathBk = makeButton(Ppath, "BtnPathBk", QStringLiteral("<< Back"), kBackButton);
    BtnPathFw = makeButton(Ppath, "BtnPathFw", QStringLiteral("Continue >>"), kForwardButton);

    Pgo = makePage(this, "Pgo");
    // Empty at first; BtnPathFwClick fills it with the summary before this page is shown.
    MemoGo = makeMemo(Pgo, "MemoGo", {15, 10, 370, 150}, {});
    BtnGoBk = makeButton(Pgo, "BtnGoBk", QStringLiteral("<< Back"), kBackButton);
    BtnGoFw = makeButton(Pgo, "BtnGoFw", QStringLiteral("Install"), kForwardButton);

    Pfinish = makePage(this, "Pfinish");
    STfinish = new kv::StaticText(Pfinish);
    STfinish->setObjectName(QStringLiteral("STfinish"));
    // BtnGoFwClick sets this text when the driver check box is on.
    STfinish->setGeometry(100, 176, 200, 17);
    STfinish->setAlignment(Qt::AlignHCenter);
    STfinish->setColor(kv::clGradientActiveCaption);
    Bfinish = makeButton(Pfinish, "Bfinish", QStringLiteral("Finish"), kMiddleButton);
    // While Finish is disabled, showPage gives it no focus and Enter does not press it.
    Bfinish->setEnabled(false);
}

// Uses the control pointers, which stay null until buildPages has run; the constructor calls
// buildPages first.
void TForm1::connectHandlers() {
    connect(Binst, &QPushButton::clicked, this, &TForm1::BinstClick);
    connect(RadioGroup1, &TRadioGroup::clicked, this, &TForm1::RadioGroup1Click);
    connect(BtnLicBk, &QPushButton::clicked, this, &TForm1::BtnLicBkClick);
    connect(BtnLicFw, &QPushButton::clicked, this, &TForm1::BtnLicFwClick);
    connect(BtnUsbBk, &QPushButton::clicked, this, &TForm1::BtnUsbBkClick);
    connect(BtnUsbFw, &QPushButton::clicked, this, &TForm1::BtnUsbFwClick);
    // clicked comes only from the user, not from setChecked, which is why BtnUsbFwClick calls
    // enableFolderControls itself.
    connect(CheckPathInst, &QCheckBox::clicked, this, &TForm1::CheckPathInstClick);
    connect(BPath, &QPushButton::clicked, this, &TForm1::BPathClick);
    connect(BtnPathBk, &QPushButton::clicked, this, &TForm1::BtnPathBkClick);
    connect(BtnPathFw, &QPushButton::clicked, this, &TForm1::BtnPathFwClick);
    connect(BtnGoBk, &QPushButton::clicked, this, &TForm1::BtnGoBkClick);
    connect(BtnGoFw, &QPushButton::clicked, this, &TForm1::BtnGoFwClick);
    connect(Bfinish, &QPushButton::clicked, this, &TForm1::BfinishClick);
}
