#pragma once
// The classic style, the first member of the style family and the base of
// the dark, mid and modern ones. Its metrics, geometry and drawing are spread
// over files named after what they cover (TavroStyleMetrics.cpp, ...); this
// file's source holds construction, the palettes, the skin pictures, the
// icon slots and the busy progress-bar animation.

#include "style/BaseStyle.h"
#include "style/StylePalette.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <memory>

class QProgressBar;
class QStyleOptionTab;

namespace Tavro::Style {

class TavroStyle : public BaseStyle {
  Q_OBJECT

public:
  TavroStyle();
  ~TavroStyle() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  using BaseStyle::polish;
  using BaseStyle::unpolish;
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  void polish(QApplication* application) override;
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
  QPalette standardPalette() const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& position,
                                   const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                         const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
  int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2, Qt::Orientation orientation,
                    const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;

  bool isModern() const override;
  // The extended palette, read from "Extended.palette" on the first call.
  virtual const ExtendedPalette* extendedPalette() const;
  // The object's "ResourcePath" property; empty when it has none.
  virtual QString resourcePath(const QObject* object) const;
  // The skin picture of a name relative to the resource root, through the
  // pixmap cache, with the fallback roots of the family.
  virtual bool resourcePixmap(const char* name, QPixmap* out) const;

  // The interface scale of this style.
  double scale() const { return m_scale; }
  void setScale(double scale) { m_scale = scale; }
  double scaled(double value) const { return value * m_scale; }
  // n·s: the design size times the scale, truncated toward zero.
  int scaledInt(double value) const { return int(value * m_scale); }
  // The colour of an extended role of this style's own map, or fallback.
  QColor extColor(int role, const QColor& fallback) const;

  // The busy progress bars' animation: the running timer (0 when none) and
  // the phase in 40-ms steps.
  int animationTimerId() const { return m_animationTimerId; }
  int animationStep() const { return m_animationStep; }

protected:
  void timerEvent(QTimerEvent* event) override;
  // The busy phase, which the timer advances; tests set it directly.
  void setAnimationStep(int step) { m_animationStep = step; }

private:
  mutable std::unique_ptr<QPalette> m_standardPaletteCache;
  mutable std::unique_ptr<ExtendedPalette> m_extendedPaletteCache;
  double m_scale = 1.0;
  // Guarded: a bar destroyed while its filter was off never reports it.
  QList<QPointer<QProgressBar>> m_animatedBars;
  int m_animationTimerId = 0;
  QElapsedTimer m_animationStart;
  int m_animationStep = 0;
};

// The text and icon rectangles of a tab, shared by the tab drawing and
// SE_TabBarTabText.
void tabLayout(const QStyle* style, const QStyleOptionTab* option, const QWidget* widget, QRect* textRect,
               QRect* iconRect);

// Registers the compiled-in style resources once per process.
void registerStyleResources();

}  // namespace Tavro::Style
