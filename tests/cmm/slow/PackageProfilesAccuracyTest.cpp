// Every profile of Debian's icc-profiles-free, colord-data, libgs-common and
// argyll-ref, and three made here (linear-gamma ProPhoto and sRGB
// matrix-shapers, a camera profile whose A2B0 grid spans linear RGB), in
// three directions (device to Lab, device to sRGB, sRGB to device) and each
// intent the profile has: our 16-bit transform against Little CMS's
// unoptimised float transform over 20000 random colours. Wherever Little
// CMS's own 16-bit transform stays within a CIE76 difference of 1.0 at most
// and 0.1 on average, ours must too.

#include "tests/cmm/IccBuilder.h"
#include "tests/cmm/IccFiles.h"
#include "cmm/BuiltinProfiles.h"
#include "cmm/InternalProcessing.h"
#include "cmm/XForm.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

using namespace Tavro::CMM;
using namespace Tavro::Test;

namespace {

// Measures how far the 16-bit transforms lie from a float reference, and fails where they leave
// limits that Little CMS's own 16-bit transforms keep. Profiles are opened in both engines and
// turned into rows, one per profile, direction and intent; a profile that can't be used gets a row
// with just a note. Worker threads take rows by index and runRow fills them: the same random words
// go through three transforms, judge turns the results into Lab, and compare takes the colour
// differences. Rows are read after the threads have joined, first printed as a table, then
// checked.
constexpr int kColours = 20000;
constexpr double kMaxLimit = 1.0;
constexpr double kMeanLimit = 0.1;

const char* const kRoots[] = {"/usr/share/color/icc", "/usr/share/color/argyll/ref"};
// One file of each package, to tell a missing package from a shrunken set.
const char* const kSentinels[] = {"/usr/share/color/icc/ITULab.icc", "/usr/share/color/icc/colord/sRGB.icc",
                                  "/usr/share/color/icc/ghostscript/default_cmyk.icc",
                                  "/usr/share/color/argyll/ref/ProPhotoLin.icm"};
// A plain matrix-shaper sRGB: the other side of the sRGB directions, the
// same bytes in both engines.
const char* const kSrgbFile = "/usr/share/color/icc/sRGB.icc";

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  // A file that can't be opened gives empty bytes here; the test asserts on them later, where the
  // profile's name can be reported.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray toBytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// A version 2 display profile of three colorants (D50 adapted) and one
// gamma-1.0 tone curve per channel.
QByteArray linearMatrixShaper(const double (&colorants)[3][3], const double (&white)[3], const std::string& name) {
  ProfileLayout p;
  p.tags.push_back({"desc", descElem(name)});
  p.tags.push_back({"wtpt", xyzElem(white[0], white[1], white[2])});
  const char* const colorantTags[3] = {"rXYZ", "gXYZ", "bXYZ"};
  for (int i = 0; i < 3; ++i)
    p.tags.push_back({colorantTags[i], xyzElem(colorants[i][0], colorants[i][1], colorants[i][2])});
  Bytes gamma1 = head("curv");
  // A count of one makes the single word a gamma and not a curve sample. It has 8 fractional bits,
  // so 0x0100 is 1.0.
  gamma1.u32(1).u16(0x0100);
  for (const char* t : {"rTRC", "gTRC", "bTRC"}) p.tags.push_back({t, gamma1.b});
  return toBytes(makeProfile(p));
}

struct NamedProfile {
  std::string name;
  QByteArray bytes;
};

std::vector<NamedProfile> allProfiles() {
  std::vector<NamedProfile> list;
  for (const char* root : kRoots) {
    // Both roots begin with the prefix cut off here: /usr/share/color/icc/sRGB.icc is listed as
    // icc/sRGB.icc.
    for (const QString& f : Tavro::Test::iccFilesBelow(QString::fromLatin1(root)))
      list.push_back({f.mid(int(std::strlen("/usr/share/color/"))).toStdString(), fileBytes(f)});
  }
  // ROMM RGB's primaries under D50, and sRGB's adapted from D65 to D50.
  const double romm[3][3] = {{0.7977, 0.2880, 0.0}, {0.1352, 0.7119, 0.0}, {0.0313, 0.0001, 0.8249}};
  const double d50[3] = {0.9642, 1.0, 0.8249};
  list.push_back({"made/linear-prophoto", linearMatrixShaper(romm, d50, "Linear ProPhoto")});
  // The rows add up to the D50 white (Y: 0.2225045 + 0.7168786 + 0.0606169 = 1), as they must for
  // full RGB to come out white. The D65 below goes into the wtpt tag alone.
  const double srgb[3][3] = {
      {0.4360747, 0.2225045, 0.0139322}, {0.3850649, 0.7168786, 0.0971045}, {0.1430804, 0.0606169, 0.7139342}};
  const double d65[3] = {0.9505, 1.0, 1.0890};
  list.push_back({"made/linear-srgb", linearMatrixShaper(srgb, d65, "Linear sRGB")});
  list.push_back(
      {"made/linear-camera", fileBytes(QString::fromStdString(sourcePath("tests/cmm/data/linear-camera.icc")))});
  return list;
}

// How one colour space travels: our word, Little CMS's 16-bit and float
// types, and the float scale of a device channel.
struct Space {
  cmsColorSpaceSignature sig = cmsSigRgbData;
  int n = 0;
  uint32_t ourWord = 0;
  cmsUInt32Number type16 = 0, typeFloat = 0;
  float scale = 1.0f;
  bool pcsLike = false;  // Lab or XYZ values, drawn from the sRGB gamut
};

bool spaceOf(cmsColorSpaceSignature sig, Space& s) {
  // For an unsupported signature a fresh Space keeps n at 0, so callers must test the result,
  // unless the signature is a known one, before they size buffers or divide by n.
  s.sig = sig;
  switch (sig) {
  case cmsSigGrayData: s = {sig, 1, 327690u, TYPE_GRAY_16, TYPE_GRAY_FLT, 1.0f, false}; return true;
  case cmsSigRgbData: s = {sig, 3, 393242u, TYPE_RGB_16, TYPE_RGB_FLT, 1.0f, false}; return true;
  case cmsSigCmykData: s = {sig, 4, 524322u, TYPE_CMYK_16, TYPE_CMYK_FLT, 100.0f, false}; return true;
  case cmsSigLabData: s = {sig, 3, 262170u, TYPE_LabV2_16, TYPE_Lab_FLT, 1.0f, true}; return true;
  case cmsSigXYZData: s = {sig, 3, 26u, TYPE_XYZ_16, TYPE_XYZ_FLT, 1.0f, true}; return true;
  default: return false;
  }
}

// 16-bit words to Little CMS's float values of a space, and float values
// clipped to what 16-bit words can hold.
void wordsToFloats(const Space& s, const uint16_t* w, float* f, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint16_t* p = w + i * size_t(s.n);
    float* q = f + i * size_t(s.n);
    if (s.sig == cmsSigLabData) {
      // In these Lab words 65280 is L 100 and 65535 about 100.39; for a and b, 32768 is 0 and
      // 65535 just under 128.
      q[0] = float(p[0]) * 100.0f / 65280.0f;
      q[1] = float(p[1]) / 256.0f - 128.0f;
      q[2] = float(p[2]) / 256.0f - 128.0f;
    } else if (s.sig == cmsSigXYZData) {
      for (int k = 0; k < 3; ++k) q[k] = float(p[k]) / 32768.0f;
    } else {
      // Little CMS counts float inks in percent, so scale turns a full CMYK word into 100 and a
      // full RGB word into 1.
      for (int k = 0; k < s.n; ++k) q[k] = float(p[k]) * s.scale / 65535.0f;
    }
  }
}

