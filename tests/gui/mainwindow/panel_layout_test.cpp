// Where the panel builder puts every panel and control, and what the run-time rows start with.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include "main_window_fixture.h"
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "mainwindow/status_bar.h"
#include "platform/gui/help_button.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"

namespace {

// Checks where the form's constructor puts each panel and control, and the state that the rows
// built at run time start in. The Placement table lists each fixed widget's object name, the
// object name of its parent, and its position and size, and the first test looks each one up by
// name. The other tests reach widgets through TForm1's members and arrays after start(). They
// check the window size in the master and player layouts, the level sliders' tags, ranges and
// drawing, whether captions fit, and the starting text, tag and geometry of the music-source,
// unit, matrix and button rows. Several tests grab widget images and compare pixels, so they need
// the form shown and actually painted. They also read and set the globals EditFlags and
// LegalTableId alongside the fixture's form.
struct Placement {
    const char* name;
    const char* parent;
    int x, y, w, h;
};

// Labels whose width the builder leaves to their text are checked for position only (w = -1).
const Placement kPlacements[] = {
    // The panel grid.
    {"PanelMusic", "Panel1", 0, 0, 230, 225},
    {"PanelSpeech", "Panel1", 0, 225, 230, 225},
    {"PanelVox", "Panel1", 0, 450, 230, 120},
    {"PanelMuSel", "Panel1", 230, 0, 305, 100},
    {"PanelUnit", "Panel1", 230, 100, 305, 330},
    {"PanelIn", "Panel1", 230, 430, 305, 140},
    {"PanelSlave", "Panel1", 535, 0, 305, 135},
    {"PanelOut", "Panel1", 535, 135, 305, 135},
    {"PanelGroup", "Panel1", 535, 270, 305, 80},
    {"PanelAtt", "Panel1", 535, 350, 305, 80},
    {"PanelAddr", "Panel1", 535, 430, 305, 140},
    {"PanelAX", "Panel1", 0, 0, 840, 570},
    // Pictures fill their panels (the VOX picture is clipped to its panel).
    {"Image1", "PanelMusic", 0, 0, 230, 225},
    {"Image2", "PanelSpeech", 0, 0, 230, 225},
    {"Image3", "PanelVox", 0, 0, 230, 120},
    {"Image4", "PanelMuSel", 0, 0, 305, 100},
    {"Image5", "PanelUnit", 0, 0, 305, 330},
    {"Image6", "PanelIn", 0, 0, 305, 140},
    {"Image7", "PanelSlave", 0, 0, 305, 135},
    {"Image8", "PanelOut", 0, 0, 305, 135},
    {"Image9", "PanelAtt", 0, 0, 305, 80},
    {"Image10", "PanelGroup", 0, 0, 305, 80},
    {"Image11", "PanelAddr", 0, 0, 305, 140},
    // Help buttons.
    {"BbMusic", "PanelMusic", 205, 3, 22, 22},
    {"BbSpeech", "PanelSpeech", 205, 3, 22, 22},
    {"BbVox", "PanelVox", 205, 3, 22, 22},
    {"BbMuSel", "PanelMuSel", 280, 3, 22, 22},
    {"BbUnit", "PanelUnit", 280, 3, 22, 22},
    {"BbIn", "PanelIn", 280, 3, 22, 22},
    {"BbSlave", "PanelSlave", 280, 3, 22, 22},
    {"BbOut", "PanelOut", 280, 3, 22, 22},
    {"BbGroup", "PanelGroup", 280, 3, 22, 22},
    {"BbAtt", "PanelAtt", 280, 3, 22, 22},
    {"BbAddr", "PanelAddr", 280, 3, 22, 22},
    {"BbLegal", "PanelAX", 3, 3, 22, 22},
    // Level captions and the VOX meters.
    {"LabelVol2", "PanelSpeech", 15, 17, -1, -1},
    {"LabelVol4", "PanelSpeech", 15, 97, -1, -1},
    {"LabelVol6", "PanelSpeech", 15, 177, -1, -1},
    {"LabelVol12", "PanelVox", 25, 35, -1, -1},
    {"LabelVol13", "PanelVox", 125, 35, -1, -1},
    {"LabelVox1Lev", "PanelVox", 25, 72, -1, -1},
    {"LabelVox2Lev", "PanelVox", 125, 72, -1, -1},
    {"prBar1", "PanelVox", 25, 85, 80, 17},
    {"prBar2", "PanelVox", 125, 85, 80, 17},
    // Unit panel captions.
    {"LabelUnitIco", "PanelUnit", 35, 32, -1, -1},
    {"LabelUnitList", "PanelUnit", 55, 32, -1, -1},
    {"LabelUnitPty", "PanelUnit", 215, 32, -1, -1},
    // Matrix captions.
    {"LabelSlave", "PanelSlave", 95, 10, -1, -1},
    {"LabelOut", "PanelOut", 95, 10, -1, -1},
    {"LabelIn", "PanelIn", 95, 10, -1, -1},
    // Active source.
    {"LabelUnitAtt", "PanelAtt", 40, 20, 100, 20},
    {"STUnitAtt", "PanelAtt", 40, 40, 100, 20},
    {"LabelPtyAtt", "PanelAtt", 140, 20, 30, 20},
    {"STPtyAtt", "PanelAtt", 140, 40, 30, 20},
    {"LabelMsgAtt", "PanelAtt", 170, 20, 95, 20},
    {"STMsgAtt", "PanelAtt", 170, 40, 95, 20},
    // Slave groups.
    {"LabelSl", "PanelGroup", 15, 20, 70, 20},
    {"LabelGroup", "PanelGroup", 15, 40, 70, 20},
    {"LabelSl0", "PanelGroup", 85, 20, 30, 20},
    {"LabelSl5", "PanelGroup", 235, 20, 30, 20},
    // Master address and clock.
    {"LabelAddr", "PanelAddr", 50, 10, 100, 13},
    {"STAddr", "PanelAddr", 80, 23, 40, 20},
    {"LabelMDate", "PanelAddr", 50, 50, 100, 13},
    {"STMDate", "PanelAddr", 50, 63, 100, 20},
    {"SPTime", "PanelAddr", 50, 83, 200, 20},
    {"SPLegalTime", "PanelAddr", 50, 105, 200, 20},
    {"LabelChime", "PanelAddr", 150, 10, 100, 13},
    {"SPChime", "PanelAddr", 165, 23, 70, 20},
    {"LabelMTime", "PanelAddr", 150, 50, 100, 13},
    {"STMTime", "PanelAddr", 150, 63, 100, 20},
    // Music selection.
    {"LabelMusicAtt", "PanelMuSel", 50, 30, 115, 13},
    {"LabelMoR", "PanelMuSel", 165, 30, 90, 13},
    {"SPMoR", "PanelMuSel", 165, 43, 90, 20},
    // The message player's panel.
    {"LabelMsgDate", "PanelAX", 150, 20, 100, 13},
    {"STMsgDate", "PanelAX", 150, 40, 100, 20},
    {"LabelMsgTime", "PanelAX", 250, 20, 100, 13},
    {"STMsgTime", "PanelAX", 250, 40, 100, 20},
    {"SPAlign", "PanelAX", 150, 60, 200, 20},
    {"STMsgSD", "PanelAX", 50, 120, 150, 20},
    {"STMsgTelk", "PanelAX", 50, 145, 150, 20},
    {"STMsgNum", "PanelAX", 50, 170, 150, 20},
    {"LabelMsgList", "PanelAX", 50, 200, 150, 13},
    {"SPstartHP", "PanelAX", 50, 234, 150, 20},
    {"SPstartCh", "PanelAX", 50, 254, 150, 20},
    {"SPMsgLegal", "PanelAX", 275, 120, 200, 20},
    {"STMsgLegalRel", "PanelAX", 275, 150, 200, 20},
    {"LabelLegalW", "PanelAX", 275, 170, 200, 50},
    {"SPLegalUpdate", "PanelAX", 275, 220, 200, 20},
    // Status bar and value box.
    {"ProgressBar1", "StatusBar1", 105, 8, 90, 17},
    // The constructor's refresh moves the music level bar to 20: its value box stands beside it.
    {"ValueImage", "PanelMusic", 135, 171, 20, 16},
};

}  // namespace

