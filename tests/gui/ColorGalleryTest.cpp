// The gallery of the colour controls: button, well, palette, recent colours,
// component sliders, the gradient stop panel and the warning dialog, drawn by
// each style the registry offers, written as screenshots/colour/<Style>.png
// under the build directory for review.
#include "gui/ColorPalette.h"
#include "gui/ColorSliderNew.h"
#include "gui/ColorSpaceSliders.h"
#include "gui/ColorWidget.h"
#include "gui/GradientContextUI.h"
#include "gui/RecentColors.h"
#include "gui/WarningDlg.h"
#include "gui/colorButton.h"

#include "ColorTestSupport.h"
#include "style/StyleRegistry.h"
#include "style/StyleScaling.h"
#include "style/TavroStyle.h"
#include "tests/support/GalleryStyles.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include "GalleryGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Tavro::GUI;
using ColorTest::rgb;

// Builds one window holding the controls in fixed states and hands it to the caller, who must
// delete it. Sizes use the interface scale read at the start of the call, so style and scale must
// be installed before. px cuts fractions off: at a scale of 1.25, 22 becomes 27.
QWidget* buildGallery() {
  Tavro::Test::GalleryGrid gallery;
  auto px = [s = Tavro::Style::uiScale()](int n) { return int(n * s); };

  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  auto* plain = new colorButton;
  plain->setColor(QColor(40, 120, 220));
  auto* clear = new colorButton;
  clear->setAlphaEnabled(true);
  // Alpha has to be enabled before this call, otherwise the zero would be stored as opaque black
  // and the swatch would not appear clear.
  clear->setColor(int(0));
  auto* animated = new colorButton;
  animated->setColor(QColor(220, 60, 40));
  animated->setAnimated(true);
  // One step by hand moves the dashes off their starting phase without waiting for the timer.
  animated->updateAnimate();
  auto* disabled = new colorButton;
  disabled->setEnabled(false);
  for (colorButton* b : {plain, clear, animated, disabled}) {
    b->setFixedSize(px(32), px(22));
    buttonRow->addWidget(b);
  }
  gallery.add(QStringLiteral("colorButton (colour, clear, animated, disabled)"), buttons, 2);

  auto* wells = new QWidget;
  auto* wellRow = new QHBoxLayout(wells);
  const ColorFrame frames[] = {
      {QColor(131, 130, 129), 1, 0, 0, 1}, {QColor(131, 130, 129), 2, 4, 1, 1}, {QColor(131, 130, 129), 0, 0, 0, 0}};
  const Tavro::DataStorage::ColorExchange colours[] = {rgb(0.9f, 0.7f, 0.1f), rgb(0.1f, 0.6f, 0.3f),
                                                       rgb(0.5f, 0.2f, 0.8f)};
  // Frame and colour are paired by index, so both arrays need at least as many entries as the loop
  // has turns.
  for (int i = 0; i < 3; ++i) {
    auto* w = new ColorWidget;
    w->setFrame(frames[i]);
    w->setColor(colours[i]);
    w->setFixedSize(px(40), px(40));
    wellRow->addWidget(w);
  }
  auto* cleared = new ColorWidget;
  // The colour is set first so that the picture shows a well that was emptied, not one that never
  // had a colour.
  cleared->setColor(rgb(1, 0, 0));
  cleared->clear();
  cleared->setFixedSize(px(40), px(40));
  wellRow->addWidget(cleared);
  gallery.add(QStringLiteral("ColorWidget (frames, cleared)"), wells, 2);

  auto* palettes = new QWidget;
  auto* paletteColumn = new QVBoxLayout(palettes);
  auto* framed = new ColorPalette;
  framed->setFixedSize(px(200), px(60));
  auto* rounded = new ColorPalette;
  rounded->setFrame(ColorFrame{QColor(131, 130, 129), 2, 4, 1, 1});
  rounded->setFixedSize(px(200), px(60));
  auto* tone = new ColorPalette;
  tone->setFrame(ColorFrame{QColor(0, 0, 0, 0), 0, 0, 0, 0});
  tone->setLightnessMargin(0.2f);
  tone->setFixedSize(px(200), px(40));
  auto* grey = new ColorPalette;
  grey->setEnabled(false);
  grey->setFixedSize(px(200), px(40));
  for (ColorPalette* p : {framed, rounded, tone, grey}) paletteColumn->addWidget(p);
  gallery.add(QStringLiteral("ColorPalette (framed, rounded, tone margin 0.2, disabled)"), palettes, 2);

  auto* recent = new RecentColors(9, nullptr);
  for (const auto& c : {rgb(1, 0, 0), rgb(0, 1, 0), rgb(0, 0, 1), rgb(1, 1, 0), rgb(0.5f, 0.5f, 0.5f)})
    recent->PushColor(c);
  gallery.add(QStringLiteral("RecentColors"), recent);

  auto* ramps = new QWidget;
  auto* rampColumn = new QVBoxLayout(ramps);
  // Red stands at both ends because hue is a circle. The length is passed separately to setColors,
  // so the 7 must change together with this list.
  const QColor hue[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
  auto* hueSlider = new ColorSliderNew;
  hueSlider->setOrientation(Qt::Horizontal);
  hueSlider->setColors(hue, 7);
  hueSlider->setValue(30);
  hueSlider->setFixedHeight(px(16));
  auto* solid = new ColorSliderNew;
  solid->setOrientation(Qt::Horizontal);
  // A single colour is the smallest ramp: there is no second entry to blend towards.
  const QColor one[] = {QColor(40, 160, 90)};
  solid->setColors(one, 1);
  solid->setValue(80);
  solid->setFixedHeight(px(16));
  rampColumn->addWidget(hueSlider);
  rampColumn->addWidget(solid);
  gallery.add(QStringLiteral("ColorSliderNew (ramp, one colour)"), ramps);

  for (int model : {2, 3, 4}) {
    auto* sliders = new ColorSpaceSliders;
    // SetSlidersAccordingColorSpace takes no argument; the model reaches it through this setting,
    // which must therefore be written first. The last model, 4, stays stored when the loop ends.
    Tavro::AppServices::current()->settings(QString()).setValue(QStringLiteral("colorSpaceForPopup"), model);
    sliders->SetSlidersAccordingColorSpace();
    sliders->setColor(rgb(0.8f, 0.4f, 0.1f));
    sliders->setMinimumSize(px(200), px(110));
    gallery.add(QStringLiteral("ColorSpaceSliders (model %1)").arg(model), sliders);
  }

  auto* stop = new GradientContextUI;
  // These fields are assigned directly, so updateControls has to come after them to bring the
  // controls into line.
  stop->position = 0.5f;
  stop->color = rgb(0.2f, 0.5f, 0.9f);
  stop->opacity = 70;
  stop->updateControls();
  stop->recent()->PushColor(rgb(1, 0.5f, 0));
  stop->recent()->PushColor(rgb(0.2f, 0.5f, 0.9f));
  stop->resize(px(240), px(265));
  gallery.add(QStringLiteral("GradientContextUI (middle stop)"), stop, 2);

  auto* warning = new WarningDlg;
  warning->setWindowTitle(QStringLiteral("Warning"));
  warning->messageLabel()->setText(QStringLiteral("Delete this preset?"));
  warning->buttonBox()->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  warning->buttonBox()->setCenterButtons(true);
  // The dialog goes in through galleryPicture at a fixed size, unlike the controls above, which
  // are added as they are.
  gallery.add(QStringLiteral("WarningDlg"), Tavro::Test::galleryPicture(warning, QSize(px(300), px(100))));
  return gallery.window();
}

// Draws and saves the gallery in one style. It returns void because ASSERT macros need that, and a
// failed one leaves only this function, so the caller's loop still goes on to the next style.
void writeGallery(const QString& name, double scale, const QString& file) {
  // Must come before buildGallery, which reads the scale while it sizes the controls.
  Tavro::Test::installGalleryStyle(name, scale);
  std::unique_ptr<QWidget> gallery(buildGallery());
  Tavro::Style::scaleWidget(gallery.get(), true, scale);
  gallery->show();
  // Returns as soon as the window is exposed; the minute only bounds a slow display.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery.get(), 60000));
  // Runs the event loop for a moment so that pending layout and paint events are handled before
  // the picture is taken.
  QTest::qWait(50);
  const QImage shot = gallery->grab().toImage();
  EXPECT_TRUE(Tavro::Test::savePicture(shot, file)) << file.toStdString();
  // Saving can succeed for a collapsed layout too, so the width is checked separately.
  EXPECT_GT(shot.width(), 600);
  // Deleted explicitly, since the unique_ptr would otherwise destroy the widgets only after the
  // style they were drawn with had been replaced.
  gallery.reset();
  Tavro::Test::restoreDefaultStyle();
}

TEST(ColorGallery, EveryStyleDrawsEveryColourControl) {
  // Declared first so that it outlives each gallery: the controls are built against
  // AppServices::current(), and the slider model is written to its settings.
  ColorTest::TempServices services;
  const QString dir = Tavro::Test::screenshotDir(QStringLiteral("colour"));
  // mkpath also succeeds when the directory already exists, so repeated runs overwrite the
  // pictures in place.
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const QString& name : Tavro::Style::styleNames()) {
    // Adds the style's name to failures raised inside writeGallery, whose own line numbers are the
    // same for each style.
    SCOPED_TRACE(name.toStdString());
    writeGallery(name, 1.0, QStringLiteral("%1/%2.png").arg(dir, name));
  }
}

}  // namespace
