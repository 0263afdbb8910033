#pragma once
// A minimal ICC writer for the build-time profile tools: big-endian fields,
// the few tag elements they need, and the file layout (header, tag table,
// elements on 4-byte boundaries, shared elements written once).

#include "cmm/ColorMath.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Tavro::CMM::Tools {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint32_t v) {
    b.push_back(uint8_t(v));
    return *this;
  }
  Bytes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
  Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
  Bytes& sig(const char* s) {
    for (int i = 0; i < 4; ++i) u8(uint8_t(s[i]));
    return *this;
  }
  Bytes& s15(double v) { return u32(uint32_t(int32_t(std::lround(v * 65536.0)))); }
  Bytes& str(const std::string& s) {
    for (char c : s) u8(uint8_t(c));
    return *this;
  }
  void pad() {
    while (b.size() % 4) b.push_back(0);
  }
};

inline std::vector<uint8_t> textElement(const std::string& s) {
  Bytes e;
  e.sig("text").u32(0).str(s).u8(0);
  return e.b;
}

inline std::vector<uint8_t> descElement(const std::string& s) {
  Bytes e;
  e.sig("desc").u32(0).u32(uint32_t(s.size() + 1)).str(s).u8(0);
  e.u32(0).u32(0);  // no Unicode description
  e.u16(0).u8(0);   // no ScriptCode description
  for (int i = 0; i < 67; ++i) e.u8(0);
  return e.b;
}

inline std::vector<uint8_t> xyzElement(double X, double Y, double Z) {
  Bytes e;
  e.sig("XYZ ").u32(0).s15(X).s15(Y).s15(Z);
  return e.b;
}

inline std::vector<uint8_t> xyzElement(const sXYZ& c) {
  return xyzElement(c.X, c.Y, c.Z);
}

// A pure power curve: 'curv' with one entry, the exponent as u8Fixed8.
inline std::vector<uint8_t> gammaElement(uint16_t gamma8Fixed8) {
  Bytes e;
  e.sig("curv").u32(0).u32(1).u16(gamma8Fixed8);
  return e.b;
}

// 'sf32' with nine numbers by rows.
inline std::vector<uint8_t> sf32Element(const double* m9) {
  Bytes e;
  e.sig("sf32").u32(0);
  for (int i = 0; i < 9; ++i) e.s15(m9[i]);
  return e.b;
}

struct Header {
  uint32_t version;
  const char* deviceClass;
  const char* colorSpace;
  const char* pcs;
};

struct TagEntry {
  const char* sig;
  int element;  // index into the element list
};

inline std::vector<uint8_t> assemble(const Header& h, const std::vector<TagEntry>& tags,
                                     const std::vector<std::vector<uint8_t>>& elements) {
  const uint32_t nTags = uint32_t(tags.size());
  std::vector<uint32_t> offset(elements.size());
  uint32_t pos = 128 + 4 + 12 * nTags;
  for (size_t i = 0; i < elements.size(); ++i) {
    pos = (pos + 3) & ~3u;
    offset[i] = pos;
    pos += uint32_t(elements[i].size());
  }
  const uint32_t size = (pos + 3) & ~3u;
  Bytes f;
  f.u32(size).sig("TVRO").u32(h.version).sig(h.deviceClass).sig(h.colorSpace).sig(h.pcs);
  f.u16(2026).u16(1).u16(1).u16(0).u16(0).u16(0);
  // Platform, flags, manufacturer, model, attributes (8 bytes) and intent fill
  // bytes 40 to 67, so the illuminant lands at byte 68 where readers take it
  // from: every transform that compensates black in XYZ (version-4
  // perceptual ones among them) scales by it.
  f.sig("acsp").u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  f.s15(0.9642).s15(1.0).s15(0.8249).sig("TVRO");
  while (f.b.size() < 128) f.u8(0);
  f.u32(nTags);
  for (const TagEntry& t : tags)
    f.sig(t.sig).u32(offset[size_t(t.element)]).u32(uint32_t(elements[size_t(t.element)].size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    f.pad();
    f.b.insert(f.b.end(), elements[i].begin(), elements[i].end());
  }
  f.pad();
  return f.b;
}

inline bool writeFile(const std::vector<uint8_t>& bytes, const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace Tavro::CMM::Tools
