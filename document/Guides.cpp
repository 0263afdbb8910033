/*
 * Reads guide lines from one metadata string, split at semicolons, and appends each item that
 * Guideline::FromString accepts. A missing document, section or value leaves the output vector as
 * it was.
 */
#include "document/Guides.h"

#include "document/DocumentData.h"

#include <QStringList>

namespace Tavro::Document {

void LoadGuides(const DocumentData* document, std::vector<Tavro::DataView::Guideline>& out) {
  if (!document) return;
  const MetaDataSection::ptr_t& section = document->MetaSection("/TAVRO");
  if (!section) return;
  const QVariant value = section->Value("Guidelines");
  if (!value.isValid()) return;
  const QStringList items = value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& item : items) {
    Tavro::DataView::Guideline g;
    if (Tavro::DataView::Guideline::FromString(item, g)) out.push_back(g);
  }
}

}  // namespace Tavro::Document
