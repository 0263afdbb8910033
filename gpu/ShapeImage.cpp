#include "gpu/ShapeImage.h"

#include "gpu/Decoration.h"
#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"
#include "gpu/ImagePrograms.h"
#include "storage/CMMInterface.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {

constexpr uint32_t kOutlineStyle = 8;

uint32_t g_contentCounter = 0;

CMM::ProfilePtr builtinProfileFor(const DataStorage::PixelPlane& plane) {
  const uint32_t m = plane.channelMask(DataStorage::kPlaneIdBits) & DataStorage::kColourBits;
  int model = 0;
  if (m == 0x2)
    model = 1;
  else if (m == 0x1C)
    model = 2;
  else if (m == 0x1E0)
    model = 3;
  else if (m == 0xE00)
    model = 4;
  else if (m == 0x1000)
    model = 5;
  if (!model) return {};
  return DataStorage::cManagerCMM_Profile::instance().profile(
      DataStorage::cManagerCMM_Profile::builtinProfileName(model));
}

}  // namespace

uint32_t cShapeImage::NextTransaction() {
  ++g_contentCounter;
  if (g_contentCounter == 0) ++g_contentCounter;
  return g_contentCounter;
}

DAffineTransform ShiftedTransform(const DAffineTransform& m, const DPoint& o) {
  DAffineTransform f = m;
  for (int c = 0; c < 3; ++c) f.m[6 + c] = m.m[6 + c] - o.x * m.m[c] - o.y * m.m[3 + c];
  return f;
}

cShapeImage::cShapeImage(Decoration* o, uint32_t i, bool v, const DataStorage::PixelPlane& plane, const IRect& rect,
                         const DPoint& off)
    : cDecoShape(o, i, v) {
  if (plane.width() >= 1 && plane.height() >= 1) {
    imageRect = DRect(0, 0, plane.width(), plane.height());
    offset = off;
    Take(plane, rect, false);
  }
}

void cShapeImage::SetImage(const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& off) {
  imageRect = DRect(0, 0, plane.width(), plane.height());
  offset = off;
  if (plane.width() < 1 || plane.height() < 1) {
    pyramid.setPlane(plane);
    grid.Reset(int(NextTransaction()));
    outline.Clear();
    return;
  }
  Take(plane, rect, true);
}

void cShapeImage::Take(const DataStorage::PixelPlane& plane, const IRect& rect, bool replacing) {
  const IRect whole(0, 0, plane.width(), plane.height());
  const IRect clipped = rect.intersected(whole);
  if (drawStyle == kOutlineStyle) {
    if (replacing) {
      DataStorage::DataPyramid empty;
      pyramid.swap(empty);
      outline.Clear();
    }
    outline.dirty = true;
    if (rect == whole) {
      DataStorage::DataPyramid source(plane);
      outline.Trace(source);
    } else if (!clipped.isEmpty()) {
      DataStorage::DataPyramid part(plane.pixelFormat(DataStorage::kIdBits), QSize(clipped.width(), clipped.height()),
                                    plane.profile());
      part.setData(plane, part.level(0).channelMask(DataStorage::kIdBits), clipped, {0, 0});
      outline.Trace(part);
      imageRect = DRect(0, 0, clipped.width(), clipped.height());
    }
    return;
  }
  CMM::ProfilePtr profile = plane.profile() ? plane.profile() : builtinProfileFor(plane);
  if (rect == whole) {
    pyramid.setPlane(plane);
    if (!pyramid.profile() && profile) pyramid.setProfile(profile);
  } else if (!clipped.isEmpty()) {
    const QSize size(clipped.width(), clipped.height());
    std::unique_ptr<DataStorage::DataPyramid> part =
        plane.palette()
            ? std::make_unique<DataStorage::DataPyramid>(plane.palette(), size, profile)
            : std::make_unique<DataStorage::DataPyramid>(plane.pixelFormat(DataStorage::kIdBits), size, profile);
    pyramid.swap(*part);
    pyramid.setData(plane, pyramid.level(0).channelMask(DataStorage::kIdBits), clipped, {0, 0});
    imageRect = DRect(0, 0, pyramid.level(0).width(), pyramid.level(0).height());
  }
  grid.Reset(int(NextTransaction()));
}

bool cShapeImage::EmptyForStyle() const {
  if (drawStyle == kOutlineStyle) return !outline.HasChunks() && outline.contours.empty();
  return pyramid.levelCount() == 0;
}

DRect cShapeImage::Bounds() const {
  if (!visible || EmptyForStyle()) return DRect();
  return DRect(imageRect.left - offset.x, imageRect.top - offset.y, imageRect.right - offset.x,
               imageRect.bottom - offset.y);
}

