/*
 * Builds a colour transform between two ICC profiles and evaluates it one pixel of 16-bit words at
 * a time through the member pointer m_pixel. Set-up picks an input and an output stage, joins them
 * with steps in the profile connection space (PCS), and then may sample that whole chain into one
 * grid and point m_pixel at a routine that reads the grid. The order is fixed, because the grid is
 * sampled by running the chain that was just set up. Black points and proofing tables come from
 * helper transforms built with kNoPrecalculation, which keeps construction from recursing.
 */
#include "cmm/XForm.h"

#include "cmm/BuiltinProfiles.h"
#include "cmm/CmmLog.h"
#include "cmm/ColorFormat.h"
#include "cmm/InternalProcessing.h"

#include <QtGlobal>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tavro::CMM {

namespace {

using namespace XFormFlags;

// Tags indexed by rendering intent 0 to 3. Absolute colorimetric (3) has no table of its own here
// and shares the relative one (1); the difference in whites is made up later by
// absoluteCoefficients.
constexpr uint32_t kDeviceToPcs[4] = {iccSig("A2B0"), iccSig("A2B1"), iccSig("A2B2"), iccSig("A2B1")};
constexpr uint32_t kPcsToDevice[4] = {iccSig("B2A0"), iccSig("B2A1"), iccSig("B2A2"), iccSig("B2A1")};
constexpr uint32_t kPreview[4] = {iccSig("pre0"), iccSig("pre1"), iccSig("pre2"), iccSig("pre1")};
const uint32_t* const kTagTables[3] = {kDeviceToPcs, kPcsToDevice, kPreview};

constexpr uint32_t kSigLink = iccSig("link");
constexpr uint32_t kSigNamed = iccSig("nmcl");
constexpr uint32_t kSigPrinter = iccSig("prtr");
constexpr uint32_t kNoTag = 0;

const uint16_t kZeroWhite[4] = {0, 0, 0, 0};

bool hasTag(const cProfile& p, uint32_t sig) {
  return sig != kNoTag && p.findTag(sig) != nullptr;
}
// Gives one null for an absent tag, a tag that yields no table and a table that is not valid, so
// callers need a single test. The pointer stays the profile's; callers copy the table before they
// keep or change it.
const cLUT* lutTag(const cProfile& p, uint32_t sig) {
  if (sig == kNoTag) return nullptr;
  const cLUT* l = p.tagAs<cLUT>(sig);
  return l && l->isValid() ? l : nullptr;
}

// Words of n 16-bit channels without a colour-space check.
constexpr uint32_t anyWord16(int n) {
  // The channel count sits above the low three bits and the 2 marks 16-bit samples: 3 channels
  // give 26, 4 give 34. The colour-space field stays 0, which the constructor accepts for whatever
  // space the profile has.
  return uint32_t(n) * 8u + 2u;
}
constexpr uint32_t kLabWord16 = 262170u;
constexpr uint32_t kLabWordFloat = 262168u;
constexpr uint32_t kCmykWord16 = 524322u;

cProfile::ptr_t makeD50Lab() {
  const sxyY white = xyzToXyY(sXYZ{0.9642f, 1.0f, 0.8249f});
  return createLabProfile(&white);
}

sStageSide sideOf(const cProfile& p, uint32_t phase) {
  sStageSide s;
  s.phase = phase;
  s.black = p.mediaBlack;
  s.white = p.mediaWhite;
  s.illuminant = p.illuminant;
  if (!p.chromaticAdaptation(s.adaptation)) s.adaptation = kIdentity3;
  return s;
}

bool sameXYZ(const sXYZ& a, const sXYZ& b) {
  return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// Absolute colorimetry: white in over white out, each in its adapted form.
// A singular input adaptation gives no adaptation at all.
bool absoluteCoefficients(const sStageSide& in, const sStageSide& out, sMat3& m) {
  // Relative values times the input white give absolute ones, and dividing by the output white
  // makes them relative to the new medium. With identity adaptations, a white Y of 0.9 going to
  // one of 0.8 scales Y by 1.125.
  const sXYZ wi = mat3Apply(in.adaptation, in.white);
  const sXYZ wo = mat3Apply(out.adaptation, out.white);
  sMat3 inv;
  if (!mat3Inverse(in.adaptation, inv) || wo.X == 0.0f || wo.Y == 0.0f || wo.Z == 0.0f) {
    m = kIdentity3;
    return true;
  }
  const sMat3 s{wi.X / wo.X, 0, 0, 0, wi.Y / wo.Y, 0, 0, 0, wi.Z / wo.Z};
  m = mat3Multiply(mat3Multiply(inv, s), out.adaptation);
  return true;
}

// Black point compensation as a scaling in XYZ; a zero divisor in any
// component gives no compensation.
void compensationCoefficients(const sStageSide& in, const sStageSide& out, sMat3& m, float* offset) {
  // Per component, a straight line that takes black to black and illuminant to illuminant. With
  // both illuminants at 1, an input black of 0.01 and an output black of 0, the factor is -1 /
  // -0.99 = 1.0101 and the offset -0.0101: 0.01 lands on 0 while 1 stays 1.
  sXYZ bi = in.black, bo = out.black;
  adaptToIlluminant(bi, in.white, in.illuminant, in.black);
  adaptToIlluminant(bo, out.white, out.illuminant, out.black);
  const float b[2][3] = {{bi.X, bi.Y, bi.Z}, {bo.X, bo.Y, bo.Z}};
  const float ii[3] = {in.illuminant.X, in.illuminant.Y, in.illuminant.Z};
  const float io[3] = {out.illuminant.X, out.illuminant.Y, out.illuminant.Z};
  m = kIdentity3;
  float o[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    const float t = b[0][c] - ii[c];
    // One zero divisor also discards components already worked out, because scaling some of X, Y
    // and Z and not the rest would tint the neutral axis.
    if (t == 0.0f) {
      m = kIdentity3;
      offset[0] = offset[1] = offset[2] = 0;
      return;
    }
    m[4 * c] = (b[1][c] - io[c]) / t;
    o[c] = -io[c] * (b[1][c] - b[0][c]) / t;
  }
  for (int c = 0; c < 3; ++c) offset[c] = o[c];
}

void encodeXyzToLab(const int32_t* w, uint16_t* out) {
  // Zero XYZ is written out directly as L* 0 with a* and b* at 0x8000, their encoded zero, so
  // black comes out exactly neutral. The casts below lose nothing, as scaleXyz has already clamped
  // the words.
  if (w[0] == 0 && w[1] == 0 && w[2] == 0) {
    out[0] = 0;
    out[1] = out[2] = 0x8000;
    return;
  }
  const uint16_t v[3] = {uint16_t(w[0]), uint16_t(w[1]), uint16_t(w[2])};
  const auto e = labToEncoded16(xyzToLab(encoded16ToXyz(v)));
  out[0] = e[0];
  out[1] = e[1];
  out[2] = e[2];
}

// A stage's scaling without the final encoding.
void scaleXyz(const sPcsStage& s, const uint16_t* in, int32_t* r) {
  // An XYZ word holds 1.0 as 0x8000, so doubling turns it into 16.16 fixed point, the scale of the
  // matrix and offset. With the identity, 0x8000 becomes 65536 and the shift takes it back to
  // 0x8000; results outside a word are clamped.
  const int32_t v[3] = {2 * int32_t(in[0]), 2 * int32_t(in[1]), 2 * int32_t(in[2])};
  int64_t t[3];
  fixedMatrixStep(s.matrix, v, t);
  for (int c = 0; c < 3; ++c) r[c] = clamp16((t[c] + s.offset[c]) >> 1);
}

void labToXyzWords(const uint16_t* in, uint16_t* w) {
  const auto e = xyzToEncoded16(labToXyz(encoded16ToLab(in)));
  w[0] = e[0];
  w[1] = e[1];
  w[2] = e[2];
}

bool isWhiteMarker(const uint16_t* v) {
  return v[0] == 0xFFFF && v[1] == 0xFFFF && v[2] == 0xFFFF;
}

}  // namespace

// ---- endpoints, grids, stages ---------------------------------------------

sEndpoints endpointsOf(uint32_t cs) {
  // White and black as device words: no ink against full ink for Cmyk and Cmy, and for Lab L* 100
  // as 0xFF00 with neutral a* and b* at 0x8000. For a space not listed here nothing is set, and
  // callers take a channel count of 0 as having no endpoints.
  sEndpoints e;
  auto set = [&](int n, std::initializer_list<uint16_t> w, std::initializer_list<uint16_t> b) {
    e.channels = n;
    std::copy(w.begin(), w.end(), e.white);
    std::copy(b.begin(), b.end(), e.black);
  };
  if (cs == kSigRgb)
    set(3, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0});
  else if (cs == kSigCmyk)
    set(4, {0, 0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  else if (cs == kSigCmy)
    set(3, {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF});
  else if (cs == kSigLab)
    set(3, {0xFF00, 0x8000, 0x8000}, {0, 0x8000, 0x8000});
  else if (cs == kSigGray)
    set(1, {0xFFFF}, {0});
  return e;
}

static const uint16_t* whiteEndpointStorage(uint32_t cs) {
  // Function statics live until the program ends, so transforms can keep the bare pointer, and
  // swap it, without owning it.
  static const sEndpoints rgb = endpointsOf(kSigRgb), cmyk = endpointsOf(kSigCmyk), cmy = endpointsOf(kSigCmy),
                          lab = endpointsOf(kSigLab), gray = endpointsOf(kSigGray);
  if (cs == kSigRgb) return rgb.white;
  if (cs == kSigCmyk) return cmyk.white;
  if (cs == kSigCmy) return cmy.white;
  if (cs == kSigLab) return lab.white;
  if (cs == kSigGray) return gray.white;
  return kZeroWhite;
}

int gridPointsFor(uint32_t cs, uint32_t flags) {
  // The node count is the points to the power of the inputs, so points must fall as inputs rise:
  // 33 points give 35937 nodes for three inputs, 17 give 83521 for four, and 7 give 5764801 for
  // eight. If both flags are set, kHighResolution wins.
  const int n = channelsOf(cs);
  const bool hi = flags & kHighResolution, lo = flags & kLowResolution;
  if (n == 1) return hi ? 49 : 33;
  if (n <= 3) return hi ? 49 : lo ? 17 : 33;
  if (n == 4) return hi ? 23 : 17;
  return hi ? 7 : lo ? 6 : 7;
}

void sPcsStage::xyzToXyzStage(const uint16_t* in, uint16_t* out) const {
  int32_t r[3];
  scaleXyz(*this, in, r);
  for (int c = 0; c < 3; ++c) out[c] = uint16_t(r[c]);
}

void sPcsStage::xyzToLabStage(const uint16_t* in, uint16_t* out) const {
  int32_t r[3];
  scaleXyz(*this, in, r);
  encodeXyzToLab(r, out);
}

void sPcsStage::signedXyzToLab(const int32_t* in, uint16_t* out) const {
  // Same scaling as xyzToLabStage but without the clamp to a word, so XYZ below 0 or above the
  // word range still reaches the Lab formula with its own value. Clamping first would shift
  // saturated colours. The factor 2 / 65536 turns 0x8000 into 1.0.
  const int32_t v[3] = {2 * in[0], 2 * in[1], 2 * in[2]};
  int64_t t[3];
  fixedMatrixStep(matrix, v, t);
  float xyz[3];
  bool zero = true;
  for (int c = 0; c < 3; ++c) {
    const int64_t w = (t[c] + offset[c]) >> 1;
    zero = zero && w == 0;
    xyz[c] = float(w) * 2.0f / 65536.0f;
  }
  if (zero) {
    out[0] = 0;
    out[1] = out[2] = 0x8000;
    return;
  }
  const auto e = labToEncoded16(xyzToLab(sXYZ{xyz[0], xyz[1], xyz[2]}));
  std::copy(e.begin(), e.end(), out);
}

void sPcsStage::labToXyzStage(const uint16_t* in, uint16_t* out) const {
  uint16_t w[3];
  labToXyzWords(in, w);
  xyzToXyzStage(w, out);
}

void sPcsStage::labToLabStage(const uint16_t* in, uint16_t* out) const {
  uint16_t w[3];
  labToXyzWords(in, w);
  int32_t r[3];
  scaleXyz(*this, w, r);
  encodeXyzToLab(r, out);
}

// A null routine means that no step is needed, and evaluatePixel then passes the words on as they
// are. That holds for equal encodings without scaling; a change between XYZ and Lab keeps its
// routine even when the matrix is the identity, because the encoding itself must change.
void chooseStage(sPcsStage& stage, bool absolute, const sStageSide& in, const sStageSide& out, bool compensate) {
  sMat3 m = kIdentity3;
  float offset[3] = {0, 0, 0};
  stage.routine = nullptr;
  if (in.phase != kPhaseXyz && in.phase != kPhaseLab) qFatal("(internal) phase error\n");
  if (out.phase != kPhaseXyz && out.phase != kPhaseLab) return;
  const bool scaled = absolute || compensate;
  if (absolute)
    absoluteCoefficients(in, out, m);
  else if (compensate)
    compensationCoefficients(in, out, m, offset);
  if (in.phase == kPhaseXyz && out.phase == kPhaseXyz) {
    if (scaled) stage.routine = &sPcsStage::xyzToXyzStage;
  } else if (in.phase == kPhaseXyz) {
    stage.routine = &sPcsStage::xyzToLabStage;
  } else if (out.phase == kPhaseXyz) {
    stage.routine = &sPcsStage::labToXyzStage;
  } else if (scaled) {
    stage.routine = &sPcsStage::labToLabStage;
  }
  if (!stage.routine) return;
  // The offset limit of 1e-5 lies below one step of 16.16 fixed point (about 1.5e-5), so dropping
  // such a stage loses next to nothing and saves a rounding.
  const bool identity = isNearIdentity(m) && std::fabs(offset[0]) <= 1e-5f && std::fabs(offset[1]) <= 1e-5f &&
                        std::fabs(offset[2]) <= 1e-5f;
  if (identity && (stage.routine == &sPcsStage::xyzToXyzStage || stage.routine == &sPcsStage::labToLabStage)) {
    stage.routine = nullptr;
    return;
  }
  for (int i = 0; i < 9; ++i) stage.matrix[i] = toFixed16(m[i]);
  for (int c = 0; c < 3; ++c) stage.offset[c] = toFixed16(offset[c]);
}

// ---- static tests ---------------------------------------------------------

bool cXForm::isIntentSupported(const cProfile& p, uint32_t intent, uint32_t direction) {
  if (p.deviceClass == kSigLink) return p.renderingIntent == intent;
  if (direction >= 3) {
    qCCritical(lcCmm).nospace() << "Unexpected direction " << direction;
    return false;
  }
  if (intent < 4 && hasTag(p, kTagTables[direction][intent])) return true;
  return isMatrixShaper(p);
}

bool cXForm::isMatrixShaper(const cProfile& p) {
  if (p.colorSpace == kSigRgb)
    return hasTag(p, iccSig("rXYZ")) && hasTag(p, iccSig("gXYZ")) && hasTag(p, iccSig("bXYZ")) &&
           hasTag(p, iccSig("rTRC")) && hasTag(p, iccSig("gTRC")) && hasTag(p, iccSig("bTRC"));
  if (p.colorSpace == kSigGray) return hasTag(p, iccSig("kTRC"));
  return false;
}

uint32_t cXForm::pcsPhase(const cProfile& p) {
  if (p.pcs == kSigXyz) return kPhaseXyz;
  if (p.pcs == kSigLab) return kPhaseLab;
  qCCritical(lcCmm, "Invalid PCS\n");
  return kPhaseXyz;
}

// ---- creation -------------------------------------------------------------

namespace {

// Mid-tone exponent of a grey response below which device values carry
// light nearly in proportion. An even grid over such values puts the shadows
// into its first cell (L* 0 to 20 at exponent 1, 33 points), where no
// straight line follows the lightness; above it that cell misses the grey
// ramp by less than a unit.
constexpr float kLinearLightExponent = 1.6f;

// Whether an RGB or grey input profile carries light nearly linearly: the
// exponent of its grey response (relative colorimetric) at three mid tones.
bool carriesLightLinearly(const cProfile& input, const cProfile* lab) {
  if (input.colorSpace != kSigRgb && input.colorSpace != kSigGray) return false;
  const int n = channelsOf(input.colorSpace);
  // The probe must carry kNoPrecalculation: the constructor calls this function while deciding on
  // a table, and a probe that had to decide the same would recurse without end.
  const cXForm probe(&input, anyWord16(n), lab, kLabWord16, 1, kNoPrecalculation, nullptr, 3);
  if (!probe.isValid()) return false;
  auto luminance = [&](uint16_t v) {
    uint16_t in[kMaxLutChannels] = {}, out[kMaxLutChannels] = {};
    std::fill(in, in + n, v);
    probe.evalPixel(in, out);
    return labToXyz(encoded16ToLab(out)).Y;
  };
  const float white = luminance(0xFFFF);
  if (!(white > 0.0f)) return false;
  float sum = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    // If y = x^g, then log y / log x gives g back. Linear light yields 0.5 at x = 0.5 and so 1,
    // which is below the limit; a 2.2 power yields about 0.218 and so 2.2, which is not.
    const float x = float(i) / 4.0f;
    const float y = luminance(uint16_t(std::floor(x * 65535.0f + 0.5f))) / white;
    if (!(y > 0.0f && y < 1.0f)) return false;
    sum += std::log(y) / std::log(x);
  }
  return sum / 3.0f < kLinearLightExponent;
}

}  // namespace

cXForm::cXForm() = default;

cXForm::cXForm(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
               uint32_t intent, uint32_t flags, const cProfile* proofing, uint32_t proofingIntent)
    : m_flags(flags),
      m_inputFormat(inputFormat),
      m_outputFormat(outputFormat),
      m_intent(intent),
      m_proofingIntent(proofingIntent) {
  // This check and the next stop the program, unlike the refusals below, which log and return with
  // no chain set up. The intents index the tag tables, hence the limit of 4.
  if (intent >= 4 || proofingIntent >= 4) qFatal("CreateTransform: intent mismatch\n");
  if (!input) qFatal("Input profile cannot be nullptr!\n");
  if (input->deviceClass == kSigLink) {
    setUpDeviceLink(input, output, proofing);
    return;
  }
  if (input->deviceClass == kSigNamed) {
    qCCritical(lcCmm, "Named color not supported\n");
    return;
  }
  const uint32_t inCs = Word::colorSpace(inputFormat);
  if (inCs != 0 && int(inCs) != cProfile::colorSpaceCode(input->colorSpace)) {
    qCCritical(lcCmm, "Input profile is operating on wrong colorspace\n");
    return;
  }
  m_entrySpace = input->colorSpace;
  // A missing output profile is a refusal, not a stop: callers build
  // transforms from profiles they were handed.
  if (!output) {
    qCCritical(lcCmm, "Output profile cannot be null!\n");
    return;
  }
  if (output->deviceClass == kSigNamed) {
    qCCritical(lcCmm, "Named color profiles are not supported as output\n");
    return;
  }
  const uint32_t outCs = Word::colorSpace(outputFormat);
  if (outCs != 0 && int(outCs) != cProfile::colorSpaceCode(output->colorSpace)) {
    qCCritical(lcCmm, "Output profile is operating on wrong colorspace\n");
    return;
  }
  m_exitSpace = output->colorSpace;
  m_exitWhite = whiteEndpointStorage(m_exitSpace);
  m_inputV4 = input->isVersion4();
  m_outputV4 = output->isVersion4();
  m_inPhase = pcsPhase(*input);
  m_outPhase = pcsPhase(*output);

  uint32_t inputTag = kNoTag;
  // Falls back from the wanted intent to A2B0. If that is missing too, the tag stays kNoTag and
  // pickStages builds the input from matrix and curves.
  if (hasTag(*input, kDeviceToPcs[intent]))
    inputTag = kDeviceToPcs[intent];
  else if (intent != 0 && hasTag(*input, iccSig("A2B0")))
    inputTag = iccSig("A2B0");
  uint32_t outputTag = kPcsToDevice[intent];

  cProfile::ptr_t lab = makeD50Lab();
  // Runs before the output tag is checked, because it may switch the tag to the proofing intent's,
  // or clear proofing so that the rest goes on as a plain transform.
  if (proofing) setUpProofing(proofing, outputTag, lab.get());

  if (flags & kIgnoreInputTables) inputTag = kNoTag;
  if (flags & kIgnoreOutputTables) {
    outputTag = kNoTag;
  } else if (!hasTag(*output, outputTag)) {
    // The output falls back to B2A0 in the same way; an abstract profile without it is read
    // through A2B0. If the fallback is missing too, the output side must be a shaper.
    uint32_t tried = iccSig("B2A0");
    if (!hasTag(*output, tried) && output->deviceClass == kSigAbstract) tried = iccSig("A2B0");
    outputTag = hasTag(*output, tried) ? tried : kNoTag;
  }

  m_pixel = &cXForm::evaluatePixel;
  if (!pickStages(input, inputTag, output, outputTag, proofing)) {
    m_pixel = nullptr;
    return;
  }
  setUpPcsStages(input, output, proofing, lab.get(), flags & kBlackPointCompensation);
  // Needs the input stage and the PCS step settled: the shaper can produce XYZ outside the word
  // range, and a direct step into Lab can take it unclamped. evaluatePixel then runs the signed
  // pair instead of the two stage pointers.
  m_signedXyzToLab = m_inputStage == &cXForm::shaperInputStage && m_entrySpace == kSigRgb &&
                     m_stage1.routine == &sPcsStage::xyzToLabStage;

  // Device values that carry light nearly in proportion are evaluated stage
  // by stage: a table over them is far off in the shadows.
  const bool precalculate = !(flags & kNoPrecalculation) && (proofing || !carriesLightLinearly(*input, lab.get()));
  // While the table is filled, m_pixel must still be the chain's own routine. A black-preserving
  // table is tried first and stays invalid if the profiles do not suit it, in which case the
  // ordinary sampling takes over. setTetrahedral comes before choosePrecalculatedRoutine, which
  // reads that setting.
  if (precalculate) {
    cLUT table;
    if (m_entrySpace == kSigCmyk && m_exitSpace == kSigCmyk && (flags & kPreserveBlack))
      buildBlackPreservingTable(table, input, output, lab.get(), flags);
    if (!table.isValid()) sampleIntoTable(table, flags);
    if (proofing && (flags & kGamutCheck)) computeGamutLut(m_deviceGamut, input, *proofing, intent, lab.get());
    if (table.isValid()) {
      if (m_entrySpace == kSigRgb || m_entrySpace == kSigCmy) table.setTetrahedral(true);
      m_deviceLink = table;
      if (intent != 3 && !(flags & kNoWhiteFixUp)) fixUpWhitePoint(proofing);
      choosePrecalculatedRoutine();
    } else {
      m_pixel = nullptr;
      qCCritical(lcCmm, "Cannot precalculate %d->%d channels transform!\n", int(Word::colorChannels(inputFormat)),
                 int(Word::colorChannels(outputFormat)));
    }
  }
}

cXForm::~cXForm() {
  m_pixel = nullptr;
}

std::shared_ptr<const std::vector<uint16_t>> cXForm::paddedGrid() const {
  constexpr int kOutputs = 3, kNodeSamples = 4;
  // Built on first use and then shared. Node i moves from samples 3i to 3i + 2 to samples 4i to 4i
  // + 2 and the fourth is 0; node 2 goes from 6..8 to 8..10. An empty pointer means there is no
  // grid of three outputs to pad.
  if (std::shared_ptr<const std::vector<uint16_t>> made = std::atomic_load(&m_paddedGrid)) return made;
  if (!m_deviceLink.isValid() || m_deviceLink.interpParams().outputs != kOutputs) return {};
  const std::vector<uint16_t>& clut = m_deviceLink.clut();
  const size_t nodes = clut.size() / kOutputs;
  auto grid = std::make_shared<std::vector<uint16_t>>(nodes * kNodeSamples, uint16_t(0));
  for (size_t i = 0; i < nodes; ++i)
    for (size_t k = 0; k < size_t(kOutputs); ++k) (*grid)[i * kNodeSamples + k] = clut[i * kOutputs + k];
  // Two threads may make it at once: the first one kept is everyone's.
  std::shared_ptr<const std::vector<uint16_t>> expected;
  std::shared_ptr<const std::vector<uint16_t>> made(std::move(grid));
  // On failure expected receives the grid another thread stored, and the one made here is dropped;
  // the two have equal contents.
  if (!std::atomic_compare_exchange_strong(&m_paddedGrid, &expected, made)) return expected;
  return made;
}

void cXForm::swap(cXForm& o) noexcept {
  // A member added to the class has to be added here too, or it stays behind with the wrong
  // object. The stage pointers are pointers to members and hold no object, so they can be
  // exchanged. The padded grid is swapped without atomics, so neither transform may be in use by
  // another thread.
  std::swap(m_flags, o.m_flags);
  std::swap(m_inputFormat, o.m_inputFormat);
  std::swap(m_outputFormat, o.m_outputFormat);
  std::swap(m_inputV4, o.m_inputV4);
  std::swap(m_outputV4, o.m_outputV4);
  std::swap(m_intent, o.m_intent);
  std::swap(m_proofingIntent, o.m_proofingIntent);
  std::swap(m_exitWhite, o.m_exitWhite);
  std::swap(m_entrySpace, o.m_entrySpace);
  std::swap(m_exitSpace, o.m_exitSpace);
  std::swap(m_pixel, o.m_pixel);
  std::swap(m_inputStage, o.m_inputStage);
  std::swap(m_stage1, o.m_stage1);
  std::swap(m_stage2, o.m_stage2);
  std::swap(m_outputStage, o.m_outputStage);
  m_deviceToPcs.swap(o.m_deviceToPcs);
  m_pcsToDevice.swap(o.m_pcsToDevice);
  m_pcsGamut.swap(o.m_pcsGamut);
  m_preview.swap(o.m_preview);
  m_deviceLink.swap(o.m_deviceLink);
  m_deviceGamut.swap(o.m_deviceGamut);
  m_inShaper.swap(o.m_inShaper);
  m_outShaper.swap(o.m_outShaper);
  m_combined.swap(o.m_combined);
  std::swap(m_inPhase, o.m_inPhase);
  std::swap(m_proofPhase, o.m_proofPhase);
  std::swap(m_outPhase, o.m_outPhase);
  std::swap(m_adaptationState, o.m_adaptationState);
  std::swap(m_signedXyzToLab, o.m_signedXyzToLab);
  m_paddedGrid.swap(o.m_paddedGrid);
}

void cXForm::setUpDeviceLink(const cProfile* link, const cProfile* output, const cProfile* proofing) {
  const uint32_t inCs = Word::colorSpace(m_inputFormat);
  if (inCs != 0 && int(inCs) != cProfile::colorSpaceCode(link->colorSpace)) {
    qCCritical(lcCmm, "Device link is operating on wrong colorspace on input\n");
    return;
  }
  // For a device link the PCS field names the output colour space, so it is checked and kept as
  // the exit space.
  const uint32_t outCs = Word::colorSpace(m_outputFormat);
  if (outCs != 0 && int(outCs) != cProfile::colorSpaceCode(link->pcs)) {
    qCCritical(lcCmm, "Device link is operating on wrong colorspace on output\n");
    return;
  }
  if (proofing) qCCritical(lcCmm, "Proofing not supported on device link transforms\n");
  if (output) qCCritical(lcCmm, "Output Profile profile should be nullptr, since this is a device-link transform\n");
  const cLUT* a2b = lutTag(*link, iccSig("A2B0"));
  if (!a2b) {
    qCCritical(lcCmm, "Noncompliant device-link profile\n");
    return;
  }
  m_deviceLink = *a2b;
  m_inPhase = m_proofPhase = m_outPhase = kPhaseNone;
  m_entrySpace = link->colorSpace;
  m_exitSpace = link->pcs;
  m_exitWhite = whiteEndpointStorage(m_exitSpace);
  if (m_entrySpace == kSigRgb || m_entrySpace == kSigCmy) m_deviceLink.setTetrahedral(true);
  choosePrecalculatedRoutine();
}

void cXForm::setUpProofing(const cProfile*& proofing, uint32_t& outputTag, const cProfile* lab) {
  if (m_flags & kSoftProofing) {
    // The output now renders the proof's Lab, so it follows the proofing intent; m_intent governs
    // the way into the proof. A computed round trip is preferred, then the profile's own preview
    // tag. If both fail, clearing the caller's pointer lets the transform go on without a proof.
    outputTag = kPcsToDevice[m_proofingIntent];
    m_proofPhase = kPhaseLab;
    computeSoftProofLut(m_preview, *proofing, m_intent, lab);
    if (!m_preview.isValid()) {
      uint32_t tag = kNoTag;
      if (hasTag(*proofing, kPreview[m_intent]))
        tag = kPreview[m_intent];
      else if (m_intent != 0 && hasTag(*proofing, iccSig("pre0")))
        tag = iccSig("pre0");
      const cLUT* t = lutTag(*proofing, tag);
      if (t) {
        m_preview = *t;
        m_proofPhase = pcsPhase(*proofing);
      } else {
        proofing = nullptr;
        qCCritical(lcCmm, "Sorry, the proof profile has not previewing capabilities\n");
      }
    }
  }
  // Proofing is tested again because the block above may have cleared it. With precalculation this
  // table is not made: the constructor builds m_deviceGamut instead, indexed by device values.
  if ((m_flags & kGamutCheck) && (m_flags & kNoPrecalculation) && proofing) {
    m_proofPhase = kPhaseLab;
    computeGamutLut(m_pcsGamut, nullptr, *proofing, m_intent, lab);
    if (!m_pcsGamut.isValid()) {
      const cLUT* g = lutTag(*proofing, iccSig("gamt"));
      if (g)
        m_pcsGamut = *g;
      else
        qCCritical(lcCmm, "Sorry, the proof profile has not gamut checking capabilities\n");
    }
  }
}

bool cXForm::pickStages(const cProfile* input, uint32_t inputTag, const cProfile* output, uint32_t outputTag,
                        const cProfile* proofing) {
  if (input->deviceClass == kSigNamed) {
    m_inputStage = nullptr;
    return false;
  }
  if (inputTag == kNoTag && outputTag == kNoTag && !proofing && m_intent != 3 && m_entrySpace == kSigRgb &&
      m_exitSpace == kSigRgb && !(m_flags & kBlackPointCompensation)) {
    // Two matrix shapers with nothing to do in between collapse into one pass. Proofing, absolute
    // intent and the compensation flag need the PCS and rule this out. The combined routine does
    // not run the PCS steps that setUpPcsStages still fills in.
    m_pixel = &cXForm::combinedShaperPixel;
    m_combined = combinedShaperFrom(*input, *output);
    if (m_combined.isValid()) {
      m_inPhase = m_outPhase = kPhaseXyz;
      return true;
    }
    qCCritical(lcCmm, "Unable to smelt shaper-matrix, required tags missing");
    return false;
  }
  if (inputTag != kNoTag) {
    const cLUT* t = lutTag(*input, inputTag);
    if (!t) {
      qCCritical(lcCmm, "Profile is unsuitable for input");
      return false;
    }
    m_inputStage = &cXForm::lutInputStage;
    m_deviceToPcs = *t;
    // A device RGB grid is cut into tetrahedra, as a device link of that
    // space is: between the nodes of a coarse camera or scanner grid the
    // trilinear blend strays from the neutral axis and tints dark greys.
    if (m_entrySpace == kSigRgb || m_entrySpace == kSigCmy) m_deviceToPcs.setTetrahedral(true);
  } else {
    m_inputStage = &cXForm::shaperInputStage;
    m_inShaper = inputShaperFrom(*input);
    if (!m_inShaper.isValid()) {
      qCCritical(lcCmm, "Profile is unsuitable for input");
      return false;
    }
    // Shapers work in XYZ whatever PCS the profile names, so the phase is overridden here, before
    // setUpPcsStages picks conversions from it. The output side below does the same.
    m_inPhase = kPhaseXyz;
  }
  if (outputTag != kNoTag) {
    const cLUT* t = lutTag(*output, outputTag);
    if (!t) {
      qCCritical(lcCmm, "Profile is unsuitable for output");
      return false;
    }
    m_outputStage = &cXForm::lutOutputStage;
    m_pcsToDevice = *t;
  } else {
    m_outputStage = &cXForm::shaperOutputStage;
    m_outShaper = outputShaperFrom(*output);
    if (!m_outShaper.isValid()) {
      qCCritical(lcCmm, "Profile is unsuitable for output");
      return false;
    }
    m_outPhase = kPhaseXyz;
  }
  return true;
}

void cXForm::setUpPcsStages(const cProfile* input, const cProfile* output, const cProfile* proofing,
                            const cProfile* lab, bool compensate) {
  sStageSide I = sideOf(*input, m_inPhase);
  sStageSide O = sideOf(*output, m_outPhase);
  if (proofing && (m_pcsGamut.isValid() || m_preview.isValid())) {
    // With a proof in the middle there are two steps: input to proof by the main intent, proof to
    // output by the proofing intent. Compensation goes into the first alone.
    sStageSide P = sideOf(*proofing, m_proofPhase);
    if (compensate) {
      detectBlackPoint(P.black, *proofing, m_intent, false, lab);
      detectBlackPoint(I.black, *input, m_intent, false, lab);
      detectBlackPoint(O.black, *output, m_intent, false, lab);
      compensate = !sameXYZ(I.black, P.black);
    }
    chooseStage(m_stage1, m_intent == 3, I, P, compensate);
    chooseStage(m_stage2, m_proofingIntent == 3, P, O, false);
    return;
  }
  // Intents 0 and 2 with a version 4 profile on either side turn compensation on even without the
  // flag; absolute colorimetry turns it off. Equal black points or a device link turn it off as
  // well.
  if (m_intent == 3) compensate = false;
  if ((m_intent == 0 || m_intent == 2) && (m_inputV4 || m_outputV4)) compensate = true;
  if (compensate && input->deviceClass != kSigLink && output->deviceClass != kSigLink) {
    detectBlackPoint(I.black, *input, m_intent, false, lab);
    detectBlackPoint(O.black, *output, m_intent, false, lab);
    compensate = !sameXYZ(I.black, O.black);
  } else {
    compensate = false;
  }
  chooseStage(m_stage1, m_intent == 3, I, O, compensate);
}

// ---- precalculation -------------------------------------------------------

namespace {

struct sProcCargo {
  cInternalProcessing* proc;
  int nIn, nOut;
};

bool sampleThrough(const uint16_t* in, uint16_t* out, void* cargo) {
  auto* c = static_cast<sProcCargo*>(cargo);
  uint16_t src[kMaxLutChannels], dst[kMaxLutChannels];
  std::memcpy(src, in, sizeof(uint16_t) * size_t(c->nIn));
  c->proc->Process(src, dst, 1);
  std::memcpy(out, dst, sizeof(uint16_t) * size_t(c->nOut));
  return true;
}

enum class ePrelinearization { kNone, kLabCurves, kChainCurves };

// Grey levels of the prelinearisation ramp.
constexpr int kRampSamples = 4096;
// Steps (of 65535) by which the ramp's ends may miss black and white.
constexpr int kRampEndSlack = 16;
// Samples of the curves kept in front of the grid: every pixel reads all
// three beside a grid that fills the cache, and at 1024 samples they stay in
// its nearest level.
constexpr int kPrelinearCurveSamples = 1024;

// Input curves for grey and RGB chains whose tone response is far from
// linear, so the grid spends its nodes where the response changes.
ePrelinearization prelinearize(cLUT& table, cInternalProcessing& proc, uint32_t entry, uint32_t exit) {
  const int nIn = table.inputChannels();
  if (entry == kSigLab && exit != kSigLab) {
    sCurve c[3];
    labInputCurves(c);
    table.setCurveStage(cLUT::kStageInput, c);
    return ePrelinearization::kLabCurves;
  }
  if (!((entry == kSigGray || entry == kSigRgb) && (exit == kSigRgb || exit == kSigGray)))
    return ePrelinearization::kNone;
  // Different channel counts on the two sides give no curve per input.
  if (channelsOf(entry) != channelsOf(exit)) return ePrelinearization::kNone;
  sCurve curves[kMaxLutChannels];
  for (int k = 0; k < nIn; ++k) curves[k].samples.resize(kRampSamples);
  uint16_t in[kMaxLutChannels], out[kMaxLutChannels];
  // Runs the grey ramp through the chain and takes output channel k as the curve of input channel
  // k. The grid behind these curves then has nearly straight lines to hold along the grey axis.
  // Sample i stands for i * 65535 / 4095, steps of about 16.
  for (int i = 0; i < kRampSamples; ++i) {
    const uint16_t v = uint16_t(std::floor(i * 65535.0 / (kRampSamples - 1) + 0.5));
    for (int k = 0; k < kMaxLutChannels; ++k) in[k] = v;
    proc.Process(in, out, 1);
    for (int k = 0; k < nIn; ++k) curves[k].samples[size_t(i)] = out[k];
  }
  for (int k = 0; k < nIn; ++k) {
    // Rounding along the chain can stop the grey response a few steps short
    // of black or white; such a response still spans the range.
    std::vector<uint16_t>& s = curves[k].samples;
    if (s.front() <= kRampEndSlack) s.front() = 0;
    if (s.back() >= 65535 - kRampEndSlack) s.back() = 65535;
    bool farEnough = false;
    for (int i = 5; i < kRampSamples && !farEnough; ++i) {
      const int ideal = int(std::floor(i * 65535.0 / (kRampSamples - 1) + 0.5));
      if (std::abs(int(curves[k].samples[size_t(i)]) - ideal) >= 769) farEnough = true;
    }
    if (!farEnough || !isNonDecreasing(curves[k]) || !spansFullRange(curves[k])) return ePrelinearization::kNone;
    // Curves that put fewer nodes into the shadows than the plain grid widen
    // the cells there, and colours that clip near black straddle them.
    const int firstNode = (kRampSamples - 1) / (table.gridPoints() - 1);
    if (s[size_t(firstNode)] < uint16_t(std::floor(firstNode * 65535.0 / (kRampSamples - 1) + 0.5)))
      return ePrelinearization::kNone;
  }
  for (int k = 0; k < nIn; ++k) {
    linearizeToe(curves[k]);
    resample(curves[k], kPrelinearCurveSamples);
    updateHash(curves[k]);
  }
  table.setCurveStage(cLUT::kStageInput, curves);
  return ePrelinearization::kChainCurves;
}

// Largest differences, in 16-bit steps, that a table sampled behind the
// chain's own curves may show against the chain. The corners are grid nodes,
// sampled exactly where a sound table claims: 1/256 of the range. Between the
// nodes the grid's straight lines cut across colours that clip, and a sound
// table misses the grey ramp by up to about a quarter of a cell: half a cell.
constexpr int kCornerTolerance = 256;
int rampTolerance(const cLUT& table) {
  // 33 points: 65535 / 32 = 2047 for a cell, 1023 for half of one.
  return int(65535 / (table.gridPoints() - 1) / 2);
}

// Curves taken from the grey ramp describe the input side only while every
// output channel follows the ramp to the same end; when the channels saturate
// at different grey levels, the top nodes are sampled at colours that are not
// grey. Such a table misses the chain at its corners or along the ramp.
bool tableFollowsChain(const cLUT& table, cInternalProcessing& proc) {
  const int nIn = table.inputChannels(), nOut = table.outputChannels();
  uint16_t in[kMaxLutChannels] = {}, viaChain[kMaxLutChannels] = {}, viaTable[kMaxLutChannels] = {};
  auto agrees = [&](int tolerance) {
    proc.Process(in, viaChain, 1);
    table.evaluate(in, viaTable);
    for (int k = 0; k < nOut; ++k)
      if (std::abs(int(viaChain[k]) - int(viaTable[k])) > tolerance) return false;
    return true;
  };
  for (uint32_t corner = 0; corner < (1u << nIn); ++corner) {
    for (int k = 0; k < nIn; ++k) in[k] = (corner >> k) & 1u ? 0xFFFF : 0;
    if (!agrees(kCornerTolerance)) return false;
  }
  // The toe was straightened on purpose (samples below n / 50 of the curves);
  // the ramp is compared from where the curves are the chain's own.
  for (int i = kRampSamples / 50; i < kRampSamples; ++i) {
    const uint16_t v = uint16_t(std::floor(i * 65535.0 / (kRampSamples - 1) + 0.5));
    for (int k = 0; k < nIn; ++k) in[k] = v;
    if (!agrees(rampTolerance(table))) return false;
  }
  return true;
}

}  // namespace

void cXForm::sampleIntoTable(cLUT& table, uint32_t flags) {
  const int nIn = channelsOf(m_entrySpace), nOut = channelsOf(m_exitSpace);
  // Two inputs and more than eight have no interpolation: no table.
  if (nIn == 2 || nIn > kMaxClutInputs) {
    table = cLUT();
    return;
  }
  cLUT gamut;
  // The gamut table is set aside so that no alarm colour is baked into the nodes. The format words
  // become plain 16-bit ones while the processing object exists, as the sampler hands over bare
  // words. Both are put back at the end; the early return above comes before either is touched.
  gamut.swap(m_pcsGamut);
  table = cLUT(gridPointsFor(m_entrySpace, flags), nIn, nOut, false);
  const uint32_t savedIn = m_inputFormat, savedOut = m_outputFormat;
  m_inputFormat = anyWord16(nIn);
  m_outputFormat = anyWord16(nOut);
  {
    cInternalProcessing proc(*this);
    const ePrelinearization pre = (flags & kNoPrelinearization) ? ePrelinearization::kNone
                                                                : prelinearize(table, proc, m_entrySpace, m_exitSpace);
    sProcCargo cargo{&proc, nIn, nOut};
    if (!table.sampleClut(&sampleThrough, &cargo, table.flags() & 0xAu)) {
      table = cLUT();
    } else if (pre == ePrelinearization::kChainCurves && !tableFollowsChain(table, proc)) {
      table = cLUT(gridPointsFor(m_entrySpace, flags), nIn, nOut, false);
      if (!table.sampleClut(&sampleThrough, &cargo, table.flags() & 0xAu)) table = cLUT();
    }
  }
  m_inputFormat = savedIn;
  m_outputFormat = savedOut;
  gamut.swap(m_pcsGamut);
}

namespace {

sCurve kToLightnessCurve(const cProfile& p, int points, uint32_t intent, uint32_t flags, const cProfile* lab) {
  sCurve c;
  // Runs K alone from 0 to full, with the other inks at 0, and stores 0xFFFF minus L*, so that
  // more ink gives a higher value. A white of 0xFF00 gives 255. An empty curve tells the caller
  // that the profile could not be used.
  cXForm xf(&p, kCmykWord16, lab, kLabWord16, intent, flags | kNoPrecalculation, nullptr, 3);
  if (!xf.isValid()) return c;
  cInternalProcessing proc(xf);
  c.samples.resize(size_t(points));
  for (int i = 0; i < points; ++i) {
    const uint16_t in[4] = {0, 0, 0, uint16_t(std::floor(i * 65535.0 / (points - 1) + 0.5))};
    uint16_t out[3];
    proc.Process(in, out, 1);
    c.samples[size_t(i)] = uint16_t(0xFFFF - out[0]);
  }
  updateHash(c);
  return c;
}

struct sBlackCargo {
  cInternalProcessing* proc;
  const sCurve* kTone;
};

bool sampleBlackPreserving(const uint16_t* in, uint16_t* out, void* cargo) {
  auto* c = static_cast<sBlackCargo*>(cargo);
  // A node without C, M and Y stays pure K and takes its K from the tone curve; a colorimetric
  // conversion could build that grey from several inks. 256 samples and last index 255 match the
  // size buildBlackPreservingTable insists on.
  if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
    out[0] = out[1] = out[2] = 0;
    out[3] = eval16(sCurveIndex{256, 255}, in[3], c->kTone->samples.data());
    return true;
  }
  c->proc->Process(in, out, 1);
  return true;
}

}  // namespace

