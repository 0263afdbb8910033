#pragma once
// Multi-stage lookup table: matrices, curve sets, a multi-dimensional grid
// (CLUT) and Lab encoding conversions, evaluated in 16-bit fixed point.

#include "cmm/Curve.h"

#include <cstdint>
#include <vector>

namespace Tavro::CMM {

constexpr int kMaxLutChannels = 16;
constexpr int kMaxClutInputs = 8;

class cLUT {
public:
  enum : uint32_t {
    kMainMatrix = 0x0001,
    kInputCurves = 0x0002,
    kClut = 0x0004,
    kOutputCurves = 0x0008,
    kInputMatrix = 0x0400,
    kInputMCurves = 0x0800,
    kOutputMatrix = 0x1000,
    kOutputMCurves = 0x2000,
    kLabV4ToV2 = 0x4000,
    kLabV2ToV4 = 0x8000,
  };
  enum CurveStage { kStageInput = 1, kStageOutput = 2, kStageInputM = 3, kStageOutputM = 4 };

  // Grid points per input axis (one common count unless a tag says
  // otherwise), ranges, and the CLUT index step of each input axis: the last
  // input varies fastest and a node holds its output channels together.
  struct InterpParams {
    uint32_t grid[kMaxClutInputs] = {};
    uint32_t range[kMaxClutInputs] = {};
    uint32_t stride[kMaxClutInputs] = {};
    int inputs = 0;
    int outputs = 0;
    bool tetrahedral = false;
  };

  using Sampler = bool (*)(const uint16_t* in, uint16_t* out, void* cargo);
  static constexpr uint32_t kSampleInspectOnly = 0x40000000u;

  cLUT();
  // Grid of g^inputs x outputs zero entries; a count that does not fit
  // throws std::length_error.
  cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral = false);
  cLUT(const cLUT&) = default;
  cLUT& operator=(const cLUT&) = default;
  cLUT(cLUT&&) noexcept = default;
  cLUT& operator=(cLUT&&) noexcept = default;
  void swap(cLUT& o) noexcept;

  void allocateClut(int gridPoints, int inputs, int outputs, bool tetrahedral = false);
  // One grid size per input axis; the caller has checked that the table fits.
  void allocateClut(const uint32_t* grid, int inputs, int outputs);
  void setCurveStage(int stage, const sCurve* curves);
  void setMatrixStage(uint32_t which, const int32_t* matrix, const int32_t* offsets);
  void setTetrahedral(bool on);
  void setGrayAxisCorrection(bool on);
  void setFlag(uint32_t bit, bool on);
  void setTypeSignature(uint32_t sig) { m_typeSignature = sig; }
  void setClutPrecision(uint32_t bytes) { m_clutPrecision = bytes; }

  void evaluate(const uint16_t* in, uint16_t* out) const;
  bool sampleClut(Sampler sampler, void* cargo, uint32_t flags);
  float EvalReverse(const uint16_t* target, uint16_t* result, const uint16_t* hint) const;
  void patchNode(const uint16_t* in, const uint16_t* out, int outCount, int inCount);

  bool isValid() const { return m_eval != nullptr && m_inputs != 0 && m_outputs != 0; }
  bool hasInterpolation() const { return m_interp != nullptr; }
  // The grid interpolation alone, for callers that skip the stage dispatch.
  auto interpolationRoutine() const { return m_interp; }
  // The three input curves, then the grid: `evaluate` of a table whose flags
  // are exactly those two stages and whose grid has three inputs.
  void evaluateCurves3(const uint16_t* in, uint16_t* out) const {
    const uint16_t ch[3] = {eval16(m_inIndex, in[0], m_inCurves[0].samples.data()),
                            eval16(m_inIndex, in[1], m_inCurves[1].samples.data()),
                            eval16(m_inIndex, in[2], m_inCurves[2].samples.data())};
    m_interp(m_ip, ch, m_clut.data(), out, 0);
  }
  uint32_t flags() const { return m_flags; }
  bool grayAxisCorrection() const { return m_grayAxis; }
  int inputChannels() const { return m_inputs; }
  int outputChannels() const { return m_outputs; }
  const InterpParams& interpParams() const { return m_ip; }
  uint32_t gridPoints() const { return m_ip.grid[0]; }
  const std::vector<uint16_t>& clut() const { return m_clut; }
  std::vector<uint16_t>& clutTable() { return m_clut; }
  const int32_t* mainMatrix() const { return m_matrix; }
  const int32_t* outputOffsets() const { return m_outOffsets; }
  const sCurve* curves(int stage) const;
  sCurveIndex curveIndex(int stage) const;
  uint32_t typeSignature() const { return m_typeSignature; }
  uint32_t clutPrecision() const { return m_clutPrecision; }

  using EvalFn = void (cLUT::*)(const uint16_t*, uint16_t*) const;
  using InterpFn = void (*)(const InterpParams&, const uint16_t*, const uint16_t*, uint16_t*, int);

private:
  void chooseRoutines();
  void rebuildStrides();
  void evalCopy(const uint16_t* in, uint16_t* out) const;
  void evalInterp(const uint16_t* in, uint16_t* out) const;
  void evalCurvesInterp(const uint16_t* in, uint16_t* out) const;
  void evalGeneral(const uint16_t* in, uint16_t* out) const;

  uint32_t m_flags = 0;
  bool m_grayAxis = false;
  int32_t m_matrix[9];
  int m_inputs = 0;
  sCurveIndex m_inIndex;
  sCurve m_inCurves[kMaxLutChannels];
  InterpParams m_ip;
  std::vector<uint16_t> m_clut;
  InterpFn m_interp = nullptr;
  int m_outputs = 0;
  sCurveIndex m_outIndex;
  sCurve m_outCurves[kMaxLutChannels];
  int32_t m_inMatrix[9];
  int32_t m_inOffsets[3] = {};
  sCurveIndex m_inMIndex;
  sCurve m_inMCurves[kMaxLutChannels];
  int32_t m_outMatrix[9];
  int32_t m_outOffsets[3] = {};
  sCurveIndex m_outMIndex;
  sCurve m_outMCurves[kMaxLutChannels];
  uint32_t m_typeSignature = 0x6D667432;  // 'mft2'
  uint32_t m_clutPrecision = 2;
  EvalFn m_eval = nullptr;
};

// Whether a matrix of s15Fixed16 numbers is the identity within 0.0001.
bool isIdentityMatrix(const int32_t* m);

}  // namespace Tavro::CMM
