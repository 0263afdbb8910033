#include "cmm/ProfileFaults.h"

#include "cmm/ColorFormat.h"
#include "cmm/LUT.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Tavro::CMM {

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kEntryBytes = 12;
constexpr size_t kIdAt = 84, kIdBytes = 16;
constexpr size_t kFlagsAt = 44, kIntentAt = 64;

// The profile's bytes, read big-endian where they are there.
class Bytes {
public:
  Bytes(const void* data, size_t size) : m_p(static_cast<const uint8_t*>(data)), m_size(size) {}
  size_t size() const { return m_size; }
  bool has(size_t at, size_t n) const { return at <= m_size && n <= m_size - at; }
  uint32_t u32(size_t at) const {
    return uint32_t(m_p[at]) << 24 | uint32_t(m_p[at + 1]) << 16 | uint32_t(m_p[at + 2]) << 8 | uint32_t(m_p[at + 3]);
  }
  uint16_t u16(size_t at) const { return uint16_t(m_p[at] << 8 | m_p[at + 1]); }
  const uint8_t* at(size_t i) const { return m_p + i; }

private:
  const uint8_t* m_p;
  size_t m_size;
};

std::string sigText(uint32_t sig) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    const char c = char(sig >> (24 - 8 * i));
    s += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return s;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// The gamma of the curve element at `at` when it is a plain gamma (a 'curv'
// of one entry, or a 'para' of any type) and not above 0, with its element's
// length rounded up to whole words; false when the element is no curve or
// has a sound gamma. length is set for every curve element.
bool badGamma(const Bytes& b, size_t at, double& gamma, size_t& length) {
  length = 0;
  if (!b.has(at, 12)) return false;
  const uint32_t type = b.u32(at);
  if (type == iccSig("curv")) {
    const uint32_t count = b.u32(at + 8);
    length = (12 + 2 * size_t(count) + 3) & ~size_t(3);
    if (count != 1 || !b.has(at + 12, 2)) return false;
    gamma = b.u16(at + 12) / 256.0;
    return gamma <= 0;
  }
  if (type == iccSig("para")) {
    if (!b.has(at, 16)) return false;
    static const int kParams[5] = {1, 3, 4, 5, 7};
    const uint16_t kind = b.u16(at + 8);
    length = (12 + 4 * size_t(kind < 5 ? kParams[kind] : 1) + 3) & ~size_t(3);
    gamma = int32_t(b.u32(at + 12)) / 65536.0;
    return gamma <= 0;
  }
  return false;
}

// The first curve of gamma 0 or below among the curves of an 'mAB ' or
// 'mBA ' element at `at`.
bool badTableCurve(const Bytes& b, size_t at, size_t size, double& gamma) {
  if (!b.has(at, 32) || size < 32) return false;
  const uint32_t type = b.u32(at);
  if (type != iccSig("mAB ") && type != iccSig("mBA ")) return false;
  const int in = b.at(at + 8)[0], out = b.at(at + 9)[0];
  const bool toPcs = type == iccSig("mAB ");
  // B and M curves sit on the connection space's side, A curves on the
  // device's.
  const struct {
    size_t offsetAt;
    int count;
  } sets[] = {{12, toPcs ? out : in}, {20, toPcs ? out : in}, {28, toPcs ? in : out}};
  for (const auto& set : sets) {
    const uint32_t offset = b.u32(at + set.offsetAt);
    if (offset == 0 || offset >= size) continue;
    size_t curve = at + offset;
    for (int k = 0; k < set.count; ++k) {
      size_t length = 0;
      if (badGamma(b, curve, gamma, length)) return true;
      if (length == 0) break;
      curve += length;
    }
  }
  return false;
}

