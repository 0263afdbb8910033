// The batch calculation thread over spy stages: which stages run for which
// parameters, in what order, with which progress shares, and what reaches
// the image on success, cancellation and failure.
#include "engine/CalcThread.h"

#include "retouch/pipeline/StageFrame.h"

#include "storage/ChannelCopy.h"
#include "storage/ChannelTraits.h"
#include "storage/PlaneCopy.h"
#include "storage/TileMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Tavro::CalcStages;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;
using Tavro::Document::Filters::BriselParams;

constexpr uint32_t kRgb = 0x1C;
constexpr uint32_t kGrey = 0x2;

struct Call {
  std::string name;
  double share;  // the segment width the stage was given
};

uint8_t pixel(const PixelPlane& plane, int id, int x, int y) {
  uint8_t v = 0;
  const DataChannel* c = plane.channel(id);
  DataChannel::TileReadOnly t(*c, uint32_t((y / 64) * c->tilesAcross() + x / 64));
  v = t.as<uint8_t>()[(x % 64) + 64 * (y % 64)];
  return v;
}

// Every spy behaves like a real stage towards the progress object: it enters
// its own sub-range, steps through it and leaves it.
struct Spy {
  std::vector<Call> calls;
  QString cancelAfter;  // sets the cancel flag at the end of this stage
  QString failIn;       // returns false from this stage
  bool maskWasEmpty = false;
  bool hsiWasImage = false;
  bool copiedBack = false;
  QColor vignetteColour;
  CalcThread* thread = nullptr;

  bool enter(const char* name, ProgressData* progress) {
    calls.push_back({name, progress ? progress->segmentWidth() : -1.0});
    if (progress) {
      ProgressData::RangeScope scope(progress);
      progress->beginSteps(2);
      progress->step();
      progress->step();
    }
    if (cancelAfter == name) thread->setCancel();
    return failIn != name;
  }

  CalcStages stages(const PixelPlane* image) {
    CalcStages s;
    s.makeInnerRgb = [this](const PixelPlane& in, PixelPlane& rgb, Tavro::CMM::ProfilePtr&) {
      calls.push_back({"rgb", 0});
      rgb = in;
    };
    s.convertRGBtoYUV = [this](const PixelPlane&, PixelPlane& yuv, const CalcStages::Rect&, ProgressData* p) {
      return enter(p ? "rgb2yuv" : "rgb2yuv-again", p);
    };
    s.convertYUVtoRGB = [this](const PixelPlane&, PixelPlane&, const CalcStages::Rect&, ProgressData* p) {
      return enter("yuv2rgb", p);
    };
    s.convertRGBtoHSI = [this](const PixelPlane&, PixelPlane&, const CalcStages::Rect&, ProgressData* p) {
      return enter("rgb2hsi", p);
    };
    s.masking = [this, image](const CalcStages::Rect&, PixelPlane& hsi, PixelPlane&, const BriselParams&,
                              DataChannel& mask, ProgressData* p, QString*) {
      hsiWasImage = hsi.channel(1) && hsi.channel(1)->tileIdentity(0) == image->channel(1)->tileIdentity(0);
      EXPECT_EQ(mask.width(), image->width());
      EXPECT_EQ(mask.type(), Tavro::DataStorage::kTypeU8);
      return enter("masking", p);
    };
    s.highpass = [this](const CalcStages::Rect&, const QSize&, PixelPlane& src, DataChannel&, const DataChannel& mask,
                        const BriselParams&, PixelPlane& dst, ProgressData* p, QString* error,
                        const CalcStages::RowsDone&) {
      EXPECT_EQ(&src, &dst);
      uint8_t m = 1;
      maskWasEmpty = mask.width() == dst.width() && mask.isUniform(&m) && m == 0;
      // The smoothing visibly changes the working plane.
      const uint32_t first = dst.channelMask(0x1E) & 0x2 ? 1 : 2;
      const uint8_t v = 200;
      dst.writableChannel(first)->fill(CalcStages::Rect(0, 0, 8, 8), &v);
      if (failIn == "smooth") *error = "smoothing gave up";
      return enter("smooth", p);
    };
    s.correct = [this](const CalcStages::Rect&, PixelPlane& in, const BriselParams&, PixelPlane& out, ProgressData* p) {
      EXPECT_EQ(&in, &out);
      return enter("correct", p);
    };
    s.glow = [this](const CalcStages::Rect&, const BriselParams&, PixelPlane&, ProgressData* p) {
      return enter("glow", p);
    };
    s.makeVignetteMask = [this](const BriselParams&, DataChannel& mask, const QSize& size) {
      calls.push_back({"vignette-mask", 0});
      EXPECT_EQ(mask.size(), size);
    };
    s.blendColorThroughMask = [this](PixelPlane&, const DataChannel&, const QColor& c) {
      calls.push_back({"vignette-blend", 0});
      vignetteColour = c;
    };
    s.copyBack = [this](PixelPlane& image, const PixelPlane& rgb, const CalcStages::Rect& r) {
      copiedBack = true;
      Tavro::DataStorage::copy(image, rgb, image.channelMask(), r, r.topLeft());
      return true;
    };
    return s;
  }
};

