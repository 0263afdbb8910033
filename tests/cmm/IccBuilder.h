/*
 * Assembles big-endian ICC data in memory. The element builders return finished tag elements, a
 * layout lists them, and makeProfile joins header, tag directory and data into one buffer.
 * Directory entries and the size word are first written as zeros and patched once the offsets are
 * known. Overrides of zero or more replace computed values unchecked, so a profile can contradict
 * itself on purpose.
 */
#pragma once
// Writes ICC bytes for tests: tag elements and whole profiles, with knobs to
// break the header and the directory.

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavro::Test {

struct Bytes {
  std::vector<uint8_t> b;
  // Keeps the low eight bits only, which lets u16 pass v >> 8 unmasked. Returning the object
  // allows calls to be chained.
  Bytes& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& u16(uint32_t v) {
    u8(v >> 8);
    return u8(v);
  }
  Bytes& u32(uint32_t v) {
    u16(v >> 16);
    return u16(v & 0xFFFF);
  }
  // Signed 16.16 fixed point: -1.5 becomes -98304, written as FF FE 80 00. There is no range
  // check, so v must lie from -32768 to just below 32768.
  Bytes& s15(double v) { return u32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0)))); }
  // Reads exactly four characters, so shorter names need padding, as in "XYZ ".
  Bytes& sig(const char* s) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(s[i]));
    return *this;
  }
  Bytes& raw(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  Bytes& str(const std::string& s) {
    for (char c : s) u8(static_cast<uint8_t>(c));
    return *this;
  }
  Bytes& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  Bytes& pad4() {
    while (b.size() % 4) u8(0);
    return *this;
  }
  size_t size() const { return b.size(); }
};

inline Bytes head(const char* type) {
  Bytes e;
  e.sig(type).u32(0);
  return e;
}

inline std::vector<uint8_t> xyzElem(double x, double y, double z) {
  return head("XYZ ").s15(x).s15(y).s15(z).b;
}
// An empty table means identity, and a single entry is a gamma in 8.8 fixed point: 2.2 is passed
// as 563.
inline std::vector<uint8_t> curvElem(const std::vector<uint16_t>& s) {
  Bytes e = head("curv");
  e.u32(static_cast<uint32_t>(s.size()));
  for (uint16_t v : s) e.u16(v);
  return e.b;
}
inline std::vector<uint8_t> paraElem(int fn, const std::vector<double>& p) {
  Bytes e = head("para");
  e.u16(fn).u16(0);
  for (double v : p) e.s15(v);
  return e.b;
}
inline std::vector<uint8_t> textElem(const std::string& s) {
  return head("text").str(s).b;
}
// The count includes the terminating zero. With zeroCount it claims 0, but the text still follows.
inline std::vector<uint8_t> descElem(const std::string& s, bool zeroCount = false) {
  Bytes e = head("desc");
  e.u32(zeroCount ? 0 : static_cast<uint32_t>(s.size() + 1)).str(s).u8(0);
  // Empty Unicode and ScriptCode parts; the latter has a fixed field of 67 bytes even when unused.
  e.u32(0).u32(0).u16(0).u8(0).zeros(67);
  return e.b;
}
struct MlucRecord {
  const char* lang;
  const char* country;
  QString text;
};
inline std::vector<uint8_t> mlucElem(const std::vector<MlucRecord>& recs, uint32_t recordSize = 12) {
  Bytes e = head("mluc");
  e.u32(static_cast<uint32_t>(recs.size())).u32(recordSize);
  // Text offsets count from the start of the element: 8 bytes of head, 4 of count, 4 of record
  // size, then the records. With two records the first text starts at 40. recordSize changes only
  // the declared number, never this layout.
  uint32_t off = 16 + 12 * static_cast<uint32_t>(recs.size());
  for (const MlucRecord& r : recs) {
    e.u8(r.lang[0]).u8(r.lang[1]).u8(r.country[0]).u8(r.country[1]);
    // QString counts UTF-16 units, so twice its size is the length in bytes.
    e.u32(static_cast<uint32_t>(r.text.size() * 2)).u32(off);
    off += static_cast<uint32_t>(r.text.size() * 2);
  }
  for (const MlucRecord& r : recs)
    for (QChar c : r.text) e.u16(c.unicode());
  return e.b;
}

