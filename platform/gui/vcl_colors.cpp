/*
 * Maps a stored class-library colour value to a QColor at paint time. Plain values are converted
 * byte by byte. Desktop colours are taken from the widget's palette by role; a few with no role
 * get fixed values, and any other desktop index falls back to the window background.
 */
#include "platform/gui/vcl_colors.h"

#include "platform/gui/win_color.h"

namespace kv {

QColor resolveColor(std::uint32_t value, const QPalette& palette) {
    if (!isSystemColor(value)) {
        // The mask drops the high byte, so a non-desktop value such as 0x0100FF00 still paints as
        // its low three bytes, here green.
        return fromWindowsColor(value & 0x00FFFFFFu);
    }
    switch (value) {
        case clWindow:
            return palette.color(QPalette::Active, QPalette::Base);
        case clWindowText:
            return palette.color(QPalette::Active, QPalette::Text);
        case clHighlight:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case clHighlightText:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case clBtnFace:
            return palette.color(QPalette::Active, QPalette::Button);
        case clBtnShadow:
            return palette.color(QPalette::Active, QPalette::Dark);
        case clGrayText:
            // Grey text has no active palette role, so it borrows the disabled text colour.
            return palette.color(QPalette::Disabled, QPalette::Text);
        case clBtnText:
            return palette.color(QPalette::Active, QPalette::ButtonText);
        case clBtnHighlight:
            return palette.color(QPalette::Active, QPalette::Light);
        case clInfoText:
            return palette.color(QPalette::Active, QPalette::ToolTipText);
        case clInfoBk:
            return palette.color(QPalette::Active, QPalette::ToolTipBase);
        // Desktop colours without a palette role: the usual desktop values.
        case clCaptionText:
            return fromWindowsColor(0x000000);
        case clActiveBorder:
            return fromWindowsColor(0xB4B4B4);
        case clGradientActiveCaption:
            return fromWindowsColor(0xEAD1B9);
        case clInactiveCaptionText:
            return fromWindowsColor(0xF8E4D8);
        // A desktop value not listed above, such as kSystemColorFlag | 6, paints as the palette's
        // window background.
        default:
            return palette.color(QPalette::Active, QPalette::Window);
    }
}

}  // namespace kv
