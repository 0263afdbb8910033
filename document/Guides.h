#pragma once
// Guide lines stored with a document: section "/TAVRO", key "Guidelines",
// items "x:y:angle;" one after the other.

#include "view/Guideline.h"

#include <vector>

namespace Tavro::Document {

class DocumentData;

// Appends the document's readable guides in stored order; unreadable items
// are skipped. Nothing for a null document or one without guides.
void LoadGuides(const DocumentData* document, std::vector<Tavro::DataView::Guideline>& out);

}  // namespace Tavro::Document