void cXForm::buildBlackPreservingTable(cLUT& table, const cProfile* input, const cProfile* output, const cProfile* lab,
                                       uint32_t flags) {
  if (!lutTag(*output, kDeviceToPcs[m_intent])) return;
  if (m_entrySpace != kSigCmyk || m_exitSpace != kSigCmyk) return;
  const sCurve li = kToLightnessCurve(*input, 256, m_intent, flags, lab);
  const sCurve lo = kToLightnessCurve(*output, 256, m_intent, flags, lab);
  if (li.samples.empty() || lo.samples.empty()) return;
  const sCurve kTone = joinCurves(li, lo);
  if (kTone.samples.size() != 256 || !isNonDecreasing(kTone)) return;
  cXForm colorimetric(input, kCmykWord16, output, kCmykWord16, m_intent,
                      (flags & kBlackPointCompensation) | kNoPrecalculation, nullptr, 3);
  if (!colorimetric.isValid()) return;
  cInternalProcessing proc(colorimetric);
  table = cLUT(gridPointsFor(m_entrySpace, flags), 4, 4, false);
  sBlackCargo cargo{&proc, &kTone};
  if (!table.sampleClut(&sampleBlackPreserving, &cargo, 0)) table = cLUT();
}

bool cXForm::fixUpWhitePoint(const cProfile* proofing) {
  if (!m_deviceLink.isValid() || m_intent == 3) return false;
  if (proofing && m_proofingIntent == 3) return false;
  // The node at input white is overwritten with the exact exit white, for example RGB 0xFFFF three
  // times to Cmyk 0, 0, 0, 0, so that rounding in the chain does not leave a trace of ink on bare
  // paper. Spaces without endpoints are left as sampled.
  const sEndpoints in = endpointsOf(m_entrySpace), out = endpointsOf(m_exitSpace);
  if (in.channels == 0 || out.channels == 0) return false;
  m_deviceLink.patchNode(in.white, out.white, out.channels, in.channels);
  return true;
}

