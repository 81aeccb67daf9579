// Named colours of the class library, kept as Windows colour values. Plain colours are 0x00BBGGRR;
// a value with 0xFF in the high byte names a colour of the desktop (its low byte the index), which
// is looked up when painting, so a control's colour value stays what the code set.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace kv {

constexpr std::uint32_t clBlack = 0x000000;
constexpr std::uint32_t clWhite = 0xFFFFFF;
constexpr std::uint32_t clRed = 0x0000FF;
constexpr std::uint32_t clLime = 0x00FF00;
constexpr std::uint32_t clBlue = 0xFF0000;
constexpr std::uint32_t clYellow = 0x00FFFF;
constexpr std::uint32_t clGray = 0x808080;
constexpr std::uint32_t clSilver = 0xC0C0C0;

constexpr std::uint32_t kSystemColorFlag = 0xFF000000;
constexpr std::uint32_t clWindow = kSystemColorFlag | 5;
constexpr std::uint32_t clWindowText = kSystemColorFlag | 8;
constexpr std::uint32_t clCaptionText = kSystemColorFlag | 9;
constexpr std::uint32_t clActiveBorder = kSystemColorFlag | 10;
constexpr std::uint32_t clHighlight = kSystemColorFlag | 13;
constexpr std::uint32_t clHighlightText = kSystemColorFlag | 14;
constexpr std::uint32_t clBtnFace = kSystemColorFlag | 15;
constexpr std::uint32_t clBtnShadow = kSystemColorFlag | 16;
constexpr std::uint32_t clGrayText = kSystemColorFlag | 17;
constexpr std::uint32_t clBtnText = kSystemColorFlag | 18;
constexpr std::uint32_t clInactiveCaptionText = kSystemColorFlag | 19;
constexpr std::uint32_t clBtnHighlight = kSystemColorFlag | 20;
constexpr std::uint32_t clInfoText = kSystemColorFlag | 23;
constexpr std::uint32_t clInfoBk = kSystemColorFlag | 24;
constexpr std::uint32_t clGradientActiveCaption = kSystemColorFlag | 27;

constexpr bool isSystemColor(std::uint32_t value) {
    return (value & 0xFF000000u) == kSystemColorFlag;
}

// The colour to paint for a class-library colour value; desktop colours come from the palette.
QColor resolveColor(std::uint32_t value, const QPalette& palette);

}  // namespace kv
