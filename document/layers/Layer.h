#pragma once
// Common base of every layer kind: identity, name, state flags, locks,
// placement, cached bounds, the optional 8-bit mask, blend state, channel
// set, "Blend If" ranges, effects and cached thumbnails. Layers are shared
// copy-on-write between document versions: a writer detaches its slot
// before changing anything.

#include "document/Scriptable.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/layers/LayerEffect.h"
#include "document/layers/LayerTransform.h"
#include "document/layers/ThumbnailList.h"
#include "document/layers/tBufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Tavro::DataStorage {
class ProgressData;
}

namespace Tavro::Document {

class DocumentData;
class LayerVisitor;

class Layer : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<Layer>;
  using Rect = Tavro::Detail::RectT<int>;
  using Point = Tavro::Detail::PointT<int>;
  using Context = Tavro::DataStorage::tBufferMgr<Tavro::DataStorage::PixelPlane>;
  using ChannelPtr = Tavro::DataStorage::DataChannel::ptr_t;

  enum Kinds : uint32_t { kGroup = 0, kRaster = 1, kText = 3, kAdjust = 4, kShapes = 5, kTextOnPath = 7 };

  enum Flags : uint32_t {
    kVisible = 0x1,
    kEffectsHidden = 0x4,
    kMaskRectEmpty = 0x8,
    kMaskRectDirty = 0x10,
    kMaskFitPending = 0x20,
    kBoundsEmpty = 0x40,
    kBoundsDirty = 0x80,
    kDataMoved = 0x100,
    kClippedToBelow = 0x400,
  };
  static constexpr uint32_t kInitialFlags = 0x96B;
  // Lock bit: all of the layer's data is locked.
  static constexpr uint32_t kLockAll = 0x10;
  // Channel-set bits beside the colour ChannelIds 1 to 12.
  static constexpr uint32_t kMaskChannel = 0x4000;
  static constexpr int kThumbnailMaxSide = Detail::kThumbnailSide;
  // MoveData / MoveMask: mode & 3 == 2 only shifts; bit 0 crops to the canvas.
  static constexpr uint32_t kModeShift = 2;
  static constexpr uint32_t kModeCrop = 1;
  // Flag bits of the transform operations (TransformMask, the raster
  // TransformPlane): the placement starts at (0, 0) with the document's
  // size; bicubic unless kNotSmooth, then bilinear with kBilinear and
  // nearest without.
  static constexpr uint32_t kTransformOnly = 0x1;
  static constexpr uint32_t kNotSmooth = 0x2;
  static constexpr uint32_t kBilinear = 0x800;

  Layer();
  Layer(const Layer& other);
  ~Layer() override;

