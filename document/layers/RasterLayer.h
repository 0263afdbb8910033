#pragma once
// A layer of pixels: a plane whose pixel (0, 0) lies at the data origin and
// whose alpha channel (ChannelId 13) is the layer's transparency.

#include "document/layers/Layer.h"

namespace Tavro::Document {

class RasterLayer : public Layer {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<RasterLayer>;

  RasterLayer();
  // Shares the plane.
  RasterLayer(const RasterLayer& other);
  ~RasterLayer() override;

  RasterLayer* Clone() const override;
  uint32_t Kind() const override { return kRaster; }
  uint32_t ContentFlags() const override { return 11; }
  void UpdateBounds(const Rect* changed) override;
  const Tavro::DataStorage::PixelPlane& Plane() const override;
  void MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode) override;
  // Smooth (bicubic) resampling of the source's plane, fitted around the
  // document.
  void TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                     Context* context) override;
  // The source raster layer's content through the transform, in the mode
  // the flags ask for (Layer's transform flag bits). A null, singular or non-finite transform, a source
  // that is no raster layer, or a cancel through progress leaves this layer
  // as it was; false then.
  bool TransformPlane(const Layer& source, const LayerTransform& transform, const QSize& canvas, uint32_t flags,
                      Tavro::DataStorage::ProgressData* progress);
  void FitMask(const DocumentData& document, bool onlyIfPending) override;
  void ApplyMaskToData() override;
  void Accept(LayerVisitor& visitor) override;

  // A plane without area leaves the layer without one.
  void SetPlane(const Tavro::DataStorage::PixelPlane::ptr_t& plane);
  // The slot itself, for the caller to fill or replace.
  Tavro::DataStorage::PixelPlane::ptr_t& PlaneForEdit();
  const Tavro::DataStorage::PixelPlane::ptr_t& PlaneHolder() const { return m_plane; }

protected:
  void AdoptProfile(const Tavro::CMM::ProfilePtr& profile) override;

private:
  // A plane shared with other versions becomes a private copy (sharing its
  // channels) before it is changed.
  void detachPlane();

  Tavro::DataStorage::PixelPlane::ptr_t m_plane;
};

}  // namespace Tavro::Document
