/*
 * Holds an image as one buffer per channel code and moves rows, bands and whole planes in and out
 * of it. Copies of an image share their buffers, so writes to samples go through writable() or
 * takeSpare(), which first give this image a buffer of its own, while const reads use the shared
 * one. Turning builds new buffers instead of moving samples in place. Width, height, colour mode,
 * depth and alpha must be set before allocate(), since the offsets are computed from them.
 */
#include "master/HostImage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Tavro::Master {

std::vector<uint8_t> HostImage::colorChannels(int8_t mode) {
  switch (mode) {
  case HostRGB: return {HostRed, HostGreen, HostBlue};
  case HostLab: return {HostLabL, HostLabA, HostLabB};
  case HostGrey: return {HostGreyChannel};
  case HostCMYK: return {HostCyan, HostMagenta, HostYellow, HostBlack};
  default: return {};
  }
}

const char* HostImage::colorModeName(int8_t mode) {
  switch (mode) {
  case HostRGB: return "RGB";
  case HostLab: return "Lab";
  case HostGrey: return "grey";
  case HostCMYK: return "CMYK";
  default: return "unknown";
  }
}

std::vector<uint8_t> HostImage::channels() const {
  auto list = colorChannels(colorMode);
  if (hasAlpha) list.push_back(HostAlpha);
  return list;
}

// Answers from the planes held, not from colorMode or hasAlpha, so it is false for every code
// until allocate() has run.
bool HostImage::hasChannel(uint8_t code) const {
  return m_planes.count(code) != 0;
}

// Replacing the map only drops this image's references; a copy that shares the old planes keeps
// them.
void HostImage::allocate() {
  m_planes.clear();
  for (uint8_t code : channels()) m_planes[code] = std::make_shared<Plane>(rowBytes() * size_t(height));
}

// With wholePlane the old samples are not carried over to the new buffer, so the caller must then
// overwrite all of them. A code without a plane throws from at().
HostImage::Plane& HostImage::writable(uint8_t code, bool wholePlane) {
  std::shared_ptr<Plane>& plane = m_planes.at(code);
  if (plane.use_count() > 1)
    plane = wholePlane ? std::make_shared<Plane>(plane->size()) : std::make_shared<Plane>(*plane);
  return *plane;
}

// Asks for a full copy because the plane's other rows must survive. On a non-const image even a
// mere read through this overload detaches a shared plane.
uint8_t* HostImage::row(uint8_t code, int y) {
  return writable(code, false).data() + rowBytes() * size_t(y);
}

const uint8_t* HostImage::row(uint8_t code, int y) const {
  return m_planes.at(code)->data() + rowBytes() * size_t(y);
}

void HostImage::eightBitRow(uint8_t code, int y, uint8_t* out, size_t step) const {
  const uint8_t* in = row(code, y);
  if (bytesPerChannel == 1) {
    for (int x = 0; x < width; ++x) out[size_t(x) * step] = in[x];
    return;
  }
  const auto* wide = reinterpret_cast<const uint16_t*>(in);
  // Adding half the divisor rounds to nearest: 128 gives 65407 / 65535 = 0, 129 gives 65662 /
  // 65535 = 1. The largest sum, 16744192, fits 32 bits.
  for (int x = 0; x < width; ++x) out[size_t(x) * step] = uint8_t((wide[x] * 255u + 32767u) / 65535u);
}

bool HostImage::contains(const HostRect& r) const {
  return r.left < r.right && r.top < r.bottom && r.right <= uint32_t(width) && r.bottom <= uint32_t(height);
}

// Needs left <= right and top <= bottom, as contains() ensures; the factors are widened before
// multiplying so a large band does not overflow 32 bits.
uint64_t HostImage::bandBytes(const HostRect& r) const {
  return uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top) * uint64_t(bytesPerChannel);
}

void HostImage::readBand(uint8_t code, const HostRect& r, uint8_t* out) const {
  const size_t n = size_t(r.right - r.left) * size_t(bytesPerChannel);
  for (uint32_t y = r.top; y < r.bottom; ++y, out += n)
    std::memcpy(out, row(code, int(y)) + size_t(r.left) * size_t(bytesPerChannel), n);
}

const uint8_t* HostImage::packedBand(uint8_t code, const HostRect& r) const {
  if (r.left != 0 || r.right != uint32_t(width)) return nullptr;
  return row(code, int(r.top));
}

uint8_t* HostImage::packedBand(uint8_t code, const HostRect& r) {
  if (r.left != 0 || r.right != uint32_t(width)) return nullptr;
  // Full width alone is not enough to skip the copy: the rows above and below the band must keep
  // their samples.
  const bool whole = r.top == 0 && r.bottom == uint32_t(height);
  return writable(code, whole).data() + rowBytes() * size_t(r.top);
}

void HostImage::writeBand(uint8_t code, const HostRect& r, const uint8_t* in) {
  const size_t n = size_t(r.right - r.left) * size_t(bytesPerChannel);
  for (uint32_t y = r.top; y < r.bottom; ++y, in += n)
    std::memcpy(row(code, int(y)) + size_t(r.left) * size_t(bytesPerChannel), in, n);
}