// Each kPlacements row checks the widget's parent name and position, and its size only when w is
// not negative. SCOPED_TRACE names the failing row. An ASSERT ends the whole test at the first
// missing widget or parent, so later rows are not dereferenced through a null pointer.
TEST_F(MainWindowTest, EveryPanelAndControlLiesWhereTheGridPutsIt) {
    TForm1& form = start();
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        QWidget* widget = child<QWidget>(p.name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), p.parent);
        EXPECT_EQ(widget->pos(), QPoint(p.x, p.y));
        if (p.w >= 0) {
            EXPECT_EQ(widget->size(), QSize(p.w, p.h));
        }
    }
    // The master level captions stand above their bars, moved left where they would run under
    // the help button.
    for (const auto& [label, button] :
         {std::pair(form.LabelVol[0], form.BbSpeech), std::pair(form.LabelVol[1], form.BbMusic)}) {
        // Speech bar 0 goes with BbSpeech and music bar 1 with BbMusic. geometry().right() is x +
        // width - 1, so a caption at x 160 that is 45 wide ends at 204 and still passes against a
        // button at 205; any wider caption would overlap the button.
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->y(), 20);
        EXPECT_LE(label->x(), 160);
        EXPECT_LT(label->geometry().right(), button->x());
    }
    // The combo boxes keep their own height.
    EXPECT_EQ(child<QComboBox>("CbMusicAtt")->geometry().topLeft(), QPoint(50, 43));
    EXPECT_EQ(child<QComboBox>("CbMusicAtt")->width(), 115);
    EXPECT_EQ(child<QComboBox>("CBMsgList")->geometry().topLeft(), QPoint(50, 213));
    EXPECT_EQ(child<QComboBox>("CBMsgList")->width(), 150);
    // The player panel waits behind the others; the value box goes when TBox fires.
    EXPECT_TRUE(form.PanelAX->isHidden());
    // Calling TBoxTimer directly runs the timer's handler at once instead of waiting for its
    // interval, so ValueImage can be checked as hidden right after.
    EXPECT_TRUE(form.TBox->isActive());
    form.TBoxTimer(form.TBox);
    EXPECT_TRUE(form.ValueImage->isHidden());
    EXPECT_EQ(form.Label1->text(),
              "WARNING: before inserting and removing the SD card turn off the equipment !!!");
    EXPECT_TRUE(form.LabelLegalW->text().isEmpty());
}

