/*
 * Walks the layer tree with visitors, either to find the highest number in use for a default name
 * or to prepare layers and request missing thumbnails. Both passes start at the root group and
 * share no state.
 */
#include "document/LayerNaming.h"

#include "document/DocumentData.h"
#include "document/scenegraph/cSceneGraph.h"

#include <QCoreApplication>

namespace Tavro::Document {

namespace {
constexpr int kImageRequest = -1, kMaskRequest = -2, kDocumentRequest = -4;
}

// The suffix is translated, so it matches names copied under the current interface language.
sMaxNameProcessing::sMaxNameProcessing() : suffix(QLatin1Char(' ') + QCoreApplication::translate("Document", "copy")) {
  suffixLength = suffix.size();
}

// "Layer 7 copy 2" is cut to "Layer 7" and offers 7. A name without a blank, or whose last word is
// no number or overflows int, is ignored.
void sMaxNameProcessing::Offer(const QString& name) {
  QString text = name;
  const int cut = text.lastIndexOf(suffix);
  if (cut >= 0) text.truncate(cut);
  text = text.trimmed();
  const int blank = text.lastIndexOf(QLatin1Char(' '));
  if (blank < 0) return;
  bool ok = false;
  const int n = text.mid(blank + 1).toInt(&ok, 10);
  if (ok && n > largest) largest = n;
}

void FindMaxLayerNameId::VisitGroup(LayerGroup* group) {
  if (kindClass == 0) Offer(group->name());
}

void FindMaxLayerNameId::VisitLayer(Layer* layer) {
  if (kindClass != 0) Offer(layer->name());
}

QString MakeDefaultLayerName(const DocumentData& document, uint32_t kind) {
  FindMaxLayerNameId finder(kind);
  if (document.Root()) document.Root()->Accept(finder);
  const char* form = kind == Layer::kGroup ? QT_TRANSLATE_NOOP("Document", "Group %1")
                                           : QT_TRANSLATE_NOOP("Document", "Layer %1");
  // Translation comes before the number is filled in, because the lookup needs the text with its
  // placeholder.
  return QCoreApplication::translate("Document", form).arg(finder.largest + 1);
}

// Id 0 is the root, which stands for the whole document: its thumbnail and the channel items are
// handled here, while other groups are treated as layers.
void InitValidations::VisitGroup(LayerGroup* group) {
  if (group->id() != 0) {
    VisitLayer(group);
    return;
  }
  if (sceneGraph && group->ThumbnailText(false).isEmpty() && group->thumbnails().empty())
    sceneGraph->RequestThumbnail(document, 0, kDocumentRequest);
  for (const ChannelItem::ptr_t& item : document->ChannelItems()) {
    if (!item) continue;
    item->Validate(*document, false);
    if (sceneGraph && item->thumbnails().empty()) sceneGraph->RequestChannelThumbnail(document, item->id());
  }
}

void InitValidations::VisitLayer(Layer* layer) {
  layer->FitMask(*document, false);
  if (layer->name().isEmpty()) unnamed.push_back(layer);
  if (layer->Kind() == Layer::kTextOnPath) textOnPath.push_back(layer);
  // Mask fitting and the two lists work without a scene graph; the thumbnail requests need one.
  if (!sceneGraph) return;
  if (layer->thumbnails().empty())
    sceneGraph->RequestThumbnail(document, layer->id(), layer->Kind() > 0 ? kImageRequest : kDocumentRequest);
  if (layer->mask() && layer->maskThumbnails().empty())
    sceneGraph->RequestThumbnail(document, layer->id(), kMaskRequest);
}

}  // namespace Tavro::Document
