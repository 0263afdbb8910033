#pragma once
// The old look: the toolkit's default style behind a proxy that paints only
// the horizontal slider from its own pictures and sizes the slider by them.

#include <QProxyStyle>

namespace Tavro::Style {

class TavroOldStyle : public QProxyStyle {
public:
  TavroOldStyle();
  ~TavroOldStyle() override;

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

  // A picture of the style's skin by its bare name, through the pixmap
  // cache; false when it is missing.
  virtual bool resourcePixmap(const char* name, QPixmap* pixmap) const;
  virtual QString resourcePath() const;

private:
  QSize pictureSize(const char* name) const;
};

}  // namespace Tavro::Style