// The frame, as the platform draws it, is 850 x 655; the grid lies right below the menu bar and
// the status bar along the bottom.
static void expectMasterWindow(TForm1& form) {
    // processEvents lets pending resize and layout events finish before any geometry is read.
    // frameGeometry includes the platform's window frame, so the 850 x 655 check only holds once
    // the window has been shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
    EXPECT_EQ(form.frameGeometry().size(), QSize(850, 655));
    // Panel1 only has lower bounds. 840 x 570 is the extent of the grid in kPlacements:
    // PanelSlave's x 535 + 305 = 840, and PanelVox's y 450 + 120 = 570.
    EXPECT_EQ(form.Panel1->pos(), QPoint(0, form.menuBar()->height()));
    EXPECT_GE(form.Panel1->width(), 840);
    EXPECT_GE(form.Panel1->height(), 570);
    // The status bar takes the bottom 30 pixels of the client area across its full width. For a
    // client height of 600 it is expected at QRect(0, 570, width, 30).
    EXPECT_EQ(form.StatusBar1->geometry(), QRect(0, form.height() - 30, form.width(), 30));
}

// First checks the master title and help context, then shows the window. It then switches to the
// player layout and back, using the same helper to prove that the master frame and grid are
// restored exactly.
TEST_F(MainWindowTest, WindowHasItsOuterSizeAndHoldsMenuBarPanelGridAndStatusBar) {
    TForm1& form = start();
    EXPECT_EQ(form.windowTitle(), "R4720 Manager");
    EXPECT_EQ(form.HelpContext(), 3000);
    form.show();
    {
        SCOPED_TRACE("first showing");
        expectMasterWindow(form);
    }

    // The player layout and back.
    // The player's client area is 500 x 350 below the menu bar, which on Windows lies outside the
    // client area: the player panel over the status bar.
    form.setPlayerLayout();
    QCoreApplication::processEvents();
    // The window height is the menu bar's size hint plus 350; a 22-pixel menu bar gives 372.
    // Panel1 keeps 350 - 30 = 320 of that, and PanelAX fills Panel1 exactly.
    EXPECT_EQ(form.size(), QSize(500, form.menuBar()->sizeHint().height() + 350));
    EXPECT_EQ(form.Panel1->size(), QSize(500, 350 - 30));
    EXPECT_EQ(form.PanelAX->geometry(), form.Panel1->rect());
    // Label1 must end on PanelAX's last pixel row and lie below SPstartCh, which makes it the
    // lowest item on the player panel.
    EXPECT_EQ(form.Label1->geometry().bottom(), form.PanelAX->height() - 1);
    EXPECT_GT(form.Label1->y(), form.SPstartCh->geometry().bottom());
    EXPECT_EQ(form.windowTitle(), "VRAX4720 Manager");
    EXPECT_EQ(form.HelpContext(), 5000);
    EXPECT_TRUE(form.playerPanelVisible());
    // The Config menu is disabled only in the player layout; the check after switching back
    // expects it enabled again.
    EXPECT_FALSE(form.Config1->menuAction()->isEnabled());
    form.setMasterLayout();
    {
        SCOPED_TRACE("back from the player layout");
        expectMasterWindow(form);
    }
    EXPECT_EQ(form.windowTitle(), "R4720 Manager");
    EXPECT_FALSE(form.playerPanelVisible());
    EXPECT_TRUE(form.PanelAX->isHidden());
    EXPECT_TRUE(form.Config1->menuAction()->isEnabled());
}

