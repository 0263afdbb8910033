// Readers of the LUT tag types 'mft1', 'mft2', 'mAB ' and 'mBA '.

#include "cmm/CmmLog.h"
#include "cmm/IccTags.h"
#include "cmm/Profile.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tavro::CMM {

namespace {

constexpr uint32_t kTypeMft1 = iccSig("mft1");
constexpr uint32_t kTypeMft2 = iccSig("mft2");
constexpr uint32_t kTypeMAB = iccSig("mAB ");
constexpr uint32_t kTypeMBA = iccSig("mBA ");
constexpr int kMaxGridPoints = 100;
// A sample may be off the ideal ramp by up to 3; a difference of 4 makes the table count as a real
// curve.
constexpr int kLinearTolerance = 4;
// 257/256: 8-bit tables of a Lab PCS meet the 16-bit encoding.
constexpr double kLab8BitFactor = 1.00390625;

bool ok(const QDataStream& s) {
  return s.status() == QDataStream::Ok;
}
void markCorrupt(QDataStream& s) {
  s.setStatus(QDataStream::ReadCorruptData);
}

// Packs the first four characters with the first one highest, the order in which a signature is
// read from the file. Each string must have at least four characters.
bool sigIn(uint32_t sig, std::initializer_list<const char*> list) {
  for (const char* l : list)
    if (sig == ((static_cast<uint32_t>(static_cast<uint8_t>(l[0])) << 24) |
                (static_cast<uint32_t>(static_cast<uint8_t>(l[1])) << 16) |
                (static_cast<uint32_t>(static_cast<uint8_t>(l[2])) << 8) | static_cast<uint8_t>(l[3])))
      return true;
  return false;
}

// One validation for every LUT element: the channel counts the stages and
// the interpolation can serve, and a real grid.
bool checkLayout(QDataStream& s, int inputs, int outputs, bool hasGrid, const uint32_t* grid) {
  // Two inputs are refused, while one and three upwards pass within the limit. A grid dimension
  // needs two points to form a cell. grid may be null when hasGrid is false.
  bool good = (inputs == 1 || (inputs >= 3 && inputs <= kMaxClutInputs)) && outputs >= 1 && outputs <= kMaxLutChannels;
  if (good && hasGrid)
    for (int i = 0; i < inputs; ++i) good = good && grid[i] >= 2;
  if (!good) {
    qCCritical(lcCmm, "Unsupported LUT layout: %d inputs, %d outputs\n", inputs, outputs);
    markCorrupt(s);
  }
  return good;
}

// Three inputs of 17 points and three outputs give 17 * 17 * 17 * 3 = 14739. Leaving the loop
// early keeps the product from wrapping round to a small number that would pass the callers' size
// checks.
uint64_t clutEntries(const uint32_t* grid, int inputs, int outputs) {
  uint64_t n = static_cast<uint64_t>(outputs);
  for (int i = 0; i < inputs; ++i) {
    n *= grid[i];
    if (n > (1ull << 40)) return n;  // already far beyond any element
  }
  return n;
}

// An 8-bit identity table widened by 257 matches the ramp exactly, because 65535 / 255 is 257.
// Tables of fewer than two entries count as linear.
bool isLinearTable(const std::vector<uint16_t>& t) {
  const size_t n = t.size();
  if (n < 2) return true;
  for (size_t i = 0; i < n; ++i) {
    const long ideal = std::lround(static_cast<double>(i) * 65535.0 / static_cast<double>(n - 1));
    if (std::labs(static_cast<long>(t[i]) - ideal) >= kLinearTolerance) return false;
  }
  return true;
}

// Reads one table per channel into `curves`; the stage goes on only when
// some table is not a plain ramp.
bool readTables(QDataStream& s, cLUT& lut, int stage, int channels, int entries, bool eightBit) {
  sCurve curves[kMaxLutChannels];
  bool allLinear = true;
  for (int k = 0; k < channels; ++k) {
    curves[k].samples.resize(static_cast<size_t>(entries));
    // Reading goes on for the remaining channels even when the outcome is settled, because the
    // next part of the element starts right behind the last table.
    if (!readWords(s, curves[k].samples.data(), curves[k].samples.size(), eightBit)) return false;
    updateHash(curves[k]);
    if (allLinear) allLinear = isLinearTable(curves[k].samples);
  }
  if (!allLinear) lut.setCurveStage(stage, curves);
  return true;
}

// Fills exactly what clutTable holds, so allocateClut has to run first with the final grid and
// channel counts.
bool readClutEntries(QDataStream& s, cLUT& lut, bool eightBit) {
  std::vector<uint16_t>& t = lut.clutTable();
  return readWords(s, t.data(), t.size(), eightBit);
}

// Scales a main matrix that is present, or installs a scaled identity, so that Lab input words are
// stretched before they reach the 8-bit tables.
void scaleMainMatrixForLab(cLUT& lut) {
  int32_t m[9];
  if (lut.flags() & cLUT::kMainMatrix) {
    for (int i = 0; i < 9; ++i) {
      const double v = lut.mainMatrix()[i] * kLab8BitFactor;
      // Rounds halves away from zero, so negative and positive coefficients are treated alike.
      const double rounded = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
      // Entries near the ends of the s15Fixed16 range scale past them; the
      // file's extreme value stays the extreme value.
      m[i] = static_cast<int32_t>(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
    }
  } else {
    // 1.0 in s15Fixed16 is 65536, and 65536 * 257 / 256 = 65792.
    const int32_t d = 65792;
    const int32_t diag[9] = {d, 0, 0, 0, d, 0, 0, 0, d};
    std::copy(diag, diag + 9, m);
  }
  lut.setMatrixStage(cLUT::kMainMatrix, m, nullptr);
}

void cutClutToHighByte(cLUT& lut) {
  // Undoes the widening by 257 in the low byte: 0x80 was read as 0x8080 and becomes 0x8000, and
  // 0xFF becomes 0xFF00, matching the Lab white used below.
  for (uint16_t& v : lut.clutTable()) v &= 0xFF00;
}

// White of each colour space the gray-axis choice knows.
int colourSpaceWhite(uint32_t cs, uint16_t* white) {
  // Returns the number of channels written, up to four, or 0 for an unknown space with white left
  // untouched. Additive spaces have white at full scale, ink spaces at zero, and Lab at L* 100
  // with neutral a and b.
  if (cs == kSigGray) {
    white[0] = 0xFFFF;
    return 1;
  }
  if (cs == kSigRgb) {
    std::fill(white, white + 3, 0xFFFF);
    return 3;
  }
  if (cs == kSigCmy) {
    std::fill(white, white + 3, 0);
    return 3;
  }
  if (cs == kSigCmyk) {
    std::fill(white, white + 4, 0);
    return 4;
  }
  if (cs == kSigLab) {
    white[0] = 0xFF00;
    white[1] = 0x8000;
    white[2] = 0x8000;
    return 3;
  }
  return 0;
}

// Sends Lab white through the LUT with and without the correction and keeps the setting that lands
// closer to the white of the colour space. It evaluates the finished LUT, so it has to run after
// the tables are read and rescaled.
void chooseGrayAxis(cLUT& lut, uint32_t colourSpace) {
  uint16_t white[4];
  const int n = std::min(colourSpaceWhite(colourSpace, white), lut.outputChannels());
  if (n <= 0 || !(lut.flags() & cLUT::kMainMatrix)) return;
  const uint16_t labWhite[kMaxLutChannels] = {0xFF00, 0x8000, 0x8000};
  auto distance = [&](bool correction) {
    // Each trial leaves its setting in the LUT, which is why the winner is set once more at the
    // end. A tie leaves the correction off.
    lut.setGrayAxisCorrection(correction);
    uint16_t out[kMaxLutChannels] = {};
    lut.evaluate(labWhite, out);
    double d = 0;
    for (int k = 0; k < n; ++k) d += (double(out[k]) - white[k]) * (double(out[k]) - white[k]);
    return std::sqrt(d);
  };
  const double without = distance(false);
  const double with = distance(true);
  lut.setGrayAxisCorrection(without > with);
}

bool readMft(sTagIO& io, uint32_t size, cLUT& lut, bool eightBit) {
  QDataStream& s = *io.stream;
  quint8 in8 = 0, out8 = 0, grid8 = 0, pad = 0;
  s >> in8 >> out8 >> grid8 >> pad;
  int32_t matrix[9];
  for (int32_t& m : matrix) s >> m;
  // The 8-bit form stores no table lengths and has 256 entries per table; the 16-bit form
  // overrides both values.
  quint16 inEntries = 256, outEntries = 256;
  if (!eightBit) s >> inEntries >> outEntries;
  if (!ok(s)) return false;

  int inputs = in8, outputs = out8, grid = grid8;
  if (eightBit) {
    grid = std::min(grid, kMaxGridPoints);
    inputs = std::min(inputs, kMaxLutChannels);
    outputs = std::min(outputs, kMaxLutChannels);
  }
  uint32_t grids[kMaxClutInputs];
  std::fill(std::begin(grids), std::end(grids), static_cast<uint32_t>(grid));
  if (!checkLayout(s, inputs, outputs, true, grids)) return false;
  // A table of one entry has no range to interpolate over.
  if (!eightBit && (inEntries == 1 || outEntries == 1)) {
    qCCritical(lcCmm, "Unsupported LUT table of 1 entry\n");
    markCorrupt(s);
    return false;
  }
  const uint64_t entries = clutEntries(grids, inputs, outputs);
  const uint64_t width = eightBit ? 1 : 2;
  // The fixed part is 8 bytes of head, 4 of counts and 36 of matrix, plus 4 for the two table
  // lengths in the 16-bit form. A 16-bit LUT with 3 inputs, 3 outputs, 17 grid points and
  // 256-entry tables needs 52 + 2 * (768 + 14739 + 768) = 32602 bytes. Testing this before
  // allocateClut keeps a corrupt head from asking for a huge table.
  const uint64_t needed = (eightBit ? 48 : 52) +
                          width * (uint64_t(inEntries) * inputs + entries + uint64_t(outEntries) * outputs);
  if (needed > size) {
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
  }

  lut.allocateClut(grid, inputs, outputs);
  // The calls follow the file order of input tables, CLUT and output tables. A length of zero
  // means that there is no table, and the stage is skipped.
  if (inEntries && !readTables(s, lut, cLUT::kStageInput, inputs, inEntries, eightBit)) return false;
  if (!readClutEntries(s, lut, eightBit)) return false;
  if (outEntries && !readTables(s, lut, cLUT::kStageOutput, outputs, outEntries, eightBit)) return false;
  // The nine values are in the file for any channel count, but they apply to three inputs alone.
  if (inputs == 3) lut.setMatrixStage(cLUT::kMainMatrix, matrix, nullptr);

  if (eightBit) {
    const cProfile& p = *io.profile;
    // An 8-bit Lab side differs from the 16-bit encoding by 257/256. Where Lab comes in, the
    // matrix is scaled; where it goes out, the CLUT is cut; with Lab on both sides both happen.
    if (p.pcs == kSigLab) {
      if (p.colorSpace == kSigLab) {
        scaleMainMatrixForLab(lut);
        cutClutToHighByte(lut);
      } else if (sigIn(io.sig, {"B2A0", "B2A1", "B2A2", "pre0", "pre1", "pre2", "gamt"})) {
        scaleMainMatrixForLab(lut);
      } else {
        cutClutToHighByte(lut);
      }
    }
    if (lut.flags() & cLUT::kMainMatrix) {
      const uint32_t cs = p.colorSpace;
      if (cs == kSigGray || cs == kSigRgb || cs == kSigCmy || cs == kSigCmyk || cs == kSigLab) chooseGrayAxis(lut, cs);
    }
  }
  return ok(s);
}

// A position equal to the device size is accepted, and the next read then fails. Offsets count
// from the start of the device, so the stream has to begin at the element itself.
bool seekWithin(QDataStream& s, qint64 pos) {
  QIODevice* d = s.device();
  if (pos < 0 || pos > d->size() || !d->seek(pos)) {
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
  }
  return true;
}

bool readCurveSet(sTagIO& io, cLUT& lut, int stage, int channels, uint32_t size) {
  QDataStream& s = *io.stream;
  sCurve curves[kMaxLutChannels];
  for (int k = 0; k < channels; ++k) {
    const qint64 at = s.device()->pos();
    if (!readCurveElement(io, curves[k], static_cast<qint64>(size) - at)) return false;
    // Curves start on 4-byte boundaries: one that ends at 50 is followed by one at 52.
    const qint64 next = (s.device()->pos() + 3) & ~qint64(3);
    if (!seekWithin(s, next)) return false;
  }
  // The lengths may differ in the file, but the stage evaluates its curves with one index range.
  equalizeCurveLengths(curves, channels);
  lut.setCurveStage(stage, curves);
  return true;
}

bool readMatrixElement(QDataStream& s, cLUT& lut, uint32_t which) {
  int32_t m[9], o[3];
  for (int32_t& v : m) s >> v;
  for (int32_t& v : o) s >> v;
  if (!ok(s)) return false;
  lut.setMatrixStage(which, m, o);
  return true;
}

bool readClutElement(QDataStream& s, cLUT& lut, uint32_t size) {
  uint8_t head[20];
  if (s.readRawData(reinterpret_cast<char*>(head), 20) != 20) {
    qCCritical(lcCmm, "Invalid CLUT structure\n");
    // QDataStream keeps the first error set, so an earlier status has to be cleared for the
    // corrupt mark to take hold.
    s.resetStatus();
    markCorrupt(s);
    return false;
  }
  const int inputs = lut.inputChannels(), outputs = lut.outputChannels();
  uint32_t grid[kMaxClutInputs] = {};
  // The head holds 16 grid bytes, the precision in byte 16 and 3 bytes of padding. Grid sizes may
  // differ per input, unlike in the older types, and the channel counts come from the LUT as
  // readMAB set them.
  for (int i = 0; i < inputs; ++i) grid[i] = head[i];
  if (!checkLayout(s, inputs, outputs, true, grid)) return false;
  const uint32_t precision = head[16];
  if (precision != 1 && precision != 2) {
    qCCritical(lcCmm, "Unknow CLUT precission of %u", precision);
    markCorrupt(s);
    return false;
  }
  const uint64_t entries = clutEntries(grid, inputs, outputs);
  // precision is the number of bytes per entry, so a 9-point grid with 3 inputs and 3 outputs
  // takes 2187 bytes at precision 1 and 4374 at 2.
  if (entries * precision > static_cast<uint64_t>(size) - static_cast<uint64_t>(s.device()->pos())) {
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
  }
  lut.allocateClut(grid, inputs, outputs);
  lut.setClutPrecision(precision);
  return readClutEntries(s, lut, precision == 1);
}

// Each part is found by its own offset, and offset 0 means that it is absent, so the order of
// parts in the file does not matter. aToB decides the side: B and M curves and the matrix sit at
// the output for 'mAB ' and at the input for 'mBA ', and the A curves sit opposite.
bool readMAB(sTagIO& io, uint32_t size, cLUT& lut, bool aToB) {
  QDataStream& s = *io.stream;
  quint8 in8 = 0, out8 = 0;
  quint16 pad = 0;
  quint32 offB = 0, offMatrix = 0, offM = 0, offClut = 0, offA = 0;
  s >> in8 >> out8 >> pad >> offB >> offMatrix >> offM >> offClut >> offA;
  if (!ok(s)) return false;
  const int inputs = in8, outputs = out8;
  if (!checkLayout(s, inputs, outputs, false, nullptr)) return false;
  // Sets the channel counts without a grid, as readClutElement asks the LUT for them. If a CLUT
  // follows, that function allocates again with the real grid.
  lut.allocateClut(0, inputs, outputs);

  if (offB) {
    if (!seekWithin(s, offB)) return false;
    if (!readCurveSet(io, lut, aToB ? cLUT::kStageOutput : cLUT::kStageInput, aToB ? outputs : inputs, size))
      return false;
  }
  if (offMatrix) {
    if (!seekWithin(s, offMatrix)) return false;
    if (!readMatrixElement(s, lut, aToB ? cLUT::kOutputMatrix : cLUT::kInputMatrix)) return false;
  }
  if (offM) {
    if (!seekWithin(s, offM)) return false;
    if (!readCurveSet(io, lut, aToB ? cLUT::kStageOutputM : cLUT::kStageInputM, aToB ? outputs : inputs, size))
      return false;
  }
  if (offClut) {
    if (!seekWithin(s, offClut)) return false;
    if (!readClutElement(s, lut, size)) return false;
  }
  if (offA) {
    if (!seekWithin(s, offA)) return false;
    if (!readCurveSet(io, lut, aToB ? cLUT::kStageInput : cLUT::kStageOutput, aToB ? inputs : outputs, size))
      return false;
  }

  const cProfile& p = *io.profile;
  if (p.pcs == kSigLab && p.isVersion4()) {
    if (aToB && sigIn(io.sig, {"A2B0", "A2B1", "A2B2", "pre0", "pre1", "pre2", "gamt"})) {
      lut.setFlag(cLUT::kLabV4ToV2, true);
    } else if (!aToB && sigIn(io.sig, {"B2A0", "B2A1", "B2A2", "pre0", "pre1", "pre2", "gamt"})) {
      lut.setFlag(cLUT::kLabV2ToV4, true);
      lut.setFlag(cLUT::kLabV4ToV2, true);
    }
  }
  return ok(s);
}

}  // namespace

// Reads the 8-byte head and hands the rest to the reader for that type. A false return comes with
// an error status on the stream, and the LUT may then be partly filled.
bool readLutElement(sTagIO& io, uint32_t size, cLUT& lut) {
  QDataStream& s = *io.stream;
  quint32 type = 0, reserved = 0;
  s >> type >> reserved;
  if (!ok(s)) return false;
  if (type == 0) {
    qCCritical(lcCmm, "Bad icTagBase\n");
    markCorrupt(s);
    return false;
  }
  lut.setTypeSignature(type);
  switch (type) {
  case kTypeMAB: return readMAB(io, size, lut, true);
  case kTypeMBA: return readMAB(io, size, lut, false);
  case kTypeMft1: return readMft(io, size, lut, true);
  case kTypeMft2: return readMft(io, size, lut, false);
  }
  qCCritical(lcCmm, "Bad tag signature %x found\n", type);
  markCorrupt(s);
  return false;
}

}  // namespace Tavro::CMM
