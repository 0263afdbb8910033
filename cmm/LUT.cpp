/*
 * Runs 16-bit colour channels through an optional chain of curves, matrices and an interpolated
 * grid, and also fills, patches and inverts that grid. Setters store a stage's data, set its bit
 * in m_flags and finish in chooseRoutines, which picks an interpolator and an evaluation method,
 * so evaluate only follows a pointer. The grid's geometry lives in m_ip, whose strides and ranges
 * must be rebuilt whenever the grid or channel counts change. Channel counts have to be set before
 * curves, since they decide how many curves are kept. sampleClut and EvalReverse work on the same
 * grid and curves as forward evaluation.
 */
#include "cmm/LUT.h"

#include "cmm/CmmLog.h"
#include "cmm/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Tavro::CMM {

namespace {

constexpr int32_t kFixedOne = 0x10000;
const int32_t kIdentityFixed[9] = {kFixedOne, 0, 0, 0, kFixedOne, 0, 0, 0, kFixedOne};

// Node index along one axis and the 16-bit fraction of the way to the next node.
struct Position {
  uint32_t cell;
  uint32_t rest;
};

// 16.16 position of x on an axis of the given range.
inline Position axisPosition(uint16_t x, uint32_t range) {
  // Adding xd / 65535, rounded, rescales from 65535 to 65536 per cell, so full scale lands exactly
  // on the last node. With range 32, 65535 gives cell 32 and rest 0, while 65534 gives cell 31 and
  // rest 65504.
  const int64_t xd = static_cast<int64_t>(x) * range;
  const int64_t p = xd + (xd + 32767) / 65535;
  return {static_cast<uint32_t>(p >> 16), static_cast<uint32_t>(p & 0xFFFF)};
}

inline uint16_t linearStep(int32_t l, int32_t h, uint32_t w) {
  // The difference is signed and 64-bit because tables may fall and d * w can exceed 32 bits. From
  // 1000 to 2000 with w = 32768 the result is 1500; w = 0 returns l exactly.
  const int64_t d = static_cast<int64_t>(h) - l;
  return static_cast<uint16_t>(l + ((d * w + 32768) >> 16));
}

// Stretches 0..65535 to 0..65536 so that full scale is exactly 1.0 in 16.16: 65535 becomes 65536,
// and values below 32768 stay as they are.
inline int32_t toFixed(int32_t x) {
  return x + (x >> 15);
}
// Undoes toFixed and clips: 65536 returns to 65535 and 32769 to 32768, so an identity matrix
// leaves a channel unchanged. Negative or oversized matrix results are clamped here instead of
// wrapping.
inline uint16_t fromFixed(int64_t r) {
  const int64_t v = r - ((r + 32767) >> 16);
  return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}

// Matrix step on channels 0-2 of a 16-channel work buffer.
inline void matrixStep(const int32_t* m, const int32_t* offsets, uint16_t* ch) {
  const int64_t w0 = toFixed(ch[0]), w1 = toFixed(ch[1]), w2 = toFixed(ch[2]);
  int64_t r[3];
  for (int i = 0; i < 3; ++i) {
    // The product of two 16.16 numbers is rounded back to 16.16 before the offset is added, so an
    // offset of 65536 means a whole channel range.
    r[i] = (m[i * 3] * w0 + m[i * 3 + 1] * w1 + m[i * 3 + 2] * w2 + 32768) >> 16;
    if (offsets) r[i] += offsets[i];
  }
  for (int i = 0; i < 3; ++i) ch[i] = fromFixed(r[i]);
}

// Goes from the encoding whose full scale is 0xFF00 to the one at 0xFFFF: 65280 becomes 65535 and
// 0x8000 becomes 0x8080. Without the cap, 65535 would yield 65791 and wrap to 255.
inline uint16_t labV2ToV4(uint16_t x) {
  return static_cast<uint16_t>((std::min<uint32_t>(x, 65280) * 257 + 128) >> 8);
}
// The reverse scaling, rounded: 65535 becomes 65280 and 0x8080 becomes 0x8000.
inline uint16_t labV4ToV2(uint16_t x) {
  return static_cast<uint16_t>((static_cast<uint32_t>(x) * 256 + 128) / 257);
}

// --- CLUT interpolation: `axis` is the first input axis still to resolve,
// `base` the start of the sub-grid it spans.

void interpLinear(const cLUT::InterpParams& p, const uint16_t* in, const uint16_t* base, uint16_t* out, int axis) {
  const Position px = axisPosition(in[0], p.range[axis]);
  const uint16_t* n0 = base + px.cell * p.stride[axis];
  // Full scale already sits on the last node, so the upper neighbour collapses onto it; stepping
  // on would read past the axis.
  const uint16_t* n1 = in[0] == 65535 ? n0 : n0 + p.stride[axis];
  for (int k = 0; k < p.outputs; ++k) out[k] = linearStep(n0[k], n1[k], px.rest);
}

// The grid cell of a three-input lookup: the position inside the cell along
// each axis, the step to the far corner (0 at the last node, which has no
// neighbour) and the cell's first node.
struct Cell3 {
  Position px, py, pz;
  uint32_t sx, sy, sz;
  const uint16_t* n000;
};

// Reads in[0] to in[2] as the axes starting at `axis`, so a caller resolving outer axes must
// advance `in` along with it.
inline Cell3 locateCell3(const cLUT::InterpParams& p, const uint16_t* in, const uint16_t* base, int axis) {
  Cell3 c;
  c.px = axisPosition(in[0], p.range[axis]);
  c.py = axisPosition(in[1], p.range[axis + 1]);
  c.pz = axisPosition(in[2], p.range[axis + 2]);
  c.sx = in[0] == 65535 ? 0 : p.stride[axis];
  c.sy = in[1] == 65535 ? 0 : p.stride[axis + 1];
  c.sz = in[2] == 65535 ? 0 : p.stride[axis + 2];
  c.n000 = base + c.px.cell * p.stride[axis] + c.py.cell * p.stride[axis + 1] + c.pz.cell * p.stride[axis + 2];
  return c;
}

void interpTrilinear(const cLUT::InterpParams& p, const uint16_t* in, const uint16_t* base, uint16_t* out, int axis) {
  const Cell3 c = locateCell3(p, in, base, axis);
  const Position &px = c.px, &py = c.py, &pz = c.pz;
  const uint32_t sx = c.sx, sy = c.sy, sz = c.sz;
  const uint16_t* n000 = c.n000;
  for (int k = 0; k < p.outputs; ++k) {
    const uint16_t* n = n000 + k;
    // Four blends along x, two along y and one along z, each rounded to 16 bits before the next. A
    // zero step makes both ends of a blend the same node.
    const uint16_t x00 = linearStep(n[0], n[sx], px.rest);
    const uint16_t x10 = linearStep(n[sy], n[sx + sy], px.rest);
    const uint16_t x01 = linearStep(n[sz], n[sx + sz], px.rest);
    const uint16_t x11 = linearStep(n[sy + sz], n[sx + sy + sz], px.rest);
    const uint16_t y0 = linearStep(x00, x10, py.rest);
    const uint16_t y1 = linearStep(x01, x11, py.rest);
    out[k] = linearStep(y0, y1, pz.rest);
  }
}

void interpTetrahedral(const cLUT::InterpParams& p, const uint16_t* in, const uint16_t* base, uint16_t* out, int axis) {
  const Cell3 c = locateCell3(p, in, base, axis);
  // The six cases each walk from the cell's first node to its last along the
  // axes in falling order of their rests, through two nodes a and b, and
  // weight each step by its axis's rest: c1 rx + c2 ry + c3 rz is the same
  // three products. The walk is picked without branches (random colours
  // would mispredict them): a key holds an axis's rest above its step, so
  // the largest and smallest keys are the first and last axes walked. Where
  // rests tie, the walk may differ from the cases' first match only through
  // a node whose weight is then 0.
  const uint64_t kx = uint64_t(c.px.rest) << 32 | c.sx, ky = uint64_t(c.py.rest) << 32 | c.sy,
                 kz = uint64_t(c.pz.rest) << 32 | c.sz;
  const uint64_t hxy = kx > ky ? kx : ky, lxy = kx > ky ? ky : kx;
  const uint64_t hi = hxy > kz ? hxy : kz, lo = lxy < kz ? lxy : kz;
  // Rests and steps are below 2^16 and 2^31: the halves add apart.
  const uint64_t all = kx + ky + kz;
  // The middle rest and node b come from subtraction, not from a third comparison. With rests
  // 40000, 10000, 20000 and steps 27, 9, 3, the sums are 70000 and 39: r2 is 20000, a is 27 and b
  // is 39 - 9 = 30, so the walk goes x, z, y.
  const int64_t r1 = int64_t(hi >> 32), r3 = int64_t(lo >> 32), r2 = int64_t(all >> 32) - r1 - r3;
  const uint32_t far = uint32_t(all), a = uint32_t(hi), b = far - uint32_t(lo);
  const uint16_t* n = c.n000;
  for (int k = 0; k < p.outputs; ++k, ++n) {
    const int64_t c0 = n[0], na = n[a], nb = n[b];
    // The sum wraps like a 32-bit register; the weights count 65535 as a whole cell.
    const int32_t S = static_cast<int32_t>(static_cast<uint32_t>((na - c0) * r1 + (nb - na) * r2 + (n[far] - nb) * r3));
    out[k] = static_cast<uint16_t>(c0 + (static_cast<int64_t>(S) + 32767) / 65535);
  }
}

// Peels off one outer axis per level, blending two lookups of the remaining axes, until three are
// left. Four inputs cost 2 tetrahedral lookups and eight cost 32. The tetrahedral setting plays no
// part here.
void interpRecursive(const cLUT::InterpParams& p, const uint16_t* in, const uint16_t* base, uint16_t* out, int axis) {
  const int left = p.inputs - axis;
  if (left == 3) {
    interpTetrahedral(p, in, base, out, axis);
    return;
  }
  const Position px = axisPosition(in[0], p.range[axis]);
  const uint16_t* b0 = base + px.cell * p.stride[axis];
  const uint16_t* b1 = in[0] == 65535 ? b0 : b0 + p.stride[axis];
  uint16_t t0[kMaxLutChannels], t1[kMaxLutChannels];
  interpRecursive(p, in + 1, b0, t0, axis + 1);
  interpRecursive(p, in + 1, b1, t1, axis + 1);
  for (int k = 0; k < p.outputs; ++k) out[k] = linearStep(t0[k], t1[k], px.rest);
}

// An empty curve leaves its channel alone. eval16 gets a bare sample pointer, so only idx can tell
// it the table's extent; one idx serves the whole stage and therefore its curves should share a
// length.
inline void curveStage(const sCurveIndex& idx, const sCurve* curves, uint16_t* ch, int n) {
  for (int k = 0; k < n; ++k)
    if (!curves[k].samples.empty()) ch[k] = eval16(idx, ch[k], curves[k].samples.data());
}

}  // namespace

