#pragma once
// The design sizes of the compiled-in style pictures that metrics read. The
// resource tool renders the pictures at these sizes and the tests check the
// metrics against them.

namespace Tavro::Style::ResourceSize {

// "skin/checkbox-*.svg" and "skin/radiobutton-*.svg": PM_IndicatorWidth and
// PM_IndicatorHeight, PM_ExclusiveIndicatorWidth and ...Height.
constexpr int kIndicatorSide = 13;
// "skin/statusbar-resizeico*.png"; its height minus 5 is PM_SizeGripSize.
constexpr int kSizeGripWidth = 16;
constexpr int kSizeGripHeight = 16;
// "skin/toolbar-handle.png" and "skin/toolbar-handle-simple.png": indexed
// pictures with four colours, entry 0 transparent.
constexpr int kToolBarHandleSide = 6;
constexpr int kSplitterGripSide = 3;
// The old style's slider pictures: the handle sets PM_SliderLength and
// PM_SliderThickness, the grey groove PM_SliderControlThickness.
constexpr int kOldHandleWidth = 11;
constexpr int kOldHandleHeight = 18;
constexpr int kOldGrooveHeight = 6;
constexpr int kOldGrooveWidth = 8;
constexpr int kOldCapWidth = 3;
constexpr int kOldProgressHeight = 14;
constexpr int kOldProgressWidth = 8;
// Icons: "std/" message-box and file-dialog icons, "Docking/" buttons,
// title-bar buttons ("skin/top-icon-*"), cursors.
constexpr int kStdIconSide = 32;
constexpr int kDockingIconSide = 12;
constexpr int kTitleIconSide = 16;
constexpr int kCursorSide = 24;
// "cursors/move_select_16x16.png".
constexpr int kSmallCursorSide = 16;
// The roll-up bars' arrows "png/expand_to_<side>".
constexpr int kExpandArrowSide = 10;
// The modern roots: the drop-down arrows "components/arrow_down-*.svg" and
// the tool, top-bar, split-mode and component glyphs.
constexpr int kDropDownArrowWidth = 8;
constexpr int kDropDownArrowHeight = 5;
constexpr int kGlyphSide = 24;

}  // namespace Tavro::Style::ResourceSize
