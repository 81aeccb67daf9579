// TForm2: the "Timer events" page (TStimer), its components at their places in the form. CBTimer
// itself is one of the editor's six selection lists (config.cpp); showTimer and the handlers are
// in timer_page_show.cpp and timer_page_edits.cpp.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "editor/config.h"
#include "editor/edge_glyphs.h"
#include "editor/sheet_parts.h"
#include "platform/gui/date_time_picker.h"
#include "platform/gui/radio_button.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"

namespace {

// Height of a single row of labels, pickers, combo and buttons on the page.
constexpr int kRowHeight = 21;
// The start date the record can hold: the year is its last two digits after 2000.
const QDate kFirstDate(2000, 1, 1);
const QDate kLastDate(2099, 12, 31);
// Captions for DayButtons 0..6, Monday first, matching RBweeklyClick's use of DayButtons[0] as
// Monday.
const char* const kDayCaptions[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// A fixed text of the page, found by its name.
kv::StaticText* newLabel(QWidget* parent, const char* name, const char* caption,
                         const QRect& place) {
    // The look keeps its defaults apart from the name: clBtnFace colour, not centred, not sunken.
    return editor::newText(parent, QString::fromLatin1(caption), place, {.name = name});
}

kv::SpeedButton* newSpeedButton(QWidget* parent, const char* name, const char* caption,
                                const QRect& place, int group) {
    auto* button = new kv::SpeedButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // Day buttons each take a group of their own (1..7), SpeedButton9 takes 9 and SBrepeat 11,
    // while SBsuT and SBgiuT share group 8.
    button->setGroupIndex(group);
    button->setAllowAllUp(true);
    return button;
}

}  // namespace

// Builds the timer page on TStimer, which must already exist, and wires each control to its TForm2
// handler.
void TForm2::createTimerPage() {
    QWidget* sheet = TStimer;
    // Adapts clicked to handlers taking a QObject*: the control is captured so each handler
    // receives the button as its sender.
    const auto onClick = [this](QAbstractButton* control, void (TForm2::*handler)(QObject*)) {
        connect(control, &QAbstractButton::clicked, this,
                [this, control, handler] { (this->*handler)(control); });
    };

    // The frames first, so that they lie below the controls they frame.
    auto* dateFrame = new kv::Bevel(sheet);
    // The date frame spans y 50..130 around the start rows at 80 and 105; the period frame spans
    // 130..210 around the rows at 135, 160 and 185.
    dateFrame->setObjectName("Bevel2");
    dateFrame->setGeometry(160, 50, 215, 80);
    auto* periodFrame = new kv::Bevel(sheet);
    periodFrame->setObjectName("Bevel3");
    periodFrame->setGeometry(160, 130, 215, 80);

    newLabel(sheet, "StaticText45", "Priority", {140, 10, 70, kRowHeight});
    CBpty = new QComboBox(sheet);
    CBpty->setObjectName("CBpty");
    CBpty->setGeometry(210, 10, 40, kRowHeight);
    // Item index i holds priority i + 1, which is why CBptyChange reads currentIndex() + 1.
    for (int p = 1; p <= 7; ++p) {
        CBpty->addItem(QString::number(p));
    }
    // Qt emits activated only for a user's choice, so setting the index from code does not run
    // CBptyChange.
    connect(CBpty, &QComboBox::activated, this, [this] { CBptyChange(CBpty); });
    newLabel(sheet, "StaticText52", "Enabled", {260, 10, 70, kRowHeight});
    // Starts as "Off"; SpeedButton9Click switches the caption between On and Off, and forces Off
    // when the timer has no work.
    SpeedButton9 = newSpeedButton(sheet, "SpeedButton9", "Off", {330, 10, 47, kRowHeight}, 9);
    onClick(SpeedButton9, &TForm2::SpeedButton9Click);

    const struct {
        kv::RadioButton* TForm2::*button;
        const char* name;
        const char* caption;
        int top;
        void (TForm2::*handler)(QObject*);
    } recurrences[] = {
        {&TForm2::RBoneTime, "RBoneTime", "One Time", 40, &TForm2::RBoneTimeClick},
        {&TForm2::RBdaily, "RBdaily", "Daily", 63, &TForm2::RBdailyClick},
        {&TForm2::RBweekly, "RBweekly", "Weekly", 86, &TForm2::RBweeklyClick},
    };
    for (const auto& r : recurrences) {
        auto* button = new kv::RadioButton(QString::fromLatin1(r.caption), sheet);
        button->setObjectName(r.name);
        button->setGeometry(16, r.top, 113, 17);
        // The widget is stored through the member pointer of its table row, before its signal is
        // connected.
        this->*r.button = button;
        // Only a change of state: a click on the checked button does nothing.
        connect(button, &kv::RadioButton::selected, this,
                [this, button, handler = r.handler] { (this->*handler)(button); });
    }
    // Holds the seven day buttons; RBweeklyClick shows it and recurrenceClicked hides it for
    // one-time and daily timers.
    Panel2 = new kv::VclPanel(sheet);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(25, 109, 45, 105);
    for (int n = 0; n < 7; ++n) {
        const QByteArray name = "SpeedButton" + QByteArray::number(n + 1);
        kv::SpeedButton* day =
            newSpeedButton(Panel2, name.constData(), kDayCaptions[n], {0, 15 * n, 45, 15}, n + 1);
        onClick(day, &TForm2::SBClick);
        // DayButtons is read in index order by SBClick to build the weekday set.
        DayButtons[std::size_t(n)] = day;
    }

    newLabel(sheet, "StaticText54", "Event date/time", {170, 55, 195, kRowHeight});
    STdateT = newLabel(sheet, "STdateT", "Event date", {170, 80, 90, kRowHeight});
    DTPday = new kv::DatePicker(sheet);
    DTPday->setObjectName("DTPday");
    DTPday->setGeometry(265, 80, 100, kRowHeight);
    // The range 2000-01-01..2099-12-31 keeps every picked year within 2000 + 0..99, so year modulo
    // 100 round-trips through the start.
    DTPday->setDateRange(kFirstDate, kLastDate);
    // The date goes into the start by way of DTPdayChange on closeUp.
    connect(DTPday, &kv::DatePicker::closeUp, this, [this] { DTPdayChange(DTPday); });
    STtimeT = newLabel(sheet, "STtimeT", "Event time", {170, 105, 90, kRowHeight});
    DTPtime = new kv::TimePicker(sheet);
    DTPtime->setObjectName("DTPtime");
    DTPtime->setGeometry(265, 105, 100, kRowHeight);
    // Each change of the start time runs DTPtimeChange, which for a repeating timer refuses a
    // start not before the stop time.
    connect(DTPtime, &kv::TimePicker::changed, this, [this] { DTPtimeChange(DTPtime); });

    SBrepeat =
        newSpeedButton(sheet, "SBrepeat", "Set repetitive event", {170, 135, 195, kRowHeight}, 11);
    onClick(SBrepeat, &TForm2::SBrepeatClick);
    newLabel(sheet, "STperiod", "Period (sec.)", {170, 160, 90, kRowHeight});
    STint = newLabel(sheet, "STint", "0", {265, 160, 100, kRowHeight});
    STint->setColor(kv::clWindow);
    STint->setBorderStyle(kv::StaticText::Border::Sunken);
    // STint shows the period in seconds; a click lets STintClick ask for a value bounded by
    // periodLimit of the start time.
    connect(STint, &kv::StaticText::clicked, this, [this](QObject* s) { STintClick(s); });
    newLabel(sheet, "STripStop", "Stop time", {170, 185, 90, kRowHeight});
    DTPstop = new kv::TimePicker(sheet);
    DTPstop->setObjectName("DTPstop");
    DTPstop->setGeometry(265, 185, 100, kRowHeight);
    connect(DTPstop, &kv::TimePicker::changed, this, [this] { DTPstopChange(DTPstop); });

    const auto newList = [sheet](const char* name, int left) {
        auto* list = new QListWidget(sheet);
        list->setObjectName(name);
        list->setGeometry(left, 35, 120, 190);
        // Extended selection lets several messages move in one press of Button1 or Button2.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    };
    newLabel(sheet, "StaticText41", "Message event list", {480, 10, 120, kRowHeight});
    ListBox1 = newList("ListBox1", 480);
    for (int n = 1; n <= kMsgEventCount; ++n) {
        // writeSelectionList finds each event by matching these texts, so they must stay distinct.
        ListBox1->addItem(QStringLiteral("Message event ") + QString::number(n));
    }
    newLabel(sheet, "StaticText42", "Selection list", {640, 10, 120, kRowHeight});
    ListBox2 = newList("ListBox2", 640);
    const auto newMoveButton = [sheet](const char* name, const char* caption, int top) {
        auto* button = new QPushButton(QString::fromLatin1(caption), sheet);
        button->setObjectName(name);
        // The buttons sit at x 605..635, in the gap between ListBox1 (ending at 600) and ListBox2
        // (starting at 640).
        button->setGeometry(605, top, 30, 20);
        button->setAutoDefault(false);  // Enter in a list must not move messages
        return button;
    };
    // "<<" removes the selected entries through listaToConf; ">>" copies ListBox1's selected
    // events while ListBox2 has fewer than kMaxTimerMessages.
    Button1 = newMoveButton("Button1", "<<", 110);
    onClick(Button1, &TForm2::Button1Click);
    Button2 = newMoveButton("Button2", ">>", 130);
    onClick(Button2, &TForm2::Button2Click);

    newLabel(sheet, "StaticText53", "Timer output event", {10, 230, 100, 15});
    // SBsuT writes operation 1 when down and SBgiuT writes 2, while either one raised writes 0.
    SBsuT = newSpeedButton(sheet, "SBsuT", "", {10, 246, 18, 23}, 8);
    SBsuT->setGlyph(editor::risingEdgeGlyph());
    onClick(SBsuT, &TForm2::changeSuTimer);
    // Shows the timer's output event between the two edge buttons, starting at "None"; clicking it
    // runs changeNumOut.
    SToe = newLabel(sheet, "SToe", "None", {28, 246, 64, 23});
    SToe->setColor(kv::clWhite);
    SToe->setAlignment(Qt::AlignHCenter);
    SToe->setBorderStyle(kv::StaticText::Border::Sunken);
    SToe->setCursor(Qt::PointingHandCursor);
    connect(SToe, &kv::StaticText::clicked, this, [this](QObject* s) { changeNumOut(s); });
    SBgiuT = newSpeedButton(sheet, "SBgiuT", "", {92, 246, 18, 23}, 8);
    SBgiuT->setGlyph(editor::fallingEdgeGlyph());
    onClick(SBgiuT, &TForm2::changeGiuTimer);
}