bool isIdentityMatrix(const int32_t* m) {
  for (int i = 0; i < 9; ++i) {
    // A file's entry may sit anywhere in the s15Fixed16 range: the difference
    // needs more than 32 bits.
    const double d = static_cast<double>(int64_t(m[i]) - kIdentityFixed[i]) / 65536.0;
    // The tolerance is about 6.5 units of s15Fixed16: an entry off by 6 still counts as identity,
    // one off by 7 does not.
    if (std::fabs(d) > 0.0001) return false;
  }
  return true;
}

cLUT::cLUT() {
  std::memcpy(m_matrix, kIdentityFixed, sizeof m_matrix);
  std::memcpy(m_inMatrix, kIdentityFixed, sizeof m_inMatrix);
  std::memcpy(m_outMatrix, kIdentityFixed, sizeof m_outMatrix);
}

// A gridPoints of 0 builds a LUT without a grid. Otherwise the table holds zeroed words, outputs
// times gridPoints per input: 33 points with 3 inputs and 3 outputs take 107811.
cLUT::cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral) : cLUT() {
  m_inputs = inputs;
  m_outputs = outputs;
  m_ip.tetrahedral = tetrahedral;
  if (gridPoints != 0) {
    int32_t count = outputs;
    for (int i = 0; i < inputs; ++i)
      count = static_cast<int32_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(gridPoints));
    if (count < 0) throw std::length_error("cannot create std::vector larger than max_size()");
    m_clut.assign(static_cast<size_t>(count), 0);
    m_flags |= kClut;
    for (int i = 0; i < std::min(inputs, kMaxClutInputs); ++i) m_ip.grid[i] = static_cast<uint32_t>(gridPoints);
  }
  rebuildStrides();
  chooseRoutines();
}

