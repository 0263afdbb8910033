#pragma once
// A layer of rich text kept rasterised in its own plane: the text document,
// its placement and layout resolution live in a shared holder that an edit
// replaces by a copy first; the holder re-renders the text into its plane
// (straight alpha, sized in multiples of 64) whenever an input changes.

#include "document/layers/Layer.h"
#include "document/layers/base_data_holder_t.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QSize>
#include <QTextDocument>

namespace Tavro::Document {

class TextLayer : public Layer {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<TextLayer>;
  using Region = Tavro::Detail::Region;
  using PaintContext = QAbstractTextDocumentLayout::PaintContext;

  struct sDataHolder : base_data_holder_t {
    using ptr_t = Tavro::Ptr<sDataHolder>;
    // Longest side of a text box taken from the laid-out document.
    static constexpr int kMaxTextSide = 16000;

    // An empty document laid out at 72 dots per inch.
    sDataHolder();
    sDataHolder(const sDataHolder& other);
    ~sDataHolder() override;
    sDataHolder& operator=(const sDataHolder&) = delete;

    QSize TextBox() const;
    bool IsIdentity() const;
    // The placement of the text box, its box at origin.
    LayerTransform Placement(const Point& origin) const;
    void SetDPI(double x, double y);
    // Draws the dirty part (text-box coordinates; empty means all) into the
    // plane; changed (when given) gets the plane rectangles written or
    // cleared.
    void Render(Region& dirty, PaintContext& context, Region* changed);

    uint8_t flagByte = 0;
    bool antialiased = true;
    QSize boxSize{0, 0};
    float angle = 0.0f;
    double scaleX = 1.0, scaleY = 1.0;
    double shearX = 0.0, shearY = 0.0;
    double perspectiveX = 0.0, perspectiveY = 0.0;
    double dpiX = 0.0, dpiY = 0.0;
    QImage layoutDevice;
    QTextDocument* document = nullptr;
    Tavro::DataStorage::PixelPlane plane;

  private:
    void relayout();
  };

  TextLayer();
  TextLayer(const TextLayer& other);
  ~TextLayer() override;

  TextLayer* Clone() const override;
  uint32_t Kind() const override { return kText; }
  uint32_t ContentFlags() const override { return 22; }
  void MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode) override;
  LayerTransform DataTransform(Context* context, bool withOrigin) override;
  void TransformData(const Layer& source, const LayerTransform& transform, const QSize& canvas,
                     Context* context) override;
  void UpdateBounds(const Rect* changed) override;
  const Tavro::DataStorage::PixelPlane& Plane() const override;
  void FitMask(const DocumentData& document, bool onlyIfPending) override;
  void Accept(LayerVisitor& visitor) override;

  const sDataHolder::ptr_t& Data() const { return m_data; }
  void SetData(const sDataHolder::ptr_t& holder);
  // MarkDataMoved, then the holder made private to this layer.
  sDataHolder* DetachData();

private:
  sDataHolder::ptr_t m_data;
};

}  // namespace Tavro::Document
