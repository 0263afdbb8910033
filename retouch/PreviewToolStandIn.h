#pragma once
// The preview rectangle of the image view as the filter drives it: the
// rectangle, its visibility and the preview image inside it. It stands in
// for the view library's tool until that one is in the tree.

#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "view/AbstractTool.h"

#include <QObject>
#include <QRect>

namespace Tavro::Document::Filters {

class PreviewToolStandIn : public QObject, public Tavro::DataView::AbstractTool {
  Q_OBJECT
public:
  using IRect = Tavro::Detail::RectT<int>;

  PreviewToolStandIn(int viewportIndex, QObject* parent);
  ~PreviewToolStandIn() override;

  void SetEffectRect(const IRect& rect, bool showImage);
  void SetRectVisible(bool visible, bool resetRect);
  void SetPreviewImage(const Tavro::DataStorage::PixelPlane& plane);
  const IRect& EffectRect() const { return effectRect; }
  bool RectVisible() const { return rectVisible; }
  const Tavro::DataStorage::PixelPlane& PreviewImage() const { return preview; }
  uint32_t ViewportMask() override { return viewportIndex ? 2u : 1u; }
  void UpdateCursor(int) override {}

  uint8_t viewportIndex;
  bool rectVisible = true;
  bool hasPreview = false;
  IRect effectRect{0, 0, 0, 0};
  Tavro::DataStorage::PixelPlane preview;

signals:
  void effectRectChanged(QRect rect);
};

}  // namespace Tavro::Document::Filters