BriselParams neutral() {
  BriselParams p;
  p.baseBlur = 0;
  return p;
}

std::vector<std::string> names(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.name);
  return out;
}

PixelPlane makeImage(uint32_t mask) {
  PixelPlane image(mask, Tavro::DataStorage::kTypeU8, 70, 40);
  const uint8_t v = 50;
  for (int id = 1; id <= 4; ++id)
    if (image.hasChannel(id)) image.writableChannel(id)->fill(CalcStages::Rect(0, 0, 70, 40), &v);
  return image;
}

struct WeightCase {
  const char* what;
  uint32_t model;
  BriselParams params;
  std::vector<Call> expected;
};

BriselParams with(void (*f)(BriselParams&)) {
  BriselParams p = neutral();
  f(p);
  return p;
}

// The smoothing makes its own luminance a band of rows at a time: the
// "rgb2yuv" step keeps its share, which passes without a conversion.
TEST(CalcThread, StagesAndTheirSharesFollowTheParameters) {
  const std::vector<WeightCase> cases = {
      {"all neutral", kRgb, neutral(), {}},
      {"default smoothing", kRgb, BriselParams(), {{"rgb", 0}, {"masking", 5 / 16.0}, {"smooth", 9 / 16.0}}},
      {"manual mode without tones",
       kRgb,
       with([](BriselParams& p) {
         p.baseBlur = 10;
         p.maskingMethod = 2;
         p.maskingToneColor1 = 0;
       }),
       {{"rgb", 0}, {"smooth", 9 / 10.0}}},
      {"grey image, smoothing", kGrey, BriselParams(), {{"masking", 5 / 14.0}, {"smooth", 9 / 14.0}}},
      {"grey image, correction", kGrey, with([](BriselParams& p) { p.correctBrightness = 10; }), {{"correct", 1.0}}},
      {"everything",
       kRgb,
       with([](BriselParams& p) {
         p.baseBlur = 1;
         p.correctHue = 5;
         p.glowIntensity = 30;
         p.vignetteAmount = -40;
       }),
       {{"rgb", 0},
        {"masking", 5 / 22.0},
        {"smooth", 9 / 22.0},
        {"rgb2yuv-again", -1},
        {"correct", 5 / 22.0},
        {"yuv2rgb", -1},
        {"glow", 1 / 22.0},
        {"vignette-mask", 0},
        {"vignette-blend", 0}}},
      {"vignette alone has no weight",
       kRgb,
       with([](BriselParams& p) { p.vignetteAmount = 40; }),
       {{"rgb", 0}, {"vignette-mask", 0}, {"vignette-blend", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelPlane image = makeImage(c.model);
    Spy spy;
    CalcThread thread(spy.stages(&image));
    spy.thread = &thread;
    thread.image = &image;
    thread.params = &c.params;
    thread.calculate();
    EXPECT_TRUE(thread.succeeded);
    EXPECT_FALSE(thread.failed());
    // The batch run prepares nothing (no graphics device) exactly when no
    // stage will run.
    EXPECT_EQ(CalcThread::leavesImageAsItIs(c.params), c.expected.empty());
    ASSERT_EQ(names(spy.calls), names(c.expected));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      if (c.expected[i].share != 0) {
        EXPECT_NEAR(spy.calls[i].share, c.expected[i].share, 1e-12) << c.expected[i].name;
      }
    }
    EXPECT_EQ(thread.progress.depth(), 0u);
  }
}

// Every channel of the model with a real (not uniform) first tile, so any
// write into it shows as a new tile.
PixelPlane patternedImage(uint32_t mask) {
  PixelPlane image(mask, Tavro::DataStorage::kTypeU8, 70, 40);
  for (int id = 1; id <= 13; ++id) {
    if (!image.hasChannel(id)) continue;
    const uint8_t v = uint8_t(15 * id), corner = 7;
    image.writableChannel(id)->fill(CalcStages::Rect(0, 0, 70, 40), &v);
    image.writableChannel(id)->fill(CalcStages::Rect(0, 0, 3, 3), &corner);
  }
  return image;
}

constexpr uint32_t kCmyk = 0x1E0;
constexpr uint32_t kLab = 0xE00;
constexpr uint32_t kAlpha = 0x2000;

// With every stage off no stage runs, not even the way into the working
// space and back: the image keeps its very tiles, and the progress still
// reaches its end.
TEST(CalcThread, NoStageOnLeavesTheImageAsItCame) {
  const BriselParams smoothingFlagOnly = with([](BriselParams& p) {
    p.smoothingOn = true;
    p.maskingMethod = 1;
    p.smoothFade = 0.5f;
  });
  const struct {
    const char* what;
    uint32_t model;
    BriselParams params;
  } cases[] = {
      {"grey", kGrey, neutral()},
      {"RGB", kRgb, neutral()},
      {"CMYK", kCmyk, neutral()},
      {"Lab with alpha", kLab | kAlpha, neutral()},
      {"CMYK, tone-mask settings without smoothing", kCmyk, smoothingFlagOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelPlane image = patternedImage(c.model);
    const PixelPlane before = image;
    Spy spy;
    CalcThread thread(spy.stages(&image));
    thread.image = &image;
    thread.params = &c.params;
    thread.progress.setDisplayRange(0, 10000);
    thread.calculate();
    EXPECT_TRUE(thread.succeeded);
    EXPECT_FALSE(thread.failed());
    EXPECT_EQ(names(spy.calls), std::vector<std::string>());
    EXPECT_FALSE(spy.copiedBack);
    EXPECT_EQ(thread.progress.displayValue(), 10000);
    EXPECT_EQ(thread.progress.depth(), 0u);
    for (int id = 1; id <= 13; ++id) {
      if (!before.hasChannel(id)) continue;
      ASSERT_TRUE(image.hasChannel(id)) << id;
      EXPECT_EQ(image.channel(id)->tileIdentity(0), before.channel(id)->tileIdentity(0)) << id;
      EXPECT_EQ(pixel(image, id, 1, 1), 7) << id;
      EXPECT_EQ(pixel(image, id, 40, 30), 15 * id) << id;
    }
  }
}

// Any one stage on takes the whole way: working space, the stage, copy back.
TEST(CalcThread, OneStageOnConvertsAndCopiesBack) {
  const struct {
    const char* what;
    BriselParams params;
    const char* stage;
  } cases[] = {
      {"smoothing", with([](BriselParams& p) { p.noiseAmount = 5; }), "smooth"},
      {"correction", with([](BriselParams& p) { p.correctSaturation = -10; }), "correct"},
      {"glow", with([](BriselParams& p) { p.glowIntensity = 1; }), "glow"},
      {"vignette", with([](BriselParams& p) { p.vignetteAmount = -1; }), "vignette-blend"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelPlane image = makeImage(kRgb);
    Spy spy;
    CalcThread thread(spy.stages(&image));
    thread.image = &image;
    thread.params = &c.params;
    thread.calculate();
    EXPECT_TRUE(thread.succeeded);
    const std::vector<std::string> called = names(spy.calls);
    ASSERT_FALSE(called.empty());
    EXPECT_EQ(called.front(), "rgb");
    EXPECT_NE(std::find(called.begin(), called.end(), c.stage), called.end());
    EXPECT_TRUE(spy.copiedBack);
  }
}

TEST(CalcThread, ManualModeWithoutTonesSmoothsWithAnAllZeroMask) {
  PixelPlane image = makeImage(kRgb);
  BriselParams p = with([](BriselParams& q) {
    q.baseBlur = 10;
    q.maskingMethod = 2;
    q.maskingToneColor1 = 0;
  });
  Spy spy;
  CalcThread thread(spy.stages(&image));
  thread.image = &image;
  thread.params = &p;
  thread.calculate();
  EXPECT_TRUE(spy.maskWasEmpty);
}

TEST(CalcThread, GreyImageMasksOnTheImageItselfAndWritesTheResultBack) {
  PixelPlane image = makeImage(kGrey);
  BriselParams p;
  Spy spy;
  CalcThread thread(spy.stages(&image));
  thread.image = &image;
  thread.params = &p;
  thread.calculate();
  ASSERT_TRUE(thread.succeeded);
  EXPECT_TRUE(spy.hsiWasImage);
  EXPECT_EQ(pixel(image, 1, 3, 3), 200);
  EXPECT_EQ(pixel(image, 1, 30, 30), 50);
}

TEST(CalcThread, VignetteColourAndOpacityFollowTheAmount) {
  for (int amount : {-40, 40}) {
    PixelPlane image = makeImage(kRgb);
    BriselParams p = neutral();
    p.vignetteAmount = amount;
    p.vignetteColor = QColor(10, 20, 30);
    Spy spy;
    CalcThread thread(spy.stages(&image));
    thread.image = &image;
    thread.params = &p;
    thread.calculate();
    const QColor expected = amount < 0 ? QColor(0, 0, 0) : QColor(10, 20, 30);
    EXPECT_EQ(spy.vignetteColour.rgb(), expected.rgb()) << amount;
    EXPECT_NEAR(spy.vignetteColour.alphaF(), 0.4, 1e-4) << amount;
  }
}

TEST(CalcThread, CancelAfterSmoothStopsTheRunAndLeavesTheImage) {
  PixelPlane image = makeImage(kRgb);
  BriselParams p;
  p.correctBrightness = 20;
  p.glowIntensity = 10;
  p.vignetteAmount = 30;
  Spy spy;
  spy.cancelAfter = "smooth";
  CalcThread thread(spy.stages(&image));
  spy.thread = &thread;
  thread.image = &image;
  thread.params = &p;
  thread.start();
  thread.wait();
  EXPECT_FALSE(thread.succeeded);
  EXPECT_TRUE(thread.isCancelled());
  EXPECT_FALSE(thread.failed());
  EXPECT_EQ(names(spy.calls).back(), "smooth");
  EXPECT_EQ(pixel(image, 2, 3, 3), 50);  // the smoothing's change never reached the image
}

TEST(CalcThread, AStageFailingWithoutCancelIsAnErrorWithItsText) {
  struct Case {
    const char* stage;
    const char* text;
  };
  for (const Case& c : {Case{"smooth", "smoothing gave up"}, Case{"correct", "The \"correct\" stage failed"},
                        Case{"masking", "The \"masking\" stage failed"}}) {
    PixelPlane image = makeImage(kRgb);
    BriselParams p;
    p.correctBrightness = 10;
    Spy spy;
    spy.failIn = c.stage;
    CalcThread thread(spy.stages(&image));
    thread.image = &image;
    thread.params = &p;
    thread.calculate();
    EXPECT_FALSE(thread.succeeded);
    EXPECT_FALSE(thread.isCancelled());
    EXPECT_TRUE(thread.failed());
    EXPECT_EQ(thread.errorText, c.text);
    EXPECT_EQ(pixel(image, 2, 3, 3), 50);
  }
}

TEST(CalcThread, AMissingStageIsReportedNotSkipped) {
  PixelPlane image = makeImage(kRgb);
  BriselParams p;
  p.glowIntensity = 20;
  p.baseBlur = 0;
  Spy spy;
  CalcStages stages = spy.stages(&image);
  stages.glow = nullptr;
  CalcThread thread(stages);
  thread.image = &image;
  thread.params = &p;
  thread.calculate();
  EXPECT_TRUE(thread.failed());
  EXPECT_EQ(thread.errorText, "The \"glow\" stage is not available");
}

// The whole float planes the frame makes live only as long as their stages
// need them: a colour image gets no HSI plane at all (the mask stage forms
// hue, saturation and intensity tile by tile, so while it runs no more than
// its mask, its working copy and its blur's one float plane are held), no
// whole Y either (the smoothing makes its rows as its blurs read them), and
// nothing of either is left when the run ends. Measured in tile bytes over the real stages on an
// image of whole tiles, so a plane held too long shows as its size.
TEST(CalcThread, WholeFloatPlanesLiveOnlyThroughTheirStages) {
  namespace DS = Tavro::DataStorage;
  constexpr int kSide = 256;  // 4 x 4 tiles
  constexpr size_t kFloatPlane = size_t(kSide) * kSide * 4;
  constexpr size_t kMaskBytes = size_t(kSide) * kSide;
  PixelPlane image(kRgb, DS::kTypeU8, kSide, kSide);
  std::vector<uint8_t> row(kSide);
  // Skin tones, so the automatic mask finds a tone and has work everywhere.
  for (int id = 2; id <= 4; ++id)
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) row[size_t(x)] = uint8_t(280 - id * 32 + (x * 7 + y * 13 + id) % 40);
      DS::setData(*image.writableChannel(id), CalcStages::Rect(0, y, kSide, y + 1), row.data(), kSide);
    }
  BriselParams p;  // automatic tone mask and smoothing
  p.noiseAmount = 0;

  CalcStages stages = CalcStages::pipeline();
  size_t before = 0, atMasking = 0, peakOfMasking = 0, atSmoothing = 0;
  bool hsiStage = false;
  const auto convertRGBtoHSI = stages.convertRGBtoHSI;
  stages.convertRGBtoHSI = [&](const PixelPlane& rgb, PixelPlane& hsi, const CalcStages::Rect& r,
                               ProgressData* progress) {
    hsiStage = true;
    return convertRGBtoHSI(rgb, hsi, r, progress);
  };
  const auto masking = stages.masking;
  stages.masking = [&](const CalcStages::Rect& r, PixelPlane& hsi, PixelPlane& rgb, const BriselParams& q,
                       DataChannel& mask, ProgressData* progress, QString* error) {
    atMasking = DS::tileBytesInUse();
    DS::resetTileBytesPeak();
    const bool done = masking(r, hsi, rgb, q, mask, progress, error);
    peakOfMasking = DS::tileBytesPeak();
    return done;
  };
  const auto highpass = stages.highpass;
  stages.highpass = [&](const CalcStages::Rect& r, const QSize& size, PixelPlane& src, DataChannel& guide,
                        const DataChannel& mask, const BriselParams& q, PixelPlane& dst, ProgressData* progress,
                        QString* error, const CalcStages::RowsDone& rows) {
    atSmoothing = DS::tileBytesInUse();
    return highpass(r, size, src, guide, mask, q, dst, progress, error, rows);
  };
  CalcThread thread(stages);
  thread.image = &image;
  thread.params = &p;
  before = DS::tileBytesInUse();
  thread.calculate();
  ASSERT_TRUE(thread.succeeded) << thread.errorText.toStdString();

  // A few shared one-value tiles may come and go besides the planes.
  constexpr size_t kSlack = 8 * 4096 * 4;
  EXPECT_FALSE(hsiStage);
  EXPECT_LE(atMasking, before + kSlack);                                     // no HSI plane, no Y yet
  EXPECT_GE(peakOfMasking, before + 2 * kMaskBytes);                         // the mask and its working copy
  EXPECT_LE(peakOfMasking, before + kFloatPlane + 2 * kMaskBytes + kSlack);  // and the blur's scratch, no more
  EXPECT_GE(atSmoothing, before + kMaskBytes);                               // the mask is there
  EXPECT_LE(atSmoothing, before + kMaskBytes + kSlack);                      // and no Y
  // What stays is the image's own pixels, now retouched in place of the
  // old ones: no plane of the run is left behind.
  EXPECT_LE(DS::tileBytesInUse(), before + kSlack);
}

// The batch run forms the HSI of the mask tile by tile, makes its grain in
// place and in bands of rows: its result must be, bit for bit, that of the
// stages over whole planes (HSI plane, grain blurred into a plane of its
// own) for each sample type, off the tile grid, with the grain on.
TEST(CalcThread, TheBatchGivesTheBitsOfTheStagesOverWholePlanes) {
  namespace DS = Tavro::DataStorage;
  namespace F = Tavro::Document::Filters;
  constexpr int w = 301, h = 1750;  // the grain's warp goes in more than one band
  BriselParams p;
  p.noiseAmount = 30;
  p.bigSpotBlur = 40;
  for (int type : {DS::kTypeU8, DS::kTypeU16, DS::kTypeF32}) {
    SCOPED_TRACE(type);
    PixelPlane image(kRgb, type, w, h);
    const double full = type == DS::kTypeU8 ? 255.0 : type == DS::kTypeU16 ? 65535.0 : 1.0;
    const size_t bytes = DS::elementSizeOf(type);
    std::vector<uint8_t> row(size_t(w) * bytes);
    for (int c = 0; c < 3; ++c)
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Skin with a fine texture and a darker, bluer patch.
          const bool patch = (x / 50 + y / 70) % 4 == 0;
          const double base[3] = {0.88, 0.70, 0.58}, other[3] = {0.3, 0.35, 0.6};
          const double f = (patch ? other[c] : base[c]) - 0.002 * double((x * 7 + y * 3 + c) % 23);
          const double v = type == DS::kTypeF32 ? f : std::floor(f * full + 0.5);
          uint8_t* at = &row[size_t(x) * bytes];
          if (type == DS::kTypeU8)
            *at = uint8_t(v);
          else if (type == DS::kTypeU16) {
            const uint16_t u = uint16_t(v);
            std::memcpy(at, &u, 2);
          } else {
            const float fl = float(v);
            std::memcpy(at, &fl, 4);
          }
        }
        DS::setData(*image.writableChannel(2 + c), CalcStages::Rect(0, y, w, y + 1), row.data(), int(row.size()));
      }
    PixelPlane whole(kRgb, type, w, h);
    Tavro::CMM::ProfilePtr profile;
    QString error;
    ASSERT_TRUE(F::runRetouchStages(image, p, whole, profile, nullptr, nullptr, error));

    CalcThread thread;
    thread.image = &image;
    thread.params = &p;
    thread.calculate();
    ASSERT_TRUE(thread.succeeded) << thread.errorText.toStdString();
    for (int id = 2; id <= 4; ++id) {
      std::vector<uint8_t> a(size_t(w) * h * bytes), b(a.size());
      DS::getData(*image.channel(id), CalcStages::Rect(0, 0, w, h), a.data(), w * int(bytes));
      DS::getData(*whole.channel(id), CalcStages::Rect(0, 0, w, h), b.data(), w * int(bytes));
      EXPECT_EQ(a, b) << "channel " << id;
    }
  }
}

TEST(CalcThread, ProgressReachesTheEndAndResetsForTheNextRun) {
  PixelPlane image = makeImage(kRgb);
  BriselParams p;
  p.correctSharpness = 10;
  p.glowIntensity = 10;
  Spy spy;
  CalcThread thread(spy.stages(&image));
  thread.image = &image;
  thread.params = &p;
  thread.progress.setDisplayRange(0, 10000);
  thread.calculate();
  EXPECT_EQ(thread.progress.displayValue(), 10000);
  thread.setCancel();
  thread.calculate();  // a new run starts uncancelled
  EXPECT_TRUE(thread.succeeded);
}

}  // namespace