std::vector<uint8_t> HostImage::sharedPlanes() const {
  std::vector<uint8_t> codes;
  for (const auto& [code, plane] : m_planes)
    if (plane.use_count() > 1) codes.push_back(code);
  return codes;
}

// Once the spare is in place the plane has a single holder, so the write that follows finds
// nothing to copy in writable().
void HostImage::takeSpare(uint8_t code, std::shared_ptr<PlaneBuffer> spare, bool wholePlane) {
  const auto it = m_planes.find(code);
  if (it == m_planes.end() || !spare || it->second.use_count() < 2 || spare->size() != it->second->size()) return;
  if (!wholePlane) std::memcpy(spare->data(), it->second->data(), spare->size());
  it->second = std::move(spare);
}

namespace {

// Where pixel (x, y) of the turned picture lies in a picture of w x h,
// for each orientation: x' = ax + bx * x + cx * y, and y' alike.
struct Turn {
  int64_t ax, bx, cx, ay, by, cy;
};

// Here w and h are the size before the turn. For orientation 6 and a 3 x 2 picture, x' = y and y'
// = 1 - x, so the top left pixel of the result comes from (0, 1), the bottom left of the source.
Turn turnFor(int orientation, int64_t w, int64_t h) {
  switch (orientation) {
  case 2: return {w - 1, -1, 0, 0, 0, 1};
  case 3: return {w - 1, -1, 0, h - 1, 0, -1};
  case 4: return {0, 1, 0, h - 1, 0, -1};
  case 5: return {0, 0, 1, 0, 1, 0};
  case 6: return {0, 0, 1, h - 1, -1, 0};
  case 7: return {w - 1, 0, -1, h - 1, -1, 0};
  case 8: return {w - 1, 0, -1, 0, 1, 0};
  default: return {0, 1, 0, 0, 0, 1};
  }
}

// One plane of w x h samples of Bytes each, turned into out (tw x th), in
// blocks so that the reads down a column stay within the cache.
template <size_t Bytes>
void turnPlane(const uint8_t* in, int64_t w, const Turn& t, uint8_t* out, int64_t tw, int64_t th) {
  constexpr int64_t kBlock = 64;
  for (int64_t by = 0; by < th; by += kBlock)
    for (int64_t bx = 0; bx < tw; bx += kBlock)
      for (int64_t y = by; y < std::min(th, by + kBlock); ++y) {
        uint8_t* row = out + size_t(y * tw) * Bytes;
        for (int64_t x = bx; x < std::min(tw, bx + kBlock); ++x) {
          const int64_t sx = t.ax + t.bx * x + t.cx * y, sy = t.ay + t.by * x + t.cy * y;
          std::memcpy(row + size_t(x) * Bytes, in + size_t(sy * w + sx) * Bytes, Bytes);
        }
      }
}

std::shared_ptr<PlaneBuffer> turnedPlane(const PlaneBuffer& in, int bytes, int64_t w, const Turn& t, int64_t tw,
                                         int64_t th) {
  // A turn keeps the number of samples, so the size stays the same even when width and height
  // swap.
  auto out = std::make_shared<PlaneBuffer>(in.size());
  switch (bytes) {
  case 1: turnPlane<1>(in.data(), w, t, out->data(), tw, th); break;
  case 2: turnPlane<2>(in.data(), w, t, out->data(), tw, th); break;
  default: turnPlane<4>(in.data(), w, t, out->data(), tw, th); break;
  }
  return out;
}

}  // namespace

// 6 and 8 are opposite quarter turns; each other orientation undoes itself.
int HostImage::inverseOrientation(int orientation) {
  return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

void HostImage::turn(int orientation) {
  if (orientation < 2 || orientation > 8) return;
  const int64_t w = width, h = height;
  const bool swaps = orientation >= 5;
  const int64_t tw = swaps ? h : w, th = swaps ? w : h;
  const Turn t = turnFor(orientation, w, h);
  // Each plane is read with the old width, so the image's size changes only after the last one is
  // turned. Planes shared with another image stay as they were there.
  for (auto& [code, plane] : m_planes) plane = turnedPlane(*plane, bytesPerChannel, w, t, tw, th);
  for (KeptChannel& kept : keptChannels)
    if (kept.plane) kept.plane = turnedPlane(*kept.plane, bytesPerChannel, w, t, tw, th);
  width = int(tw);
  height = int(th);
}

std::string HostImage::describe() const {
  std::string depth = bytesPerChannel == 4 ? "float" : std::to_string(bytesPerChannel * 8) + "-bit";
  std::string text = std::to_string(width) + "x" + std::to_string(height) + " " + colorModeName(colorMode) + " " +
                     depth + (hasAlpha ? " with alpha" : "");
  if (const size_t n = keptChannels.size(); n > 0)
    text += (hasAlpha ? " and " : " with ") + std::to_string(n) + (n == 1 ? " extra channel" : " extra channels");
  return text;
}

}  // namespace Tavro::Master
