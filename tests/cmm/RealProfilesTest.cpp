// Every ICC profile that Debian's icc-profiles-free, colord-data and
// libgs-common install must load, and what it parses must agree with
// Little CMS reading the same file.

#include "cmm/Profile.h"
#include "tests/cmm/IccFiles.h"

#include <QFile>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace Tavro::CMM;

namespace {

const char* const kIccRoot = "/usr/share/color/icc";
// One file of each package, to tell a missing package from a shrunken corpus.
const char* const kSentinels[] = {"/usr/share/color/icc/ITULab.icc", "/usr/share/color/icc/colord/sRGB.icc",
                                  "/usr/share/color/icc/ghostscript/default_cmyk.icc"};

std::vector<QString> profileFiles() {
  return Tavro::Test::iccFilesBelow(QString::fromLatin1(kIccRoot));
}

// One missing sentinel is enough to skip the tests of the fixture. With all three there, a corpus
// that is too small fails on its counts instead.
bool havePackages() {
  for (const char* s : kSentinels)
    if (!QFile::exists(QString::fromLatin1(s))) return false;
  return true;
}

// Owns a Little CMS handle and closes it. Copying is off because two owners would close the same
// handle twice.
struct LcmsProfile {
  LcmsProfile() = default;
  explicit LcmsProfile(const QByteArray& bytes) { open(bytes); }
  LcmsProfile(const LcmsProfile&) = delete;
  LcmsProfile& operator=(const LcmsProfile&) = delete;
  ~LcmsProfile() {
    if (h) cmsCloseProfile(h);
  }
  // May be called again: the old handle is closed first. If Little CMS refuses the bytes, h
  // becomes null, which callers must check. Little CMS copies a block that it opens for reading,
  // so the bytes may go away while the handle is in use, as they do after loadTwice().
  void open(const QByteArray& bytes) {
    if (h) cmsCloseProfile(h);
    h = cmsOpenProfileFromMem(bytes.constData(), bytes.size());
  }
  cmsHPROFILE h = nullptr;
};

// Lab in version 2 puts L* = 100 at 65280, version 4 at 65535, a factor of 257/256. 65280 gives
// (65280 * 257 + 128) >> 8 = 65535. Larger inputs are cut to 65280 first, since their result would
// wrap in 16 bits.
uint16_t labV2ToV4(uint16_t x) {
  return static_cast<uint16_t>((std::min<uint32_t>(x, 65280) * 257 + 128) >> 8);
}
// The way back, rounded: 65535 gives (65535 * 256 + 128) / 257 = 65280.
uint16_t labV4ToV2(uint16_t x) {
  return static_cast<uint16_t>((uint32_t(x) * 256 + 128) / 257);
}

// Keeps trailing spaces, so 0x52474220 gives "RGB " with four characters. The kind names looked up
// in the first test rely on that.
std::string sigName(uint32_t s) {
  std::string r(4, ' ');
  for (int i = 0; i < 4; ++i) r[i] = static_cast<char>(s >> (24 - 8 * i));
  return r;
}

// Whether Little CMS, too, fails to read one of the tags this engine
// interprets: the only excuse for a profile that does not load.
bool oracleFindsABrokenTag(const QByteArray& bytes) {
  LcmsProfile ref(bytes);
  // A file that Little CMS cannot even open counts as broken.
  if (!ref.h) return true;
  const char* const interpreted[] = {"desc", "cprt", "dmnd", "dmdd", "wtpt", "bkpt", "rXYZ", "gXYZ", "bXYZ",
                                     "chad", "rTRC", "gTRC", "bTRC", "kTRC", "A2B0", "A2B1", "A2B2", "B2A0",
                                     "B2A1", "B2A2", "gamt", "pre0", "pre1", "pre2", "chrm", "calt"};
  for (const char* s : interpreted) {
    // The closing 0 makes five characters, the shape of a four-letter string literal, which
    // iccSig() is given elsewhere.
    const auto sig = static_cast<cmsTagSignature>(iccSig({s[0], s[1], s[2], s[3], 0}));
    // cmsReadTag() returns null for an absent tag as well, so cmsIsTag() has to come first or a
    // missing tag would pass for a broken one.
    if (cmsIsTag(ref.h, sig) && !cmsReadTag(ref.h, sig)) return true;
  }
  return false;
}

// An unreadable file gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Profiles that load here (the ones that do not are checked against the
// oracle by the first test).
std::vector<QString> loadableFiles() {
  std::vector<QString> out;
  for (const QString& f : profileFiles()) {
    const QByteArray b = fileBytes(f);
    cProfile::ptr_t p(new cProfile);
    // Refused files drop out silently here; the first test bounds how many there may be.
    if (p->loadFromMemory(b.constData(), static_cast<size_t>(b.size()))) out.push_back(f);
  }
  return out;
}

// Reads f and loads it both here and by Little CMS; a fatal failure, naming
// the file, when either refuses it.
void loadTwice(const QString& f, cProfile& ours, LcmsProfile& ref) {
  const std::string name = f.toStdString();
  QFile file(f);
  // A fatal failure leaves just this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(ours.loadFromMemory(bytes.constData(), static_cast<size_t>(bytes.size()))) << name;
  ref.open(bytes);
  ASSERT_TRUE(ref.h) << name;
}

class RealProfiles : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp() keeps the test body from running.
    if (!havePackages()) GTEST_SKIP() << "icc-profiles-free, colord-data or libgs-common is not installed";
  }
};