TEST_F(MainWindowTest, LevelBarsHaveTheirPanelsTagsAndOrientation) {
    struct Bar {
        const char* panel;
        int x, y, w, h;
        bool vertical;
    };
    // One row per level tag. Tags 0 and 1 are the vertical master bars in the speech and music
    // panels, 2–6 and 7–11 are the speech and music rows 40 pixels apart, and 12–13 are the VOX
    // bars.
    const Bar bars[kLevelCount] = {
        {"PanelSpeech", 160, 45, 40, 150, true},  {"PanelMusic", 160, 45, 40, 150, true},
        {"PanelSpeech", 15, 30, 100, 22, false},  {"PanelSpeech", 15, 70, 100, 22, false},
        {"PanelSpeech", 15, 110, 100, 22, false}, {"PanelSpeech", 15, 150, 100, 22, false},
        {"PanelSpeech", 15, 190, 100, 22, false}, {"PanelMusic", 15, 30, 100, 22, false},
        {"PanelMusic", 15, 70, 100, 22, false},   {"PanelMusic", 15, 110, 100, 22, false},
        {"PanelMusic", 15, 150, 100, 22, false},  {"PanelMusic", 15, 190, 100, 22, false},
        {"PanelVox", 25, 50, 80, 22, false},      {"PanelVox", 125, 50, 80, 22, false},
    };
    TForm1& form = start();
    for (int t = 0; t < kLevelCount; ++t) {
        SCOPED_TRACE(t);
        QSlider* bar = form.LevelBars[t];
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->parentWidget()->objectName(), bars[t].panel);
        EXPECT_EQ(bar->geometry(), QRect(bars[t].x, bars[t].y, bars[t].w, bars[t].h));
        EXPECT_EQ(bar->orientation(), bars[t].vertical ? Qt::Vertical : Qt::Horizontal);
        // The Tag property must equal the bar's index in LevelBars.
        EXPECT_EQ(bar->property("Tag").toInt(), t);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 20);
        // Over the range 0–20, a tick interval of 2 gives the vertical bars 11 marks and an
        // interval of 5 gives the horizontal bars 5.
        EXPECT_EQ(bar->tickInterval(), bars[t].vertical ? 2 : 5);
        EXPECT_EQ(bar->isHidden(), false);
        // EditFlags is global. After construction, no level may be marked as changed or as waiting
        // to ignore an echo.
        EXPECT_EQ(EditFlags.levelFlags[t].changed, 0);
        EXPECT_EQ(EditFlags.levelFlags[t].ignoreEcho, 0);
    }
    // On the vertical bars position 0 is the top: the thumb at 0 is drawn above the thumb at 20.
    for (int t : {0, 1}) {
        QSlider* bar = form.LevelBars[t];
        // The blocker stops valueChanged from reaching the form's handlers while the test moves
        // the thumb. It is released at the end of each loop pass.
        QSignalBlocker quiet(bar);
        bar->setValue(0);
        const QImage atZero = bar->grab().toImage();
        bar->setValue(20);
        const QImage atTwenty = bar->grab().toImage();
        // thumbRow scans from the top and returns the first row where the two grabs differ, or -1
        // if they are identical. The moved thumb changes pixels at both of its positions, so this
        // is the higher of the two thumb rows. For a 150-pixel bar it must come before row 75.
        const auto thumbRow = [](const QImage& withThumb, const QImage& other) {
            for (int y = 0; y < withThumb.height(); ++y)
                for (int x = 0; x < withThumb.width(); ++x)
                    if (withThumb.pixel(x, y) != other.pixel(x, y))
                        return y;
            return -1;
        };
        const int firstDifference = thumbRow(atZero, atTwenty);
        ASSERT_GE(firstDifference, 0);
        EXPECT_LT(firstDifference, bar->height() / 2) << "bar " << t;
    }
}