  Layer* Clone() const override = 0;
  virtual uint32_t Kind() const = 0;
  virtual uint32_t ContentFlags() const = 0;
  virtual bool IsVisible() const;
  virtual void MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode);
  virtual LayerTransform DataTransform(Context* context, bool withOrigin);
  virtual void TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                             Context* context);
  // changed: in data coordinates; null recomputes from scratch.
  virtual void UpdateBounds(const Rect* changed) = 0;
  virtual const Tavro::DataStorage::PixelPlane& Plane() const;
  virtual void FitMask(const DocumentData& document, bool onlyIfPending);
  virtual void MoveMask(const Point& offset, const QSize& canvas, Context* context, uint32_t mode);
  virtual LayerTransform MaskTransform(bool withOffset);
  // The source layer's mask through the transform into this layer's mask
  // (the source may be this layer). A null, singular or non-finite
  // transform, a source without mask, or a cancel through progress leaves
  // this layer as it was; false then.
  virtual bool TransformMask(const Layer& source, const LayerTransform& transform, const QSize& canvas, uint32_t flags,
                             Tavro::DataStorage::ProgressData* progress);
  virtual void ApplyMaskToData();
  virtual void SetCombiner(const LayerCombiner::ptr_t& combiner);
  virtual void SetChannels(uint32_t channels);
  virtual void SetCombinerFilter(const LayerCombinerFilter::ptr_t& filter);
  virtual const ptr_t& FindLayer(uint32_t id) const;
  virtual ptr_t& FindLayerForEdit(uint32_t id);
  virtual void Accept(LayerVisitor& visitor);

  uint32_t id() const { return m_id; }
  const QString& name() const { return m_name; }
  uint32_t flags() const { return m_flags.load(); }
  uint32_t locks() const { return m_locks; }
  const Point& dataOrigin() const { return m_dataOrigin; }
  const Point& maskOffset() const { return m_maskOffset; }
  const ChannelPtr& mask() const { return m_mask; }
  const LayerCombiner::ptr_t& combiner() const { return m_combiner; }
  uint32_t channels() const { return m_channels; }
  const LayerCombinerFilter::ptr_t& combinerFilter() const { return m_combinerFilter; }
  const std::vector<LayerEffect::ptr_t>& effects() const { return m_effects; }
  const std::vector<QImage>& thumbnails() const { return m_thumbnails; }
  const std::vector<QImage>& maskThumbnails() const { return m_maskThumbnails; }

  void SetId(uint32_t id) { m_id = id; }
  void SetName(const QString& name) { m_name = name; }
  void SetFlags(uint32_t flags) { m_flags.store(flags); }
  void SetLocks(uint32_t locks) { m_locks = locks; }
  void SetDataOrigin(const Point& origin);
  void MarkDataMoved() { m_flags.fetch_or(kBoundsDirty | kDataMoved); }
  void SetMaskOffset(const Point& offset);
  void MarkMaskChanged() { m_flags.fetch_or(kMaskRectDirty | kMaskFitPending); }
  void SetMask(const ChannelPtr& mask);

  // The caches below are filled lazily, also on layers that other threads
  // read, so they are completed under the layer's own lock.
  Rect MaskRect() const;
  void SetMaskRect(const Rect& rect, bool valid);
  Rect Bounds() const;
  void SetBounds(const Rect& rect, bool valid);
  // The mask rectangle at the mask offset in document coordinates, or empty.
  Rect MaskPlacement() const;
  // Used by the kinds' UpdateBounds.
  void UpdateBoundsFromChannel(const Tavro::DataStorage::DataChannel* channel, const Rect* changed);

  int CountEffects(int kind) const;
  int InsertEffect(const LayerEffect::ptr_t& effect, int position);

  QString ThumbnailText(bool mask) const;
  bool Thumbnail(QImage& out, bool mask, int size);
  void SetThumbnail(const QImage& image, bool mask, const QString& text);
  void DropImageThumbnails() { m_thumbnails.clear(); }
  void DropMaskThumbnails() { m_maskThumbnails.clear(); }

  // Mask and data placement shared with the kinds: where a content rectangle
  // (in channel coordinates) goes on a document of the given size.
  struct Fit {
    QSize size;
    Point origin;
    Point copyOffset;
  };
  static Fit FitRect(const Rect& content, const QSize& channelSize, const Point& origin, const QSize& document,
                     bool pinned);
  // The placement of content moved to a document position, cropped or
  // grown to hold the canvas, aligned on the tile grid.
  static Fit MoveFit(const Rect& content, const Point& origin, const Point& delta, const QSize& canvas, bool crop);
  // Where content (rect in source channel coordinates) mapped forward by m
  // goes: destination gets the integer document rectangle it covers. With
  // transformOnly the placement starts at (0, 0) with the document's size,
  // otherwise it grows to hold the document; both on the tile grid. A
  // matrix with a non-finite entry gives an empty fit.
  static Fit TransformedFit(const double rect[4], const DAffineTransform& m, bool transformOnly, const QSize& document,
                            Rect& destination);
  // Channel pixels (pixel (0, 0) at origin in the document) to the
  // transform record's content space and through its matrix.
  static DAffineTransform PlacementMatrix(const Point& origin, const LayerTransform& transform);
  // The interpolation mode the flag word asks for: 2 bicubic, 1 bilinear,
  // 0 nearest.
  static int TransformMode(uint32_t flags);
  // Where a channel's content goes through a transform: its fit, the
  // rectangle to render in the new channel and the map from the new
  // channel's pixels back to the source channel's.
  struct TransformPlan {
    Fit fit;
    Rect target;
    DAffineTransform inverse;
  };
  // content: in the source channel, whose pixel (0, 0) lies at origin.
  // False when the transform cannot be rendered (singular, non-finite) or
  // the content lands nowhere.
  static bool PlanTransform(const Point& origin, const Rect& content, const LayerTransform& transform, uint32_t flags,
                            const QSize& canvas, TransformPlan& plan);
  // Colour model of a channel set: 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 indexed,
  // 0 mixed.
  static int ColorModel(uint32_t channels);

protected:
  void clearFlags(uint32_t bits) { m_flags.fetch_and(~bits); }
  void setFlags(uint32_t bits) { m_flags.fetch_or(bits); }
  // The kinds with a plane give it the document's profile when it has none
  // and the profile suits it.
  virtual void AdoptProfile(const Tavro::CMM::ProfilePtr& profile);
  // Fills empty "Thumbnail" texts with a fresh key of this layer.
  void CompleteThumbnailKeys(const DocumentData& document);

private:
  void updateBoundsLocked(const Tavro::DataStorage::DataChannel* channel, const Rect* changed);
  Rect maskRectLocked() const;

  uint32_t m_id = 0;
  QString m_name;
  std::atomic<uint32_t> m_flags{kInitialFlags};
  uint32_t m_locks = 0;
  Point m_dataOrigin;
  Rect m_bounds;
  Point m_maskOffset;
  mutable Rect m_maskRect;
  ChannelPtr m_mask;
  LayerCombiner::ptr_t m_combiner;
  uint32_t m_channels = 0;
  LayerCombinerFilter::ptr_t m_combinerFilter;
  std::vector<LayerEffect::ptr_t> m_effects;
  std::vector<QImage> m_thumbnails;
  std::vector<QImage> m_maskThumbnails;
  mutable std::recursive_mutex m_cacheLock;
};

}  // namespace Tavro::Document