TEST_F(RealProfiles, EveryProfileLoadsAndTheCorpusCoversEveryKind) {
  const std::vector<QString> files = profileFiles();
  ASSERT_GE(files.size(), 50u);
  // Gathers a label for each version, colour space, class and LUT type met, so that the end of the
  // test can tell whether the corpus still exercises them.
  std::set<std::string> kinds;
  int refused = 0;
  for (const QString& f : files) {
    cProfile::ptr_t p(new cProfile);
    if (!p->load(f)) {
      // A tag that cannot be read fails the whole profile; the oracle must
      // agree that the file holds such a tag.
      EXPECT_TRUE(oracleFindsABrokenTag(fileBytes(f))) << f.toStdString();
      std::printf("refused (a tag the oracle cannot read either): %s\n", qPrintable(f));
      ++refused;
      continue;
    }
    EXPECT_TRUE(p->findTag(iccSig("desc"))) << f.toStdString();
    kinds.insert(p->isVersion4() ? "v4" : "v2");
    kinds.insert("cs:" + sigName(p->colorSpace));
    kinds.insert("class:" + sigName(p->deviceClass));
    for (const char* lut : {"A2B0", "B2A0"})
      if (const cLUT* l = p->tagAs<cLUT>(iccSig({lut[0], lut[1], lut[2], lut[3], 0})))
        kinds.insert("lut:" + sigName(l->typeSignature()) + ":" + sigName(p->colorSpace));
    // The same bytes from memory give the same profile.
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    cProfile::ptr_t m(new cProfile);
    ASSERT_TRUE(m->loadFromMemory(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Compares the number of tags, not their contents.
    EXPECT_EQ(m->tags().size(), p->tags().size());
  }
  // Even refusals that the oracle confirms are limited, so a reader that grows too strict shows
  // up.
  EXPECT_LE(refused, 2);
  for (const char* k : {"v2", "v4", "cs:RGB ", "cs:GRAY", "cs:Lab ", "cs:XYZ ", "cs:CMYK", "class:abst", "class:prtr",
                        "lut:mft2:CMYK", "lut:mft1:CMYK", "lut:mft2:Lab "})
    EXPECT_TRUE(kinds.count(k)) << k;
}

TEST_F(RealProfiles, HeadersMatricesAndCurvesAgreeWithLittleCms) {
  int curvesCompared = 0, xyzCompared = 0;
  for (const QString& f : loadableFiles()) {
    const std::string name = f.toStdString();
    cProfile::ptr_t p(new cProfile);
    LcmsProfile ref;
    ASSERT_NO_FATAL_FAILURE(loadTwice(f, *p, ref));
    EXPECT_EQ(p->colorSpace, static_cast<uint32_t>(cmsGetColorSpace(ref.h))) << name;
    EXPECT_EQ(p->pcs, static_cast<uint32_t>(cmsGetPCS(ref.h))) << name;
    EXPECT_EQ(p->deviceClass, static_cast<uint32_t>(cmsGetDeviceClass(ref.h))) << name;
    // The upper half holds the major and minor version: 0x02100000 is compared as 2.1, and the
    // reserved lower bytes are left out.
    EXPECT_EQ(p->version & 0xFFFF0000u, cmsGetEncodedICCversion(ref.h) & 0xFFFF0000u) << name;

    for (const char* s : {"rXYZ", "gXYZ", "bXYZ", "wtpt", "bkpt"}) {
      const uint32_t sig = iccSig({s[0], s[1], s[2], s[3], 0});
      const sXYZ* ours = p->tagAs<sXYZ>(sig);
      // What cmsReadTag() returns belongs to the profile handle: it must not be freed and is valid
      // while ref is open.
      const auto* theirs = static_cast<const cmsCIEXYZ*>(cmsReadTag(ref.h, static_cast<cmsTagSignature>(sig)));
      // Both sides must have the tag or both must lack it. A tag lost by one reader therefore
      // fails here and is not skipped by the next line.
      ASSERT_EQ(ours != nullptr, theirs != nullptr) << name << " " << s;
      if (!ours) continue;
      EXPECT_NEAR(ours->X, theirs->X, 1e-4) << name << " " << s;
      EXPECT_NEAR(ours->Y, theirs->Y, 1e-4) << name << " " << s;
      EXPECT_NEAR(ours->Z, theirs->Z, 1e-4) << name << " " << s;
      ++xyzCompared;
    }
    if (const auto* chad = p->tagAs<sAdaptationMatrix>(iccSig("chad"))) {
      const auto* m = static_cast<const cmsFloat64Number*>(cmsReadTag(ref.h, cmsSigChromaticAdaptationTag));
      ASSERT_TRUE(m) << name;
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(chad->m[i], m[i], 1e-4) << name;
    }
    for (const char* s : {"rTRC", "gTRC", "bTRC", "kTRC"}) {
      const uint32_t sig = iccSig({s[0], s[1], s[2], s[3], 0});
      const sCurve* ours = p->tagAs<sCurve>(sig);
      const auto* theirs = static_cast<const cmsToneCurve*>(cmsReadTag(ref.h, static_cast<cmsTagSignature>(sig)));
      ASSERT_EQ(ours != nullptr, theirs != nullptr) << name << " " << s;
      if (!ours) continue;
      int worst = 0;
      // Steps of 257 give 256 inputs and hit both ends, since 255 * 257 = 65535.
      for (int x = 0; x <= 65535; x += 257) {
        const int a = eval16(*ours, static_cast<uint16_t>(x));
        const int b = cmsEvalToneCurve16(theirs, static_cast<cmsUInt16Number>(x));
        worst = std::max(worst, std::abs(a - b));
      }
      // Formulas are sampled at 4096 points here and evaluated exactly there.
      EXPECT_LE(worst, ours->type == 0 ? 1 : 24) << name << " " << s;
      ++curvesCompared;
    }
  }
  // Without these counts the test would pass even if no tag had been compared.
  EXPECT_GT(curvesCompared, 50);
  EXPECT_GT(xyzCompared, 100);
}

// Runs the same inputs through our LUT and the Little CMS pipeline and limits the largest
// difference in any output. Where the two use different codings, the numbers given to or taken
// from Little CMS are converted, so that the comparison is made in the coding of our table.
TEST_F(RealProfiles, LutTagsEvaluateLikeLittleCms) {
  int lutsCompared = 0;
  std::map<std::string, int> worstByKind;
  for (const QString& f : loadableFiles()) {
    const std::string name = f.toStdString();
    cProfile::ptr_t p(new cProfile);
    LcmsProfile ref;
    ASSERT_NO_FATAL_FAILURE(loadTwice(f, *p, ref));
    for (const char* s : {"A2B0", "A2B1", "A2B2", "B2A0", "B2A1", "B2A2", "gamt", "pre0", "pre1", "pre2"}) {
      const uint32_t sig = iccSig({s[0], s[1], s[2], s[3], 0});
      const cLUT* ours = p->tagAs<cLUT>(sig);
      auto* theirs = static_cast<cmsPipeline*>(cmsReadTag(ref.h, static_cast<cmsTagSignature>(sig)));
      ASSERT_EQ(ours != nullptr, theirs != nullptr) << name << " " << s;
      if (!ours) continue;
      ASSERT_EQ(ours->inputChannels(), static_cast<int>(cmsPipelineInputChannels(theirs))) << name << " " << s;
      ASSERT_EQ(ours->outputChannels(), static_cast<int>(cmsPipelineOutputChannels(theirs))) << name << " " << s;
      ASSERT_TRUE(ours->isValid()) << name << " " << s;
      // A copy, because the tag in the profile is const and the interpolation mode has to change.
      cLUT lut = *ours;
      lut.setTetrahedral(true);  // the oracle interpolates three inputs tetrahedrally
      const int nIn = lut.inputChannels(), nOut = lut.outputChannels();
      // The 8-bit Lab corrections and the gray-axis correction have no
      // counterpart in the oracle; everything else must agree closely.
      const bool labCorrected = lut.typeSignature() == iccSig("mft1") && p->pcs == kSigLab;
      const bool grayAxis = lut.grayAxisCorrection();
      // These two tell which side of an 8-bit table is Lab. A table whose name starts with 'A'
      // ends in the PCS and the others start from it, so Lab is the output of the first and the
      // input of the others. When the device space is Lab too, both corrections apply.
      const bool matrixScaled = labCorrected && (p->colorSpace == kSigLab || s[0] != 'A');
      const bool clutCut = labCorrected && (p->colorSpace == kSigLab || s[0] == 'A');
      // Seeded with the tag's signature, so each run draws the same inputs and a failure can be
      // repeated.
      std::mt19937 rng(static_cast<unsigned>(sig));
      int worst = 0;
      for (int t = 0; t < 400; ++t) {
        uint16_t in[16] = {}, theirIn[16] = {}, a[16] = {}, b[16] = {};
        for (int j = 0; j < nIn; ++j) {
          const uint32_t r = rng();
          // The first 16 rounds test corners, with bit j % 4 of t choosing the end for channel j.
          // Round 5, binary 0101, puts channels 0 and 2 at 65535 and channels 1 and 3 at 0. Up to
          // four inputs thus meet all their corners; a fifth channel follows the first. Later
          // rounds are random.
          in[j] = t < 16 ? static_cast<uint16_t>((t >> (j % 4)) & 1 ? 65535 : 0) : static_cast<uint16_t>(r & 0xFFFF);
          theirIn[j] = in[j];
        }
        // With this flag our table takes version 2 Lab and converts it itself, while the oracle's
        // pipeline expects version 4.
        if (lut.flags() & cLUT::kLabV2ToV4)
          for (int j = 0; j < 3; ++j) theirIn[j] = labV2ToV4(in[j]);
        // The 8-bit Lab correction scales the main matrix by 257/256; the
        // oracle gets the scaled input instead.
        if (matrixScaled)
          for (int j = 0; j < 3; ++j)
            theirIn[j] = static_cast<uint16_t>(std::min(65535.0, std::floor(in[j] * 257.0 / 256.0 + 0.5)));
        lut.evaluate(in, a);
        cmsPipelineEval16(theirIn, b, theirs);
        // The reverse on the output side. The limit by nOut keeps a table with fewer than three
        // outputs from having unused slots converted.
        if (lut.flags() & cLUT::kLabV4ToV2)
          for (int k = 0; k < std::min(3, nOut); ++k) b[k] = labV4ToV2(b[k]);
        for (int k = 0; k < nOut; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
      }
      const std::string kind = sigName(lut.typeSignature()) + (matrixScaled ? "+scaled" : "") +
                               (clutCut ? "+cut" : "") + (grayAxis ? "+gray" : "");
      worstByKind[kind] = std::max(worstByKind[kind], worst);
      // The widest applicable limit wins. Of 65535, 1024 is about 1.6 percent, 320 about 0.5 and
      // 64 about 0.1.
      const int tolerance = grayAxis ? 1024 : clutCut ? 320 : 64;
      EXPECT_LE(worst, tolerance) << name << " " << s << " (" << kind << ")";
      ++lutsCompared;
    }
  }
  for (const auto& [kind, worst] : worstByKind) std::printf("largest difference for %s: %d\n", kind.c_str(), worst);
  EXPECT_GT(lutsCompared, 20);
}

// Fills the CLUT nodes with smooth values that differ per output: a weighted mean, a falling line
// and a square root. An input of 65535, 0 gives 49151 in the first. The sums are done in int, so
// they cannot wrap in 16 bits. Returning 0 would stop the sampling.
cmsInt32Number smoothSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  out[0] = static_cast<cmsUInt16Number>((in[0] * 3 + in[1]) / 4);
  out[1] = static_cast<cmsUInt16Number>(65535 - in[1] / 2);
  out[2] = static_cast<cmsUInt16Number>(std::sqrt(in[2] / 65535.0) * 65535.0);
  return 1;
}

// One curve serves all three channels. The stage keeps copies of its own, so the curve is freed
// here, and once only. The stage itself passes to the caller, who gives it to a pipeline.
cmsStage* gammaStage(double gamma) {
  cmsToneCurve* c = cmsBuildGamma(nullptr, gamma);
  cmsToneCurve* curves[3] = {c, c, c};
  cmsStage* s = cmsStageAllocToneCurves(nullptr, 3, curves);
  cmsFreeToneCurve(c);
  return s;
}

// An RGB input profile of version 4 whose A2B0 and B2A0 use every stage of
// their element types, with a CLUT of a different size per dimension.
cmsHPROFILE makeVersion4LutProfile() {
  cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
  // Has to come before the tags are written: Little CMS picks the element type by version and
  // would write the older LUT types for a version 2 profile.
  cmsSetProfileVersion(h, 4.3);
  cmsSetDeviceClass(h, cmsSigInputClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, cmsSigLabData);
  // Unequal grids, 5 * 9 * 7 = 315 nodes, bring out a reader that mixes up the order of the
  // dimensions.
  const cmsUInt32Number grids[3] = {5, 9, 7};
  const cmsFloat64Number matrix[9] = {0.9, 0.05, 0.0, 0.1, 0.8, 0.1, 0.0, 0.05, 0.85};
  const cmsFloat64Number offsets[3] = {0.02, 0.01, 0.0};
  // The stage order is fixed by the element type, and the two directions mirror each other. Little
  // CMS refuses to write a pipeline whose stages do not fit the pattern.
  for (bool aToB : {true, false}) {
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* clut = cmsStageAllocCLut16bitGranular(nullptr, grids, 3, 3, nullptr);
    cmsStageSampleCLut16bit(clut, smoothSampler, nullptr, 0);
    cmsStage* m = cmsStageAllocMatrix(nullptr, 3, 3, matrix, offsets);
    if (aToB) {  // A, CLUT, M, matrix, B
      cmsPipelineInsertStage(lut, cmsAT_END, gammaStage(2.2));
      cmsPipelineInsertStage(lut, cmsAT_END, clut);
      cmsPipelineInsertStage(lut, cmsAT_END, gammaStage(0.8));
      cmsPipelineInsertStage(lut, cmsAT_END, m);
      cmsPipelineInsertStage(lut, cmsAT_END, gammaStage(1.2));
    } else {  // B, matrix, M, CLUT, A
      cmsPipelineInsertStage(lut, cmsAT_END, gammaStage(1.2));
      cmsPipelineInsertStage(lut, cmsAT_END, m);
      cmsPipelineInsertStage(lut, cmsAT_END, gammaStage(0.8));
      cmsPipelineInsertStage(lut, cmsAT_END, clut);
      cmsPipelineInsertStage(lut, cmsAT_END, gammaStage(1.0 / 2.2));
    }
    // Writing stores a copy, so the pipeline can be freed right after, along with the stages it
    // took over on insertion.
    cmsWriteTag(h, aToB ? cmsSigAToB0Tag : cmsSigBToA0Tag, lut);
    cmsPipelineFree(lut);
  }
  cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsMLU* desc = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(desc, "en", "US", "every stage");
  cmsWriteTag(h, cmsSigProfileDescriptionTag, desc);
  cmsMLUfree(desc);
  // The caller has to close the handle.
  return h;
}

// Version-4 LUT elements ('mAB ', 'mBA ') written by the oracle itself: the
// Debian corpus has none that can be read.
TEST(OracleWrittenProfiles, Version4LutElementsEvaluateLikeLittleCms) {
  // These profiles are made on the spot, so the test needs no installed packages and does not use
  // the fixture.
  struct Made {
    const char* what;
    cmsHPROFILE h;
  } made[] = {
      {"Lab v4 identity", cmsCreateLab4Profile(nullptr)},
      {"RGB to Lab, every stage, grids 5x9x7", makeVersion4LutProfile()},
  };
  for (const Made& m : made) {
    ASSERT_TRUE(m.h) << m.what;
    cmsUInt32Number size = 0;
    // The first call, without a buffer, just reports the size needed; the second fills the buffer.
    ASSERT_TRUE(cmsSaveProfileToMem(m.h, nullptr, &size));
    QByteArray bytes(static_cast<int>(size), '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(m.h, bytes.data(), &size));
    // The saved bytes are all that is needed from here on: both readers start from them.
    cmsCloseProfile(m.h);

    cProfile::ptr_t p(new cProfile);
    ASSERT_TRUE(p->loadFromMemory(bytes.constData(), static_cast<size_t>(bytes.size()))) << m.what;
    LcmsProfile ref(bytes);
    ASSERT_TRUE(ref.h);
    int compared = 0;
    for (const char* s : {"A2B0", "B2A0"}) {
      const uint32_t sig = iccSig({s[0], s[1], s[2], s[3], 0});
      const cLUT* ours = p->tagAs<cLUT>(sig);
      auto* theirs = static_cast<cmsPipeline*>(cmsReadTag(ref.h, static_cast<cmsTagSignature>(sig)));
      // A profile need not have both tables. The count after the loop makes sure that at least one
      // was compared.
      if (!ours || !theirs) continue;
      EXPECT_TRUE(ours->typeSignature() == iccSig("mAB ") || ours->typeSignature() == iccSig("mBA ")) << m.what;
      cLUT lut = *ours;
      lut.setTetrahedral(true);
      std::mt19937 rng(sig);
      int worst = 0;
      for (int t = 0; t < 500; ++t) {
        uint16_t in[16] = {}, theirIn[16] = {}, a[16] = {}, b[16] = {};
        // Random inputs alone, the same for each run, since the seed is the tag's signature.
        for (int j = 0; j < lut.inputChannels(); ++j) theirIn[j] = in[j] = static_cast<uint16_t>(rng() & 0xFFFF);
        if (lut.flags() & cLUT::kLabV2ToV4)
          for (int j = 0; j < 3; ++j) theirIn[j] = labV2ToV4(in[j]);
        lut.evaluate(in, a);
        cmsPipelineEval16(theirIn, b, theirs);
        if (lut.flags() & cLUT::kLabV4ToV2)
          for (int k = 0; k < 3; ++k) b[k] = labV4ToV2(b[k]);
        for (int k = 0; k < lut.outputChannels(); ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
      }
      std::printf("%s %s: largest difference %d\n", m.what, s, worst);
      // No 8-bit Lab or gray-axis allowance is needed for these element types, so the tightest
      // limit of the corpus test applies.
      EXPECT_LE(worst, 64) << m.what << " " << s;
      ++compared;
    }
    EXPECT_GE(compared, 1) << m.what;
  }
}

}  // namespace
