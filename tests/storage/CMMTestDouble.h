#pragma once
// Test stand-in for colour management until the real engine is in the tree:
// pixel-format words, built-in profiles per colour model and a conversion
// that inverts colour channels (so converted samples are recognisable) and
// carries extra channels over, counting its calls.

#include "storage/CMMInterface.h"

#include <atomic>

namespace Tavro::Test {

// Canonical word: colour space, colour channels, extras, sample size code.
constexpr uint32_t cmmWord(uint32_t space, uint32_t colour, uint32_t extras, uint32_t size) {
  return space * 65536 + extras * 128 + colour * 8 + size;
}

uint32_t cmmFromPixelFormat(const Tavro::DataStorage::PixelFormat& f);

class InvertingProcessing : public Tavro::CMM::cProcessing {
public:
  InvertingProcessing(uint32_t in, uint32_t out) : m_in(in), m_out(out) {}
  void Process(const void* input, void* output, int32_t count) override;
  uint32_t inputFormat() const override { return m_in; }
  uint32_t outputFormat() const override { return m_out; }

  static std::atomic<int> calls;
  static std::atomic<long> pixels;

private:
  uint32_t m_in, m_out;
};

// An empty profile of the given data colour space.
Tavro::CMM::ProfilePtr profileOf(uint32_t colorSpace);

// The built-in profile the double hands out for a colour model (1 to 5).
Tavro::CMM::ProfilePtr builtinProfile(int model);

}  // namespace Tavro::Test
