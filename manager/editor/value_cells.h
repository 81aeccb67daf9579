// The editor's value cells apart from their widgets: the texts they show, the value their dialogs
// offer and the answers those dialogs take.
#pragma once

#include <QString>
#include <optional>

namespace editor {

// A message number: 0 "None", else the number.
QString msgNumberText(int value);
// An output event: 0 "None", 1..63 the number, 64 "Master", 65 "System".
QString outEventText(int value);
// The output-event cell is red while it shows a reset (64 or 65), else white.
bool outEventShowsReset(int value);

// The text a dialog offers for a cell's text: "None" is 0, "Master" 64, "System" 65; any other
// text is offered as it stands.
QString offeredValue(const QString& cellText);

// An answer is valid when every character is an ASCII digit and its value lies in [min, max];
// the empty answer counts as 0. Leading zeros are fine; a run of digits too large for any
// integer is out of range.
std::optional<int> parseCellAnswer(const QString& answer, int min, int max);

struct CellDialog {
    const char* caption;
    const char* prompt;
    int min;
    int max;
};
inline constexpr CellDialog kOutEventDialog{
    "Change output event", "Output event 0...65 (0=None,64=RESET MASTER,65=RESET SYSTEM)", 0, 65};
inline constexpr CellDialog kMsgNumberDialog{"Change message number",
                                             "Message number 0...127 (0=none)", 0, 127};
inline constexpr CellDialog kPriorityDialog{"Change priority", "Priority number 1...7", 1, 7};

struct CellAnswer {
    int value = 0;
    bool changed = false;  // the accepted text differs from the text offered
};

// Shows the input box with `offered` as default until the answer is valid (Cancel gives the
// default back, which is judged like any answer).
CellAnswer askCellValue(const CellDialog& dialog, const QString& offered);

}  // namespace editor
