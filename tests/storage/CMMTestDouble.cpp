/*
 * Stands in for a colour management engine with a conversion whose result a test can predict:
 * colour samples become 1 - v, extra channels are carried over. A pixel format travels as a 32-bit
 * word: sample size code in bits 0 to 2, colour count from bit 3, extras from bit 7, order flags
 * in bits 10 and 11, colour space from bit 16. convertPixels settles models and profiles first,
 * then gives both words to an InvertingProcessing, which decodes them on each call.
 */
#include "tests/storage/CMMTestDouble.h"

#include <cmath>
#include <cstring>
#include <vector>

using Tavro::DataStorage::PixelFormat;

namespace Tavro::Test {

// Shared by all instances and atomic, so batches processed on several threads are counted without
// loss.
std::atomic<int> InvertingProcessing::calls{0};
std::atomic<long> InvertingProcessing::pixels{0};

namespace {

// The mask keeps bits 1 to 12, so channel 13 does not affect the model: ids 2, 3, 4 and 13 still
// give 2. An incomplete or mixed set of colour channels gives 0.
int modelOf(const PixelFormat& f) {
  switch (f.channelMask() & 0x1FFE) {
    case 0x2: return 1;
    case 0x1C: return 2;
    case 0x1E0: return 3;
    case 0xE00: return 4;
    case 0x1000: return 5;
    default: return 0;
  }
}

double load(const uint8_t* p, uint32_t size) {
  if (size == 1) return p[0] / 255.0;
  if (size == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v / 65535.0;
  }
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

// Integer samples are clamped before scaling so the cast cannot wrap; floats are stored as they
// are. An 8-bit 51 loads as 0.2, inverts to 0.8 and is stored as 204.
void store(uint8_t* p, uint32_t size, double v) {
  if (size == 1) {
    p[0] = uint8_t(std::lround(std::min(1.0, std::max(0.0, v)) * 255.0));
  } else if (size == 2) {
    const uint16_t s = uint16_t(std::lround(std::min(1.0, std::max(0.0, v)) * 65535.0));
    std::memcpy(p, &s, 2);
  } else {
    const float f = float(v);
    std::memcpy(p, &f, 4);
  }
}

}  // namespace

uint32_t cmmFromPixelFormat(const PixelFormat& f) {
  if (f.commonType == 0) return 0;
  uint32_t space = 0, colour = 0;
  switch (f.channelMask() & 0x1FFE) {
    case 0x2: space = 5, colour = 1; break;
    case 0x1C: space = 6, colour = 3; break;
    case 0xE00: space = 4, colour = 3; break;
    case 0x1E0: space = 8, colour = 4; break;
    default: return 0;
  }
  // Codes 1 and 2 are the bytes per sample and 0 means a 4-byte float; 99 marks a type that no
  // word can express.
  const uint32_t size = f.commonType == -1 ? 1 : f.commonType == -2 ? 2 : f.commonType == -3 ? 0 : 99;
  if (size == 99) return 0;
  const uint32_t extras = uint32_t(f.count) - colour;
  // Colour first, ascending (normal) or descending (reversed), extras after.
  bool up = true, down = true;
  for (uint32_t i = 0; i + 1 < colour; ++i) {
    up = up && f.channels[i + 1].id == f.channels[i].id + 1;
    down = down && f.channels[i + 1].id == f.channels[i].id - 1;
  }
  if (colour > 1 && !up && !down) return 0;
  uint32_t w = cmmWord(space, colour, extras, size);
  if (colour > 1 && !up) w |= 1u << 10 | (extras ? 1u << 11 : 0u);
  return w;
}

void InvertingProcessing::Process(const void* input, void* output, int32_t count) {
  if (count <= 0) return;
  ++calls;
  pixels += count;
  // Size code 0 means four bytes, so it has to be replaced before it serves as a step between
  // samples.
  const uint32_t is = (m_in & 7) ? (m_in & 7) : 4, os = (m_out & 7) ? (m_out & 7) : 4;
  const uint32_t ic = (m_in >> 3) & 15, ie = (m_in >> 7) & 7;
  const uint32_t oc = (m_out >> 3) & 15, oe = (m_out >> 7) & 7;
  const int ib = Tavro::DataStorage::bytesPerPixelOfWord(m_in);
  const int ob = Tavro::DataStorage::bytesPerPixelOfWord(m_out);
  // Through a temporary, so input and output may be the same memory.
  std::vector<uint8_t> out(size_t(ob) * size_t(count));
  for (int32_t n = 0; n < count; ++n) {
    const uint8_t* ip = static_cast<const uint8_t*>(input) + size_t(n) * ib;
    uint8_t* op = out.data() + size_t(n) * ob;
    for (uint32_t c = 0; c < oc; ++c) {
      // An output channel without an input counterpart repeats the first one, so one grey sample
      // fills all three of RGB.
      const double v = c < ic ? load(ip + c * is, is) : load(ip, is);
      store(op + c * os, os, 1.0 - v);
    }
    // Extras are not inverted; one the input lacks becomes 1.0, full scale in every sample type.
    for (uint32_t e = 0; e < oe; ++e) store(op + (oc + e) * os, os, e < ie ? load(ip + (ic + e) * is, is) : 1.0);
  }
  std::memcpy(output, out.data(), out.size());
}

Tavro::CMM::ProfilePtr profileOf(uint32_t colorSpace) {
  Tavro::CMM::ProfilePtr p(new Tavro::CMM::cProfile);
  p->colorSpace = colorSpace;
  return p;
}

Tavro::CMM::ProfilePtr builtinProfile(int model) {
  static const Tavro::CMM::ProfilePtr profiles[6] = {
      {}, profileOf(Tavro::CMM::kSigGray),
      profileOf(Tavro::CMM::kSigRgb),
      profileOf(Tavro::CMM::kSigCmyk),
      profileOf(Tavro::CMM::kSigLab),
      profileOf(Tavro::CMM::kSigRgb)};
  // Model 5 is answered with entry 2, so models 2 and 5 share one profile object and compare equal
  // in convertPixels. Other numbers outside 1 to 4 give an empty pointer.
  return model >= 1 && model <= 5 ? profiles[model == 5 ? 2 : model] : Tavro::CMM::ProfilePtr();
}

}  // namespace Tavro::Test

// The entry points colour management provides, as the double.
namespace Tavro::DataStorage {

PixelFormat pixelFormatFromCMM(uint32_t w) {
  if (w & (1u << 13)) return PixelFormat();
  const uint32_t size = w & 7;
  if (size >= 3) return PixelFormat();
  const int type = size == 0 ? -3 : size == 1 ? -1 : -2;
  // Four colour channels and one extra are the most that can be added below.
  int ids[5];
  int n = 0;
  switch ((w >> 16) & 31) {
    case 4: ids[0] = 9, ids[1] = 10, ids[2] = 11, n = 3; break;
    case 5: ids[0] = 1, n = 1; break;
    case 6: ids[0] = 2, ids[1] = 3, ids[2] = 4, n = 3; break;
    case 8: ids[0] = 5, ids[1] = 6, ids[2] = 7, ids[3] = 8, n = 4; break;
    default: break;
  }
  if (((w >> 7) & 7) == 1) ids[n++] = 13;
  if (n > 0 && (w & (1u << 11))) {
    const int last = ids[n - 1];
    for (int i = n - 1; i > 0; --i) ids[i] = ids[i - 1];
    ids[0] = last;
  }
  // The rotation must come before this reversal. With both flags, 2, 3, 4, 13 becomes 13, 2, 3, 4
  // and then 4, 3, 2, 13: colours reversed, the extra still last.
  if (n > 0 && (w & (1u << 10)))
    for (int i = 0; i < n / 2; ++i) std::swap(ids[i], ids[n - 1 - i]);
  return PixelFormat(ids, size_t(n), type);
}

void convertPixels(CMM::cProcessing::ptr_t& result, const PixelFormat& src, CMM::ProfilePtr& srcProfile,
                   const PixelFormat& dst, CMM::ProfilePtr& dstProfile, int, int, int) {
  result.reset();
  const int sm = Tavro::Test::modelOf(src), dm = Tavro::Test::modelOf(dst);
  if (sm == dm && srcProfile == dstProfile) return;
  // Missing profiles are filled in through the caller's references and stay set even when no
  // conversion results. The comparison is then repeated, because an empty profile may just have
  // become the same built-in one as the other side's.
  if (sm && !srcProfile) srcProfile = Tavro::Test::builtinProfile(sm);
  if (dm && !dstProfile) dstProfile = Tavro::Test::builtinProfile(dm);
  if ((sm == dm && srcProfile == dstProfile) || !srcProfile || !dstProfile) return;
  const uint32_t sw = Tavro::Test::cmmFromPixelFormat(src), dw = Tavro::Test::cmmFromPixelFormat(dst);
  if (!sw || !dw) return;
  result = CMM::cProcessing::ptr_t(new Tavro::Test::InvertingProcessing(sw, dw));
}

cManagerCMM_Profile& cManagerCMM_Profile::instance() {
  static cManagerCMM_Profile manager;
  return manager;
}

CMM::ProfilePtr cManagerCMM_Profile::profile(const QString& name) {
  for (int model = 1; model <= 4; ++model)
    if (!name.isEmpty() && name == builtinProfileName(model)) return Tavro::Test::builtinProfile(model);
  return {};
}

}  // namespace Tavro::DataStorage