// The selected routines travel with the object. They are a function pointer and a pointer to
// member, neither tied to an address inside either LUT.
void cLUT::swap(cLUT& o) noexcept {
  std::swap(*this, o);
}

// Strides count words, not nodes, and the last axis varies fastest. A 33-point grid with 3 inputs
// and 3 outputs gets strides 3267, 99 and 3. The node order in sampleClut relies on this layout.
void cLUT::rebuildStrides() {
  m_ip.inputs = m_inputs;
  m_ip.outputs = m_outputs;
  const int n = std::min(m_inputs, kMaxClutInputs);
  uint32_t s = static_cast<uint32_t>(m_outputs);
  for (int j = n - 1; j >= 0; --j) {
    m_ip.stride[j] = s;
    m_ip.range[j] = m_ip.grid[j] ? m_ip.grid[j] - 1 : 0;
    s *= m_ip.grid[j];
  }
}

void cLUT::allocateClut(int gridPoints, int inputs, int outputs, bool tetrahedral) {
  uint32_t grid[kMaxClutInputs];
  std::fill(std::begin(grid), std::end(grid), static_cast<uint32_t>(std::max(gridPoints, 0)));
  // Set before the call because the other overload picks the interpolator from it.
  m_ip.tetrahedral = tetrahedral;
  allocateClut(grid, inputs, outputs);
}