struct Tag {
  std::string sig;
  std::vector<uint8_t> data;
  // Overrides for broken directories.
  int64_t offset = -1;
  int64_t size = -1;
  int shareWith = -1;  // index of an earlier tag whose element this entry reuses
};

struct ProfileLayout {
  uint32_t version = 0x02100000;
  std::string deviceClass = "mntr";
  std::string colorSpace = "RGB ";
  std::string pcs = "XYZ ";
  std::string magic = "acsp";
  uint32_t flags = 0;
  std::vector<Tag> tags;
  int64_t countOverride = -1;
  int64_t sizeOverride = -1;
  int64_t truncateTo = -1;
};

inline std::vector<uint8_t> makeProfile(const ProfileLayout& p) {
  Bytes h;
  h.u32(0).sig("lcms").u32(p.version).sig(p.deviceClass.c_str()).sig(p.colorSpace.c_str()).sig(p.pcs.c_str());
  h.u16(2020).u16(5).u16(17).u16(13).u16(14).u16(15);
  h.sig(p.magic.c_str()).sig("APPL").u32(p.flags).sig("none").u32(7).u32(0x11223344).u32(0).u32(1);
  h.s15(0.9642).s15(1.0).s15(0.8249).sig("test");
  for (int i = 0; i < 16; ++i) h.u8(i + 1);
  // Fills the header from 100 to 128 bytes, which puts the tag count at 128 and the directory at
  // 132.
  h.zeros(28);
  const uint32_t n = static_cast<uint32_t>(p.tags.size());
  h.u32(p.countOverride >= 0 ? static_cast<uint32_t>(p.countOverride) : n);
  const size_t dirStart = h.size();
  h.zeros(12 * n);
  std::vector<uint32_t> offs(n), sizes(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Tag& t = p.tags[i];
    // The shared tag must come earlier in the list; a later one would still have offset and size 0
    // here.
    if (t.shareWith >= 0) {
      offs[i] = offs[static_cast<size_t>(t.shareWith)];
      sizes[i] = sizes[static_cast<size_t>(t.shareWith)];
    } else {
      // Aligns the element's start before its offset is taken. The recorded size leaves the
      // padding out.
      h.pad4();
      offs[i] = static_cast<uint32_t>(h.size());
      sizes[i] = static_cast<uint32_t>(t.data.size());
      h.raw(t.data);
    }
  }
  h.pad4();
  for (uint32_t i = 0; i < n; ++i) {
    const Tag& t = p.tags[i];
    const uint32_t off = t.offset >= 0 ? static_cast<uint32_t>(t.offset) : offs[i];
    const uint32_t sz = t.size >= 0 ? static_cast<uint32_t>(t.size) : sizes[i];
    Bytes e;
    e.sig(t.sig.c_str()).u32(off).u32(sz);
    // Overwrites the reserved 12 bytes in place, so the offsets already taken stay true.
    std::copy(e.b.begin(), e.b.end(), h.b.begin() + static_cast<long>(dirStart + 12 * i));
  }
  const uint32_t total = p.sizeOverride >= 0 ? static_cast<uint32_t>(p.sizeOverride) : static_cast<uint32_t>(h.size());
  for (int i = 0; i < 4; ++i) h.b[static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (24 - 8 * i));
  // Cuts after the size word is written, so the header still states the full length.
  if (p.truncateTo >= 0) h.b.resize(static_cast<size_t>(p.truncateTo));
  return h.b;
}

}  // namespace Tavro::Test
