// TForm1: the music, speech and VOX panels with the 14 level bars and the music source names.
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <utility>

#include "mainwindow/dbl_click_label.h"
#include "mainwindow/form1.h"
#include "platform/gui/help_button.h"
#include "platform/gui/track_bar.h"
#include "platform/gui/vcl_panel.h"

namespace {

// The tint that placePanel gives to each of the three level panels.
constexpr std::uint32_t kRedTint = 0xEFEFFF;
// The top of every level bar and both VOX meters. The vertical bars are drawn inverted, so their
// raw value runs the other way to the level.
constexpr int kLevelMax = 20;
constexpr int kCaptionGap = 2;  // between a caption and the help button beside it

// One run of consecutive tags on one panel. The bar of tag t sits at (left + stepLeft * (t -
// firstTag), top + stepTop * (t - firstTag)).
struct LevelBarGroup {
    int firstTag;
    int lastTag;
    // A pointer to member, so the table stays constant. It is resolved with this->* only after
    // buildVolumePanels has placed the panels.
    kv::VclPanel* TForm1::*panel;
    bool vertical;
    int left, top;  // of the first bar of the group
    int stepLeft, stepTop;
    int width, height;  // as shown
    int frequency;
};

// The tags 0..13 each appear once and index LevelBars and EditFlags.levelFlags, so kLevelCount has
// to exceed 13. Example: the speech row 2..6 has top 30 and stepTop 40, so tag 4 lands at y 110
// and tag 6 at y 190.
const LevelBarGroup kLevelBarGroups[] = {
    {0, 0, &TForm1::PanelSpeech, true, 160, 45, 0, 0, 40, 150, 2},
    {1, 1, &TForm1::PanelMusic, true, 160, 45, 0, 0, 40, 150, 2},
    {2, 6, &TForm1::PanelSpeech, false, 15, 30, 0, 40, 100, 22, 5},
    {7, 11, &TForm1::PanelMusic, false, 15, 30, 0, 40, 100, 22, 5},
    {12, 13, &TForm1::PanelVox, false, 25, 50, 100, 0, 80, 22, 5},
};

struct LevelCaption {
    int tag;
    const char* name;
    const char* caption;
    kv::VclPanel* TForm1::*panel;
    int left, top;
};

// Captions exist only for the tags that LabelVol keeps. The music row 7..11 is named by the music
// source labels instead.
const LevelCaption kLevelCaptions[] = {
    {0, "LabelVol0", "Speech level", &TForm1::PanelSpeech, 160, 20},
    {1, "LabelVol1", "Music level", &TForm1::PanelMusic, 160, 20},
    {2, "LabelVol2", "VOX1 input", &TForm1::PanelSpeech, 15, 17},
    {3, "LabelVol3", "VOX2 input", &TForm1::PanelSpeech, 15, 57},
    {4, "LabelVol4", "Message input", &TForm1::PanelSpeech, 15, 97},
    {5, "LabelVol5", "Unit input", &TForm1::PanelSpeech, 15, 137},
    {6, "LabelVol6", "Remote input", &TForm1::PanelSpeech, 15, 177},
    {12, "LabelVol12", "VOX1 threshold", &TForm1::PanelVox, 25, 35},
    {13, "LabelVol13", "VOX2 threshold", &TForm1::PanelVox, 125, 35},
};

// Name i belongs to the music bar of tag 7 + i. Its label at y 17 + 40 i sits 13 px above that bar
// at y 30 + 40 i.
const char* const kDefaultMusicNames[5] = {"TAPE", "CD", "TUNER", "AUX", "Remote input"};

// An 80 x 17 meter without text, on the same 0..kLevelMax scale as the bars.
QProgressBar* createLevelMeter(QWidget* parent, const char* name, int left, int top) {
    auto* meter = new QProgressBar(parent);
    meter->setObjectName(name);
    meter->setGeometry(left, top, 80, 17);
    meter->setRange(0, kLevelMax);
    meter->setValue(0);
    meter->setTextVisible(false);
    return meter;
}

}  // namespace

void TForm1::buildVolumePanels() {
    // The bars and captions below are children of these panels, so the panels are placed first.
    placePanel(PanelSpeech, 0, 225, 230, 225, kRedTint, BbSpeech, 205);
    placePanel(PanelMusic, 0, 0, 230, 225, kRedTint, BbMusic, 205);
    placePanel(PanelVox, 0, 450, 230, 120, kRedTint, BbVox, 205);

    for (const LevelBarGroup& group : kLevelBarGroups) {
        for (int tag = group.firstTag; tag <= group.lastTag; ++tag) {
            const int step = tag - group.firstTag;
            auto* bar = new kv::TrackBar(this->*group.panel);
            bar->setObjectName(QStringLiteral("LevelBar%1").arg(tag));
            bar->setProperty("Tag", tag);
            bar->setRange(0, kLevelMax);
            bar->setPageStep(2);
            bar->setTickInterval(group.frequency);
            if (group.vertical) {
                // Position 0 at the top: the refresh shows a level as 20 - level.
                bar->setOrientation(Qt::Vertical);
                bar->setInvertedAppearance(true);
                bar->setInvertedControls(true);
                bar->setTickPosition(QSlider::TicksRight);
            } else {
                bar->setOrientation(Qt::Horizontal);
                bar->setTickPosition(QSlider::TicksBelow);
            }
            bar->setGeometry(group.left + group.stepLeft * step, group.top + group.stepTop * step,
                             group.width, group.height);
            // valueChanged also fires when the refresh moves a bar itself. VolChange tells that
            // echo from a user's move by the bar's ignoreEcho flag.
            connect(bar, &QSlider::valueChanged, this, [this, bar] { VolChange(bar); });
            bar->show();
            LevelBars[tag] = bar;
            // A fresh bar starts with no pending edit and no expected echo.
            EditFlags.levelFlags[tag] = TLevelFlag{};
        }
    }

    for (const LevelCaption& caption : kLevelCaptions)
        LabelVol[caption.tag] = createLabel(this->*caption.panel, caption.name, caption.caption,
                                            caption.left, caption.top, 0, 0);
    // The master level captions would run under their panel's help button: they end short of it.
    for (const auto& [label, button] :
         {std::pair(LabelVol[0], BbSpeech), std::pair(LabelVol[1], BbMusic)})
        if (label->geometry().right() + kCaptionGap >= button->x())
            label->move(button->x() - kCaptionGap - label->width(), label->y());

    for (int i = 0; i < 5; ++i) {
        auto* label = new TDblClickLabel(PanelMusic);
        label->setObjectName(QStringLiteral("MusicSourceLabel%1").arg(i));
        label->setGeometry(15, 17 + 40 * i, 100, 13);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);  // names from a list file
        label->setText(kDefaultMusicNames[i]);
        // The fifth source has no rename dialog.
        if (i < 4)
            connect(label, &TDblClickLabel::doubleClicked, this,
                    [this, label] { MusicChange(label); });
        // Controls created after their parent is shown stay hidden until they are shown
        // themselves.
        label->show();
        MusicSourceLabels[i] = label;
    }

    LabelVox1Lev = createLabel(PanelVox, "LabelVox1Lev", "VOX1 level", 25, 72, 0, 0);
    LabelVox2Lev = createLabel(PanelVox, "LabelVox2Lev", "VOX2 level", 125, 72, 0, 0);
    prBar1 = createLevelMeter(PanelVox, "prBar1", 25, 85);
    prBar2 = createLevelMeter(PanelVox, "prBar2", 125, 85);
}
