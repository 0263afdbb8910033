#pragma once
// The flat modern look: rounded controls in extended-palette colours, bold
// labels, thin scroll bars without arrows and two-coloured slider tracks. It
// keeps the classic style's palettes, icons, scale and pixmap cache and hands
// it every element it does not draw. Its metrics, geometry and drawing are
// spread over files named after what they cover (ModernStyleMetrics.cpp,
// ModernStyleGeometry.cpp, ModernStylePrimitives.cpp, ModernStyleControls.cpp,
// ModernStyleComplex.cpp, ModernStyleCustom.cpp); this file's source holds
// construction, polish and the style hints.

#include "style/TavroStyle.h"

class QStyleOptionTab;

namespace Tavro::Style {

class ModernStyle : public TavroStyle {
  Q_OBJECT

public:
  ModernStyle();

  using TavroStyle::polish;
  using TavroStyle::unpolish;
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  void polish(QApplication* application) override;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                         const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

  bool isModern() const override;

  // The text rectangle and, for a tab with an icon, the icon rectangle of the
  // modern tab layout; iconRect is left alone without an icon.
  void tabLayout(const QStyleOptionTab* option, const QWidget* widget, QRect* textRect, QRect* iconRect) const;

  // The picture at a resource path, cached, centred on the point, every pixel
  // lightened by the factor (QColor::lighter; 100 leaves it unchanged).
  static void drawLightenedPixmap(QPainter* painter, const QString& path, int factor, double centreX, double centreY);

private:
  // The three parts of drawing that each file covers.
  bool drawModernPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const;
  bool drawModernCustomControl(int element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
  bool drawModernCustomComplex(int control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const;
};

// A shade panel with rounded corners; shadow is a QFrame shadow value (0x10
// plain, 0x20 raised, 0x30 sunken). Radius 0 gives the toolkit's square
// panels.
void qDrawStylePanel(QPainter* painter, const QRect& rect, const QPalette& palette, int shadow, int lineWidth,
                     const QBrush* fill, double radius);

// The drop-down arrow picture of the application style's "components/"
// directory, and the lightening factor the application style gives it.
QString modernArrowPath(const char* name);
int modernArrowFactor();

}  // namespace Tavro::Style
