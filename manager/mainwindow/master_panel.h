// What the master panel's refresh and its edit handlers share: the state colours of the cells
// and small setters that leave a control alone when it already shows the value (the refresh runs
// ten times a second).
#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>
#include <cstdint>

#include "platform/gui/static_text.h"

namespace master_panel {

// A cell's colour is its state: the zone-music handler and the refresh read it back.
inline constexpr std::uint32_t kLightGreen = 0xC0FFC0;  // free, not active, present, nothing on
inline constexpr std::uint32_t kLightBlue = 0xFFA0A0;   // music on the zone
inline constexpr std::uint32_t kLightRed = 0xA0A0FF;    // busy, active
inline constexpr std::uint32_t kWhite = 0xFFFFFF;       // header of a present slave or card

inline constexpr int kNameMaxLength = 20;  // names typed into the rename dialogs

// A short text built on the stack (a prefix, a number, a suffix), so that an unchanged text
// costs no allocation.
class ShortText {
  public:
    ShortText& add(const char* latin1) {
        while (*latin1 != '\0' && length_ < kCapacity)
            buffer_[length_++] = static_cast<char16_t>(static_cast<unsigned char>(*latin1++));
        return *this;
    }
    ShortText& add(int number) {
        char digits[12];
        int count = 0;
        unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : unsigned(number);
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (number < 0 && length_ < kCapacity)
            buffer_[length_++] = u'-';
        while (count > 0 && length_ < kCapacity)
            buffer_[length_++] = static_cast<char16_t>(digits[--count]);
        return *this;
    }
    QStringView view() const { return QStringView(buffer_, length_); }

  private:
    static constexpr int kCapacity = 48;
    char16_t buffer_[kCapacity];
    int length_ = 0;
};

inline void setCellText(kv::StaticText* cell, QStringView text) {
    if (cell->text() != text)
        cell->setText(text.toString());
}

// The control's own enabled and shown states, whatever its parents' are.
inline void setEnabledIfChanged(QWidget* widget, bool enabled) {
    if (widget->testAttribute(Qt::WA_ForceDisabled) == enabled)
        widget->setEnabled(enabled);
}
inline void setShownIfChanged(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

}  // namespace master_panel
