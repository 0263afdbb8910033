#pragma once
// A layer that applies an adjustment to what lies below it.

#include "document/layers/Adjustment.h"
#include "document/layers/Layer.h"

namespace Tavro::Document {

class AdjustLayer : public Layer {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<AdjustLayer>;

  AdjustLayer();
  // Shares the adjustment.
  AdjustLayer(const AdjustLayer& other);
  ~AdjustLayer() override;

  AdjustLayer* Clone() const override;
  uint32_t Kind() const override { return kAdjust; }
  uint32_t ContentFlags() const override { return 0; }
  BaseAutomationUI* CreatePropertyUI() override;
  void UpdateBounds(const Rect* changed) override;
  void MoveData(const Point& offset, const QSize& canvas, Context* context, uint32_t mode) override;
  void FitMask(const DocumentData& document, bool onlyIfPending) override;
  void Accept(LayerVisitor& visitor) override;

  void SetAdjustment(const Adjustment::ptr_t& adjustment) { m_adjustment = adjustment; }
  const Adjustment::ptr_t& adjustment() const { return m_adjustment; }

  // The colour-space code of a channel set's colour channels, by equality:
  // 0x2 grey 1, 0x1C RGB 2, 0x1E0 CMYK 3, 0xE00 Lab 4, 0x1000 indexed 5.
  static int ColorSpaceCode(uint32_t channels);

private:
  Adjustment::ptr_t m_adjustment;
};

}  // namespace Tavro::Document