// Replaces the grid with a zeroed one, or drops it when grid[0] is 0. Curves and matrices are kept
// as they were.
void cLUT::allocateClut(const uint32_t* grid, int inputs, int outputs) {
  m_inputs = inputs;
  m_outputs = outputs;
  // Clears axes left from an earlier grid with more inputs.
  std::fill(std::begin(m_ip.grid), std::end(m_ip.grid), 0u);
  if (grid[0] != 0) {
    uint64_t count = static_cast<uint64_t>(std::max(outputs, 0));
    // The count is checked after each factor: it is below 2^32 before a multiplication by a 32-bit
    // number, so the 64-bit product cannot wrap before the test sees it.
    for (int i = 0; i < inputs; ++i) {
      const uint32_t g = grid[std::min(i, kMaxClutInputs - 1)];
      if (i < kMaxClutInputs) m_ip.grid[i] = g;
      count *= g;
      if (count > 0xFFFFFFFFull) throw std::length_error("cannot create std::vector larger than max_size()");
    }
    m_clut.assign(static_cast<size_t>(count), 0);
    m_flags |= kClut;
  } else {
    m_clut.clear();
    m_flags &= ~kClut;
  }
  rebuildStrides();
  chooseRoutines();
}

// Takes the curve count from m_inputs or m_outputs, so those must be final first. `curves` needs
// that many entries and at least one, as curves[0] supplies the index for the whole stage. An
// unknown stage changes nothing.
void cLUT::setCurveStage(int stage, const sCurve* curves) {
  sCurve* dst;
  sCurveIndex* idx;
  int n;
  uint32_t bit;
  switch (stage) {
  case kStageInput:
    dst = m_inCurves;
    idx = &m_inIndex;
    n = m_inputs;
    bit = kInputCurves;
    break;
  case kStageOutput:
    dst = m_outCurves;
    idx = &m_outIndex;
    n = m_outputs;
    bit = kOutputCurves;
    break;
  case kStageInputM:
    dst = m_inMCurves;
    idx = &m_inMIndex;
    n = m_inputs;
    bit = kInputMCurves;
    break;
  case kStageOutputM:
    dst = m_outMCurves;
    idx = &m_outMIndex;
    n = m_outputs;
    bit = kOutputMCurves;
    break;
  default: return;
  }
  n = std::clamp(n, 0, kMaxLutChannels);
  *idx = curveIndexOf(curves[0]);
  // Slots past the channel count are emptied so no curve from a former setup remains.
  for (int k = 0; k < kMaxLutChannels; ++k) dst[k] = k < n ? curves[k] : sCurve();
  m_flags |= bit;
  chooseRoutines();
}

