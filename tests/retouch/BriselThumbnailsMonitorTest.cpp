// Preset thumbnails made for the screen: with a monitor profile other than
// sRGB registered for the screen, the filter keeps it in its thumbnail
// context and every thumbnail comes out converted into it, as Little CMS
// converts the same sRGB pixels.

#include "retouch/filter/Brisel.h"

#include "cmm/ManagerCMM.h"
#include "cmm/Profile.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "document/WorkSpace.h"
#include "presets/PresetsComboUI.h"
#include "tests/retouch/FilterTestSupport.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/retouch/ToolTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#ifdef BRISEL_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifdef BRISEL_HAVE_LCMS2
namespace {

using Tavro::DataStorage::PixelPlane;
using Tavro::Document::WorkSpace;
using Tavro::Document::WorkSpaceFilter;
using Tavro::Document::Filters::CalcItemFn;
using Tavro::Test::waitFor;
using Tavro::XmlTools::CalcItem;
using Filter = Tavro::Document::Filters::Brisel;

constexpr const char* kMonitorFile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
constexpr const char* kScreen = "*SCREEN0";

// Counts the end lines of the thumbnail renders.
class RenderEnds {
public:
  RenderEnds() {
    s_current = this;
    m_previous = qInstallMessageHandler(&RenderEnds::handler);
  }
  ~RenderEnds() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
  }
  int count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ends;
  }

private:
  static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    if (!s_current) return;
    std::lock_guard<std::mutex> lock(s_current->m_mutex);
    s_current->m_ends += msg == QLatin1String("Preview Render finished");
  }
  static inline RenderEnds* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  std::mutex m_mutex;
  int m_ends = 0;
};

TEST(BriselThumbnailsMonitor, ThumbnailsAreConvertedIntoTheScreensProfile) {
  Tavro::Test::EnsureApplication();
  Tavro::CMM::cManagerCMM_Profile* profiles = Tavro::CMM::cManagerCMM_Profile::instance();
  ASSERT_TRUE(profiles);
  auto monitor = Tavro::makePtr<Tavro::CMM::cProfile>();
  ASSERT_TRUE(monitor->load(QString::fromLatin1(kMonitorFile)));
  const Tavro::CMM::ProfilePtr previous = profiles->profile(QString::fromLatin1(kScreen));
  profiles->setProfile(kScreen, monitor);

  RenderEnds ends;
  auto ws = Tavro::Test::openPlaneDocument(Tavro::Test::portraitPlane(), QStringLiteral("portrait"));
  auto* raw = new Filter;
  ws->SetFilter(WorkSpaceFilter::ptr_t(raw));
  // The screen's profile is what the thumbnails are made for.
  EXPECT_EQ(raw->m_presetPreview.monitorProfile, monitor);
  ASSERT_TRUE(waitFor([&] { return ends.count() > 0; }));

  // The same preset rendered for the screen and without a monitor profile.
  CalcItem item;
  item.preset = raw->presetsCombo()->presets().front();
  const QImage converted = CalcItemFn(&raw->m_presetPreview)(item).image;
  raw->m_presetPreview.monitorProfile.reset();
  const QImage plain = CalcItemFn(&raw->m_presetPreview)(item).image.convertToFormat(QImage::Format_RGB32);
  raw->m_presetPreview.monitorProfile = monitor;
  ASSERT_FALSE(plain.isNull());
  ASSERT_EQ(converted.size(), plain.size());

  QFile icc(QString::fromLatin1(kMonitorFile));
  ASSERT_TRUE(icc.open(QIODevice::ReadOnly));
  const QByteArray bytes = icc.readAll();
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE screen = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
  ASSERT_TRUE(screen);
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_BGRA_8, screen, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
  ASSERT_TRUE(t);
  QImage expected = plain;
  for (int y = 0; y < expected.height(); ++y)
    cmsDoTransform(t, plain.constScanLine(y), expected.scanLine(y), cmsUInt32Number(plain.width()));
  cmsDeleteTransform(t);
  cmsCloseProfile(screen);
  cmsCloseProfile(srgb);

  // Our sRGB and the oracle's differ in their last bits after the 8-bit
  // round trip, as for the other colours the monitor shows.
  constexpr int kTolerance = 2;
  int off = 0, changed = 0;
  const QImage shown = converted.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y), p = plain.pixel(x, y);
      changed += std::abs(qRed(p) - qRed(b)) > kTolerance || std::abs(qGreen(p) - qGreen(b)) > kTolerance ||
                 std::abs(qBlue(p) - qBlue(b)) > kTolerance;
      if (std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
          std::abs(qBlue(a) - qBlue(b)) <= kTolerance)
        continue;
      if (off++ < 3)
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << a << " for " << b << " (unconverted " << p
                      << ")";
    }
  EXPECT_EQ(off, 0);
  // The profiles differ enough that most pixels change on the way.
  EXPECT_GT(changed, shown.width() * shown.height() / 4);

  ws->SetFilter(WorkSpaceFilter::ptr_t());
  ws.reset();
  profiles->setProfile(kScreen, previous);
}

}  // namespace
#endif
