// Colours as the monitor shows them: on a private X server whose root window
// carries an _ICC_PROFILE, the swatches are converted into that profile, as
// Little CMS converts the same sRGB values; the signals stay unconverted.
#include "gui/ColorPalette.h"
#include "gui/ColorWidget.h"
#include "gui/colorButton.h"

#include "ColorTestSupport.h"
#include "WidgetTestSupport.h"
#include "cmm/ManagerCMM.h"
#include "cmm/X11Access.h"
#include "tests/gpu/PrivateDisplayChild.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef BRISEL_HAVE_LCMS2
namespace {

// The parent test skips when this file is missing, which lets the child assert that it opens.
constexpr const char* kMonitorProfile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
// Our sRGB and the oracle's differ in their last bits after the 8-bit
// round trip.
constexpr int kTolerance = 2;

// Sends one pixel through the transform. The buffers hold three packed bytes, so the transform
// must have been created with TYPE_RGB_8 on both sides. Alpha is not carried: qRgb returns an
// opaque colour.
QRgb oracle(cmsHTRANSFORM t, QRgb in) {
  const unsigned char src[3] = {uchar(qRed(in)), uchar(qGreen(in)), uchar(qBlue(in))};
  unsigned char dst[3] = {0, 0, 0};
  cmsDoTransform(t, src, dst, 1);
  return qRgb(dst[0], dst[1], dst[2]);
}

// Each channel is checked by itself, so a failure shows which one is off and, through the last
// argument, on which swatch. Alpha is left out.
void expectNear(QRgb got, QRgb want, const char* what) {
  EXPECT_NEAR(qRed(got), qRed(want), kTolerance) << what;
  EXPECT_NEAR(qGreen(got), qGreen(want), kTolerance) << what;
  EXPECT_NEAR(qBlue(got), qBlue(want), kTolerance) << what;
}

// The DISABLED_ prefix keeps googletest from running this in an ordinary pass. It replaces a
// property on the root window, which must not happen on a display that others use.
TEST(ColorMonitorChild, DISABLED_SwatchesAreConvertedForTheMonitor) {
  QFile icc(QString::fromLatin1(kMonitorProfile));
  ASSERT_TRUE(icc.open(QIODevice::ReadOnly));
  const QByteArray bytes = icc.readAll();
  QScreen* screen = QGuiApplication::primaryScreen();
  Display* dpy = Tavro::DataStorage::x11ScreenDisplay(screen);
  ASSERT_TRUE(dpy);
  const Atom atom = XInternAtom(dpy, "_ICC_PROFILE", False);
  // With format 8 the length counts bytes, so the whole file becomes the property's value.
  XChangeProperty(dpy, Window(Tavro::DataStorage::x11RootWindow(screen)), atom, XA_CARDINAL, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  // Xlib buffers requests. Waiting here until the server has handled them puts the property in
  // place before the manager is notified.
  XSync(dpy, False);
  Tavro::CMM::cManagerCMM_Profile::instance()->NotifyDisplayChanged();

  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  // Opened from the same bytes that were put on the root window, so both sides of the comparison
  // use one profile.
  cmsHPROFILE monitor = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
  ASSERT_TRUE(monitor);
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, monitor, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  ASSERT_TRUE(t);

  const QRgb sample = qRgb(200, 50, 30);
  colorButton button;
  button.setColor(QColor(sample));
  expectNear(button.displayColor().rgb(), oracle(t, sample), "button");
  // The tolerance check alone would also pass if both the button and the oracle left the colour as
  // it was.
  EXPECT_NE(button.displayColor().rgb(), sample);  // really converted
  EXPECT_EQ(button.color().rgb(), sample);         // signals keep the value

  Tavro::GUI::ColorWidget well;
  // The fractions are the sample's bytes over 255, so the oracle's answer for the sample serves
  // here too.
  well.setColor(ColorTest::rgb(200 / 255.0f, 50 / 255.0f, 30 / 255.0f));
  expectNear(well.displayColor().rgb(), oracle(t, sample), "well");

  Tavro::GUI::ColorPalette palette;
  // The transparent, zero-width frame leaves the whole widget to the field. At 61 by 21 the steps
  // are 1/60 in hue and 1/20 in lightness, which is what makes pixel (10, 10) pure yellow.
  palette.setFrame(Tavro::GUI::ColorFrame{QColor(0, 0, 0, 0), 0, 0, 0, 0});
  palette.resize(61, 21);
  palette.grab();
  // Row 10 is lightness 0.5: column 10 is hue 1/6, yellow.
  expectNear(palette.colorImage().pixel(10, 10), oracle(t, qRgb(255, 255, 0)), "palette");
  Tavro::DataStorage::ColorExchange picked;
  // The image is converted at this point, but a pick from it must return the plain yellow.
  ASSERT_TRUE(palette.colorAt(10, 10, &picked));
  EXPECT_TRUE(ColorTest::same(picked, ColorTest::rgb(1, 1, 0)));

  // The swatches as this monitor shows them, for review beside the gallery.
  WidgetTest::ProductStyle modern(1.0, QStringLiteral("ModernGray"));
  QWidget sheet;
  auto* row = new QHBoxLayout(&sheet);
  auto* shownButton = new colorButton;
  shownButton->setColor(QColor(sample));
  shownButton->setFixedSize(40, 24);
  auto* shownWell = new Tavro::GUI::ColorWidget;
  shownWell->setColor(ColorTest::rgb(200 / 255.0f, 50 / 255.0f, 30 / 255.0f));
  shownWell->setFixedSize(40, 40);
  auto* shownPalette = new Tavro::GUI::ColorPalette;
  shownPalette->setFixedSize(240, 60);
  // Adding a widget to the layout makes the sheet its parent, so the three swatches made with new
  // are deleted with the sheet.
  row->addWidget(shownButton);
  row->addWidget(shownWell);
  row->addWidget(shownPalette);
  const char* build = std::getenv("BRISEL_BUILD_DIR");
  const QString dir =
      (build ? QString::fromLocal8Bit(build) : QString::fromStdString(Tavro::Test::buildPath("")).chopped(1)) +
      QStringLiteral("/screenshots/colour");
  // Also succeeds when the directory is already there, so a rerun can write the picture again.
  QDir().mkpath(dir);
  EXPECT_TRUE(Tavro::Test::savePicture(sheet.grab(), dir + QStringLiteral("/monitor-profile.png")));

  cmsDeleteTransform(t);
  cmsCloseProfile(monitor);
  cmsCloseProfile(srgb);
}

// Runs the disabled test above by its full name, so a rename there must be repeated in this
// string.
TEST(ColorMonitor, SwatchesAreConvertedOnAPrivateServerWithAProfile) {
  if (!QFileInfo::exists(QString::fromLatin1(kMonitorProfile))) GTEST_SKIP() << "no " << kMonitorProfile;
  Tavro::Test::expectChildPassesOnPrivateDisplay("ColorMonitorChild.DISABLED_SwatchesAreConvertedForTheMonitor");
}

}  // namespace
#endif

namespace {

// Stands outside the Little CMS condition, so it is built without the library too. The comparison
// is exact because no conversion, and so no rounding, is expected.
TEST(ColorMonitor, WithoutAProfileColoursPassUnconverted) {
  colorButton button;
  button.setColor(QColor(200, 50, 30));
  EXPECT_EQ(button.displayColor(), QColor(200, 50, 30));
}

}  // namespace