void cXForm::choosePrecalculatedRoutine() {
  // The gamut check comes first because the routines chosen below do not look at m_deviceGamut.
  // The choice is made once, so the table's flags, curves and interpolation must be final by now.
  if ((m_flags & kGamutCheck) && m_deviceGamut.isValid()) {
    m_pixel = &cXForm::gamutCheckedPixel;
    return;
  }
  const cLUT::InterpParams& ip = m_deviceLink.interpParams();
  if (m_deviceLink.flags() == cLUT::kClut && ip.inputs == 3 && m_deviceLink.interpolationRoutine()) {
    m_pixel = ip.tetrahedral ? &cXForm::tetrahedralPixel : &cXForm::trilinearPixel;
    return;
  }
  // A grid behind the chain's curves: the table's own evaluation, without
  // its stage dispatch and copies.
  const sCurve* curves = m_deviceLink.curves(cLUT::kStageInput);
  if (m_deviceLink.flags() == (cLUT::kClut | cLUT::kInputCurves) && ip.inputs == 3 && ip.tetrahedral &&
      m_deviceLink.interpolationRoutine() && !curves[0].samples.empty() && !curves[1].samples.empty() &&
      !curves[2].samples.empty()) {
    m_pixel = &cXForm::curvesTetrahedralPixel;
    return;
  }
  m_pixel = &cXForm::deviceLinkPixel;
}

