#pragma once
// What the storage tests use of colour management: canonical pixel-format
// words, profiles of the real engine (built-ins and Debian's profile files),
// and a fake conversion object handed straight to the plane functions, so
// the copy plumbing can be checked by its calls and recognisable samples.

#include "storage/CMMInterface.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"

#include <QFile>
#include <random>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace Tavro::Test {

// Canonical word: colour space, colour channels, extras, sample size code.
constexpr uint32_t cmmWord(uint32_t space, uint32_t colour, uint32_t extras, uint32_t size) {
  return space * 65536 + extras * 128 + colour * 8 + size;
}

// An empty profile object of the given data colour space: a distinct
// identity for planes and values, from which no transform can be built.
inline Tavro::CMM::ProfilePtr profileOf(uint32_t colorSpace) {
  Tavro::CMM::ProfilePtr p(new Tavro::CMM::cProfile);
  p->colorSpace = colorSpace;
  return p;
}

// A built-in profile of the engine's manager ("*sRGB", "*Gray22", ...).
inline Tavro::CMM::ProfilePtr builtinProfile(const char* name) {
  return Tavro::DataStorage::cManagerCMM_Profile::instance().profile(QString::fromLatin1(name));
}

// The built-in profile of a colour model (1 to 5).
inline Tavro::CMM::ProfilePtr builtinProfile(int model) {
  return Tavro::DataStorage::cManagerCMM_Profile::instance().profile(
      Tavro::DataStorage::cManagerCMM_Profile::builtinProfileName(model));
}

// A profile file read into a fresh profile object; null when it is missing.
inline Tavro::CMM::ProfilePtr fileProfile(const char* path) {
  QFile f(QString::fromLatin1(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  Tavro::CMM::ProfilePtr p(new Tavro::CMM::cProfile);
  return p->loadFromMemory(b.constData(), size_t(b.size())) ? p : Tavro::CMM::ProfilePtr();
}

// Inverts colour channels (so converted samples are recognisable), carries
// extra channels over (1.0 where the input has none), and counts its runs.
class InvertingProcessing : public Tavro::CMM::cProcessing {
public:
  InvertingProcessing(uint32_t in, uint32_t out) : m_in(in), m_out(out) {}
  uint32_t inputFormat() const override { return m_in; }
  uint32_t outputFormat() const override { return m_out; }

  void Process(const void* input, void* output, int32_t count) override {
    if (count <= 0) return;
    ++calls;
    pixels += count;
    const uint32_t is = size(m_in), os = size(m_out);
    const uint32_t ic = (m_in >> 3) & 15, ie = (m_in >> 7) & 7;
    const uint32_t oc = (m_out >> 3) & 15, oe = (m_out >> 7) & 7;
    const int ib = Tavro::DataStorage::bytesPerPixelOfWord(m_in);
    const int ob = Tavro::DataStorage::bytesPerPixelOfWord(m_out);
    // Through a temporary, so input and output may be the same memory.
    std::vector<uint8_t> out(size_t(ob) * size_t(count));
    for (int32_t n = 0; n < count; ++n) {
      const uint8_t* ip = static_cast<const uint8_t*>(input) + size_t(n) * ib;
      uint8_t* op = out.data() + size_t(n) * ob;
      for (uint32_t c = 0; c < oc; ++c) store(op + c * os, os, 1.0 - load(c < ic ? ip + c * is : ip, is));
      for (uint32_t e = 0; e < oe; ++e) store(op + (oc + e) * os, os, e < ie ? load(ip + (ic + e) * is, is) : 1.0);
    }
    std::memcpy(output, out.data(), out.size());
  }

  static inline std::atomic<int> calls{0};
  static inline std::atomic<long> pixels{0};

private:
  static uint32_t size(uint32_t w) { return (w & 7) ? (w & 7) : 4; }
  static double load(const uint8_t* p, uint32_t size) {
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
  static void store(uint8_t* p, uint32_t size, double v) {
    if (size == 1) {
      p[0] = uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    } else if (size == 2) {
      const uint16_t s = uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
      std::memcpy(p, &s, 2);
    } else {
      const float f = float(v);
      std::memcpy(p, &f, 4);
    }
  }

  uint32_t m_in, m_out;
};

using Tavro::DataStorage::ChannelSet;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelFormat;
using Tavro::DataStorage::PixelPlane;
using PlaneRect = Tavro::Detail::RectT<int>;

inline int elementSize(int type) {
  return type == kTypeU8 ? 1 : type == kTypeU16 ? 2 : 4;
}

// n random samples of a channel type (floats in [0, 1]).
inline std::vector<uint8_t> randomSamples(size_t n, int type, unsigned seed) {
  std::mt19937 rng(seed);
  const size_t size = size_t(elementSize(type));
  std::vector<uint8_t> mem(n * size);
  for (size_t i = 0; i < mem.size(); i += size) {
    const uint32_t r = rng();
    if (type == kTypeF32) {
      const float v = float(r % 100001) / 100000.0f;
      std::memcpy(&mem[i], &v, 4);
    } else {
      std::memcpy(&mem[i], &r, size);
    }
  }
  return mem;
}

// Random samples in every channel of the mask, the first tile left uniform
// so the one-pixel path runs too.
inline PixelPlane randomPlane(ChannelSet mask, int type, int w, int h, const Tavro::CMM::ProfilePtr& profile,
                              unsigned seed) {
  PixelPlane p(mask, type, w, h, profile);
  const PixelFormat f(mask, type);
  const std::vector<uint8_t> mem = randomSamples(size_t(w) * h * f.count, type, seed);
  Tavro::DataStorage::tSetData(p, PlaneRect(0, 0, w, h), mem.data(), 0, f);
  for (int i = 0; i < f.count; ++i)
    p.writableChannel(f.channels[i].id)->fill(PlaneRect(0, 0, 64, 64), mem.data() + f.pixelSize * 5 + f.offsets[i]);
  return p;
}

// The rectangle's samples of the mask's channels, interleaved.
inline std::vector<uint8_t> readPlane(const PixelPlane& p, const PlaneRect& r, ChannelSet mask, int type) {
  const PixelFormat f(mask, type);
  std::vector<uint8_t> mem(size_t(r.width()) * r.height() * f.pixelSize);
  Tavro::DataStorage::tGetData(p, r, mem.data(), 0, f);
  return mem;
}

}  // namespace Tavro::Test