void clipFloats(const Space& s, float* f, size_t count) {
  for (size_t i = 0; i < count * size_t(s.n); ++i) {
    const int k = int(i % size_t(s.n));
    float lo = 0.0f, hi = s.scale;
    if (s.sig == cmsSigLabData) {
      lo = k == 0 ? 0.0f : -128.0f;
      hi = k == 0 ? 65535.0f * 100.0f / 65280.0f : 65535.0f / 256.0f - 128.0f;
    } else if (s.sig == cmsSigXYZData) {
      hi = 65535.0f / 32768.0f;
    }
    // A float result can lie outside what words can hold, and unclipped it would count as an error
    // of both 16-bit engines. NaN needs its own test, because std::clamp would hand it back
    // unchanged.
    f[i] = std::isnan(f[i]) ? lo : std::clamp(f[i], lo, hi);
  }
}

struct Stats {
  double max = 0, mean = 0;
  // Both limits must hold. A default Stats passes too, so Row::run has to be looked at first.
  bool within() const { return max <= kMaxLimit && mean <= kMeanLimit; }
};

enum class Direction { ToLab, ToSrgb, FromSrgb };
const char* const kDirectionNames[] = {"device->Lab", "device->sRGB", "sRGB->device"};

struct Row {
  Row(std::string profile, Direction direction, uint32_t intent, std::string note = std::string())
      : profile(std::move(profile)), direction(direction), intent(intent), note(std::move(note)) {}
  std::string profile;
  Direction direction;
  uint32_t intent;
  bool run = false;
  std::string note;  // why a row did not run, or what went wrong
  // Kept apart from the note because it fails the test even though the row did not run.
  bool oursFailed = false;
  Stats ours, lcms16;
};