// ---- per-pixel routines ---------------------------------------------------

void cXForm::lutInputStage(const uint16_t* in, uint16_t* out) const {
  m_deviceToPcs.evaluate(in, out);
}
void cXForm::lutOutputStage(const uint16_t* in, uint16_t* out) const {
  m_pcsToDevice.evaluate(in, out);
}
void cXForm::shaperInputStage(const uint16_t* in, uint16_t* out) const {
  m_inShaper.evaluate(in, out);
}
void cXForm::shaperOutputStage(const uint16_t* in, uint16_t* out) const {
  m_outShaper.evaluate(in, out);
}

void cXForm::evaluatePixel(const uint16_t* in, uint16_t* out) const {
  // p points to the latest result as the pixel moves through the stages; a stage writes to a
  // buffer of its own, so a skipped one costs no copy.
  uint16_t work1[kMaxLutChannels], pcs[kMaxLutChannels], work2[kMaxLutChannels], gamut[kMaxLutChannels];
  const uint16_t* p = work1;
  if (m_signedXyzToLab) {
    // Encoded Lab never reads as the white marker.
    int32_t xyz[3];
    m_inShaper.evaluateSigned(in, xyz);
    m_stage1.signedXyzToLab(xyz, pcs);
    p = pcs;
  } else {
    (this->*m_inputStage)(in, work1);
    if (m_stage1.routine) {
      m_stage1.run(work1, pcs);
      // White bypasses the output stage and takes the exact exit white. Four words are copied, so
      // out needs room for four even when the exit has three channels.
      if (isWhiteMarker(pcs)) {
        std::memcpy(out, m_exitWhite, 4 * sizeof(uint16_t));
        return;
      }
      p = pcs;
    }
  }
  if (m_pcsGamut.isValid()) {
    m_pcsGamut.evaluate(p, gamut);
    if (gamut[0] != 0) {
      out[0] = out[1] = out[2] = kGamutAlarm;
      out[3] = 0;
      return;
    }
  }
  uint16_t preview[kMaxLutChannels];
  if (m_preview.isValid()) {
    m_preview.evaluate(p, preview);
    p = preview;
  }
  const uint16_t* q = p;
  if (m_stage2.routine) {
    m_stage2.run(p, work2);
    if (isWhiteMarker(p)) {
      std::memcpy(out, m_exitWhite, 4 * sizeof(uint16_t));
      return;
    }
    q = work2;
  }
  (this->*m_outputStage)(q, out);
}

