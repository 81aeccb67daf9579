// Sizes, captions and help contexts of the main window's two layouts.
#pragma once

inline constexpr char kMasterCaption[] = "R4720 Manager";
inline constexpr char kPlayerCaption[] = "VRAX4720 Manager";

// The master layout's window, frame included.
inline constexpr int kMasterOuterWidth = 850;
inline constexpr int kMasterOuterHeight = 655;
// The panel grid below the menu bar; the status bar follows it.
inline constexpr int kPanelGridWidth = 840;
inline constexpr int kPanelGridHeight = 570;
// The client area of the player layout, below the menu bar.
inline constexpr int kPlayerClientWidth = 500;
inline constexpr int kPlayerClientHeight = 350;

inline constexpr int kMasterHelpContext = 3000;
inline constexpr int kPlayerHelpContext = 5000;
inline constexpr int kMenuHelpContext = 1000;
