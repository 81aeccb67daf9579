// The texts and colours of the message player's panel.
#pragma once

#include <QString>
#include <cstdint>

namespace player_panel {

// These values are given to setState and setLabelColour, which pass them through
// kv::fromWindowsColor, so the bytes run blue, green, red from the top: 0xA0A0FF has its FF in the
// red byte.
inline constexpr std::uint32_t kLightGreen = 0xC0FFC0;  // a good state
inline constexpr std::uint32_t kLightRed = 0xA0A0FF;    // a missing or stale one

// Shown in place of the player's date or time when formatting the clock gives no value.
inline const QString kNoValueText = QStringLiteral("-");
inline const QString kNoCardText = QStringLiteral("SD card NOT inserted");
inline const QString kCardText = QStringLiteral("SD card inserted");
inline const QString kNoFolderText = QStringLiteral("MSGTELK dir NOT found");
inline const QString kFolderText = QStringLiteral("MSGTELK dir found");
inline const QString kNoMessagesText = QStringLiteral("No messages in SD card");

// Plain char arrays, because playClick and setPlayButton take const char* and convert it with
// QString::fromLatin1.
inline constexpr char kPlayHeadphoneCaption[] = "PLAY HeadPhone >";
inline constexpr char kStopHeadphoneCaption[] = "STOP HeadPhone ||";
inline constexpr char kPlayChannelsCaption[] = "PLAY Channels >";
inline constexpr char kStopChannelsCaption[] = "STOP Channels ||";
// The "on" caption goes with SPMsgLegal held down, that is, with the player's summer-time bit set.
inline const QString kSummerOnCaption = QStringLiteral("Enable summer legal time");
inline const QString kSummerOffCaption = QStringLiteral("Disable summer legal time");

inline const QString kTableCurrentText =
    QStringLiteral("The 'summer legal time' file is updated to") +
    QStringLiteral(" the last version available.");

// "001.WAV" .. "128.WAV".
inline QString messageItemText(int n) {
    // For example, n = 7 gives "007.WAV". The three-digit padding makes the list's text sort match
    // numeric order, and it lets playOrStop read the number back from the first three characters.
    return QString::number(n).rightJustified(3, QLatin1Char('0')) + QStringLiteral(".WAV");
}

inline QString messageCountText(int count) {
    // There is no plural form: a count of 1 reads "1 message in SD card", and so does a count of
    // 3.
    return QString::number(count) + QStringLiteral(" message in SD card");
}

// An ID a*2^24 + b*2^16 + c*2^8 as "a.b.c".
inline QString tableIdText(std::uint32_t id) {
    // The low byte is never shown, so 0x01020304 gives "1.2.3".
    return QString::number((id >> 24) & 0xFF) + '.' + QString::number((id >> 16) & 0xFF) + '.' +
           QString::number((id >> 8) & 0xFF);
}

inline QString legalIdText(std::uint32_t playerId) {
    return QStringLiteral("Summer legal time ID = ") + tableIdText(playerId);
}

inline QString tableOutOfDateText(std::uint32_t localId) {
    // localId is the manager's own table ID, the one an update would send, not the player's.
    return QStringLiteral("Current 'summer legal time' file is out of") +
           QStringLiteral(" date. Press the below button to update ") +
           QStringLiteral(" the 'summer legal time to ID = ") + tableIdText(localId);
}

}  // namespace player_panel
