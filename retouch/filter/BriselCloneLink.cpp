/*
 * Answers the clone brush's questions by reading the filter's own members at each call, so no copy
 * is kept here that could go stale when an image is replaced or the layer moves.
 */
#include "retouch/filter/BriselCloneLink.h"

#include "retouch/filter/Brisel.h"
#include "storage/ChannelIds.h"

namespace Tavro::Document::Filters {

namespace {
StampCloneState::ImageFacts factsOf(const DataStorage::PixelPlane& p) {
  return StampCloneState::ImageFacts{p.width(), p.height(), p.channelMask(DataStorage::kColourBits),
                                     p.colorChannelType()};
}
}  // namespace

bool BriselCloneLink::StrokeTransactionOpen() const {
  return m_owner.m_inTransaction.load();
}

QPoint BriselCloneLink::ImageOrigin() const {
  return m_owner.m_layerGeometry.offset;
}

StampCloneState::ImageFacts BriselCloneLink::RestoreImage() const {
  return factsOf(m_owner.m_originalPlane);
}

// The result image answers for the document, while RestoreImage reads the reference image.
StampCloneState::ImageFacts BriselCloneLink::DocumentImage() const {
  return factsOf(m_owner.m_resultPlane);
}

QString BriselCloneLink::MessageTitle() const {
  return QString::fromLatin1("Brisel");
}

}  // namespace Tavro::Document::Filters
