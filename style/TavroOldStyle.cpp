/*
 * Draws horizontal sliders from pictures and leaves other controls to QProxyStyle. The same
 * pictures supply the slider metrics, so changing a picture's size also changes the slider's
 * geometry. Drawing takes its rectangles from subControlRect and its pictures from resourcePixmap,
 * which keeps them in the application-wide pixmap cache.
 */
#include "style/TavroOldStyle.h"

#include "style/StyleHelpers.h"
#include "style/TavroStyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSlider>
#include <QStyleOption>

namespace Tavro::Style {

namespace {

const char* const kBlue = "skin/slider_blue_brush.png";
const char* const kGrey = "skin/slider_grey_brush.png";
const char* const kLeft = "skin/slider_left_brush.png";
const char* const kRight = "skin/slider_right_brush.png";
const char* const kHandle = "skin/slider_brush.png";

}  // namespace

TavroOldStyle::TavroOldStyle() {
  // The registry compares this object name with the stored style name, so it must equal the name
  // createStyle accepts.
  setObjectName(QStringLiteral("TavroOldStyle"));
  // The path must end in a slash, because picture names are appended directly: ":/OldStyle/" and
  // "skin/slider_brush.png" form one resource path.
  setProperty("ResourcePath", QStringLiteral(":/OldStyle/"));
  registerStyleResources();
}

TavroOldStyle::~TavroOldStyle() = default;

QString TavroOldStyle::resourcePath() const {
  return property("ResourcePath").toString();
}

bool TavroOldStyle::resourcePixmap(const char* name, QPixmap* pixmap) const {
  // The cache key leaves out the resource path, so a changed path shows no effect for cached
  // pictures until the cache is cleared.
  const QString key = QString::fromUtf8(name);
  if (QPixmapCache::find(key, pixmap)) return true;
  // A failed load leaves the pixmap null. The drawing code does not test the result, and painting
  // a null pixmap draws nothing.
  if (!pixmap->load(resourcePath() + key)) return false;
  QPixmapCache::insert(key, *pixmap);
  return true;
}

QSize TavroOldStyle::pictureSize(const char* name) const {
  // A picture that cannot be loaded measures 0 by 0.
  return QPixmap(resourcePath() + QString::fromUtf8(name)).size();
}

void TavroOldStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
  // The option is examined for sliders alone; any other control, or an option that is no slider
  // option, goes to the base style.
  const QStyleOptionSlider* slider = control == CC_Slider ? sliderOption(option) : nullptr;
  if (!slider) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect g = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
  const QRect hd = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
  const bool horizontal = slider->orientation == Qt::Horizontal;
  QPixmap picture;
  if ((slider->subControls & SC_SliderGroove) && g.isValid() && horizontal) {
    resourcePixmap(kBlue, &picture);
    // The whole picture is stretched over the part before the handle. With a groove 100 wide
    // starting at 0 and the handle at 40, blue covers 40 pixels and grey the other 60, as right()
    // is 99 and 99 - 40 + 1 is 60.
    painter->drawPixmap(QRectF(g.left(), g.top(), hd.left() - g.left(), g.height()), picture, QRectF(picture.rect()));
    // The grey part runs from the handle to the groove's right end.
    resourcePixmap(kGrey, &picture);
    painter->drawPixmap(QRectF(hd.left(), hd.top(), g.right() - hd.left() + 1, g.height()), picture,
                        QRectF(picture.rect()));
    // The end pieces are painted after both bars so that they lie on top of them.
    resourcePixmap(kLeft, &picture);
    painter->drawPixmap(g.left(), g.top(), picture);
    resourcePixmap(kRight, &picture);
    painter->drawPixmap(g.right() - 1, g.top(), picture);
  }
  if ((slider->subControls & SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
    QStyleOptionSlider ticks(*slider);
    // The copied option asks for tick marks alone; otherwise the base style would paint its own
    // groove and handle over the pictures.
    ticks.subControls = SC_SliderTickmarks;
    QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);
  }
  // The handle comes last so that it covers the seam between the two bars and any tick marks
  // beneath it.
  if ((slider->subControls & SC_SliderHandle) && hd.isValid() && horizontal) {
    resourcePixmap(kHandle, &picture);
    painter->drawPixmap(hd.left(), hd.top(), picture);
  }
}

QStyle::SubControl TavroOldStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                        const QPoint& position, const QWidget* widget) const {
  return QProxyStyle::hitTestComplexControl(control, option, position, widget);
}

QRect TavroOldStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                    const QWidget* widget) const {
  return QProxyStyle::subControlRect(control, option, subControl, widget);
}

int TavroOldStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  int value;
  switch (metric) {
  // With a handle of 11 by 18 and a grey groove 6 high, the thickness is 18, the control thickness
  // 6 and the length 11.
  case PM_SliderThickness: value = pictureSize(kHandle).height(); break;
  case PM_SliderControlThickness: value = pictureSize(kGrey).height(); break;
  case PM_SliderLength: value = pictureSize(kHandle).width(); break;
  case PM_SliderTickmarkOffset: return sliderOption(option) ? QProxyStyle::pixelMetric(metric, option, widget) : 0;
  case PM_SliderSpaceAvailable: {
    const QStyleOptionSlider* slider = sliderOption(option);
    if (!slider) return 0;
    const QRect& r = slider->rect;
    const int handle = pictureSize(kHandle).width();
    // This is the distance the handle can travel. right() is one less than left plus width, hence
    // the added 1: a slider 100 wide with a handle of 11 leaves 89. The vertical case subtracts
    // the picture's width as well, since that is the handle's length along the slider.
    value = slider->orientation == Qt::Horizontal ? r.right() + 1 - (r.left() + handle)
                                                  : r.bottom() + 1 - (r.top() + handle);
    break;
  }
  default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
  // A value of -1 passes the metric on to the base style, while a 0 from a missing picture is
  // returned as it is.
  return value == -1 ? QProxyStyle::pixelMetric(metric, option, widget) : value;
}

QSize TavroOldStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                      const QWidget* widget) const {
  const QStyleOptionSlider* slider = type == CT_Slider ? sliderOption(option) : nullptr;
  // The size helper needs a slider option, so a CT_Slider request without one is answered by the
  // base style.
  if (!slider) return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
  return sliderSizeFromContents(this, slider, contentsSize, widget);
}

int TavroOldStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
  // A left click on the groove moves the handle straight to the pointer instead of by a page step.
  if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace Tavro::Style
