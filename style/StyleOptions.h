#pragma once
// The numbers by which widgets ask the styles for their own elements, the
// shape names of "tavroShape", and the option structs those elements read.
//
// Every struct carries its own option type (SO_CustomBase + k, or
// SO_ComplexCustomBase + k for complex ones); the styles read the members a
// struct adds only after checking that type, so an option of another kind
// never has its memory read past its end. The tool-palette handle rectangle
// and the popup frame take options of the toolkit's own kinds.

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QStyle>
#include <QStyleOption>

class QLayoutItem;

namespace Tavro::Style {

// Control elements.
enum CustomControlElement : unsigned {
  CE_ToolPalettePanel = QStyle::CE_CustomBase + 1,
  CE_PopupFrame = QStyle::CE_CustomBase + 2,
  CE_ColorButton = QStyle::CE_CustomBase + 3,
  CE_PushButtonTab = QStyle::CE_CustomBase + 4,
  CE_ColorSwatch = QStyle::CE_CustomBase + 5,
  CE_RoundedFrame = QStyle::CE_CustomBase + 6,
};

// Complex controls.
enum CustomComplexControl : unsigned {
  CC_StyleIcon = QStyle::CC_CustomBase + 2,
  CC_MainWindowLines = QStyle::CC_CustomBase + 3,
  CC_LineDock = QStyle::CC_CustomBase + 4,
  CC_FloatingDock = QStyle::CC_CustomBase + 5,
  CC_PanelGroupHeader = QStyle::CC_CustomBase + 6,
  CC_ColorPairLarge = QStyle::CC_CustomBase + 7,
  CC_ColorPairSmall = QStyle::CC_CustomBase + 8,
  CC_ColorSlider = QStyle::CC_CustomBase + 9,
  CC_RangeSlider = QStyle::CC_CustomBase + 10,
};

// Primitive elements.
enum CustomPrimitiveElement : int {
  PE_ItemBaseFill = QStyle::PE_CustomBase + 1,
  PE_NewsItemFrame = QStyle::PE_CustomBase + 2,
  PE_ToolButtonOutline = QStyle::PE_CustomBase + 3,
  PE_MenuHighlightFill = QStyle::PE_CustomBase + 4,
  PE_ArrowPolygon = QStyle::PE_CustomBase + 5,
  PE_DockShadow = QStyle::PE_CustomBase + 6,
};

// Pixel metrics: PM_CustomBase + n, n from 1 to 28.
constexpr int customMetric(int n) {
  return QStyle::PM_CustomBase + n;
}
constexpr int kCustomMetricCount = 28;
// Sub-elements: SE_CustomBase + n, n from 1 to 10.
constexpr int customSubElement(int n) {
  return QStyle::SE_CustomBase + n;
}
constexpr int kCustomSubElementCount = 10;

// Shape names of the "tavroShape" property, compared case-sensitively.
namespace Shape {
constexpr const char* None = "None";
constexpr const char* ToolType = "ToolType";
constexpr const char* ToolButton = "ToolButton";
constexpr const char* AboutButton = "AboutButton";
constexpr const char* PushLeft = "PushLeft";
constexpr const char* PushRight = "PushRight";
constexpr const char* PushWrapText = "PushWrapText";
constexpr const char* TopBar = "TopBar";
constexpr const char* ToolBar = "ToolBar";
constexpr const char* RoundedBox = "RoundedBox";
constexpr const char* RoundedFill = "RoundedFill";
constexpr const char* RoundedFillBack = "RoundedFillBack";
constexpr const char* ScrollMini = "ScrollMini";
constexpr const char* ScrollMidi = "ScrollMidi";
constexpr const char* ScrollOver = "ScrollOver";
constexpr const char* BorderOver = "BorderOver";
constexpr const char* BorderNone = "BorderNone";
constexpr const char* BorderLT = "BorderLT";
constexpr const char* IconMenu = "IconMenu";
// Boolean property names kept in the same table.
constexpr const char* SpinBoxDownArrow = "SpinBoxDownArrow";
constexpr const char* RectangularPushButton = "RectangularPushButton";
}  // namespace Shape

// Option types of the structs below.
enum CustomOptionType : int {
  SO_ToolPalette = QStyleOption::SO_CustomBase + 1,
  SO_ColorButton = QStyleOption::SO_CustomBase + 3,
  SO_PushButtonTab = QStyleOption::SO_CustomBase + 4,
  SO_ColorSwatch = QStyleOption::SO_CustomBase + 5,
  SO_RoundedFrame = QStyleOption::SO_CustomBase + 6,
  SO_ArrowPolygon = QStyleOption::SO_CustomBase + 7,
  SO_DockShadow = QStyleOption::SO_CustomBase + 8,
  SO_StyleIcon = QStyleOption::SO_ComplexCustomBase + 1,
  SO_MainWindowLines = QStyleOption::SO_ComplexCustomBase + 3,
  SO_LineDock = QStyleOption::SO_ComplexCustomBase + 4,
  SO_FloatingDock = QStyleOption::SO_ComplexCustomBase + 5,
  SO_PanelGroup = QStyleOption::SO_ComplexCustomBase + 6,
  SO_ColorPair = QStyleOption::SO_ComplexCustomBase + 7,
  SO_ColorSlider = QStyleOption::SO_ComplexCustomBase + 9,
  SO_RangeSlider = QStyleOption::SO_ComplexCustomBase + 10,
};

// The option of one of the structs below, or null when the option is of
// another kind.
template <class T>
const T* customOption(const QStyleOption* option) {
  if (!option || option->type != T::Type || option->version < 1) return nullptr;
  return static_cast<const T*>(option);
}

// CE_ToolPalettePanel.
struct ToolPaletteStyleOption : QStyleOption {
  enum { Type = SO_ToolPalette };
  ToolPaletteStyleOption() : QStyleOption(1, Type) {}
  int dockPosition = 0;
  bool handle = false;
  bool floating = false;
  int spacing = 0;
};

// CE_ColorButton.
struct ColorButtonStyleOption : QStyleOptionToolButton {
  enum { Type = SO_ColorButton };
  ColorButtonStyleOption() {
    type = Type;
    version = 1;
  }
  QRect contents;
  bool dashed = false;
  bool modern = true;
  QColor color;
  QPixmap pattern;
  int colorAlpha = 255;
  QPen dashPen;
  int dashOffset = 0;
};

// CE_PushButtonTab.
struct PushButtonTabStyleOption : QStyleOptionToolButton {
  enum { Type = SO_PushButtonTab };
  PushButtonTabStyleOption() {
    type = Type;
    version = 1;
  }
  bool marked = false;
  bool checked = false;
  bool enabled = true;
  QString text;
};

// CE_ColorSwatch.
struct ColorSwatchStyleOption : QStyleOption {
  enum { Type = SO_ColorSwatch };
  ColorSwatchStyleOption() : QStyleOption(1, Type) {}
  QColor color;
  bool inColor = true;
  QColor frameColor;
  int frameWidth = 0;
  int cornerRadius = 0;
  bool bevel = false;
  bool innerLine = false;
};

// CE_RoundedFrame.
struct RoundedFrameStyleOption : QStyleOption {
  enum { Type = SO_RoundedFrame };
  RoundedFrameStyleOption() : QStyleOption(1, Type) {}
  int penWidth = 1;
  int cornerRadius = 0;
};

// PE_ArrowPolygon.
struct ArrowPolygonStyleOption : QStyleOptionToolButton {
  enum { Type = SO_ArrowPolygon };
  ArrowPolygonStyleOption() {
    type = Type;
    version = 1;
  }
  QPolygon polygon;
};

// PE_DockShadow.
struct DockShadowStyleOption : QStyleOption {
  enum { Type = SO_DockShadow };
  DockShadowStyleOption() : QStyleOption(1, Type) {}
  QRectF shadowRect;
  QPalette shadowPalette;
};

// CC_StyleIcon.
struct StyleIconStyleOption : QStyleOptionComplex {
  enum { Type = SO_StyleIcon };
  StyleIconStyleOption() : QStyleOptionComplex(1, Type) {}
  QIcon icon;
  bool on = false;
  bool selected = false;
};

// CC_MainWindowLines: the items of the four dock lines (left, right, top,
// bottom), walked in parallel by index; null entries are skipped.
struct MainWindowStyleOption : QStyleOptionComplex {
  enum { Type = SO_MainWindowLines };
  MainWindowStyleOption() : QStyleOptionComplex(1, Type) {}
  QList<QLayoutItem*> lines[4];
};

// CC_LineDock, and PM_CustomBase + 4 to + 7.
struct LineDockStyleOption : QStyleOptionComplex {
  enum { Type = SO_LineDock };
  LineDockStyleOption() : QStyleOptionComplex(1, Type) {}
  int area = 0;  // Qt::DockWidgetArea: left 1, right 2, top 4, bottom 8
  int leftEdge = 0;
  int topEdge = 0;
  int rightEdge = 0;
  int bottomEdge = 0;
  QRect extraLine;
  int orientation = Qt::Vertical;
};

// CC_FloatingDock and SH_WindowFrame_Mask of a floating dock.
struct FloatingDockStyleOption : QStyleOptionComplex {
  enum { Type = SO_FloatingDock };
  FloatingDockStyleOption() : QStyleOptionComplex(1, Type) {}
};

// CC_PanelGroupHeader.
struct PanelGroupStyleOption : QStyleOptionComplex {
  enum { Type = SO_PanelGroup };
  PanelGroupStyleOption() : QStyleOptionComplex(1, Type) {}
  int headerHeight = 0;
  int titleMode = 0;  // 1 draws the title
  bool noBottomLine = false;
  bool useOwnColor = false;
  bool roundedTop = false;
  bool bottomLine = false;
  QString title;
  QColor ownColor;
};

// CC_ColorPairLarge and CC_ColorPairSmall.
struct ColorPairStyleOption : QStyleOptionComplex {
  enum { Type = SO_ColorPair };
  ColorPairStyleOption() : QStyleOptionComplex(1, Type) {}
  QColor foreground;
  QColor background;
};

// CC_ColorSlider.
struct ColorSliderStyleOption : QStyleOptionComplex {
  enum { Type = SO_ColorSlider };
  ColorSliderStyleOption() : QStyleOptionComplex(1, Type) {}
  int handlePosition = 0;
  int handleHalfWidth = 0;
  QBrush grooveBrush;
};

// CC_RangeSlider.
struct RangeSliderStyleOption : QStyleOptionComplex {
  enum { Type = SO_RangeSlider };
  RangeSliderStyleOption() : QStyleOptionComplex(1, Type) {}
  QBrush trackBrush;
  QBrush rangeBrush;
  int lowHandleOffset = 0;
  int highHandleOffset = 0;
  int verticalOffset = 0;
  int lowPosition = 0;
  int highPosition = 0;
  bool hovered = false;
  bool pressed = false;
  bool highHovered = false;
  bool highPressed = false;
  bool lowHovered = false;
  bool lowPressed = false;
  int handleWidth = 0;
  int topInset = 0;
};

// A slider option of version 2 carries the groove's brush; the colour
// sliders fill it with a gradient. Qt's own slider options are version 1.
struct SliderStyleOption : QStyleOptionSlider {
  enum { BrushVersion = 2 };
  SliderStyleOption() { version = BrushVersion; }
  QBrush grooveBrush;
};

inline const SliderStyleOption* sliderWithBrush(const QStyleOption* option) {
  if (!option || option->type != QStyleOption::SO_Slider || option->version < SliderStyleOption::BrushVersion)
    return nullptr;
  return static_cast<const SliderStyleOption*>(option);
}

}  // namespace Tavro::Style
