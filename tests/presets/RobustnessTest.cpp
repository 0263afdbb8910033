// Outside input (parameter text from a master, preset files from anywhere)
// mutated at random: parsing gives an error or a record inside the panel
// ranges, never a crash or an out-of-range value.

#include "core/InfoText.h"
#include "presets/BriselOptionLibrary.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"
#include "presets/PresetListReader.h"
#include "presets/PresetListWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtGlobal>

#include <random>

namespace {

using namespace Tavro::Document::Filters;
using namespace Tavro::XmlTools;
namespace pt = boost::property_tree;

void quietHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

// Silences Qt's log for the length of a scope. The message handler is process-wide, so the
// previous one is kept and put back by the destructor for the tests that follow.
class QuietLog {
public:
  QuietLog() : m_previous(qInstallMessageHandler(&quietHandler)) {}
  ~QuietLog() { qInstallMessageHandler(m_previous); }

private:
  QtMessageHandler m_previous;
};

void expectInRange(const BriselParams& p) {
  EXPECT_GE(p.baseBlur, 0);
  EXPECT_LE(p.baseBlur, 30);
  EXPECT_GE(p.detailBlur, 0);
  EXPECT_LE(p.detailBlur, 50);
  EXPECT_GE(p.bigSpotBlur, 0);
  EXPECT_LE(p.bigSpotBlur, 100);
  EXPECT_GE(p.noiseAmount, 0);
  EXPECT_LE(p.noiseAmount, 40);
  // A NaN fails both comparisons, so it counts as out of range here.
  for (float f : {p.smoothFade, p.maskingFuzziness, p.maskingLatitude}) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_GE(p.maskingFeathering, 0.5f);
  EXPECT_LE(p.maskingFeathering, 5.5f);
  EXPECT_TRUE(p.maskingMethod == 1 || p.maskingMethod == 2);
  EXPECT_GE(p.correctSharpness, -50);
  EXPECT_LE(p.correctSharpness, 50);
  EXPECT_GE(p.correctContrast, -50);
  EXPECT_LE(p.correctContrast, 50);
  for (int32_t v : {p.correctBrightness, p.correctHue, p.correctSaturation, p.vignetteAmount, p.vignetteShape,
                    p.vignetteShiftX, p.vignetteShiftY}) {
    EXPECT_GE(v, -100);
    EXPECT_LE(v, 100);
  }
  for (int32_t v : {p.glowIntensity, p.vignetteDistance, p.vignetteSmoothing}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
  }
  // These three hold whatever the input says: an opaque vignette colour, smoothing on and a glow
  // radius of 15.
  EXPECT_EQ(p.vignetteColor.alpha(), 255);
  EXPECT_TRUE(p.smoothingOn);
  EXPECT_EQ(p.glowRadius, 15);
}

// Makes one to four edits on its own copy of the text: replace a character, cut up to eight, or
// insert one. The alphabet includes quotes, braces, backslash and line break, so edits can hit the
// structure as well as the values. The loop stops once the text is empty, since the modulo by its
// size would divide by zero.
std::string mutate(std::string s, std::mt19937& rng) {
  static const char alphabet[] = "0123456789-+ \"{}\\\n;#zvnt()RGBx<>/=&";
  const int edits = 1 + int(rng() % 4);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = rng() % s.size();
    switch (rng() % 3) {
    // sizeof less one leaves out the terminating null.
    case 0: s[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
    // erase() stops at the end of the string, so a cut near the end takes what is left.
    case 1: s.erase(at, 1 + rng() % 8); break;
    default: s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
    }
  }
  return s;
}

TEST(Robustness, RandomItemsStayInRange) {
  QuietLog quiet;
  std::mt19937 rng(1234);
  const uint32_t codes[] = {kSSm, kSDe, kSBi, kSNs, kSMO, kMFu, kMLa, kMFe, kMAu, kMC1, kMC2, kMC3, kESh,
                            kEBr, kECo, kEHu, kESa, kGOp, kVCo, kVAm, kVMi, kVRn, kVFe, kVSH, kVSV};
  std::uniform_int_distribution<int32_t> anyInt(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
  for (int round = 0; round < 500; ++round) {
    pt::ptree tree;
    for (int i = 0; i < 40; ++i) {
      // 40 draws from 25 codes, so some code repeats in every round.
      const uint32_t code = codes[rng() % std::size(codes)];
      // About half the values span the whole int32 range; the others run from -200 (draw 0) to 200
      // (draw 400), close around panel limits such as 50 and 100.
      const int32_t v = (rng() % 2) ? anyInt(rng) : int32_t(rng() % 401) - 200;
      ParamTree::putInt(tree, code, v);
    }
    BriselParams p;
    readParams(p, tree);
    expectInRange(p);
    if (HasFailure()) break;
  }
}

TEST(Robustness, MutatedParameterText) {
  QuietLog quiet;
  std::mt19937 rng(99);
  const QStringList names = builtInPresetNames();
  for (int round = 0; round < 3000; ++round) {
    const std::string text = mutate(*builtInPresetParamText(names[int(rng() % names.size())]), rng);
    pt::ptree tree;
    try {
      // Only the parser's own error counts as a rejection; any other exception fails the test.
      tree = Tavro::readInfoText(text);
    } catch (const pt::info_parser_error&) {
      continue;  // rejected where it enters
    }
    BriselParams p;
    readParams(p, tree);
    expectInRange(p);
    if (HasFailure()) {
      // The seed is fixed, but printing the text spares replaying all the rounds before it.
      ADD_FAILURE() << text;
      break;
    }
  }
}

TEST(Robustness, MutatedPresetFiles) {
  const BriselOptionLibrary library;
  QByteArray original;
  {
    QBuffer out(&original);
    out.open(QIODevice::WriteOnly);
    PresetListWriter writer(&library);
    ASSERT_TRUE(writer.write(&out, builtInPresets(), 0, BriselOptionLibrary::kModeBrisel));
  }
  std::mt19937 rng(7);
  int readable = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string text = mutate(original.toStdString(), rng);
    QByteArray bytes = QByteArray::fromStdString(text);
    // QBuffer only points at the array, so bytes has to outlive it.
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    PresetListReader reader(&library);
    QList<Preset> presets;
    int32_t mode = 0;
    const bool ok = reader.read(&in, presets, mode, false, 0);
    EXPECT_EQ(ok, !reader.hasError());
    if (!ok) {
      EXPECT_FALSE(reader.errorString().isEmpty());
      continue;
    }
    ++readable;
    EXPECT_EQ(mode, BriselOptionLibrary::kModeBrisel);
    for (const auto& p : presets)
      for (const auto& o : p.options) {
        bool known = false;
        for (const auto& entry : library.options()) known = known || entry.code == o.code;
        EXPECT_TRUE(known) << o.code;
      }
    if (HasFailure()) break;
  }
  // Without this the test would pass even if every mutated file were rejected and no preset were
  // ever checked.
  EXPECT_GT(readable, 0);
}

}  // namespace