struct Handle {
  explicit Handle(cmsHPROFILE p = nullptr) : h(p) {}
  ~Handle() {
    if (h) cmsCloseProfile(h);
  }
  // Copies are forbidden because two owners would close the same profile twice.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  cmsHPROFILE h;
};

struct Transform {
  explicit Transform(cmsHTRANSFORM t = nullptr) : t(t) {}
  ~Transform() {
    if (t) cmsDeleteTransform(t);
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  cmsHTRANSFORM t;
};

// What both engines need of one side of a transform.
struct Side {
  cProfile::ptr_t ours;
  // Borrowed: a Handle elsewhere closes it and has to outlive the use of this Side.
  cmsHPROFILE theirs = nullptr;
  Space space;
};

// Lab of float values of a space, through Little CMS's unoptimised float
// transform with the relative colorimetric intent.
bool judge(const Side& s, const std::vector<float>& values, std::vector<cmsCIELab>& lab, cmsContext ctx) {
  const size_t count = values.size() / size_t(s.space.n);
  lab.resize(count);
  if (s.space.sig == cmsSigLabData) {
    for (size_t i = 0; i < count; ++i) lab[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
    return true;
  }
  if (s.space.sig == cmsSigXYZData) {
    for (size_t i = 0; i < count; ++i) {
      const cmsCIEXYZ xyz{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
      cmsXYZ2Lab(cmsD50_XYZ(), &lab[i], &xyz);
    }
    return true;
  }
  // Equal steps in device values aren't equal colour differences, so device output is read back
  // through its own profile. The reference and both 16-bit results get the same reading.
  Handle labProfile(cmsCreateLab2ProfileTHR(ctx, cmsD50_xyY()));
  Transform t(cmsCreateTransformTHR(ctx, s.theirs, s.space.typeFloat, labProfile.h, TYPE_Lab_DBL,
                                    INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
  // A profile may have no usable way to Lab; runRow then notes the row as not run.
  if (!t.t) return false;
  cmsDoTransform(t.t, values.data(), lab.data(), cmsUInt32Number(count));
  return true;
}

Stats compare(const std::vector<cmsCIELab>& a, const std::vector<cmsCIELab>& b) {
  Stats s;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double e = cmsDeltaE(&a[i], &b[i]);
    sum += e;
    s.max = std::max(s.max, e);
  }
  // The mean divides by the size of a, so a must not be empty, and b must be at least as long.
  s.mean = sum / double(a.size());
  return s;
}

// Random source words: uniform device values, or Lab and XYZ values of
// random sRGB colours (far outside every device gamut the engines clip each
// in its own way).
std::vector<uint16_t> sourceWords(const Space& s, uint32_t seed, cmsContext ctx, cmsHPROFILE srgb) {
  // The fixed seed makes runs repeat with one standard library; another may map the generator's
  // numbers to the range differently.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(0, 65535);
  std::vector<uint16_t> w(size_t(kColours) * size_t(s.n));
  if (!s.pcsLike) {
    for (auto& v : w) v = uint16_t(d(rng));
    return w;
  }
  std::vector<uint16_t> rgb(size_t(kColours) * 3);
  for (auto& v : rgb) v = uint16_t(d(rng));
  Handle pcs(s.sig == cmsSigLabData ? cmsCreateLab2ProfileTHR(ctx, cmsD50_xyY()) : cmsCreateXYZProfileTHR(ctx));
  Transform t(cmsCreateTransformTHR(ctx, srgb, TYPE_RGB_16, pcs.h, s.type16, INTENT_RELATIVE_COLORIMETRIC, 0));
  // PCS words are converted once, here, so that both engines start from the very same values.
  cmsDoTransform(t.t, rgb.data(), w.data(), kColours);
  return w;
}

void runRow(Row& row, const Side& in, const Side& out, const Side& judgeSide, cmsHPROFILE srgb) {
  // One context per row keeps the Little CMS state of the threads apart. The inner block destroys
  // the transforms before the context they were made in is deleted.
  cmsContext ctx = cmsCreateContext(nullptr, nullptr);
  {
    // The yardstick: float in and out, without the optimisation that could replace the pipeline by
    // a sampled table.
    Transform reference(cmsCreateTransformTHR(ctx, in.theirs, in.space.typeFloat, out.theirs, out.space.typeFloat,
                                              row.intent, cmsFLAGS_NOOPTIMIZE));
    Transform theirs16(
        cmsCreateTransformTHR(ctx, in.theirs, in.space.type16, out.theirs, out.space.type16, row.intent, 0));
    // Without both of these there is nothing to measure by, so the row is skipped and doesn't
    // count as a failure.
    if (!reference.t || !theirs16.t) {
      row.note = "Little CMS makes no transform";
    } else {
      cXForm ours(in.ours.get(), in.space.ourWord, out.ours.get(), out.space.ourWord, row.intent, 0, nullptr, 3);
      // Reached only when Little CMS could make both its transforms, so a refusal here is a real
      // difference between the engines.
      if (!ours.isValid()) {
        row.oursFailed = true;
        row.note = "no transform of ours";
      } else {
        // Distinct for each direction and intent, as the intents stay below 7: device to sRGB at
        // intent 2 gives 24301 + 7 + 2 = 24310. Profiles share the seeds, so those of the same
        // device space see the same colours.
        const uint32_t seed = 0x5EED + uint32_t(row.direction) * 7 + row.intent;
        const std::vector<uint16_t> src = sourceWords(in.space, seed, ctx, srgb);
        const size_t nOut = size_t(kColours) * size_t(out.space.n);
        std::vector<uint16_t> oursWords(nOut), theirWords(nOut);
        std::vector<float> srcFloat(src.size()), refFloat(nOut), oursFloat(nOut), theirFloat(nOut);
        cInternalProcessing proc(ours);
        proc.Process(src.data(), oursWords.data(), kColours);
        cmsDoTransform(theirs16.t, src.data(), theirWords.data(), kColours);
        // The reference gets the floats of the same words, so rounding of the source is common to
        // all three and adds no difference.
        wordsToFloats(in.space, src.data(), srcFloat.data(), kColours);
        cmsDoTransform(reference.t, srcFloat.data(), refFloat.data(), kColours);
        clipFloats(out.space, refFloat.data(), kColours);
        wordsToFloats(out.space, oursWords.data(), oursFloat.data(), kColours);
        wordsToFloats(out.space, theirWords.data(), theirFloat.data(), kColours);
        std::vector<cmsCIELab> labRef, labOurs, labTheirs;
        if (!judge(judgeSide, refFloat, labRef, ctx) || !judge(judgeSide, oursFloat, labOurs, ctx) ||
            !judge(judgeSide, theirFloat, labTheirs, ctx)) {
          row.note = "no colorimetric transform to judge by";
        } else {
          row.run = true;
          row.ours = compare(labOurs, labRef);
          row.lcms16 = compare(labTheirs, labRef);
        }
      }
    }
  }
  cmsDeleteContext(ctx);
}

bool hasTag(cmsHPROFILE h, const char* sig) {
  return cmsIsTag(h, cmsTagSignature(iccSig({sig[0], sig[1], sig[2], sig[3], 0})));
}

// The intents a profile has in one role: one per table of that role, or the
// relative colorimetric intent of a matrix-shaper.
std::vector<uint32_t> intentsOf(cmsHPROFILE h, bool asInput) {
  const char* const tables[3] = {asInput ? "A2B0" : "B2A0", asInput ? "A2B1" : "B2A1", asInput ? "A2B2" : "B2A2"};
  std::vector<uint32_t> intents;
  // The index doubles as the intent number: a profile with A2B0 and A2B2 gives 0 and 2. An intent
  // without its table is left out, so no row measures a fallback between tables.
  for (uint32_t i = 0; i < 3; ++i)
    if (hasTag(h, tables[i])) intents.push_back(i);
  if (intents.empty()) intents.push_back(INTENT_RELATIVE_COLORIMETRIC);
  return intents;
}

}  // namespace

TEST(PackageProfilesAccuracy, WithinLittleCmsFloatWhereItsOwn16BitIs) {
  for (const char* s : kSentinels)
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(s))) << s << " is missing: scripts/install-deps.sh installs it";
  const std::vector<NamedProfile> profiles = allProfiles();

  const QByteArray srgbBytes = fileBytes(QString::fromLatin1(kSrgbFile));
  Side srgb;
  srgb.ours = cProfile::ptr_t(new cProfile);
  ASSERT_TRUE(srgb.ours->loadFromMemory(srgbBytes.constData(), size_t(srgbBytes.size())));
  Handle srgbTheirs(cmsOpenProfileFromMem(srgbBytes.constData(), cmsUInt32Number(srgbBytes.size())));
  srgb.theirs = srgbTheirs.h;
  spaceOf(cmsSigRgbData, srgb.space);
  Side lab;
  const sxyY d50 = xyzToXyY(kD50);
  lab.ours = createLabProfile(&d50);
  Handle labTheirs(cmsCreateLab2Profile(cmsD50_xyY()));
  lab.theirs = labTheirs.h;
  spaceOf(cmsSigLabData, lab.space);

  struct Loaded {
    Side side;
    std::unique_ptr<Handle> handle;
  };
  // Sized once, so that the references taken into it, here and in the threads, stay valid.
  std::vector<Loaded> loaded(profiles.size());
  std::vector<Row> rows;
  std::vector<std::pair<size_t, size_t>> rowProfile;  // row -> profile
  for (size_t i = 0; i < profiles.size(); ++i) {
    const NamedProfile& np = profiles[i];
    ASSERT_FALSE(np.bytes.isEmpty()) << np.name;
    Loaded& l = loaded[i];
    l.handle.reset(new Handle(cmsOpenProfileFromMem(np.bytes.constData(), cmsUInt32Number(np.bytes.size()))));
    l.side.theirs = l.handle->h;
    l.side.ours = cProfile::ptr_t(new cProfile);
    // Not asserted yet: whether ours loads matters only once Little CMS has read the profile and
    // its class and colour space are in scope.
    const bool oursLoads = l.side.ours->loadFromMemory(np.bytes.constData(), size_t(np.bytes.size()));
    if (!l.side.theirs) {
      rows.emplace_back(np.name, Direction::ToLab, 0, "Little CMS cannot read it");
      continue;
    }
    const cmsProfileClassSignature cls = cmsGetDeviceClass(l.side.theirs);
    if (cls == cmsSigLinkClass || cls == cmsSigNamedColorClass) {
      rows.emplace_back(np.name, Direction::ToLab, 0, "device link or named colours");
      continue;
    }
    if (!spaceOf(cmsGetColorSpace(l.side.theirs), l.side.space)) {
      rows.emplace_back(np.name, Direction::ToLab, 0, "colour space outside the directions");
      continue;
    }
    ASSERT_TRUE(oursLoads) << np.name;
    // The A2B tables decide the intents of the two directions that read from the profile, the B2A
    // tables those of the one that writes to it. Three tables each way make nine rows.
    for (Direction dir : {Direction::ToLab, Direction::ToSrgb, Direction::FromSrgb})
      for (uint32_t intent : intentsOf(l.side.theirs, dir != Direction::FromSrgb)) {
        rows.emplace_back(np.name, dir, intent);
        // An index and not a pointer, because rows is still growing and may move its elements.
        // Rows with just a note get no entry here, so no thread takes them.
        rowProfile.push_back({rows.size() - 1, i});
      }
  }

  // Rows are independent: they run on up to four threads, each taking the
  // next row not taken.
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic next++ hands out each index once, so no two threads write the same row.
    for (size_t k = next++; k < rowProfile.size(); k = next++) {
      Row& row = rows[rowProfile[k].first];
      const Side& dev = loaded[rowProfile[k].second].side;
      switch (row.direction) {
      // The output side is also the judge, so device results go back to Lab through the profile
      // that they were made for.
      case Direction::ToLab: runRow(row, dev, lab, lab, srgb.theirs); break;
      case Direction::ToSrgb: runRow(row, dev, srgb, srgb, srgb.theirs); break;
      case Direction::FromSrgb: runRow(row, srgb, dev, dev, srgb.theirs); break;
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency returns 0 when the count is unknown; the lower bound still gives one
  // worker.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  // Joining comes before the rows are read, or the table could show half-filled ones.
  for (auto& t : pool) t.join();

  std::printf("%-40s %-13s %6s %9s %9s %9s %9s  %s\n", "profile", "direction", "intent", "ours max", "ours mean",
              "lcms16 max", "mean", "");
  for (const Row& r : rows) {
    if (!r.run) {
      std::printf("%-40s %-13s %6u  %s\n", r.profile.c_str(), kDirectionNames[int(r.direction)], r.intent,
                  r.note.c_str());
      continue;
    }
    // Our limits bind only where Little CMS's own 16-bit result keeps them; elsewhere the numbers
    // are printed but not checked.
    const bool binding = r.lcms16.within();
    std::printf("%-40s %-13s %6u %9.4f %9.4f %9.4f %9.4f  %s\n", r.profile.c_str(), kDirectionNames[int(r.direction)],
                r.intent, r.ours.max, r.ours.mean, r.lcms16.max, r.lcms16.mean,
                !binding          ? "(lcms16 outside)"
                : r.ours.within() ? ""
                                  : "FAIL");
  }
  // A second pass puts the whole table out before the first failure, and EXPECT lets the remaining
  // rows report after one has failed.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.profile + " " + kDirectionNames[int(r.direction)] + " intent " + std::to_string(r.intent));
    EXPECT_FALSE(r.oursFailed) << "Little CMS makes this transform and we do not";
    if (!r.run || !r.lcms16.within()) continue;
    EXPECT_LE(r.ours.max, kMaxLimit);
    EXPECT_LE(r.ours.mean, kMeanLimit);
  }
}