// The class library's track bar has a plain groove: no part of it is filled up to the thumb, so a
// vertical master level of 0 (thumb at the bottom) does not look like a full bar.
TEST_F(MainWindowTest, LevelBarGroovesHaveNoFill) {
    TForm1& form = start();
    // The form is shown so that each slider paints at its final size and style before being
    // grabbed.
    form.show();
    for (int t = 0; t < kLevelCount; ++t) {
        SCOPED_TRACE(t);
        QSlider* bar = form.LevelBars[t];
        const QSignalBlocker quiet(bar);
        bar->setValue(bar->minimum());
        const QImage atStart = bar->grab().toImage();
        bar->setValue(bar->maximum());
        const QImage atEnd = bar->grab().toImage();
        // The middle third of the bar, where the thumb is in neither picture.
        const bool vertical = bar->orientation() == Qt::Vertical;
        // For a horizontal 100 x 22 bar the compared area is x 33, width 33, full height; for a
        // vertical 40 x 150 bar it is y 50, height 50. The thumb is at one end in each picture, so
        // any difference in this area comes from painting that depends on the value.
        const QRect middle = vertical ? QRect(0, bar->height() / 3, bar->width(), bar->height() / 3)
                                      : QRect(bar->width() / 3, 0, bar->width() / 3, bar->height());
        EXPECT_TRUE(atStart.copy(middle) == atEnd.copy(middle))
            << "the groove changed with the thumb";
    }
}

// Every caption of both layouts shows whole: it fits its control, and no help button covers it.
TEST_F(MainWindowTest, NoCaptionIsCutOrCoveredByAHelpButton) {
    TForm1& form = start();
    form.show();
    // Non-wrapping labels must have a text advance no wider than their contentsRect, and wrapping
    // labels must need no more height than they have at their width. StaticText and SpeedButton
    // texts must fit in their width minus 4 pixels.
    const auto check = [&](QWidget* panel) {
        const QList<THelpButton*> buttons = panel->findChildren<THelpButton*>();
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            // isVisibleTo(&form) skips labels hidden in the current layout. In the master layout
            // this leaves out everything on the hidden PanelAX, and the player pass then checks
            // those labels.
            if (label->text().isEmpty() || !label->isVisibleTo(&form))
                continue;
            SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() +
                         "\"");
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            } else {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width());
            }
            // The text rectangle comes from the label's style and alignment and is moved into
            // parent coordinates. This lets it be compared with the help buttons' geometry, which
            // is also in parent coordinates.
            const QRect text = label->style()
                                   ->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                  label->alignment(), true, label->text())
                                   .translated(label->pos());
            for (THelpButton* button : buttons) {
                // findChildren searches recursively, so buttons from nested panels are in the
                // list. Only buttons with the same parent as the label share its coordinate
                // system.
                if (button->parentWidget() == label->parentWidget()) {
                    EXPECT_FALSE(text.intersects(button->geometry()))
                        << "under " << button->objectName().toStdString();
                }
            }
        }
        for (kv::StaticText* text : panel->findChildren<kv::StaticText*>()) {
            SCOPED_TRACE(text->objectName().toStdString() + " \"" + text->text().toStdString() +
                         "\"");
            EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width() - 4);
        }
        for (kv::SpeedButton* button : panel->findChildren<kv::SpeedButton*>()) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4);
        }
    };
    {
        SCOPED_TRACE("master layout");
        check(form.Panel1);
    }
    {
        // The player's longest texts: no card, and a summer-time table out of date.
        SCOPED_TRACE("player layout");
        form.setPlayerLayout();
        // LegalTableId is a global that outlives the test, so it is set back to 0 right after the
        // check. refreshPlayerPanel is called so the new value reaches the panel's texts before
        // they are measured.
        LegalTableId = 0xC80B0900;
        form.refreshPlayerPanel();
        QCoreApplication::processEvents();
        check(form.PanelAX);
        LegalTableId = 0;
    }
}