const sCurve* cLUT::curves(int stage) const {
  switch (stage) {
  case kStageInput: return m_inCurves;
  case kStageOutput: return m_outCurves;
  case kStageInputM: return m_inMCurves;
  case kStageOutputM: return m_outMCurves;
  }
  return nullptr;
}

sCurveIndex cLUT::curveIndex(int stage) const {
  switch (stage) {
  case kStageInput: return m_inIndex;
  case kStageOutput: return m_outIndex;
  case kStageInputM: return m_inMIndex;
  case kStageOutputM: return m_outMIndex;
  }
  return {};
}

// Stores a matrix, or removes the stage when it would have no effect. The main matrix has no
// offsets, so any passed for it are ignored.
void cLUT::setMatrixStage(uint32_t which, const int32_t* matrix, const int32_t* offsets) {
  int32_t* m;
  int32_t* o = nullptr;
  switch (which) {
  case kMainMatrix: m = m_matrix; break;
  case kInputMatrix:
    m = m_inMatrix;
    o = m_inOffsets;
    break;
  case kOutputMatrix:
    m = m_outMatrix;
    o = m_outOffsets;
    break;
  default: return;
  }
  bool identity = isIdentityMatrix(matrix);
  // An identity matrix with a non-zero offset still shifts colours and has to stay active.
  if (o && offsets) identity = identity && offsets[0] == 0 && offsets[1] == 0 && offsets[2] == 0;
  // Near-identity is replaced by the exact identity and its bit cleared, which spares evaluation a
  // stage and may let chooseRoutines pick a shorter path.
  if (identity) {
    std::memcpy(m, kIdentityFixed, sizeof kIdentityFixed);
    if (o) std::fill(o, o + 3, 0);
    m_flags &= ~which;
  } else {
    std::memcpy(m, matrix, 9 * sizeof(int32_t));
    if (o) {
      if (offsets)
        std::copy(offsets, offsets + 3, o);
      else
        std::fill(o, o + 3, 0);
    }
    m_flags |= which;
  }
  chooseRoutines();
}

void cLUT::setTetrahedral(bool on) {
  m_ip.tetrahedral = on;
  chooseRoutines();
}

// Takes effect only in evalGeneral, and there only while the main matrix stage is on.
void cLUT::setGrayAxisCorrection(bool on) {
  m_grayAxis = on;
  chooseRoutines();
}

// Switches a bit without touching the stage's data, so that data must be in place before the bit
// is turned on.
void cLUT::setFlag(uint32_t bit, bool on) {
  if (on)
    m_flags |= bit;
  else
    m_flags &= ~bit;
  chooseRoutines();
}

