#pragma once
// A colour transform between an input and an output profile (or one device
// link), with a rendering intent, flags and optional proofing. Converts one
// pixel of 16-bit values; unless told otherwise it is precalculated into one
// device-link table at creation.

#include "cmm/LUT.h"
#include "cmm/MatrixShaper.h"
#include "cmm/Profile.h"
#include "core/RefCounted.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tavro::CMM {

namespace XFormFlags {
constexpr uint32_t kGamutCheck = 0x1;
constexpr uint32_t kSoftProofing = 0x2;
constexpr uint32_t kBlackPointCompensation = 0x4;
constexpr uint32_t kPreserveBlack = 0x8;
constexpr uint32_t kIgnoreInputTables = 0x10;
constexpr uint32_t kIgnoreOutputTables = 0x20;
constexpr uint32_t kNoPrecalculation = 0x40;
constexpr uint32_t kHighResolution = 0x80;
constexpr uint32_t kLowResolution = 0x100;
constexpr uint32_t kNoWhiteFixUp = 0x200;
constexpr uint32_t kNoPrelinearization = 0x400;
}  // namespace XFormFlags

constexpr uint32_t kPhaseXyz = 0, kPhaseLab = 1, kPhaseNone = 0xFFFFFFFFu;
constexpr uint16_t kGamutAlarm = 0x8FFF;

// Endpoints of a colour space: channel count and four-word white and black.
struct sEndpoints {
  int channels = 0;
  uint16_t white[4] = {};
  uint16_t black[4] = {};
};
sEndpoints endpointsOf(uint32_t colorSpace);

// One PCS conversion between the sides: a routine over 16.16 fixed-point
// matrix and offset; an empty routine passes the values through.
struct sPcsStage {
  using Fn = void (sPcsStage::*)(const uint16_t*, uint16_t*) const;
  Fn routine = nullptr;
  int32_t matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
  int32_t offset[3] = {};

  void xyzToXyzStage(const uint16_t* in, uint16_t* out) const;
  void xyzToLabStage(const uint16_t* in, uint16_t* out) const;
  void labToXyzStage(const uint16_t* in, uint16_t* out) const;
  void labToLabStage(const uint16_t* in, uint16_t* out) const;
  // xyzToLabStage on XYZ that was never clipped to the PCS words.
  void signedXyzToLab(const int32_t* in, uint16_t* out) const;
  void run(const uint16_t* in, uint16_t* out) const { (this->*routine)(in, out); }
};

// Per side: black, media white, illuminant and adaptation of a profile.
struct sStageSide {
  uint32_t phase = kPhaseNone;
  sXYZ black, white, illuminant;
  sMat3 adaptation = kIdentity3;
};
// Fills a stage; a phase in other than XYZ or Lab is a broken contract.
void chooseStage(sPcsStage& stage, bool absolute, const sStageSide& in, const sStageSide& out, bool compensate);

// Grid points of a precalculated table for an entry colour space and flags.
int gridPointsFor(uint32_t colorSpace, uint32_t flags);

class cXForm : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<cXForm>;
  using PixelFn = void (cXForm::*)(const uint16_t*, uint16_t*) const;

  cXForm();
  cXForm(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat, uint32_t intent,
         uint32_t flags, const cProfile* proofing = nullptr, uint32_t proofingIntent = 3);
  ~cXForm() override;
  cXForm(const cXForm&) = delete;
  cXForm& operator=(const cXForm&) = delete;
  void swap(cXForm& o) noexcept;

  bool isValid() const { return m_pixel != nullptr; }
  void evalPixel(const uint16_t* in, uint16_t* out) const { (this->*m_pixel)(in, out); }
  PixelFn pixelRoutine() const { return m_pixel; }

  uint32_t flags() const { return m_flags; }
  uint32_t inputFormat() const { return m_inputFormat; }
  uint32_t outputFormat() const { return m_outputFormat; }
  const sPcsStage& firstStage() const { return m_stage1; }
  const sPcsStage& secondStage() const { return m_stage2; }
  const cLUT& deviceLink() const { return m_deviceLink; }
  // The device link's grid of three outputs with a fourth, unused sample a
  // node, as the fast converters load a node whole: made on the first call
  // (from any thread) and kept with the transform, so converters made per
  // plane copy share it. Null for a link of another output count.
  std::shared_ptr<const std::vector<uint16_t>> paddedGrid() const;
  const cLUT& previewTable() const { return m_preview; }
  const sMatrixShaper& combinedShaper() const { return m_combined; }

  static bool isIntentSupported(const cProfile& profile, uint32_t intent, uint32_t direction);
  static bool isMatrixShaper(const cProfile& profile);
  static uint32_t pcsPhase(const cProfile& profile);

  // Pixel routines (public so tests can name the one a transform chose).
  void evaluatePixel(const uint16_t* in, uint16_t* out) const;
  void combinedShaperPixel(const uint16_t* in, uint16_t* out) const;
  void gamutCheckedPixel(const uint16_t* in, uint16_t* out) const;
  void trilinearPixel(const uint16_t* in, uint16_t* out) const;
  void tetrahedralPixel(const uint16_t* in, uint16_t* out) const;
  void curvesTetrahedralPixel(const uint16_t* in, uint16_t* out) const;
  void deviceLinkPixel(const uint16_t* in, uint16_t* out) const;

