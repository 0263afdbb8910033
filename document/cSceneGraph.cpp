/*
 * Records what is asked of the scene graph: build modes and thumbnail requests go into lists,
 * layer changes into a counter, and Validate just emits its signal with the document last given to
 * Build or Reset.
 */
#include "document/cSceneGraph.h"

namespace Tavro::Document::Detail {

namespace {
constexpr int kImage = -1, kMask = -2, kBoth = -3, kDocument = -4;
constexpr uint32_t kWorkingChannels = 0x1FFFE;
}  // namespace

cSceneGraph::cSceneGraph(int, bool thumbnails) : thumbnailsEnabled(thumbnails) {}

cSceneGraph::~cSceneGraph() { StopThread(); }

uint32_t cSceneGraph::Build(DocumentData::ptr_t& document, uint32_t, const DocumentSelection&, int mode) {
  m_document = document.get();
  buildModes.push_back(mode);
  if (!channelWord && document) channelWord = document->Channels();
  return 0;
}

void cSceneGraph::Validate(int) { emit Validated(m_document); }

void cSceneGraph::Reset(const DocumentData* document) {
  m_document = document;
  requests.clear();
}

// Each request starts with 0 for an image or 1 for a mask. kBoth queues the image before the mask,
// and kDocument queues id 0 whatever id was passed.
void cSceneGraph::RequestThumbnail(const DocumentData* document, uint32_t id, int code) {
  if (!thumbnailsEnabled || code >= 1) return;
  switch (code) {
    case kImage: requests.push_back({0, document, id}); break;
    case kMask: requests.push_back({1, document, id}); break;
    case kBoth:
      requests.push_back({0, document, id});
      requests.push_back({1, document, id});
      break;
    case kDocument: requests.push_back({0, document, 0}); break;
    default: break;
  }
}

void cSceneGraph::RequestChannelThumbnail(const DocumentData* document, uint32_t id) {
  if (thumbnailsEnabled) requests.push_back({2, document, id});
}

void cSceneGraph::RegisterLayerChange(uint32_t, Layer*, bool, DocumentData::ptr_t&, uint32_t) { ++registeredChanges; }

bool cSceneGraph::ChangeWorkingChannels(uint32_t word) {
  // Only bits 1 to 16 survive, so 0x3 becomes 0x2 and a word differing just in bit 0 counts as no
  // change.
  word &= kWorkingChannels;
  if (word == channelWord) return false;
  channelWord = word;
  return true;
}

}  // namespace Tavro::Document::Detail
