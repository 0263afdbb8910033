// A CMYK or Lab image whose working-space profile cannot be loaded must not
// come back unchanged from a run that reports success: the conversion throws,
// and the batch thread turns that into an error with the reason.
#include "cmm/Profile.h"
#include "engine/BatchRun.h"
#include "engine/CalcThread.h"
#include "retouch/kernels/ColorConversions.h"
#include "tests/retouch/RetouchFixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

constexpr char kMissing[] = ":/profiles/Resources/missing.icc";

// Points the loader at a resource that does not exist while it lives.
struct MissingWorkingProfiles {
  MissingWorkingProfiles() { Detail::setWorkingProfilePaths(kMissing, kMissing); }
  ~MissingWorkingProfiles() { Detail::setWorkingProfilePaths(nullptr, nullptr); }
};

QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& m) {
  if (m.startsWith(QStringLiteral("profile '"))) g_messages << m;
}

struct Source {
  const char* name;
  uint32_t channels;
};
const Source kSources[] = {{"CMYK", 0x1E0u}, {"Lab", 0xE00u}};

PixelPlane planeOf(uint32_t channels) {
  PixelPlane p(channels, kTypeU8, 70, 40);
  const uint8_t v = 100;
  for (int id = 1; id <= 12; ++id)
    if (channels & (1u << id)) p.writableChannel(id)->fill(Rect(0, 0, 70, 40), &v);
  return p;
}

const std::string kExpected = std::string("The working colour profile '") + kMissing + "' could not be loaded";

TEST(WorkingProfileFailure, MakeInnerRgbThrowsAndKeepsThrowingWithTheSameHolder) {
  MissingWorkingProfiles missing;
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.name);
    const PixelPlane source = planeOf(s.channels);
    Tavro::CMM::ProfilePtr holder;
    PixelPlane working;
    g_messages.clear();
    const auto previous = qInstallMessageHandler(collect);
    for (int call = 0; call < 2; ++call) {
      try {
        makeInnerRgb(source, working, holder);
        ADD_FAILURE() << "no error on call " << call;
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), kExpected);
      }
    }
    qInstallMessageHandler(previous);
    // Logged once as the load failed; the empty profile stays in the holder.
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_EQ(g_messages[0], QStringLiteral("profile '%1' failed\n").arg(QLatin1String(kMissing)));
    ASSERT_TRUE(bool(holder));
    EXPECT_TRUE(holder->tags().empty());
    EXPECT_EQ(working.width(), 0);
  }
}

TEST(WorkingProfileFailure, RgbAndGreyNeedNoWorkingProfile) {
  MissingWorkingProfiles missing;
  for (const uint32_t channels : {0x1Cu, 0x2u}) {
    const PixelPlane source = planeOf(channels);
    Tavro::CMM::ProfilePtr holder;
    PixelPlane working;
    EXPECT_NO_THROW(makeInnerRgb(source, working, holder));
    EXPECT_FALSE(bool(holder));
    EXPECT_EQ(working.width(), 70);
  }
}

// The batch thread with the pipeline's own stages: an error with the reason,
// the image as it was.
TEST(WorkingProfileFailure, BatchThreadFailsWithTheReasonAndLeavesTheImage) {
  MissingWorkingProfiles missing;
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.name);
    PixelPlane image = planeOf(s.channels);
    const PixelPlane original = planeOf(s.channels);
    const BriselParams params;  // the defaults smooth
    CalcThread thread;
    thread.image = &image;
    thread.params = &params;
    thread.calculate();
    EXPECT_FALSE(thread.succeeded);
    EXPECT_TRUE(thread.failed());
    EXPECT_EQ(thread.errorText.toStdString(), kExpected);
    for (int id = 1; id <= 12; ++id) {
      if (!(s.channels & (1u << id))) continue;
      EXPECT_EQ(readAll<uint8_t>(*image.channel(id)), readAll<uint8_t>(*original.channel(id))) << id;
    }
  }
}

// The batch run maps that to result 2 and sends nothing back.
TEST(WorkingProfileFailure, BatchRunReturnsTwo) {
  MissingWorkingProfiles missing;
  int puts = 0;
  Tavro::BatchHost host;
  host.fetch = [](PixelPlane& p) {
    p = planeOf(0x1E0u);
    return true;
  };
  host.put = [&](const PixelPlane&) {
    ++puts;
    return true;
  };
  QString error;
  EXPECT_EQ(Tavro::runBatch(host, BriselParams(), Tavro::CalcStages::pipeline(), error), 2);
  EXPECT_EQ(error.toStdString(), kExpected);
  EXPECT_EQ(puts, 0);
}

}  // namespace
