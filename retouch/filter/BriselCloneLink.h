#pragma once
// The clone brush's side of the filter: the tool writes its source, anchor
// and restore mode here and asks about the filter's images; the strokes
// take the flip and scale the panel set from here too.

#include "retouch/tools/StampCloneState.h"

#include <cstdint>

namespace Tavro::Document::Filters {

class Brisel;

class BriselCloneLink : public StampCloneState {
public:
  explicit BriselCloneLink(Brisel& owner) : m_owner(owner) {}
  bool StrokeTransactionOpen() const override;
  QPoint ImageOrigin() const override;
  ImageFacts RestoreImage() const override;
  ImageFacts DocumentImage() const override;
  QString MessageTitle() const override;

  int32_t flip = 0;  // bit 0 horizontal, bit 1 vertical
  float scale = 1.0f;

private:
  Brisel& m_owner;
};

}  // namespace Tavro::Document::Filters