// The source labels are 40 pixels apart, so index 3 ("AUX") is at y 17 + 120 = 137. CbMusicAtt
// must list the same five names in the same order and no others.
TEST_F(MainWindowTest, MusicSourceLabelsStartWithTheDefaultNames) {
    TForm1& form = start();
    const char* names[5] = {"TAPE", "CD", "TUNER", "AUX", "Remote input"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TDblClickLabel* label = form.MusicSourceLabels[i];
        EXPECT_EQ(label->text(), names[i]);
        EXPECT_EQ(label->parentWidget(), form.PanelMusic);
        EXPECT_EQ(label->geometry(), QRect(15, 17 + 40 * i, 100, 13));
        EXPECT_EQ(form.CbMusicAtt->itemText(i), names[i]);
    }
    EXPECT_EQ(form.CbMusicAtt->count(), 5);
}

TEST_F(MainWindowTest, UnitRowsStartAsUnitsOneToSixteenWithHiddenIcons) {
    TForm1& form = start();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Rows start at y 45 and are 15 pixels apart, so unit 16 (i = 15) is at y 270. Name labels
        // carry the unit number from 1, while matrix cell tags count from 0.
        const int top = 45 + 15 * i;
        EXPECT_EQ(form.UnitNameLabels[i]->text(), QStringLiteral("Unit (%1)").arg(i + 1));
        EXPECT_EQ(form.UnitNameLabels[i]->tag(), i + 1);
        EXPECT_EQ(form.UnitNameLabels[i]->geometry(), QRect(55, top, 160, 15));
        EXPECT_EQ(form.UnitNameLabels[i]->color(), kv::clActiveBorder);
        EXPECT_EQ(form.UnitPtyLabels[i]->geometry(), QRect(215, top, 50, 15));
        EXPECT_TRUE(form.UnitPtyLabels[i]->text().isEmpty());
        EXPECT_EQ(form.UnitIcons[i]->geometry(), QRect(35, top, 20, 15));
        EXPECT_TRUE(form.UnitIcons[i]->isHidden());
        for (QWidget* w : std::initializer_list<QWidget*>{form.UnitNameLabels[i],
                                                          form.UnitPtyLabels[i], form.UnitIcons[i]})
            EXPECT_EQ(w->parentWidget(), form.PanelUnit);
    }
}