void cXForm::combinedShaperPixel(const uint16_t* in, uint16_t* out) const {
  m_combined.evaluate(in, out);
}

void cXForm::gamutCheckedPixel(const uint16_t* in, uint16_t* out) const {
  uint16_t g[kMaxLutChannels];
  m_deviceGamut.evaluate(in, g);
  if (g[0] != 0) {
    out[0] = out[1] = out[2] = kGamutAlarm;
    out[3] = 0;
    return;
  }
  m_deviceLink.evaluate(in, out);
}

void cXForm::trilinearPixel(const uint16_t* in, uint16_t* out) const {
  m_deviceLink.interpolationRoutine()(m_deviceLink.interpParams(), in, m_deviceLink.clut().data(), out, 0);
}
void cXForm::tetrahedralPixel(const uint16_t* in, uint16_t* out) const {
  m_deviceLink.interpolationRoutine()(m_deviceLink.interpParams(), in, m_deviceLink.clut().data(), out, 0);
}
void cXForm::curvesTetrahedralPixel(const uint16_t* in, uint16_t* out) const {
  m_deviceLink.evaluateCurves3(in, out);
}
void cXForm::deviceLinkPixel(const uint16_t* in, uint16_t* out) const {
  m_deviceLink.evaluate(in, out);
}

