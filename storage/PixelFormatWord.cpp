/*
 * Classifies a storage format by its colour channels and encodes it as a colour-management format
 * word. Both functions compare the format's colour bits with the same table, so a model needs its
 * exact set of channels. The encoder then checks that the colours are adjacent and in order, and
 * that the extra channels sit together on one side. A layout the word cannot express gives 0.
 */
#include "cmm/CmmLog.h"
#include "storage/CMMInterface.h"
#include "storage/ChannelTraits.h"

namespace Tavro::DataStorage {

namespace {

// One colour model: its exact colour bits, the number colorModelOf() returns, its code in the
// word, and its range of consecutive ids.
struct sModel {
  uint32_t mask;
  int model;
  uint32_t code;
  int first, last;
};
constexpr sModel kModels[] = {
    {kGreyBits, 1, CMM::Word::kCsGray, kGreyId, kGreyId},
    {kRgbBits, 2, CMM::Word::kCsRgb, kRedId, kBlueId},
    {kCmykBits, 3, CMM::Word::kCsCmyk, kCyanId, kBlackId},
    {kLabBits, 4, CMM::Word::kCsLab, kLightnessId, kLabBId},
};

// Placeholders (id 0) count as extras too.
bool isExtraId(int id) {
  return id < kGreyId || id > kIndexId;
}

}  // namespace

// Extras do not matter here: red, green, blue and alpha give 2, while red alone matches nothing
// and gives 0.
int colorModelOf(const PixelFormat& f) {
  const uint32_t m = f.channelMask() & kColourBits;
  for (const sModel& s : kModels)
    if (m == s.mask) return s.model;
  return m == kIndexBits ? 5 : 0;
}

uint32_t cmmFromPixelFormat(const PixelFormat& f) {
  if (f.count > 0 && f.commonType == 0) {
    qCCritical(lcCmm, "Not identical pixel type in Tavro pixel format not supported\n");
    return 0;
  }
  const uint32_t m = f.channelMask() & kColourBits;
  const sModel* model = nullptr;
  for (const sModel& s : kModels)
    if (m == s.mask) model = &s;
  if (!model) return 0;
  const int colours = model->last - model->first + 1;
  bool reversed = false;
  if (colours > 1) {
    bool up = true, down = true;
    // Neighbouring ids must be neighbours in the pixel, all in the same direction. Blue, green,
    // red puts red at 2, green at 1 and blue at 0, so each step is -1 and the order is reversed.
    for (int id = model->first; id < model->last; ++id) {
      const int a = f.position(id), b = f.position(id + 1);
      if (b != a + 1) up = false;
      if (b != a - 1) down = false;
    }
    if (!up && !down) return 0;
    reversed = !up;
  }
  uint32_t size;
  switch (f.commonType) {
  case kTypeU8: size = 1; break;
  case kTypeU16: size = 2; break;
  case kTypeF32: size = 0; break;
  default: return 0;
  }
  const int extras = f.count - colours;
  uint32_t word = model->code * 65536u + uint32_t(colours) * 8u + size + (reversed ? CMM::Word::kReverse : 0u);
  if (extras <= 0) return word;
  // The extras count has three bits in the word, starting at bit 7.
  if (extras > 7) return 0;
  word += uint32_t(extras) * 128u;
  // The last entry tells which side the extras are on; the loops then make sure that no colour is
  // among them.
  if (isExtraId(f.channels[f.count - 1].id)) {
    for (int i = f.count - extras; i < f.count; ++i)
      if (!isExtraId(f.channels[i].id)) return 0;
    // Matches how pixelFormatFromCMM() rotates first and reverses second: blue, green, red, alpha
    // needs both flags, alpha, blue, green, red only the reversal.
    return word + (reversed ? CMM::Word::kLastFirst : 0u);
  }
  for (int i = 0; i < extras; ++i)
    if (!isExtraId(f.channels[i].id)) return 0;
  return word + (reversed ? 0u : CMM::Word::kLastFirst);
}

}  // namespace Tavro::DataStorage