TEST_F(MainWindowTest, MatrixCellsCarryNumberHintTagAndPlace) {
    struct Matrix {
        const char* name;
        // Member pointers let one loop walk all three matrices: (form.*m.cells) picks out that
        // matrix's array on the form, and the same goes for rows and panel.
        std::array<kv::StaticText*, 36> TForm1::*cells;
        std::array<kv::StaticText*, 6> TForm1::*rows;
        kv::VclPanel* TForm1::*panel;
        const char* hint;
        const char* rowPrefix;
        int firstRow;
    };
    const Matrix matrices[] = {
        {"zones", &TForm1::ZoneCells, &TForm1::ZoneRowLabels, &TForm1::PanelSlave, "Zone ",
         "Slave ", 0},
        {"outputs", &TForm1::OutCells, &TForm1::OutRowLabels, &TForm1::PanelOut, "Out ", "Card ",
         1},
        {"inputs", &TForm1::InCells, &TForm1::InRowLabels, &TForm1::PanelIn, "In ", "Card ", 1},
    };
    TForm1& form = start();
    for (const Matrix& m : matrices) {
        SCOPED_TRACE(m.name);
        for (int r = 0; r < 6; ++r) {
            kv::StaticText* header = (form.*m.rows)[r];
            // firstRow makes the zone rows number slaves from 0, while output and input rows
            // number cards from 1. Output row 5 reads "Card 6".
            EXPECT_EQ(header->text(), m.rowPrefix + QString::number(r + m.firstRow));
            EXPECT_EQ(header->geometry(), QRect(25, 25 + 15 * r, 60, 15));
            EXPECT_EQ(header->parentWidget(), form.*m.panel);
        }
        for (int n = 1; n <= 36; ++n) {
            SCOPED_TRACE(n);
            kv::StaticText* cell = (form.*m.cells)[n - 1];
            EXPECT_EQ(cell->text(), QString::number(n));
            EXPECT_EQ(cell->toolTip(), m.hint + QString::number(n));
            EXPECT_EQ(cell->tag(), n - 1);
            EXPECT_EQ(cell->color(), kv::clActiveBorder);
            EXPECT_EQ(cell->parentWidget(), form.*m.panel);
            // Cell n sits at row (n-1)/6 and column (n-1)%6 of a 6 x 6 grid of 30 x 15 cells
            // starting at (85, 25). Cell 36 gives r = 5, c = 5, so it is at (235, 100).
            const int r = (n - 1) / 6, c = (n - 1) % 6;
            EXPECT_EQ(cell->geometry(), QRect(85 + 30 * c, 25 + 15 * r, 30, 15));
        }
    }
    // Zone cell 8: second cell of the row of slave 1.
    kv::StaticText* eight = form.ZoneCells[7];
    EXPECT_EQ(eight->geometry().topLeft(), QPoint(115, 40));
    EXPECT_EQ(eight->toolTip(), "Zone 8");
    EXPECT_EQ(eight->tag(), 7);
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(form.GroupLabels[s]->text(), "");  // the constructor's refresh: no slave
        // Each group label sits in the same 30-pixel column as matrix column s, one row down in
        // PanelGroup at y 40.
        EXPECT_EQ(form.GroupLabels[s]->geometry(), QRect(85 + 30 * s, 40, 30, 20));
        EXPECT_EQ(form.GroupLabels[s]->parentWidget(), form.PanelGroup);
    }
}

TEST_F(MainWindowTest, ButtonsAndTextsOfTheFixedPanelsStartAsBuilt) {
    struct Button {
        const char* name;
        const char* caption;
        int group;
        bool enabled;
    };
    // Groups and enabled flags as the builder sets them. Only SPMoR, SPAlign and SPMsgLegal start
    // enabled. Every button allows all-up and none starts pressed.
    const Button buttons[] = {
        {"SPMoR", "OFF", 1, true},
        {"SPChime", "OFF", 2, false},
        {"SPLegalTime", "Disable summer legal time", 3, false},
        {"SPTime", "Align Date and Time with PC", 0, false},
        {"SPAlign", "Align Date and Time with PC", 0, true},
        {"SPstartHP", "PLAY HeadPhone >", 2, false},
        {"SPstartCh", "PLAY Channels >", 3, false},
        {"SPMsgLegal", "Disable summer legal time", 6, true},
        {"SPLegalUpdate", "Update summer legal time file", 5, false},
    };
    start();
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = child<kv::SpeedButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->groupIndex(), b.group);
        EXPECT_TRUE(button->allowAllUp());
        EXPECT_FALSE(button->down());
        EXPECT_EQ(button->isEnabled(), b.enabled);
    }
    // The master address and clock controls wait for a connected unit.
    for (const char* name :
         {"STAddr", "STMDate", "STMTime", "LabelAddr", "LabelMDate", "LabelMTime", "LabelChime"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(child<QWidget>(name)->isEnabled());
    }
}