void runOnePixel(const cXForm& xf, const void* in, void* out) {
  // Sets up a processing object for a single pixel, so the sampling loops keep one of their own
  // instead. in and out must match the formats the transform was built with, such as three floats
  // for kLabWordFloat.
  cInternalProcessing proc(xf);
  proc.Process(in, out, 1);
}

eRoundTrip roundTripOf(const cProfile& p, uint32_t intent) {
  if (p.deviceClass == kSigLink || p.deviceClass == kSigNamed || p.deviceClass == kSigAbstract)
    return eRoundTrip::kNotADevice;
  // The format word holds at most 15 channels.
  const int n = channelsOf(p.colorSpace);
  if (n <= 0 || n > 15) return eRoundTrip::kNoWayIn;
  // Unprecalculated: only whether the stages can be chosen matters here.
  const cProfile::ptr_t lab = makeD50Lab();
  // The way in is tried first, so a profile that fails both ways reports kNoWayIn. The constructor
  // stops the program at an intent of 4 or more, so pass 0 to 3.
  if (!cXForm(&p, anyWord16(n), lab.get(), kLabWord16, intent, kNoPrecalculation).isValid())
    return eRoundTrip::kNoWayIn;
  if (!cXForm(lab.get(), kLabWord16, &p, anyWord16(n), intent, kNoPrecalculation).isValid())
    return eRoundTrip::kNoWayOut;
  return eRoundTrip::kBothWays;
}