// Must run after any change to m_flags, m_inputs or the tetrahedral setting, as evaluation trusts
// both pointers. A grid with two inputs, or more than eight, gets no interpolator.
void cLUT::chooseRoutines() {
  m_interp = nullptr;
  if (m_flags & kClut) {
    switch (m_inputs) {
    case 1: m_interp = interpLinear; break;
    case 3: m_interp = m_ip.tetrahedral ? interpTetrahedral : interpTrilinear; break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: m_interp = interpRecursive; break;
    default: break;
    }
  }
  // The Lab conversions do not count as stages here: a LUT with only those bits is evaluated by
  // evalCopy, which does not convert. Next to a grid they lead to evalGeneral, since the later
  // tests compare all of m_flags.
  const uint32_t stages = m_flags & ~(kLabV4ToV2 | kLabV2ToV4);
  if ((m_flags & kClut) && !m_interp) {
    m_eval = nullptr;  // a grid nothing can interpolate
  } else if (stages == 0) {
    m_eval = &cLUT::evalCopy;
  } else if (m_flags == kClut) {
    m_eval = &cLUT::evalInterp;
  } else if (m_flags == (kClut | kInputCurves)) {
    m_eval = &cLUT::evalCurvesInterp;
  } else {
    m_eval = &cLUT::evalGeneral;
  }
}

void cLUT::evaluate(const uint16_t* in, uint16_t* out) const {
  // With no usable routine the outputs become zero, so the caller never reads unset words.
  if (!m_eval) {
    std::fill(out, out + std::clamp(m_outputs, 0, kMaxLutChannels), 0);
    return;
  }
  (this->*m_eval)(in, out);
}

void cLUT::evalCopy(const uint16_t* in, uint16_t* out) const {
  const int n = std::min(m_inputs, m_outputs);
  for (int k = 0; k < m_outputs; ++k) out[k] = k < n ? in[k] : 0;
}

void cLUT::evalInterp(const uint16_t* in, uint16_t* out) const {
  m_interp(m_ip, in, m_clut.data(), out, 0);
}

void cLUT::evalCurvesInterp(const uint16_t* in, uint16_t* out) const {
  uint16_t ch[kMaxLutChannels];
  std::copy(in, in + m_inputs, ch);
  curveStage(m_inIndex, m_inCurves, ch, m_inputs);
  m_interp(m_ip, ch, m_clut.data(), out, 0);
}

// The full chain in fixed order: Lab conversion, main matrix, input curves, input matrix with
// offsets, second input curves, grid, then the output stages mirrored. Both buffers start at zero,
// so a matrix on fewer than three channels reads zeros.
void cLUT::evalGeneral(const uint16_t* in, uint16_t* out) const {
  uint16_t ch[kMaxLutChannels] = {};
  uint16_t res[kMaxLutChannels] = {};
  std::copy(in, in + m_inputs, ch);
  if (m_flags & kLabV2ToV4)
    for (int k = 0; k < 3; ++k) ch[k] = labV2ToV4(ch[k]);
  if (m_flags & kMainMatrix) {
    if (m_grayAxis) {
      // Raising the value to at least 128 first keeps the subtraction from going negative and
      // wrapping: 100 becomes 0 and 0x8080 becomes 0x8000.
      ch[1] = static_cast<uint16_t>(std::max<int>(ch[1], 128) - 128);
      ch[2] = static_cast<uint16_t>(std::max<int>(ch[2], 128) - 128);
    }
    matrixStep(m_matrix, nullptr, ch);
  }
  if (m_flags & kInputCurves) curveStage(m_inIndex, m_inCurves, ch, m_inputs);
  if (m_flags & kInputMatrix) matrixStep(m_inMatrix, m_inOffsets, ch);
  if (m_flags & kInputMCurves) curveStage(m_inMIndex, m_inMCurves, ch, m_inputs);
  if (m_flags & kClut) {
    m_interp(m_ip, ch, m_clut.data(), res, 0);
  } else {
    // Without a grid the channels pass straight across, and surplus outputs stay 0.
    const int n = std::min(m_inputs, m_outputs);
    for (int k = 0; k < n; ++k) res[k] = ch[k];
  }
  if (m_flags & kOutputMCurves) curveStage(m_outMIndex, m_outMCurves, res, m_outputs);
  if (m_flags & kOutputMatrix) matrixStep(m_outMatrix, m_outOffsets, res);
  if (m_flags & kOutputCurves) curveStage(m_outIndex, m_outCurves, res, m_outputs);
  if (m_flags & kLabV4ToV2)
    for (int k = 0; k < std::min(3, m_outputs); ++k) res[k] = labV4ToV2(res[k]);
  std::copy(res, res + m_outputs, out);
}

