#pragma once
// The masks every dock container speaks: the sides and corners of the main
// window a dock may go to, and the kinds of content a dock carries or takes.

#include <QFlags>
#include <QMetaType>

namespace Tavro::GUI {

// The first four equal Qt's dock-widget areas.
enum DockArea {
  LeftArea = 1,
  RightArea = 2,
  TopArea = 4,
  BottomArea = 8,
  TopLeftCorner = 16,
  TopRightCorner = 32,
};
Q_DECLARE_FLAGS(fDockArea, DockArea)

enum DockType {
  PanelType = 1,
  GroupType = 2,
  PaletteType = 4,
};
Q_DECLARE_FLAGS(fDockType, DockType)

// What a size request asks of a layout pass (LineDockLayout::requestFlags,
// DockPanelGroupLayout::resizeRequest).
enum SizeRequest : int {
  kWidthRequest = 1,   // the width was set from outside: take it
  kHeightRequest = 2,  // the height was set from outside: take it
  kStripRequest = 4,   // the strip lays the group out: fill the room given
};
constexpr int kSizeRequests = kWidthRequest | kHeightRequest;

constexpr int kAllDockAreas = 0x3F;
// Left, right and both top corners: where a free floating dock may go.
constexpr int kFloatingDockAreas = 0x33;
// The toolkit's largest widget size.
constexpr int kMaxWidgetSize = 16777215;
// Window-flag bits that make a widget a window, dialog or popup.
constexpr int kWindowLikeFlags = 0xB;

// The process-wide switch that lets panels and palettes be dragged out of
// their containers.
bool isDockingEnabled();

}  // namespace Tavro::GUI

Q_DECLARE_OPERATORS_FOR_FLAGS(Tavro::GUI::fDockArea)
Q_DECLARE_OPERATORS_FOR_FLAGS(Tavro::GUI::fDockType)

Q_DECLARE_METATYPE(Tavro::GUI::fDockArea)
Q_DECLARE_METATYPE(Tavro::GUI::fDockType)