// ---- black points and proofing tables -------------------------------------

namespace {

bool adaptToMediaWhite(sXYZ& result, const sXYZ& xyz, const cProfile& p) {
  sMat3 a;
  // Without a matrix the result keeps its value from before the call, so callers must have set it;
  // setUpPcsStages passes the media black there.
  if (!adaptationMatrix(a, kD50, p.mediaWhite)) return true;
  result = mat3Apply(a, xyz);
  return true;
}

bool darkerColorant(sXYZ& result, const cProfile& p, uint32_t intent, bool d50Adapted, const cProfile* lab) {
  if (!cXForm::isIntentSupported(p, intent, 0)) {
    result = sXYZ{0, 0, 0};
    return false;
  }
  const sEndpoints e = endpointsOf(p.colorSpace);
  if (e.channels == 0) {
    result = sXYZ{0, 0, 0};
    return false;
  }
  cXForm xf(&p, anyWord16(e.channels), lab, kLabWordFloat, intent, kNoPrecalculation, nullptr, 3);
  if (!xf.isValid()) {
    result = sXYZ{0, 0, 0};
    return false;
  }
  float labOut[3];
  runOnePixel(xf, e.black, labOut);
  // Makes the darkest colorant neutral by dropping a* and b*, and caps L* at 50: a black that
  // reads as L* 60 counts as 50, which bounds the compensation.
  const sXYZ xyz = labToXyz(sCIELab{std::min(labOut[0], 50.0f), 0.0f, 0.0f});
  if (intent == 3 || d50Adapted) {
    result = xyz;
    return true;
  }
  return adaptToMediaWhite(result, xyz, p);
}

bool perceptualBlack(sXYZ& result, const cProfile& p, bool d50Adapted, const cProfile* lab) {
  if (!cXForm::isIntentSupported(p, 0, 0)) {
    result = sXYZ{0, 0, 0};
    return false;
  }
  // Full ink in all four channels is usually more than a printer lays down, so the black endpoint
  // would mislead. Lab 0 goes through the perceptual intent to the ink mix the profile itself uses
  // for black, and that mix is read back colorimetrically.
  cXForm toCmyk(lab, kLabWordFloat, &p, kCmykWord16, 0, kNoPrecalculation, nullptr, 3);
  cXForm toLab(&p, kCmykWord16, lab, kLabWordFloat, 1, kNoPrecalculation, nullptr, 3);
  if (!toCmyk.isValid() || !toLab.isValid()) {
    result = sXYZ{0, 0, 0};
    return false;
  }
  const float black[3] = {0, 0, 0};
  uint16_t cmyk[4];
  runOnePixel(toCmyk, black, cmyk);
  float labOut[3];
  runOnePixel(toLab, cmyk, labOut);
  const sXYZ xyz = labToXyz(sCIELab{std::min(labOut[0], 50.0f), 0.0f, 0.0f});
  if (d50Adapted) {
    result = xyz;
    return true;
  }
  return adaptToMediaWhite(result, xyz, p);
}

}  // namespace

