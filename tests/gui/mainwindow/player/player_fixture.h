// A main window in the player layout, with the player's block and the link's flags put back to
// their start values around each test, and helpers that play the link's part: a block "read"
// into PlayerStatus followed by the panel refresh.
#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>

#include "../main_window_fixture.h"
#include "data/dati.h"
#include "platform/gui/speed_button.h"

inline constexpr std::uint32_t kLightGreen = 0xC0FFC0;
inline constexpr std::uint32_t kLightRed = 0xA0A0FF;
inline constexpr std::uint32_t kBuiltInLegalId = 0x080A0E00;  // 8.10.14

class PlayerPanelTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        LegalTableId = kBuiltInLegalId;
    }

    // The window, shown, in the player layout.
    TForm1& startPlayer() {
        TForm1& form = start();
        form.show();
        form.setPlayerLayout();
        QCoreApplication::processEvents();
        return form;
    }

    // A block as the player reports it: card and folder present, these messages, no playback.
    static TPlayerStatus block(std::initializer_list<int> messages,
                               std::uint8_t sd = SdState::inserted | SdState::messageFolder) {
        TPlayerStatus s;
        for (int n : messages)
            s.bytes[PlayerOffset::messageMap + static_cast<std::size_t>((n - 1) / 8)] |=
                static_cast<std::uint8_t>(1u << ((n - 1) % 8));
        s.bytes[PlayerOffset::sdState] = sd;
        s.bytes[PlayerOffset::legalTableId] = 8;
        s.bytes[PlayerOffset::legalTableId + 1] = 10;
        s.bytes[PlayerOffset::legalTableId + 2] = 14;
        return s;
    }

    // The link's part: the block read in, then the refresh.
    void readAndRefresh(const TPlayerStatus& s) {
        {
            std::lock_guard lock(StatusImageMutex);
            PlayerStatus = s;
        }
        form_->refreshPlayerPanel();
    }

    static TPlayerStatus current() {
        std::lock_guard lock(StatusImageMutex);
        return PlayerStatus;
    }

    static void click(kv::SpeedButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static QStringList items(const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
};