// Calls the sampler for the grid nodes and stores what it returns. `flags` selects the curves to
// undo, independently of m_flags. If the sampler returns false the walk stops, and nodes already
// written keep their new values.
bool cLUT::sampleClut(Sampler sampler, void* cargo, uint32_t flags) {
  const int nIn = std::min(m_inputs, kMaxClutInputs);
  int64_t nodes = 1;
  for (int j = 0; j < nIn; ++j) nodes *= m_ip.grid[j];
  if (!(m_flags & kClut)) nodes = 0;
  if (nodes <= 0) return true;
  // The input word of every coordinate of every axis, worked out once: the
  // reverse curve evaluation searches its table.
  std::vector<uint16_t> axisWords[kMaxClutInputs];
  for (int j = 0; j < nIn; ++j) {
    const uint32_t g = m_ip.grid[j];
    axisWords[j].resize(g);
    for (uint32_t c = 0; c < g; ++c) {
      // Spreads the coordinates over 0..65535: with 33 points, coordinate 16 gives 32767.5 and
      // rounds to 32768. A single-point axis uses 0 to avoid dividing by zero.
      const float v = g > 1 ? static_cast<float>(c) * 65535.0f / static_cast<float>(g - 1) : 0.0f;
      uint16_t w = static_cast<uint16_t>(std::floor(v + 0.5f));
      // The sampler needs the word as it is before the input curve, which at evaluation time
      // carries it to this node.
      if ((flags & kInputCurves) && !m_inCurves[j].samples.empty())
        w = reverseEval16(m_inIndex, w, m_inCurves[j].samples.data());
      axisWords[j][c] = w;
    }
  }
  uint16_t in[kMaxLutChannels] = {};
  uint16_t out[kMaxLutChannels] = {};
  for (int64_t node = 0; node < nodes; ++node) {
    int64_t rest = node;
    // Splits the node number into coordinates, last axis first, to match the strides: on a
    // 33-point cube node 34 is (0, 1, 1).
    for (int j = nIn - 1; j >= 0; --j) {
      const uint32_t g = m_ip.grid[j];
      in[j] = axisWords[j][size_t(rest % g)];
      rest /= g;
    }
    uint16_t* entry = m_clut.data() + node * m_outputs;
    for (int k = 0; k < m_outputs; ++k) {
      out[k] = entry[k];
      if ((flags & kOutputCurves) && !m_outCurves[k].samples.empty())
        out[k] = eval16(m_outIndex, out[k], m_outCurves[k].samples.data());
    }
    if (!sampler(in, out, cargo)) return false;
    if (!(flags & kSampleInspectOnly)) {
      for (int k = 0; k < m_outputs; ++k) {
        uint16_t v = out[k];
        // The sampler's answer is a value after the output curve, so it goes back through that
        // curve before storing; evaluation then applies the curve again.
        if ((flags & kOutputCurves) && !m_outCurves[k].samples.empty())
          v = reverseEval16(m_outIndex, v, m_outCurves[k].samples.data());
        entry[k] = v;
      }
    }
  }
  return true;
}