private:
  using StageFn = void (cXForm::*)(const uint16_t*, uint16_t*) const;

  void setUpDeviceLink(const cProfile* link, const cProfile* output, const cProfile* proofing);
  void setUpProofing(const cProfile*& proofing, uint32_t& outputTag, const cProfile* lab);
  bool pickStages(const cProfile* input, uint32_t inputTag, const cProfile* output, uint32_t outputTag,
                  const cProfile* proofing);
  void setUpPcsStages(const cProfile* input, const cProfile* output, const cProfile* proofing, const cProfile* lab,
                      bool compensate);
  void buildBlackPreservingTable(cLUT& table, const cProfile* input, const cProfile* output, const cProfile* lab,
                                 uint32_t flags);
  void sampleIntoTable(cLUT& table, uint32_t flags);
  bool fixUpWhitePoint(const cProfile* proofing);
  void choosePrecalculatedRoutine();

  void lutInputStage(const uint16_t* in, uint16_t* out) const;
  void lutOutputStage(const uint16_t* in, uint16_t* out) const;
  void shaperInputStage(const uint16_t* in, uint16_t* out) const;
  void shaperOutputStage(const uint16_t* in, uint16_t* out) const;

  uint32_t m_flags = 0;
  uint32_t m_inputFormat = 0;
  uint32_t m_outputFormat = 0;
  bool m_inputV4 = false;
  bool m_outputV4 = false;
  uint32_t m_intent = 0xFFFFFFFFu;
  uint32_t m_proofingIntent = 0xFFFFFFFFu;
  const uint16_t* m_exitWhite = nullptr;
  uint32_t m_entrySpace = 0xFFFFFFFFu;
  uint32_t m_exitSpace = 0xFFFFFFFFu;
  PixelFn m_pixel = nullptr;
  StageFn m_inputStage = nullptr;
  sPcsStage m_stage1;
  sPcsStage m_stage2;
  StageFn m_outputStage = nullptr;
  cLUT m_deviceToPcs;
  cLUT m_pcsToDevice;
  cLUT m_pcsGamut;
  cLUT m_preview;
  cLUT m_deviceLink;
  cLUT m_deviceGamut;
  sMatrixShaper m_inShaper;
  sMatrixShaper m_outShaper;
  sMatrixShaper m_combined;
  uint32_t m_inPhase = kPhaseNone;
  uint32_t m_proofPhase = kPhaseNone;
  uint32_t m_outPhase = kPhaseNone;
  float m_adaptationState = 0.0f;
  // The input matrix-shaper hands its XYZ to the Lab conversion unclipped.
  bool m_signedXyzToLab = false;
  // paddedGrid's, read and set atomically.
  mutable std::shared_ptr<const std::vector<uint16_t>> m_paddedGrid;
};

// Black point of a profile as XYZ; `found` tells whether one was found. The
// caller's value stays when an adaptation to the media white fails.
bool detectBlackPoint(sXYZ& result, const cProfile& profile, uint32_t intent, bool d50Adapted, const cProfile* lab);
// Preview table through a proofing profile; empty on failure.
void computeSoftProofLut(cLUT& table, const cProfile& proofing, uint32_t intent, const cProfile* lab);
// Gamut table of a gamut profile, over Lab or over the input profile's
// device space; empty on failure.
void computeGamutLut(cLUT& table, const cProfile* input, const cProfile& gamut, uint32_t intent, const cProfile* lab);

// Runs one pixel of a transform through the engine's formatters.
void runOnePixel(const cXForm& xf, const void* in, void* out);

// How far the colours of a profile's own space go through it with an
// intent: a document's profile must take them into the connection space and
// back out. A device link, an abstract or a named-colour profile describes
// no device's colours, whatever tables it holds.
enum class eRoundTrip { kBothWays, kNotADevice, kNoWayIn, kNoWayOut };
eRoundTrip roundTripOf(const cProfile& profile, uint32_t intent);

}  // namespace Tavro::CMM
