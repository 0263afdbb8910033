/*
 * Keeps the list of channels in an interleaved pixel together with the values derived from it:
 * byte offsets, pixel size, the position of each id and the type shared by the entries. The
 * constructors and the placeholder functions first collect entries, through push() or by copying,
 * and then call computeLayout() once. append() instead updates the derived values itself, so a
 * format can grow one entry at a time. An id of 0 marks a placeholder, which takes up bytes but
 * stands for no channel.
 */
#include "storage/PixelFormat.h"

#include "storage/ChannelTraits.h"

#include <QLoggingCategory>
#include <cstring>

namespace Tavro::DataStorage {

namespace {
Q_LOGGING_CATEGORY(lcFormat, "lib.ds")

// 2^(-t-1) bytes for the typed codes, t bytes for untyped elements.
constexpr int entrySize(int type) {
  return type < 0 ? (1 << (-type - 1)) : type;
}
}  // namespace

PixelFormat::PixelFormat() {
  reset();
}

// Entries come in ascending id order. An empty mask skips the loop by starting at 32, because
// __builtin_ctz(0) is undefined.
PixelFormat::PixelFormat(ChannelSet mask, int type) : PixelFormat() {
  for (int id = mask ? __builtin_ctz(mask) : 32; id < 32; ++id)
    if (mask & (1u << id)) push(id, type);
  computeLayout();
}

PixelFormat::PixelFormat(const int* ids, int type) : PixelFormat() {
  if (ids)
    for (int i = 0; ids[i] != -1 && count < kMaxEntries; ++i) push(ids[i], type);
  computeLayout();
}

PixelFormat::PixelFormat(const int* ids, size_t n, int type) : PixelFormat() {
  for (size_t i = 0; ids && i < n; ++i) push(ids[i], type);
  computeLayout();
}

PixelFormat::PixelFormat(const Entry* pairs) : PixelFormat() {
  if (pairs)
    for (int i = 0; pairs[i].id != -1 && count < kMaxEntries; ++i) push(pairs[i].id, pairs[i].type);
  computeLayout();
}

// Only the id is cleared; the type stays, so the pixel keeps its size and the other channels their
// offsets. Masking alpha in a four-byte blue, green, red, alpha format still leaves four bytes.
PixelFormat PixelFormat::withPlaceholders(const PixelFormat& f, ChannelSet mask) {
  PixelFormat r = f;
  for (int i = 0; i < r.count; ++i)
    if (r.channels[i].id < 32 && (mask & (1u << r.channels[i].id))) r.channels[i].id = 0;
  r.computeLayout();
  return r;
}

// Unlike withPlaceholders(), this closes the gaps: the remaining entries move together and
// pixelSize shrinks.
PixelFormat PixelFormat::withoutPlaceholders(const PixelFormat& f) {
  PixelFormat r;
  for (int i = 0; i < f.count; ++i)
    if (f.channels[i].id != 0) r.push(f.channels[i].id, f.channels[i].type);
  r.computeLayout();
  return r;
}

PixelFormat PixelFormat::qimageFormat() {
  static const int ids[] = {kBlueId, kGreenId, kRedId, kAlphaId};
  return PixelFormat(ids, 4, kTypeU8);
}

// Filling with 0xFF bytes makes each int8_t position -1, which position() and has() read as
// absent.
void PixelFormat::reset() {
  std::memset(channels, 0, sizeof channels);
  std::memset(offsets, 0, sizeof offsets);
  std::memset(positions, 0xFF, sizeof positions);
  count = 0;
  pixelSize = 0;
  commonType = 0;
}

bool PixelFormat::push(int id, int type) {
  // The position table and the entry arrays are fixed: anything beyond them
  // is refused rather than written past the arrays.
  if (id < 0 || id > kLastPlaneId) {
    qCCritical(lcFormat, "PixelFormat: ChannelId %d out of range, entry dropped\n", id);
    return false;
  }
  if (count >= kMaxEntries) {
    qCCritical(lcFormat, "PixelFormat: more than %d entries, ChannelId %d dropped\n", kMaxEntries, id);
    return false;
  }
  channels[count] = {id, type};
  ++count;
  return true;
}

// The new entry starts where the pixel ended: a two-byte type added to a four-byte format gets
// offset 4 and makes pixelSize 6. A refused entry leaves the layout untouched.
bool PixelFormat::append(int id, int type) {
  const int i = count;
  if (!push(id, type)) return false;
  offsets[i] = uint32_t(pixelSize);
  pixelSize += entrySize(type);
  if (id != 0) {
    positions[id] = int8_t(i);
    // The first real entry decides; placeholders leave the type alone.
    if (i == 0)
      commonType = type;
    else if (commonType != type)
      commonType = 0;
  }
  return true;
}

// The entries behind the removed one move down a place, so their order holds while their offsets
// and positions must be computed again.
void PixelFormat::remove(int id) {
  const int p = position(id);
  if (p < 0) return;
  for (int i = p; i + 1 < count; ++i) channels[i] = channels[i + 1];
  --count;
  channels[count] = {0, 0};
  computeLayout();
}

// push() admits ids up to 30 only, which keeps the shift inside 32 bits; a placeholder sets bit 0.
ChannelSet PixelFormat::channelMask() const {
  ChannelSet m = 0;
  for (int i = 0; i < count; ++i) m |= 1u << channels[i].id;
  return m;
}

// Order counts: the same channels in another sequence compare unequal.
bool PixelFormat::operator==(const PixelFormat& o) const {
  if (count != o.count || pixelSize != o.pixelSize) return false;
  for (int i = 0; i < count; ++i)
    if (channels[i].id != o.channels[i].id || channels[i].type != o.channels[i].type) return false;
  return true;
}

// Entries are packed without padding: one byte followed by four gives offsets 0 and 1 and a
// pixelSize of 5. Differing types leave commonType at 0, and for a repeated id the first position
// is kept.
void PixelFormat::computeLayout() {
  std::memset(positions, 0xFF, sizeof positions);
  pixelSize = 0;
  commonType = count > 0 ? channels[0].type : 0;
  for (int i = 0; i < count; ++i) {
    offsets[i] = uint32_t(pixelSize);
    const int id = channels[i].id;
    if (positions[id] == -1) positions[id] = int8_t(i);
    pixelSize += entrySize(channels[i].type);
    if (channels[i].type != commonType) commonType = 0;
  }
  for (int i = count; i < kMaxEntries; ++i) offsets[i] = 0;
}

}  // namespace Tavro::DataStorage
