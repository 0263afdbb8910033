#pragma once
// Rectangle helpers the rendered layer kinds (shapes, text, text on a path)
// share for their planes: area tests, bands of a difference, clearing alpha.

#include "document/layers/Layer.h"
#include "storage/PixelPlane.h"

#include <vector>

namespace Tavro::Document::Detail {

bool hasArea(const Layer::Rect& r);
Layer::Rect intersect(const Layer::Rect& a, const Layer::Rect& b);
// r minus f, as up to four bands appended to out.
void subtract(const Layer::Rect& r, const Layer::Rect& f, std::vector<Layer::Rect>& out);
// Alpha (ChannelId 13) of the plane set to zero over r, when the plane has it.
void clearAlpha(Tavro::DataStorage::PixelPlane& plane, const Layer::Rect& r);

}  // namespace Tavro::Document::Detail
