/*
 * A layer without pixels of its own: bounds stay empty, moving only clears the pending flag, and
 * the work is left to a shared adjustment object, which may be null.
 */
#include "document/layers/AdjustLayer.h"

#include "document/DocumentData.h"
#include "document/layers/LayerVisitor.h"

namespace Tavro::Document {

AdjustLayer::AdjustLayer() {
  setObjectName(QStringLiteral("AdjustLayer"));
}

AdjustLayer::AdjustLayer(const AdjustLayer& other) : Layer(other), m_adjustment(other.m_adjustment) {}

AdjustLayer::~AdjustLayer() = default;

AdjustLayer* AdjustLayer::Clone() const {
  return new AdjustLayer(*this);
}

BaseAutomationUI* AdjustLayer::CreatePropertyUI() {
  return m_adjustment ? m_adjustment->CreatePropertyUI(this) : nullptr;
}

void AdjustLayer::UpdateBounds(const Rect*) {
  SetBounds(Rect(), true);
}

void AdjustLayer::MoveData(const Point&, const QSize&, Context*, uint32_t) {
  clearFlags(kDataMoved);
}

int AdjustLayer::ColorSpaceCode(uint32_t channels) {
  return DataStorage::colourModelOf(channels);
}

// The mask is fitted in every case; the adjustment is reset only on a full fit, when it does not
// support the document's colour space, such as code 3 for CMYK.
void AdjustLayer::FitMask(const DocumentData& document, bool onlyIfPending) {
  Layer::FitMask(document, onlyIfPending);
  if (onlyIfPending || !m_adjustment) return;
  if (m_adjustment->SupportsColorSpace(ColorSpaceCode(document.Channels()))) return;
  // Copied layers share the adjustment, so it must be detached before Reset or their settings
  // would be reset too.
  m_adjustment.detach();
  m_adjustment->Reset();
}

void AdjustLayer::Accept(LayerVisitor& visitor) {
  visitor.VisitAdjust(this);
}

}  // namespace Tavro::Document