// The channel counts a table of the tag takes in a device profile of the
// given spaces; false for tags of other shapes.
bool tableShape(uint32_t tag, int device, int pcs, int& in, int& out) {
  if (tag == iccSig("A2B0") || tag == iccSig("A2B1") || tag == iccSig("A2B2")) return in = device, out = pcs, true;
  if (tag == iccSig("B2A0") || tag == iccSig("B2A1") || tag == iccSig("B2A2")) return in = pcs, out = device, true;
  if (tag == iccSig("gamt")) return in = pcs, out = 1, true;
  return false;
}

bool isDeviceClass(uint32_t c) {
  return c == iccSig("scnr") || c == iccSig("mntr") || c == iccSig("prtr") || c == iccSig("spac");
}

std::string damageOf(const Bytes& b, const cProfile& profile, sProfileFaults::eDamage& kind) {
  if (!b.has(0, kHeaderBytes + 4)) return {};
  const uint32_t claimed = b.u32(0);
  if (claimed > b.size()) {
    kind = sProfileFaults::eDamage::kCutShort;
    return "it is cut short: its header counts " + std::to_string(claimed - b.size()) + " bytes more than there are";
  }
  kind = sProfileFaults::eDamage::kNonsense;
  const uint32_t count = b.u32(kHeaderBytes);
  for (uint32_t i = 0; i < count && b.has(kHeaderBytes + 4 + kEntryBytes * i, kEntryBytes); ++i) {
    const size_t entry = kHeaderBytes + 4 + kEntryBytes * i;
    const uint32_t sig = b.u32(entry), offset = b.u32(entry + 4), size = b.u32(entry + 8);
    if (!b.has(offset, size)) continue;
    double gamma = 0;
    size_t length = 0;
    if (badGamma(b, offset, gamma, length)) return "its curve '" + sigText(sig) + "' has a gamma of " + number(gamma);
    if (badTableCurve(b, offset, size, gamma))
      return "a curve of its '" + sigText(sig) + "' table has a gamma of " + number(gamma);
  }
  if (isDeviceClass(profile.deviceClass)) {
    const int device = channelsOf(profile.colorSpace), pcs = channelsOf(profile.pcs);
    for (const auto& [sig, value] : profile.tags()) {
      int in = 0, out = 0;
      const cLUT* lut = std::get_if<cLUT>(value.get());
      if (!lut || !tableShape(sig, device, pcs, in, out)) continue;
      if (lut->inputChannels() != in || lut->outputChannels() != out)
        return "its '" + sigText(sig) + "' table has " + std::to_string(lut->inputChannels()) + " inputs and " +
               std::to_string(lut->outputChannels()) + " outputs where " + std::to_string(in) + " and " +
               std::to_string(out) + " belong";
    }
  }
  kind = sProfileFaults::eDamage::kNone;
  return {};
}

// Before version 4 the ID's bytes were reserved, and older writers left
// other things there.
bool idMismatch(const Bytes& b, const cProfile& profile) {
  if (!profile.isVersion4() || !b.has(kIdAt, kIdBytes)) return false;
  static const uint8_t kNoId[kIdBytes] = {};
  if (std::memcmp(b.at(kIdAt), kNoId, kIdBytes) == 0) return false;
  // The profile is as long as its header says, where that is less.
  const size_t length = std::min<size_t>(b.size(), b.u32(0));
  if (length < kIdAt + kIdBytes) return false;
  QByteArray summed(reinterpret_cast<const char*>(b.at(0)), int(length));
  std::memset(summed.data() + kFlagsAt, 0, 4);
  std::memset(summed.data() + kIntentAt, 0, 4);
  std::memset(summed.data() + kIdAt, 0, kIdBytes);
  const QByteArray md5 = QCryptographicHash::hash(summed, QCryptographicHash::Md5);
  return std::memcmp(md5.constData(), b.at(kIdAt), kIdBytes) != 0;
}

}  // namespace

sProfileFaults profileFaults(const void* data, size_t size, const cProfile& profile) {
  const Bytes b(data, size);
  sProfileFaults f;
  f.why = damageOf(b, profile, f.damage);
  f.idMismatch = idMismatch(b, profile);
  return f;
}

}  // namespace Tavro::CMM