// Searches for the input whose Lab output is nearest to `target` by Newton iteration, at most 30
// rounds of four evaluations. Returns the remaining colour difference. On an invalid LUT it
// returns 0 and leaves `result` untouched.
float cLUT::EvalReverse(const uint16_t* target, uint16_t* result, const uint16_t* hint) const {
  if (!isValid()) {
    qCCritical(lcCmm, "cLUT::EvalReverse, LUT is not valid\n");
    return 0.0f;
  }
  const sCIELab goal = encoded16ToLab(target);
  // With four inputs the fourth is held at the target's value, leaving three unknowns for three
  // Lab equations.
  const uint16_t K = m_inputs == 4 ? target[3] : 0;
  float x[3] = {0.3f, 0.3f, 0.3f};
  // hint[3] acts as the switch for using the hint, so a hint needs four words even for a
  // three-input LUT.
  if (hint && hint[3] != 0)
    for (int j = 0; j < 3; ++j) x[j] = hint[j] / 65535.0f;
  float best = 1e20f;
  uint16_t res[4] = {0, 0, 0, K};

  auto evalLab = [&](const float* p, uint16_t* words) {
    uint16_t in[kMaxLutChannels] = {};
    for (int j = 0; j < 3; ++j) in[j] = static_cast<uint16_t>(std::floor(p[j] * 65535.0f + 0.5f));
    in[3] = K;
    if (words) std::copy(in, in + 4, words);
    uint16_t out[kMaxLutChannels] = {};
    evaluate(in, out);
    return encoded16ToLab(out);
  };

  for (int it = 0; it < 30; ++it) {
    uint16_t words[4];
    const sCIELab cur = evalLab(x, words);
    const float err = deltaE(cur, goal);
    // Ends at the first round that brings no improvement; written as a negation so that a NaN
    // error ends it too. `res` keeps the best input found.
    if (!(err < best)) break;
    best = err;
    std::copy(words, words + 4, res);

    sMat3 J;
    for (int j = 0; j < 3; ++j) {
      float xd[3] = {x[0], x[1], x[2]};
      if (xd[j] < 0.999f)
        xd[j] += 0.001f;
      else
        xd[j] -= 0.001f;
      const sCIELab l = evalLab(xd, nullptr);
      J[0 * 3 + j] = (l.L - cur.L) / 0.001f;
      J[1 * 3 + j] = (l.a - cur.a) / 0.001f;
      J[2 * 3 + j] = (l.b - cur.b) / 0.001f;
    }
    sMat3 Ji;
    // A singular matrix gives no direction to move in, so the best result so far stands.
    if (!mat3Inverse(J, Ji)) break;
    const sXYZ diff{cur.L - goal.L, cur.a - goal.a, cur.b - goal.b};
    const sXYZ step = mat3Apply(Ji, diff);
    const float s[3] = {step.X, step.Y, step.Z};
    for (int j = 0; j < 3; ++j) {
      float v = x[j] - s[j];
      // std::clamp would let a NaN through, and evalLab converts the value to an integer.
      if (std::isnan(v)) v = 0.0f;
      x[j] = std::clamp(v, 0.0f, 1.0f);
    }
  }
  std::copy(res, res + 3, result);
  if (m_inputs == 4) result[3] = K;
  return best;
}

void cLUT::patchNode(const uint16_t* in, const uint16_t* out, int outCount, int inCount) {
  // Input curves would move the colour before it reaches the grid, so `in` would not name the node
  // directly.
  if (m_flags & kInputCurves) return;
  if (inCount != 1 && inCount != 3 && inCount != 4) {
    qCCritical(lcCmm, "(internal) %d Channels are not supported on PatchLUT\n", inCount);
    return;
  }
  // Fewer coordinates than inputs are accepted; the axes not given stay at their first node.
  if (inCount > m_inputs || !(m_flags & kClut)) return;
  uint64_t index = 0;
  for (int j = 0; j < inCount; ++j) {
    // The factor is 1/65535, which turns the word into a node coordinate. Only an exact hit is
    // patched: with 33 points, 32768 gives about 16.0002 and is ignored.
    const float q = static_cast<float>(in[j]) * (static_cast<float>(m_ip.range[j]) * 1.5259022e-5f);
    if (q != std::floor(q) || q > static_cast<float>(m_ip.range[j])) return;
    index += static_cast<uint64_t>(q) * m_ip.stride[j];
  }
  const int n = std::min(outCount, m_outputs);
  if (index + static_cast<uint64_t>(n) > m_clut.size()) return;
  for (int k = 0; k < n; ++k) m_clut[index + static_cast<size_t>(k)] = out[k];
}

}  // namespace Tavro::CMM