void cShapeImage::HitTest(const DPoint& q, bool, std::vector<uint32_t>& ids) const {
  if (!HitTestable() || EmptyForStyle()) return;
  if (imageRect.left - offset.x <= q.x && q.x < imageRect.right - offset.x && imageRect.top - offset.y <= q.y &&
      q.y < imageRect.bottom - offset.y)
    ids.push_back(id);
}

bool cShapeImage::ProfileChanged() {
  if (drawStyle == kOutlineStyle || grid.IsDirect()) return false;
  grid.Reset(int(NextTransaction()));
  return true;
}

bool cShapeImage::PreparePaint(FastViewport* vp, Tavro::Detail::Region& dirty, const IRect& clip) {
  if (!visible || EmptyForStyle()) return false;
  notReady = true;
  DAffineTransform F = ShiftedTransform(owner->transform, offset);
  const DAffineTransform inv = F.inverted();
  const DPoint c[4] = {inv.map(clip.left, clip.top), inv.map(clip.right, clip.top), inv.map(clip.right, clip.bottom),
                       inv.map(clip.left, clip.bottom)};
  DRect V(c[0].x, c[0].y, c[0].x, c[0].y);
  for (const DPoint& p : c) {
    V.left = std::min(V.left, p.x);
    V.top = std::min(V.top, p.y);
    V.right = std::max(V.right, p.x);
    V.bottom = std::max(V.bottom, p.y);
  }
  DRect R = imageRect.intersected(V);
  if (R.isEmpty()) return false;
  if (drawStyle == kOutlineStyle) {
    const IRect ir(int(std::floor(R.left)), int(std::floor(R.top)), int(std::ceil(R.right)), int(std::ceil(R.bottom)));
    outline.Layout(ir, F.m[0], F.m[4], RoundHalfAway(F.m[6]), RoundHalfAway(F.m[7]));
    outline.AddDirty(dirty, clip);
    notReady = false;
    return false;
  }
  if (!grid.CacheEntry(&pyramid, pyramid.level(0).channelMask(DataStorage::kIdBits), vp->MonitorProfile()))
    return false;
  const DPoint o = F.map(0, 0), ux = F.map(1, 0), uy = F.map(0, 1);
  double scale[2] = {std::hypot(ux.x - o.x, ux.y - o.y), std::hypot(uy.x - o.x, uy.y - o.y)};
  // The level goes by device pixels, as the viewport's image does.
  double s = std::max(scale[0], scale[1]) * vp->PixelRatio();
  const int n = pyramid.levelForScale(s);
  if (n > 0) {
    const double k = double(1 << n);
    R = DRect(R.left / k, R.top / k, R.right / k, R.bottom / k);
    for (int i = 0; i < 6; ++i) F.m[i] *= k;
    scale[0] *= k;
    scale[1] *= k;
  }
  const DataStorage::DataPyramid::Level& l = pyramid.level(n);
  const IRect lr =
      IRect(int(std::floor(R.left)), int(std::floor(R.top)), int(std::ceil(R.right)), int(std::ceil(R.bottom)))
          .intersected(IRect(0, 0, l.width(), l.height()));
  if (lr.isEmpty()) return false;
  IRect range(lr.left >> 7, lr.top >> 7, (lr.right + 127) >> 7, (lr.bottom + 127) >> 7);
  range.right = std::max(range.right, range.left + 1);
  range.bottom = std::max(range.bottom, range.top + 1);
  const uint32_t flags = pyramid.smoothingFlags();
  uint32_t minMode;
  if (s >= 1 && std::fabs(F.m[1]) <= kViewEpsilon && std::fabs(F.m[3]) <= kViewEpsilon)
    minMode = 0;
  else if (flags == 0)
    minMode = 0;
  else
    minMode = pyramid.palette() ? pyramid.palette()->attribute() : 1;
  const uint32_t magMode = (flags >> 1) & 1;
  const DPoint phase = vp->DevicePhase();
  grid.SetPixelGrid(vp->PixelRatio(), phase.x, phase.y);
  const int pending = grid.Prepare(range, n, scale, F.m, minMode, magMode, false);
  notReady = false;
  return pending != 0;
}

void cShapeImage::Draw(FastViewport* vp, const Tavro::Detail::Region& region) {
  if (!visible || notReady) return;
  if (drawStyle == kOutlineStyle) {
    if (outline.HasChunks()) outline.Draw(vp->Widget(), vp->Pattern4Texture(), region);
    return;
  }
  // Styles 1 to 9 name image programs; anything else draws nothing.
  if (drawStyle < 1 || drawStyle > 9 || !grid.HasEntry() || grid.range.isEmpty()) return;
  DrawGridTiles(vp, grid, int(drawStyle), opacity, region);
}

}  // namespace Tavro::GPU