bool detectBlackPoint(sXYZ& result, const cProfile& p, uint32_t intent, bool d50Adapted, const cProfile* lab) {
  // Version 4 profiles share a fixed reference black for intents 0 and 2, about L* 3.1, which
  // needs no evaluation. A matrix shaper is not made for that reference, so its own black is
  // measured with intent 1.
  if ((intent == 0 || intent == 2) && p.isVersion4()) {
    if (cXForm::isMatrixShaper(p)) return darkerColorant(result, p, 1, d50Adapted, lab);
    const sXYZ fixed{0.00336f, 0.0034731f, 0.00287f};
    if (d50Adapted) {
      result = fixed;
      return true;
    }
    return adaptToMediaWhite(result, fixed, p);
  }
  if (intent == 1 && p.deviceClass == kSigPrinter && p.colorSpace == kSigCmyk)
    return perceptualBlack(result, p, d50Adapted, lab);
  return darkerColorant(result, p, intent, d50Adapted, lab);
}

namespace {

// Pointers to processings that the caller keeps alive for the length of the sampling. input is
// null when the grid itself is indexed by Lab, and the soft-proof sampler uses neither input nor
// threshold.
struct sProofCargo {
  cInternalProcessing* forward;
  cInternalProcessing* reverse;
  cInternalProcessing* input;
  float threshold;
};

bool sampleSoftProof(const uint16_t* in, uint16_t* out, void* cargo) {
  auto* c = static_cast<sProofCargo*>(cargo);
  uint16_t device[kMaxLutChannels] = {};
  c->forward->Process(in, device, 1);
  c->reverse->Process(device, out, 1);
  return true;
}

bool sampleGamut(const uint16_t* in, uint16_t* out, void* cargo) {
  auto* c = static_cast<sProofCargo*>(cargo);
  uint16_t lab0[kMaxLutChannels] = {}, p1[kMaxLutChannels] = {}, c1[kMaxLutChannels] = {};
  uint16_t p2[kMaxLutChannels] = {}, c2[kMaxLutChannels] = {};
  if (c->input)
    c->input->Process(in, lab0, 1);
  else
    std::memcpy(lab0, in, 3 * sizeof(uint16_t));
  // Two round trips. The first (lab0 to c1) shows how far the colour moves; the second starts from
  // a colour the device has already produced, so its distance shows the error of the profile's own
  // tables.
  c->forward->Process(lab0, p1, 1);
  c->reverse->Process(p1, c1, 1);
  c->forward->Process(c1, p2, 1);
  c->reverse->Process(p2, c2, 1);
  if (isWhiteMarker(c1)) {
    out[0] = 0xFF00;
    return true;
  }
  const float t = c->threshold;
  const float dE1 = deltaE(encoded16ToLab(lab0), encoded16ToLab(c1));
  const float dE2 = deltaE(encoded16ToLab(c1), encoded16ToLab(c2));
  auto store = [](float v) {
    const float r = std::floor(v + 0.5f);
    return uint16_t(r > 65535.0f ? 65535.0f : r < 0.0f ? 0.0f : r);
  };
  // With a threshold of 5, a first error of 2 and a second of 1 give 0, in gamut; 12 and 1 give 12
  // - 5 = 7. For 12 and 6 the tables themselves are inexact, so the ratio decides: 2 is not above
  // 5, and the result is 0 again.
  if (dE1 < t && dE2 != t) {
    out[0] = 0;
  } else if (dE1 > t && dE2 < t) {
    out[0] = store(dE1 - t);
  } else {
    const float d2 = std::fabs(dE2) <= 1e-6f ? 1.0f : dE2;
    const float ratio = dE1 / d2;
    out[0] = ratio > t ? store(ratio - t) : 0;
  }
  return true;
}

}  // namespace

void computeSoftProofLut(cLUT& table, const cProfile& proofing, uint32_t intent, const cProfile* lab) {
  // The white scaling of absolute colorimetry is added by setUpPcsStages around this table, so
  // inside it the relative intent is used.
  if (intent == 3) intent = 1;
  cXForm forward(lab, kLabWord16, &proofing, 34, intent, kNoPrecalculation, nullptr, 3);
  cXForm reverse(&proofing, 34, lab, kLabWord16, 1, kNoPrecalculation, nullptr, 3);
  if (!forward.isValid() || !reverse.isValid()) {
    table = cLUT();
    return;
  }
  table = cLUT(33, 3, 3, false);
  sCurve c[3];
  labInputCurves(c);
  table.setCurveStage(cLUT::kStageInput, c);
  cInternalProcessing f(forward), r(reverse);
  sProofCargo cargo{&f, &r, nullptr, 0};
  if (!table.sampleClut(&sampleSoftProof, &cargo, table.flags() & 0xAu)) table = cLUT();
}

void computeGamutLut(cLUT& table, const cProfile* input, const cProfile& gamut, uint32_t intent, const cProfile* lab) {
  const int n = channelsOf(gamut.colorSpace);
  // The grid spans what the table is evaluated on: the input profile's
  // device values (its channel count) or Lab.
  int points = 53, inputs = 3;
  cXForm inputXf;
  if (input) {
    inputs = channelsOf(input->colorSpace);
    points = gridPointsFor(input->colorSpace, kHighResolution);
    cXForm x(input, anyWord16(inputs), lab, kLabWord16, intent, kNoPrecalculation, nullptr, 3);
    inputXf.swap(x);
  }
  cXForm forward(lab, kLabWord16, &gamut, anyWord16(n), 1, kNoPrecalculation, nullptr, 3);
  cXForm reverse(&gamut, anyWord16(n), lab, kLabWord16, 1, kNoPrecalculation, nullptr, 3);
  if (!forward.isValid() || !reverse.isValid() || inputs == 2 || inputs > kMaxClutInputs) {
    table = cLUT();
    return;
  }
  table = cLUT(points, inputs, 1, false);
  if (!input) {
    sCurve c[3];
    labInputCurves(c);
    table.setCurveStage(cLUT::kStageInput, c);
  }
  // A profile that offers the intent in either direction, by table or shaper, gets a tolerance of
  // 5; otherwise it is 1.
  const float t = (cXForm::isIntentSupported(gamut, intent, 0) || cXForm::isIntentSupported(gamut, intent, 1)) ? 5.0f
                                                                                                               : 1.0f;
  cInternalProcessing f(forward), r(reverse);
  // Declared outside the if so that the object lives until sampleClut is done with the raw pointer
  // in the cargo.
  std::unique_ptr<cInternalProcessing> in;
  if (inputXf.isValid()) in = std::make_unique<cInternalProcessing>(inputXf);
  sProofCargo cargo{&f, &r, in.get(), t};
  if (!table.sampleClut(&sampleGamut, &cargo, table.flags() & 0xAu)) table = cLUT();
}

}  // namespace Tavro::CMM
