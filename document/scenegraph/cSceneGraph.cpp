/*
 * Keeps a list of scene nodes in step with a document, composes them into the output pyramid and
 * copies finished areas to composite. Build fills nodes and ApplyFormat fits the output to them;
 * edits mark nodes dirty and call ScheduleValidation, whose queued signal leads to Validate.
 * Validate gathers the dirt and either calls Run in place or starts a job, for which PrepareJob
 * sets level and passes; Run reports to SignalFromWorkThread, which closes the validation. The
 * value of state gates this: 0 after Reset, 1 with nothing to show, 2 with nodes but no format, 3
 * awaiting validation, 4 validated. The interface thread and the job talk through jobFlags,
 * restarts, passes and visiblePass.
 */
#include "document/scenegraph/cSceneGraph.h"

#include "document/DocumentLog.h"
#include "document/layers/LayerGroup.h"
#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/cClippingMaskSG.h"
#include "document/scenegraph/cGroupLayerSG.h"
#include "processing/resample/BicubicResample.h"
#include "storage/PlaneCopy.h"
#include "storage/PyramidGeometry.h"
#include "storage/TileGrid.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

namespace {

constexpr int kMinimumLevelSize = 512;
// These two are bits of the answer Build returns, so both can be set at once. SetFocusLayer
// answers with a plain 4, which must stay equal to kChangedViews because Build ors it into the
// same bits.
constexpr uint32_t kChangedViews = 4;
constexpr uint32_t kChangedOverlay = 8;
constexpr double kIdentityEpsilon = 1e-6;
constexpr double kDegToRad = 0.017453292519943295;
// Anchor planes larger than this on a side are not made.
constexpr int kMaxAnchorSide = 1 << 16;
// How far, in image pixels, a bicubic sample reaches beside its position.
constexpr double kAnchorTapReach = 3.0;

// Maps a level 0 rectangle to level L, rounding outwards so that partly covered pixels stay
// inside. Integer division rounds towards zero, hence the separate branch for negative values. At
// L = 2 a left edge of -5 becomes -2 and a right edge of 9 becomes 3.
Rect levelRect(const Rect& r, int L) {
  if (L <= 0) return r;
  const int d = 1 << L;
  auto fl = [d](int v) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
  auto cl = [d, fl](int v) { return -fl(-v); };
  return Rect(fl(r.left), fl(r.top), cl(r.right), cl(r.bottom));
}

// A level beyond the end of the pyramid counts as clean; callers must not pass a negative one.
bool hasDirty(const Tavro::GPU::PlanePyramid& p, int L) {
  return L < p.LevelCount() && p.level(L).dirty.mask() != 0;
}

}  // namespace

cSceneGraph::cSceneGraph(int priority, bool compositingOn) : compositing(compositingOn) {
  // The queued connection makes validation run from the event loop, after the caller has finished
  // its edits, so a row of edits ends in a single Validate.
  connect(this, &cSceneGraph::DeferredValidate, this, &cSceneGraph::validateDeferred, Qt::QueuedConnection);
  // The leading 1 is what Qt's SLOT macro puts before a signature. The text is matched at run
  // time, so it has to change together with the name or parameters of SignalFromWorkThread.
  StartThread(this, "1SignalFromWorkThread( int, const void* )", false, QThread::Priority(priority));
}

cSceneGraph::~cSceneGraph() {
  // The job reads nodes and pyramids: cancel it and wait before anything goes.
  jobFlags.store(kCancelBit);
  WorkJobContext::SetActive(false);
  StopThread();
  disconnect();
  anchorRequests.clear();
  // The slots hold references of their own to the anchor nodes, so clearing the node list alone
  // would not release them.
  for (auto& s : anchors) s.node.reset();
  thumbnailRequests.clear();
  nodes.clear();
}

// Writes the whole flag word: false leaves just the cancel bit, which Run tests between nodes and
// between passes, while true also drops a pending restart bit.
void cSceneGraph::SetActive(bool active) {
  jobFlags.store(active ? 0 : kCancelBit);
  WorkJobContext::SetActive(active);
}

// Goes back to state 0, in which node updates are ignored and the next Build is a full one. The
// output and composite pyramids are kept.
void cSceneGraph::Reset(const DocumentData*) {
  SetActive(false);
  state = 0;
  rootTag = 0;
  document = nullptr;
  nodes.clear();
  validatedTag = 0;
  level = 0;
  requestedLevel = -1;
  visibleRect = Rect();
  jobFlags.store(0);
  thumbnailRequests.clear();
}

// Swaps the document pointer alone; nodes and state stay as they are until Build or an update
// follows.
void cSceneGraph::SetDocument(const DocumentData::ptr_t& d) {
  document = d.get();
}

uint32_t cSceneGraph::Build(DocumentData::ptr_t& d, uint32_t channelObject, const DocumentSelection& selection,
                            int mode) {
  // Records the mode as the caller gave it; the other overload may still replace it.
  buildModes.push_back(mode);
  return Build(static_cast<const DocumentData::ptr_t&>(d), channelObject, selection.layerIds, mode);
}

// Brings the graph in line with d and returns the changed-view bits. If the root tag and output
// format still match, only the channel object and the focus are followed. Otherwise mode 4 points
// the existing nodes at the layers of d, mode 2 applies just the format, and other modes build a
// new node list.
uint32_t cSceneGraph::Build(const DocumentData::ptr_t& d, uint32_t objectId, const std::vector<uint32_t>& ids,
                            int mode) {
  // Adding 8 forgets the known root tag, so the short path is not taken for a root with a nonzero
  // tag. Mode 12, for example, becomes mode 4 without the shortcut.
  if (mode & 8) {
    rootTag = 0;
    mode &= ~8;
  }
  // Below state 2 there are no nodes to rebind or reformat, so a full build is the only choice.
  if (state < 2) mode = 1;
  document = d.get();
  if (!d) return 0;
  const Tavro::CMM::ProfilePtr profile = d->Profile();
  // Only a single selected layer can have the focus; no selection or several layers give 0, which
  // means no focus.
  const uint32_t candidate = ids.size() == 1 ? ids[0] : 0;
  const uint32_t rootId = d->Root() ? d->Root()->tag() : 0;
  const QSize size(d->Width(), d->Height());
  const uint32_t docMask = d->Channels() & kIdBits;
  bool outputMatches;
  if (output.LevelCount()) {
    const PixelPlane& p0 = output.level(0).plane;
    outputMatches = p0.width() == size.width() && p0.height() == size.height() &&
                    p0.channelType(0) == d->ChannelType() &&
                    p0.channelMask(kIdBits) == ((docMask | kAlphaBit) & kIdBits) && p0.profile() == profile;
  } else {
    // Without an output, only an empty document with channel type 0 and no channels counts as
    // matching.
    outputMatches = size.isEmpty() && d->ChannelType() == 0 && docMask == 0;
  }
  // The same root tag and a fitting output mean the nodes still describe the layer tree.
  // LayerDetached relies on this when it takes over a new root tag after a change it has already
  // followed.
  if (rootTag == rootId && state >= 3 && outputMatches) {
    uint32_t bits = takeChannelObject(*d, objectId, true);
    if (viewMode == 2 && candidate != focusLayerId) {
      const Layer::ptr_t& l = d->FindLayer(candidate);
      bits |= SetFocusLayer(l.get(), false, false);
    }
    return bits;
  }
  rootTag = rootId;
  // Has to run before focusLayerId is replaced: the single view still shows the former layer, so
  // all of it must be copied again.
  if (viewMode == 2 && candidate != focusLayerId)
    singleDirty = singleView.levelCount() ? singleView.level(0).bounds() : Rect();
  focusLayerId = candidate;
  focusLayer = candidate ? d->FindLayer(candidate).get() : nullptr;
  const uint32_t overlay = takeChannelObject(*d, objectId, false);
  // Validate normally leaves early in state 4, so pending overlay work has to lower the state.
  if (state == 4 && !channelDirty.isEmpty()) state = 3;
  // The output always holds alpha, so every combine has a backdrop alpha.
  const PixelFormat format((docMask | kAlphaBit) & kIdBits, d->ChannelType());
  // The node list keeps its shape here. Passing nodes as its own reference tells ApplyFormat that
  // each node is its own predecessor and nothing has moved.
  if (mode == 4) {
    for (auto& n : nodes) n->RebindLayer(*d);
    return overlay | ApplyFormat(format, size, profile, &nodes);
  }
  if (mode == 2) {
    SetActive(false);
    return overlay | ApplyFormat(format, size, profile, &nodes);
  }
  // The new list is made aside, and nodes stays untouched until the swap further down.
  List fresh;
  if (size.width() >= 1 && size.height() >= 1 && d->Root()) {
    BuildSceneGraph builder(BuildSceneGraph::ColourSpaceOf(d->Channels()), &fresh);
    d->Root()->Accept(builder);
  }
  SetActive(false);
  uint32_t bits = overlay;
  // Reached for a document without area, root or resulting nodes. If there were nodes before, the
  // whole output is marked dirty so that the next Run wipes what they had painted.
  if (fresh.empty()) {
    if (nodes.empty()) {
      state = 1;
      return bits;
    }
    nodes.clear();
    SetActive(false);
    state = 3;
    markOutputDirty();
    if (viewMode == 2) {
      SetWorkingChannels(output.LevelCount() ? output.level(0).plane.channelMask(kIdBits) : 0);
      bits |= kChangedViews;
    }
    ScheduleValidation();
    return bits;
  }
  // Both anchors go in before the swap, because PlaceAnchor waits for the job and locks only when
  // it is given the live list. Slot 0 follows the focus layer, slot 1 keeps its last request.
  PlaceAnchor(0, focusLayerId, 2, fresh);
  PlaceAnchor(1, anchors[1].layerId, anchors[1].mode, fresh);
  List old;
  {
    // ThreadMutex may give null, and then the lists are exchanged without a lock.
    std::mutex* m = ThreadMutex();
    std::unique_lock<std::mutex> lock;
    if (m) lock = std::unique_lock<std::mutex>(*m);
    // The former nodes live on in old after the swap, so that ApplyFormat can match new nodes with
    // their predecessors.
    old.swap(nodes);
    nodes.swap(fresh);
  }
  // ApplyFormat does nothing below state 2, so a first build has to be raised to 2 before the
  // call. A validated graph drops to 3, as its nodes are new.
  if (state < 3)
    state = 2;
  else if (state == 4)
    state = 3;
  bits |= ApplyFormat(format, size, profile, &old);
  return bits;
}

// Marks regions only; the work is not done until a validation is scheduled as well.
void cSceneGraph::markOutputDirty() {
  if (output.LevelCount()) output.SetDirtyAll(output.level(0).plane.channelMask(kIdBits));
}

// Fits output and nodes to the format. A new size or pixel format replaces the pyramid and starts
// all nodes over, while a new profile is set on the existing one. The reference is the list to
// compare with: null or empty starts the nodes over, nodes itself passes each node as its own
// predecessor, and a former list is matched by layer id.
uint32_t cSceneGraph::ApplyFormat(const PixelFormat& format, const QSize& size, const Tavro::CMM::ProfilePtr& profile,
                                  List* reference) {
  if (state < 2) return 0;
  uint32_t wanted = format.channelMask();
  // While the document's channels are those the output already has, the current choice of working
  // channels is kept. A new set of channels makes all of them working channels. This must be
  // decided before the output is replaced below.
  if (output.LevelCount() && wanted == output.level(0).plane.channelMask(kIdBits)) wanted = workingChannels;
  bool rebuild = false, profileOnly = false;
  if (!output.LevelCount()) {
    rebuild = !size.isEmpty();
  } else {
    const PixelPlane& p0 = output.level(0).plane;
    rebuild = p0.width() != size.width() || p0.height() != size.height() || p0.pixelFormat(kIdBits) != format;
    profileOnly = !rebuild && p0.profile() != profile;
  }
  if (rebuild) {
    SetActive(false);
    output = Tavro::GPU::PlanePyramid(format, size.width(), size.height(), profile, kMinimumLevelSize);
    // Run indexes this by level, so it must grow and shrink with the pyramid. An empty rectangle
    // means that nothing on that level needs wiping.
    painted.assign(std::size_t(output.LevelCount()), Rect());
    state = 3;
    for (auto& n : nodes) n->SetFormat(format, size, profile, nullptr, 0);
    markOutputDirty();
  } else {
    if (profileOnly) {
      SetActive(false);
      output.SetProfile(profile);
    }
    state = 3;
    if (!reference || reference->empty()) {
      for (auto& n : nodes) n->SetFormat(format, size, profile, nullptr, 0);
      markOutputDirty();
    } else if (reference == &nodes) {
      for (auto& n : nodes) n->SetFormat(format, size, profile, n.get(), 0);
    } else if (nodes.empty()) {
      markOutputDirty();
    } else {
      SetActive(false);
      // A differing count means a layer came or went, which changes the stacking as much as a move
      // does.
      bool moved = nodes.size() != reference->size();
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        cBaseNodeSG* prev = nullptr;
        std::size_t j = 0;
        for (; j < reference->size(); ++j)
          if ((*reference)[j]->layerId == nodes[i]->layerId) {
            prev = (*reference)[j].get();
            break;
          }
        // A layer whose node is now of another kind gets no predecessor, just like a new layer.
        if (prev && prev->kind == nodes[i]->kind) {
          // The shift is the new index minus the old one: a layer that went from place 3 to place
          // 1 passes -2. Any shift also dirties the whole output after the loop, since the order
          // of blending has changed.
          nodes[i]->SetFormat(format, size, profile, prev, int(i) - int(j));
          if (i != j) moved = true;
        } else {
          nodes[i]->SetFormat(format, size, profile, nullptr, 0);
        }
      }
      if (moved) markOutputDirty();
    }
  }
  uint32_t bits = 0;
  if (wanted) {
    // SetWorkingChannels stands first in the condition because it must run even when
    // spareComposite alone would decide the answer.
    if (SetWorkingChannels(wanted) || spareComposite.levelCount()) bits |= kChangedViews;
  }
  ScheduleValidation();
  return bits;
}

// Asks for one Validate, however many changes come in. Nothing happens while a request is queued,
// a restart is counted or the state is below 3. During a job no signal is sent; the restart is
// counted, and SignalFromWorkThread queues the validation when the job ends.
void cSceneGraph::ScheduleValidation() {
  if (validatePending || state < 3 || restarts.load() != 0) return;
  if (asyncJob && IsWorking() && HasWork()) {
    // visiblePass is true once a two-pass job has finished the visible part and works on the rest.
    // Only that second pass is broken off; the first one runs to its end, so a stream of edits
    // cannot keep the visible area from being completed.
    if (visiblePass.load()) jobFlags.fetch_or(kRestartBit);
    restarts.fetch_add(1);
    return;
  }
  state = 3;
  validatePending = true;
  emit DeferredValidate();
}

// Follows a change to one layer without a new node list where possible. A code above 0 on a layer
// that was not replaced needs nothing, while a code of 0 or less carries the thumbnails to renew.
// If the layer was not replaced, clearing rootTag sends the next Build down its long path.
void cSceneGraph::LayerDetached(uint32_t id, Layer* layer, bool replaced, const DocumentData* d, int code) {
  if (state < 2) return;
  document = d;
  if (!replaced) {
    if (code > 0) return;
    rootTag = 0;
  } else {
    std::vector<Layer*> chain{layer};
    if (d) {
      std::vector<Layer*> parents;
      d->GetParentsToLayer(id, parents, true);
      chain.insert(chain.end(), parents.begin(), parents.end());
    }
    // Points the nodes of the layer and its parents at the new layer objects. A node that already
    // holds its layer ends the walk, so the parents after it are taken as done.
    for (Layer* l : chain) {
      if (!l) continue;
      if (l->id() == focusLayerId) focusLayer = l;
      cBaseNodeSG* n = FindNode(l->id());
      if (!n) continue;
      if (n->currentLayer.data() == l) break;
      n->currentLayer = l;
    }
    // Taking over the new tag lets the next Build use its short path. A tag that is already 0
    // stays 0, so a full build requested earlier is not lost.
    rootTag = (code > 0 && rootTag != 0 && d && d->Root()) ? d->Root()->tag() : 0;
  }
  if (code <= 0 && compositing) RequestThumbnails(d, id, code);
}

// The unsigned kind is read as a signed code: 0xFFFFFFFF arrives as -1 and asks for a thumbnail,
// while small positive kinds ask for none.
void cSceneGraph::RegisterLayerChange(uint32_t id, Layer* layer, bool replaced, DocumentData::ptr_t& d,
                                      uint32_t changeKind) {
  ++registeredChanges;
  LayerDetached(id, layer, replaced, d.get(), int(changeKind));
}

// Adds a request unless the same one is waiting. Kinds 0 and 1 also need one whole-document entry,
// which goes in ahead of them: a first request of kind 1 for layer 7 gives the entries (0, 0) and
// (1, 7) as kind and id, and a later one for layer 8 adds just (1, 8).
void cSceneGraph::addThumbnailRequest(uint32_t kind, const DocumentData* d, uint32_t id) {
  for (const auto& r : thumbnailRequests)
    if (r.type == kind && r.document.data() == d && r.id == id) return;
  if (kind <= 1) {
    bool whole = false;
    for (const auto& r : thumbnailRequests)
      if (r.type == 0 && r.id == 0 && r.document.data() == d) whole = true;
    if (!whole) thumbnailRequests.push_back({0, d, 0});
    // For id 0 the whole-document entry is already the full answer, even if kind 1 was asked for.
    if (id == 0) return;
  }
  thumbnailRequests.push_back({kind, d, id});
}

// The two low bits of the negated code choose the kinds: -1 gives kind 0, -2 gives kind 1, -3
// gives both, and 0 asks for the whole document.
void cSceneGraph::RequestThumbnails(const DocumentData* d, uint32_t id, int code) {
  if (code > 0 || !compositing) return;
  const int b = (-code) & 3;
  if (b & 1) addThumbnailRequest(0, d, id);
  if (b & 2) addThumbnailRequest(1, d, id);
  if (b == 0) addThumbnailRequest(0, d, 0);
}

void cSceneGraph::RequestThumbnail2(const DocumentData* d, uint32_t id) {
  if (compositing) addThumbnailRequest(2, d, id);
}

cBaseNodeSG* cSceneGraph::FindNode(uint32_t id) {
  for (auto& n : nodes)
    if (cBaseNodeSG* f = n->FindNode(id)) return f;
  return nullptr;
}

// Marks the node's full level 0 area as changed in the masked channels; UpdateNodes does the same
// for a given region, and UpdateNode leaves the choice to the node's own Invalidate.
void cSceneGraph::InvalidateNode(uint32_t id, uint32_t mask) {
  if (state < 3 || !mask) return;
  cBaseNodeSG* n = FindNode(id);
  if (!n) return;
  n->AddChanges(mask, n->Level0());
  ScheduleValidation();
}

void cSceneGraph::UpdateNodes(uint32_t id, uint32_t mask, const Region& region) {
  // Recorded before the checks, so the list also holds updates that are then ignored.
  regionUpdates.push_back({id, mask, uint32_t(region.size())});
  if (state < 3 || region.isEmpty() || !mask) return;
  cBaseNodeSG* n = FindNode(id);
  if (!n) return;
  n->AddChangesRegion(mask, region);
  ScheduleValidation();
}

void cSceneGraph::UpdateNode(uint32_t id, int changeKind, uint32_t mask) {
  nodeUpdates.push_back({id, uint32_t(changeKind), mask});
  if (state < 3 || !mask) return;
  cBaseNodeSG* n = FindNode(id);
  if (!n) return;
  n->Invalidate(mask, changeKind);
  ScheduleValidation();
}

void cSceneGraph::CommitLayers() {
  for (auto& n : nodes) n->CommitLayer();
}

// Answers 0 when composite can take the output's pixels as they are, -1 when only the profile
// differs, and 1 when the size, channels or type differ or either pyramid is missing.
int cSceneGraph::CompareCompositeFormat() const {
  if (!output.LevelCount() || !composite.levelCount()) return 1;
  const PixelPlane& p0 = output.level(0).plane;
  const auto& c0 = composite.level(0);
  if (c0.width() != p0.width() || c0.height() != p0.height() || composite.channelMask() != p0.channelMask(kIdBits) ||
      c0.channelType(0) != p0.channelType(0))
    return 1;
  return composite.profile() == p0.profile() ? 0 : -1;
}

bool cSceneGraph::SnapshotValid(cBaseNodeSG& node, int L, const ChannelRegions& regions) const {
  return Detail::SnapshotValid(node, L, regions);
}

// --- working channels -------------------------------------------------------

bool cSceneGraph::SetWorkingChannels(uint32_t channels) {
  // Chooses among three views: 1 is the normal one, 2 shows the mask or alpha of the focus layer,
  // 3 the channel object. A refused set leaves all fields as they were. The result tells whether
  // the stored channel set changed, so a change of view mode alone gives false.
  uint32_t W = channels & kIdBits;
  const uint32_t outMask = output.LevelCount() ? output.level(0).plane.channelMask(kIdBits) : 0;
  uint32_t mode = 1;
  if (channels & kColourBits) {
    const int now = colourModelHolding(channels);
    const int cur = colourModelOf(outMask);
    if (now != cur) {
      qCCritical(logCategory).noquote().nospace()
          << "Set working channels from different color space ( old:" << cur << ", new:" << now << " )\n";
      return false;
    }
  } else {
    const uint32_t extra = channels & kAlphaExtraBits;
    if (!extra) {
      qCCritical(logCategory).noquote() << "Set empty working channels\n";
      return false;
    }
    // Subtracting 1 and masking removes the lowest set bit, so anything left over means that more
    // than one extra channel was asked for. For 0x8000 the result is 0 and the test passes.
    if (extra & (extra - 1)) {
      qCCritical(logCategory).noquote() << "Working extra channels must be one\n";
      return false;
    }
    Layer* f = focusLayer.data();
    if (extra == 0x8000 && channelObject && channelObject->channel()) {
      mode = 3;
    } else if (extra == cBaseNodeSG::kMaskBit && f && f->mask()) {
      mode = 2;
    } else if (extra == kAlphaBit && f && (f->ContentFlags() & 1)) {
      mode = 2;
    } else {
      // When the focus layer or channel object cannot supply the requested channel, the normal
      // view with all output channels takes its place.
      mode = 1;
      W = outMask;
    }
  }
  const bool changed = W != workingChannels;
  const bool modeChanged = mode != viewMode;
  viewMode = mode;
  workingChannels = W;
  if (mode == 1) {
    singleDirty.clear();
  } else {
    // Must come before singleView.level(0) is read below, as this call makes sure that the pyramid
    // exists.
    prepareSingleView();
    // An unchanged view keeps the dirt it has gathered; a new one has to be copied whole.
    if (!changed && !modeChanged) return false;
    singleDirty = singleView.level(0).bounds();
  }
  return changed;
}

bool cSceneGraph::ChangeWorkingChannels(uint32_t channels) {
  if ((channels & kIdBits) == workingChannels) return false;
  if (!SetWorkingChannels(channels)) return false;
  ScheduleValidation();
  return true;
}

// A mask, a layer alpha and a channel object all end up in the same 8-bit alpha channel without a
// profile, so the pyramid is remade only when its size or channel set does not fit.
void cSceneGraph::prepareSingleView() {
  const QSize size = output.LevelCount() ? QSize(output.level(0).width(), output.level(0).height())
                                         : QSize(kSideWithoutLevels, kSideWithoutLevels);
  if (singleView.levelCount() && singleView.level(0).size() == size && singleView.channelMask() == kAlphaBit) {
    if (singleView.profile()) singleView.setProfile(Tavro::CMM::ProfilePtr());
  } else {
    DataPyramid fresh(PixelFormat(kAlphaBit, kTypeU8), size, Tavro::CMM::ProfilePtr());
    singleView.swap(fresh);
  }
  singleRect = Rect();
}

// Moves the focus and answers 4 if the single view had to give way to the normal one. An unchanged
// id still refreshes the pointer, because the same layer can come back as a new object.
uint32_t cSceneGraph::SetFocusLayer(Layer* layer, bool maskEditing, bool placeAnchor) {
  const uint32_t id = layer ? layer->id() : 0;
  if (id == focusLayerId) {
    focusLayer = layer;
    return 0;
  }
  focusLayerId = id;
  focusLayer = layer;
  // Mode 2 asks for an anchor directly below the layer. Build skips this on its short path by
  // passing false.
  if (placeAnchor) PlaceAnchor(0, id, 2, nodes);
  uint32_t answer = 0;
  bool schedule = true;
  if (viewMode == 2) {
    const bool canMask = (workingChannels & cBaseNodeSG::kMaskBit) && maskEditing && layer && layer->mask();
    const bool canAlpha = (workingChannels & kAlphaBit) && layer && (layer->ContentFlags() & 1);
    // The single view can stay only if the new layer has a node and offers what is being shown: a
    // mask that is being edited, or alpha content.
    if (FindNode(id) && (canMask || canAlpha)) {
      singleDirty = singleView.levelCount() ? singleView.level(0).bounds() : Rect();
    } else {
      const bool changed = SetWorkingChannels(output.LevelCount() ? output.level(0).plane.channelMask(kIdBits) : 0);
      answer = 4;
      schedule = changed && state == 3;
    }
  }
  if (schedule) ScheduleValidation();
  return answer;
}

// The setting depends on the view mode, and 4 is the answer where none applies. Validate uses it
// to decide whether there is anything to compose while compositing is off.
uint32_t cSceneGraph::DisplayKind() const {
  if (viewMode == 3) return channelDisplay;
  if (viewMode == 2)
    return (workingChannels & cBaseNodeSG::kMaskBit) ? maskDisplay : (workingChannels & kAlphaBit) ? alphaDisplay : 4;
  return 4;
}

// Copies the dirty part of the shown channel into singleView, after wiping what the source no
// longer covers.
void cSceneGraph::refreshSingleView() {
  if ((viewMode != 2 && viewMode != 3) || !singleView.levelCount()) return;
  const DataChannel* src = nullptr;
  Rect B;
  if (viewMode == 3) {
    src = channelView.levelCount() ? channelView.channel(15) : nullptr;
    B = channelRect;
  } else {
    cBaseNodeSG* n = FindNode(focusLayerId);
    const bool mask = workingChannels & cBaseNodeSG::kMaskBit;
    PlaneUpdatePyramid* set = n ? (mask ? &n->maskLevels : &n->contentLevels) : nullptr;
    const int id = mask ? cBaseNodeSG::kMaskId : kAlphaId;
    if (set && set->levelCount()) {
      // The node's own level 0 dirt is added to what is already waiting, such as a whole-view
      // refresh after a change of focus.
      UniteRegion(singleDirty, set->level(0).dirty().region(id));
      src = set->level(0).plane().channel(id);
    }
    if (n) B = mask ? n->maskRect : n->bounds;
  }
  if (singleDirty.isEmpty()) return;
  const Rect previous = singleRect;
  singleRect = B;
  // If the source shrinks from columns 0 to 100 down to 0 to 60, the strip from 60 to 100 is
  // filled with zero and taken out of the dirt, as no source pixels exist for it.
  if (!previous.isEmpty()) {
    Region d;
    d = previous;
    SubtractRect(d, B);
    if (!d.isEmpty()) {
      const uint8_t zero = 0;
      singleView.fill(d, &zero, PixelFormat(kAlphaBit, kTypeU8));
      for (const Rect& r : d) SubtractRect(singleDirty, r);
    }
  }
  Region r = ClippedTo(singleDirty, B);
  if (!r.isEmpty() && src) {
    // Whole tiles are copied, and the second clip takes off what the rounding added beyond the
    // image.
    r.alignToGrid(DataStorage::Detail::kTileSize, false);
    r = ClippedTo(r, singleView.level(0).bounds());
    singleView.setData(r, *src, kAlphaId, Point());
  }
  singleDirty.clear();
  singleView.clearDirty();
}

// --- channel overlay --------------------------------------------------------

uint32_t cSceneGraph::takeChannelObject(const DocumentData& d, uint32_t id, bool fastPath) {
  // The former object and id are read first, because both fields are overwritten below and the
  // overlay update compares old with new.
  ChannelItem* const previous = channelObject.data();
  const uint32_t previousId = channelObjectId;
  ChannelItem* const current = d.FindChannel(id, false).get();
  const QSize outputSize = output.LevelCount() ? QSize(output.level(0).width(), output.level(0).height()) : QSize();
  if (fastPath && viewMode == 3 && (id != previousId || current != previous)) {
    uint32_t answer = 0;
    channelObject = current;
    if (id != previousId) {
      channelObjectId = id;
      // An object without pixels cannot be shown on its own, so the view falls back to all
      // channels of the output.
      if (!current || !current->channel()) {
        SetWorkingChannels(output.LevelCount() ? output.level(0).plane.channelMask(kIdBits) : 0);
        answer = kChangedViews;
      } else {
        answer = updateOverlayGeometry(outputSize, previous, previousId);
      }
    } else {
      updateOverlayDirty(current, previous);
    }
    ScheduleValidation();
    return answer;
  }
  channelObjectId = id;
  channelObject = current;
  // Uses the size of the document rather than that of the output, which ApplyFormat may not have
  // adjusted yet.
  const uint32_t answer = updateOverlayGeometry(QSize(d.Width(), d.Height()), previous, previousId);
  // An unchanged layer tree validates nothing else: an edited or moved
  // object must still reach the overlay.
  if (fastPath && !channelDirty.isEmpty()) {
    if (state == 4) state = 3;
    ScheduleValidation();
  }
  return answer;
}

// Makes channelView fit the size and marks what has to be copied. kChangedOverlay is returned only
// when an overlay appears or goes away; new content in an existing overlay gives 0.
uint32_t cSceneGraph::updateOverlayGeometry(const QSize& size, ChannelItem* previous, uint32_t previousId) {
  ChannelItem* const current = channelObject.data();
  if (!current) return previous ? kChangedOverlay : 0;
  if (channelView.levelCount() && channelView.level(0).size() == size) {
    if (!previous) {
      updateOverlayDirty(current, nullptr);
      return kChangedOverlay;
    }
    // Comparing tiles makes sense only between two states of the same object. For another id the
    // null marks the whole overlay dirty.
    updateOverlayDirty(current, previousId == channelObjectId ? previous : nullptr);
    return 0;
  }
  DataPyramid fresh(PixelFormat(0x8000, kTypeU8), size, Tavro::CMM::ProfilePtr());
  channelView.swap(fresh);
  channelRect = Rect();
  updateOverlayDirty(current, nullptr);
  return previous ? 0 : kChangedOverlay;
}

void cSceneGraph::markWholeOverlayDirty() {
  channelDirty = channelView.levelCount() ? channelView.level(0).bounds() : Rect();
}

// Finds the least that has to be copied. An identical object matters only if it was moved, two
// states at the same origin are compared by tiles, and all other cases dirty the whole overlay.
void cSceneGraph::updateOverlayDirty(ChannelItem* current, ChannelItem* previous) {
  if (!current && !previous) return;
  if (current && current == previous) {
    // An object can be moved in place, which leaves the pointer equal, so its origin is checked
    // against the remembered one.
    if (current->origin() != m_channelOrigin) markWholeOverlayDirty();
    m_channelOrigin = current->origin();
    return;
  }
  if (current && previous && current->origin() == previous->origin()) {
    const DataChannel::ptr_t& a = current->channel();
    const DataChannel::ptr_t& b = previous->channel();
    if (!a || !b) {
      markWholeOverlayDirty();
    } else if (a != b) {
      Region tiles;
      changedTiles(*a, *b, tiles);
      // The tiles are found in the channel's own coordinates. For an object at (100, 40), a
      // changed tile that starts at (0, 0) becomes dirt starting at (100, 40) in the image.
      TranslateRegion(tiles, current->origin());
      if (output.LevelCount()) tiles = ClippedTo(tiles, Rect(0, 0, output.level(0).width(), output.level(0).height()));
      UniteRegion(channelDirty, tiles);
    }
    m_channelOrigin = current->origin();
    return;
  }
  markWholeOverlayDirty();
  if (current) m_channelOrigin = current->origin();
}

void cSceneGraph::refreshOverlay() {
  ChannelItem* const object = channelObject.data();
  if (!object || channelDirty.isEmpty() || !channelView.levelCount()) return;
  // In this mode the single view is copied from channelView. The dirt must be passed on here,
  // before it is cut down and cleared below.
  if (viewMode == 3) UniteRegion(singleDirty, channelDirty);
  const Rect level0 = channelView.level(0).bounds();
  const Point at = object->origin();
  Rect covered = object->Bounds().translated(at.x, at.y);
  covered = covered.intersected(level0);
  const Rect previous = channelRect;
  channelRect = covered;
  // The area that the object has left is zeroed and needs no copy afterwards.
  if (!previous.isEmpty()) {
    Region gone;
    gone = previous;
    SubtractRect(gone, covered);
    if (!gone.isEmpty()) {
      const uint8_t zero = 0;
      channelView.fill(gone, &zero, PixelFormat(0x8000, kTypeU8));
      for (const Rect& r : gone) SubtractRect(channelDirty, r);
    }
  }
  Region r = ClippedTo(channelDirty, covered);
  if (!r.isEmpty() && object->channel()) {
    // An object on the tile grid is copied by whole tiles, which the
    // pyramid can share instead of copying.
    if (TileGrid::inTile(at.x) == 0 && TileGrid::inTile(at.y) == 0)
      r.alignToGrid(DataStorage::Detail::kTileSize, false);
    // Rounding to tiles can reach past the image, so the region is clipped once more.
    r = ClippedTo(r, level0);
    channelView.setData(r, *object->channel(), 15, at);
  }
  channelDirty.clear();
  channelView.clearDirty();
}

// --- anchors ----------------------------------------------------------------

bool cSceneGraph::FindNodePath(uint32_t layerId, List& list, std::vector<PathStep>& path) {
  // Searches depth first and leaves one step for each list on the way, the outermost first.
  // Anchors are passed over, since their ids are made from those of other layers. The base of a
  // clipping node sits in no list, so its path ends at the clipping node itself.
  for (std::size_t i = 0; i < list.size(); ++i) {
    cBaseNodeSG* n = list[i].get();
    if (n->kind != cBaseNodeSG::kAnchor && n->layerId == layerId && n->kind != cBaseNodeSG::kClipping) {
      path.push_back({&list, i});
      return true;
    }
    path.push_back({&list, i});
    if (n->kind == cBaseNodeSG::kGroup && FindNodePath(layerId, static_cast<cGroupLayerSG*>(n)->children, path))
      return true;
    if (n->kind == cBaseNodeSG::kClipping) {
      auto* c = static_cast<cClippingMaskSG*>(n);
      if (c->base && c->base->layerId == layerId) return true;
      if (FindNodePath(layerId, c->clipped, path)) return true;
    }
    // Nothing was found below this node, so its step must go before the next sibling is tried.
    path.pop_back();
  }
  return false;
}

bool cSceneGraph::FindNodeIndex(uint32_t layerId, List& list, List*& where, std::size_t& index) {
  std::vector<PathStep> path;
  if (!FindNodePath(layerId, list, path)) return false;
  where = path.back().list;
  index = path.back().index;
  return true;
}

// Keeps the anchor of a slot next to a layer: mode 2 directly below it, mode 3 directly above.
// Modes 0 and 1 need no node, as AnchorPlane reads the output or the layer's own pyramid for them.
// The list may be the live one, which calls for waiting and locking, or one still being built.
void cSceneGraph::PlaceAnchor(int slot, uint32_t layerId, uint32_t mode, List& list) {
  AnchorSlot& s = anchors[slot];
  // Before there are nodes the request is only noted; Build places it in the new list.
  if (state < 2 && &list == &nodes) {
    s.layerId = layerId;
    s.mode = mode;
    s.node.reset();
    return;
  }
  auto presentIn = [&](List& l, cBaseNodeSG* a) {
    std::vector<PathStep> path;
    std::function<bool(List&)> walk = [&](List& x) {
      for (auto& n : x) {
        if (n.get() == a) return true;
        if (n->kind == cBaseNodeSG::kGroup && walk(static_cast<cGroupLayerSG*>(n.get())->children)) return true;
        if (n->kind == cBaseNodeSG::kClipping && walk(static_cast<cClippingMaskSG*>(n.get())->clipped)) return true;
      }
      return false;
    };
    return walk(l);
  };
  // A repeated request changes nothing if the slot is already in the right condition: without a
  // node for modes 0 and 1, or with its node in this very list for 2 and 3. After a rebuild the
  // old anchor is missing from the new list, so the work goes on.
  if (s.layerId == layerId && s.mode == mode) {
    if (!s.node && (mode == 0 || mode == 1)) return;
    if (s.node && presentIn(list, s.node.get()) == (mode == 2 || mode == 3)) return;
  }
  // The list and this slot account for two references. A third means that something else, such as
  // the other slot, shares the anchor, so it stays in the list.
  if (&list == &nodes && s.node && s.node->refCount() < 3) {
    // A running job walks these lists, so it must be idle before a node is taken out. Qt holds
    // back user input during the wait, which keeps new edits from arriving halfway.
    WaitForIdle(QEventLoop::ExcludeUserInputEvents);
    std::mutex* m = ThreadMutex();
    std::unique_lock<std::mutex> lock;
    if (m) lock = std::unique_lock<std::mutex>(*m);
    std::function<bool(List&)> remove = [&](List& x) {
      for (auto it = x.begin(); it != x.end(); ++it) {
        if (it->get() == s.node.get()) {
          x.erase(it);
          return true;
        }
        if ((*it)->kind == cBaseNodeSG::kGroup && remove(static_cast<cGroupLayerSG*>(it->get())->children)) return true;
      }
      return false;
    };
    remove(list);
  }
  auto clear = [&] {
    s.layerId = layerId;
    s.mode = mode;
    s.node.reset();
  };
  if (layerId == 0) return clear();
  std::vector<PathStep> path;
  if (mode == 0 || mode == 1 || !FindNodePath(layerId, list, path)) return clear();
  List& where = *path.back().list;
  const std::size_t i = path.back().index;
  cBaseNodeSG* layerNode = where[i].get();
  Tavro::Ptr<cAnchorBgrSG> anchor;
  std::size_t insertAt = 0;
  bool create = false;
  uint32_t anchorId = 0;
  // The place above one layer is also the place below the next. In a list of A and B, mode 3 for A
  // and mode 2 for B both give B's id with the below marker, so whichever slot comes second finds
  // and shares the first one's anchor. Only the topmost layer needs the end marker.
  if (mode == 3) {
    if (i + 1 == where.size()) {
      create = true;
      insertAt = where.size();
      anchorId = layerId | cAnchorBgrSG::kEndMarker;
    } else if (where[i + 1]->kind == cBaseNodeSG::kAnchor) {
      anchor = static_cast<cAnchorBgrSG*>(where[i + 1].get());
    } else {
      create = true;
      insertAt = i + 1;
      anchorId = where[i + 1]->layerId | cAnchorBgrSG::kBelowMarker;
    }
  } else if (i > 0) {
    if (where[i - 1]->kind == cBaseNodeSG::kAnchor) {
      anchor = static_cast<cAnchorBgrSG*>(where[i - 1].get());
    } else {
      create = true;
      insertAt = i;
      anchorId = layerId | cAnchorBgrSG::kBelowMarker;
    }
  } else if (path.size() >= 2) {
    // First of a group's list: only a pass-through group that is not itself
    // first in its own list gets an anchor at the bottom of its children.
    const PathStep& up = path[path.size() - 2];
    cBaseNodeSG* parent = (*up.list)[up.index].get();
    Layer* pl = parent->currentLayer.data();
    const bool pass = parent->kind == cBaseNodeSG::kGroup && pl && pl->combiner() &&
                      pl->combiner()->mode == LayerCombiner::kModePassThrough;
    // Where no anchor can go, the slot still remembers the layer and mode but holds no node, and
    // AnchorPlane then answers with an empty plane.
    if (pass && up.index > 0) {
      create = true;
      insertAt = 0;
      anchorId = layerId | cAnchorBgrSG::kBelowMarker;
    }
  }
  if (create) {
    anchor = Tavro::Ptr<cAnchorBgrSG>(new cAnchorBgrSG);
    anchor->parentId = layerNode->parentId;
    anchor->layerId = anchorId;
    if (&list == &nodes) {
      WaitForIdle(QEventLoop::ExcludeUserInputEvents);
      std::mutex* m = ThreadMutex();
      std::unique_lock<std::mutex> lock;
      if (m) lock = std::unique_lock<std::mutex>(*m);
      where.insert(where.begin() + std::ptrdiff_t(insertAt), cBaseNodeSG::ptr_t(anchor));
      if (output.LevelCount()) {
        const PixelPlane& p0 = output.level(0).plane;
        // An anchor in a list still being built gets its format from ApplyFormat later. The live
        // list has no such call ahead, so it is done here, under the same lock as the insertion.
        anchor->SetFormat(p0.pixelFormat(kIdBits), QSize(p0.width(), p0.height()), p0.profile(), nullptr, 0);
      }
      // Assigning an empty lock releases the mutex, so ScheduleValidation runs without it being
      // held.
      lock = std::unique_lock<std::mutex>();
      s.layerId = layerId;
      s.mode = mode;
      s.node = anchor;
      ScheduleValidation();
      return;
    }
    where.insert(where.begin() + std::ptrdiff_t(insertAt), cBaseNodeSG::ptr_t(anchor));
  }
  s.layerId = layerId;
  s.mode = mode;
  s.node = anchor;
}

// Returns level 0 pixels for a request that one of the slots holds; any other layer and mode pair
// gives a shared empty plane. The reference points into a live pyramid, so it must not be kept
// past the next rebuild.
const PixelPlane& cSceneGraph::AnchorPlane(uint32_t layerId, uint32_t mode, int validationMode) {
  static const PixelPlane kEmpty;
  const AnchorSlot* slot = nullptr;
  for (auto& s : anchors)
    if (s.layerId == layerId && s.mode == mode) slot = &s;
  if (layerId == 0 || !slot) return kEmpty;
  // Validation mode 2 runs in place at level 0. Modes 0 and 1 may only start a job, and then the
  // plane still has its earlier pixels.
  if (state != 4) Validate(validationMode);
  if (slot->mode == 1) {
    List* where = nullptr;
    std::size_t i = 0;
    if (FindNodeIndex(layerId, nodes, where, i) && (*where)[i]->visible && (*where)[i]->pyramid.LevelCount())
      return (*where)[i]->pyramid.level(0).plane;
    return kEmpty;
  }
  if (slot->mode == 0) return output.LevelCount() ? output.level(0).plane : kEmpty;
  if (slot->node && slot->node->pyramid.LevelCount()) return slot->node->pyramid.level(0).plane;
  return kEmpty;
}

void cSceneGraph::RequestAnchorPlane(std::function<void(const PixelPlane&)> callback, const Rect& area) {
  // A request nobody can answer is dropped here rather than failing later.
  if (!callback) {
    qCWarning(logCategory) << "Anchor-plane request without a callback dropped";
    return;
  }
  // The request only waits here and schedules nothing. It is served when a validation ends at
  // level 0, and while it waits an in-place Validate picks that level.
  anchorRequests.push_back({std::move(callback), area});
}

// Refuses values that are not finite and scales of 0, by which AnchorToImage would divide; the
// former transform then stays in force.
bool cSceneGraph::SetAnchorTransform(double scaleX, double scaleY, float angle, const Point& offset) {
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(angle) || scaleX == 0.0 || scaleY == 0.0)
    return false;
  anchorScale[0] = scaleX;
  anchorScale[1] = scaleY;
  anchorAngle = angle;
  anchorOffset = offset;
  // Made again, whole, for the next request.
  anchorPlane = PixelPlane();
  anchorDirty.clear();
  return true;
}

// Maps a position in the anchor plane back to the image. With scale 2, no angle and an offset of
// (10, 0), m[0] is 0.5 and m[6] is -5, so the anchor position x = 30 lands on image x = 10.
DAffineTransform cSceneGraph::AnchorToImage() const {
  // Offset, then the turn back, then the inverse scales.
  const double a = -double(anchorAngle) * kDegToRad, c = std::cos(a), s = std::sin(a);
  const double ix = 1.0 / anchorScale[0], iy = 1.0 / anchorScale[1];
  const double tx = -double(anchorOffset.x), ty = -double(anchorOffset.y);
  DAffineTransform m;
  m.m[0] = c * ix;
  m.m[1] = s * iy;
  m.m[3] = -s * ix;
  m.m[4] = c * iy;
  m.m[6] = (tx * c - ty * s) * ix;
  m.m[7] = (tx * s + ty * c) * iy;
  return m;
}

void cSceneGraph::ServeAnchorRequests(const PixelPlane& plane) {
  if (anchorRequests.empty()) return;
  std::vector<AnchorRequest> requestsNow;
  // The list is emptied before the first callback runs, so a callback may queue a new request
  // without disturbing this loop.
  requestsNow.swap(anchorRequests);
  const bool identity = std::fabs(anchorScale[0] - 1.0) <= kIdentityEpsilon &&
                        std::fabs(anchorScale[1] - 1.0) <= kIdentityEpsilon &&
                        std::fabs(double(anchorAngle)) <= kIdentityEpsilon && anchorOffset == Point();
  // Without a real transform the callers get the output plane itself, with no resampling. In both
  // cases a callback receives the whole plane, not just its requested area.
  if (identity) {
    for (auto& r : requestsNow)
      if (r.callback) r.callback(plane);
    return;
  }
  refreshAnchorPlane(plane, requestsNow);
  for (auto& r : requestsNow)
    if (r.callback) r.callback(anchorPlane);
}

// Resamples only areas that are both requested and dirty. Dirt outside the requests stays in
// anchorDirty for a later call.
void cSceneGraph::refreshAnchorPlane(const PixelPlane& plane, const std::vector<AnchorRequest>& requests) {
  const DAffineTransform toImage = AnchorToImage();
  if (!toImage.isInvertible() || plane.width() < 1 || plane.height() < 1 || plane.channelCount() == 0) {
    qCWarning(logCategory) << "Anchor plane cannot be made for this transform";
    anchorPlane = PixelPlane();
    return;
  }
  const DAffineTransform toAnchor = toImage.inverted();
  // The anchor plane starts at its own (0, 0) and reaches the far corner of
  // the turned and scaled image.
  double far[2] = {0.0, 0.0};
  // For a 100 by 50 image at scale 2 with an offset of (10, 0), the far corner maps to (210, 100),
  // which becomes the plane's size. Parts that map to negative positions are left out.
  for (const DPoint corner : {DPoint{0, 0}, DPoint{double(plane.width()), 0}, DPoint{0, double(plane.height())},
                              DPoint{double(plane.width()), double(plane.height())}}) {
    const DPoint p = toAnchor.map(corner.x, corner.y);
    far[0] = std::max(far[0], p.x);
    far[1] = std::max(far[1], p.y);
  }
  // The limit is applied while the value is still a double, because converting one beyond the
  // range of int is undefined.
  const int w = int(std::ceil(std::min(far[0], double(kMaxAnchorSide))));
  const int h = int(std::ceil(std::min(far[1], double(kMaxAnchorSide))));
  if (w < 1 || h < 1) {
    anchorPlane = PixelPlane();
    return;
  }
  const bool fresh = anchorPlane.width() != w || anchorPlane.height() != h ||
                     !(anchorPlane.pixelFormat() == plane.pixelFormat()) || anchorPlane.profile() != plane.profile();
  if (fresh) {
    PixelPlane made(plane.pixelFormat(), w, h, plane.profile());
    anchorPlane.swap(made);
    anchorDirty = Rect(0, 0, plane.width(), plane.height());
  }
  Region wanted;
  for (const auto& r : requests) wanted.add(r.area);
  // Order matters: the wanted area is first cut to the dirt, and only that part is then taken off
  // the dirt.
  IntersectRegion(wanted, anchorDirty);
  for (const Rect& r : wanted.rects()) SubtractRect(anchorDirty, r);
  const Rect anchorArea(0, 0, w, h);
  for (const Rect& r : wanted.rects()) {
    // The anchor pixels whose samples reach into r: its mapped box, grown
    // by the reach of the bicubic taps.
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (const DPoint corner : {DPoint{double(r.left), double(r.top)}, DPoint{double(r.right), double(r.top)},
                                DPoint{double(r.left), double(r.bottom)}, DPoint{double(r.right), double(r.bottom)}}) {
      const DPoint p = toAnchor.map(corner.x, corner.y);
      lo[0] = std::min(lo[0], p.x);
      lo[1] = std::min(lo[1], p.y);
      hi[0] = std::max(hi[0], p.x);
      hi[1] = std::max(hi[1], p.y);
    }
    // Three image pixels span more anchor pixels when the image is enlarged: at scale 4 the reach
    // is 12. When it is reduced the reach stays at 3.
    const double reachX = kAnchorTapReach * std::max(1.0, std::fabs(anchorScale[0]));
    const double reachY = kAnchorTapReach * std::max(1.0, std::fabs(anchorScale[1]));
    const Rect target = Rect(int(std::floor(lo[0] - reachX)), int(std::floor(lo[1] - reachY)),
                             int(std::ceil(hi[0] + reachX)), int(std::ceil(hi[1] + reachY)))
                            .intersected(anchorArea);
    if (target.isEmpty()) continue;
    // Channel 0 decides the sample type for the whole plane; a type not listed leaves the anchor
    // plane as it is.
    switch (plane.channelType(0)) {
    case kTypeU8:
      Tavro::DataStorage::resamplePlane<unsigned char>(plane, anchorPlane, target, toImage, nullptr, nullptr);
      break;
    case kTypeU16:
      Tavro::DataStorage::resamplePlane<unsigned short>(plane, anchorPlane, target, toImage, nullptr, nullptr);
      break;
    case kTypeF32:
      Tavro::DataStorage::resamplePlane<float>(plane, anchorPlane, target, toImage, nullptr, nullptr);
      break;
    default: break;
    }
  }
}

// --- validation -------------------------------------------------------------

Rect cSceneGraph::visibleImageRect() const {
  if (!imageViewport) return Rect();
  const auto v = imageViewport->VisibleImageRect(nullptr, true);
  // Written as negated comparisons so that an edge that is not a number also counts as an empty
  // view.
  if (!(v.right > v.left) || !(v.bottom > v.top)) return Rect();
  // Both edges move outwards to the tile grid, so the result covers whole tiles and may reach past
  // the image.
  auto down = [](double x) { return TileGrid::roundDown(int(std::floor(x))); };
  auto up = [](double x) { return TileGrid::roundUp(int(std::ceil(x))); };
  return Rect(down(v.left), down(v.top), up(v.right), up(v.bottom));
}

// Modes 2 and 3 run in place. Modes 0 and 1 go to the background if a viewport exists and
// composite already has the right format, and otherwise run in place too. Modes 0 and 2 aim at
// level 0, while 1 and 3 aim at the level that suits the zoom.
void cSceneGraph::Validate(int mode) {
  if (state < 3) return;
  validatePending = false;
  const bool background = (mode == 0 || mode == 1) && CompareCompositeFormat() == 0 && imageViewport;
  if (state == 4) {
    // A validated graph is run again only for a counted restart, or when full-size pixels are
    // needed while composite still shows a coarser level.
    const bool now = mode == 2 || mode == 3 || !anchorRequests.empty();
    if (!(restarts.load() != 0 || (now && composite.currentLevel() != 0))) return;
  }
  state = 3;
  if (asyncJob) {
    // An in-place run cannot share the nodes with a job, so the job is cancelled and its restarts
    // forgotten. A background request lets the job carry on and is counted as a restart instead.
    if (mode == 2 || mode == 3) {
      if (IsWorking()) SetActive(false);
      restarts.store(0);
    } else if (IsWorking() && HasWork()) {
      if (visiblePass.load()) jobFlags.fetch_or(kRestartBit);
      restarts.fetch_add(1);
      return;
    }
  }
  asyncJob = background;
  // The running job reads the starting node: it is reset only once no job runs.
  startNode = -1;
  ChannelRegions C;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    bool flag = false;
    nodes[i]->CollectChanges(C, true, i == 0, flag);
    // The last node to raise the flag wins, so Run can skip as many nodes below it as possible.
    // Run still checks that node's snapshot before relying on it.
    if (flag) startNode = int32_t(i);
  }
  output.Update(C);
  // The anchor plane is derived from level 0, so the new dirt found there is added to its own. It
  // is read after output.Update has taken in the collected changes.
  if (anchorPlane.width() > 0 && output.LevelCount())
    UniteRegion(anchorDirty, UnionOfRegions(output.level(0).dirty, kIdBits));
  // Goes before refreshSingleView, which in mode 3 copies from the channelView and works on the
  // dirt that this call passes on.
  refreshOverlay();
  if (viewMode == 2 || viewMode == 3) refreshSingleView();
  const uint32_t kind = DisplayKind();
  if (!compositing && (viewMode == 1 || kind == 4 || kind == 5)) {
    restarts.store(0);
    state = 4;
    validatedTag = doc() ? doc()->tag() : 0;
    validatedRootTag = doc() && doc()->Root() ? doc()->Root()->tag() : 0;
    emit Validated(doc());
    return;
  }
  if (asyncJob) {
    // Mode 0 wants full size, but a level already requested by ViewportZoomed is left standing.
    if (mode == 0 && requestedLevel < 0) requestedLevel = 0;
    WorkJobContext::SetActive(true);
    StartJob(nullptr);
    return;
  }
  double zoom = imageViewport ? imageViewport->DeviceZoom() : 1.0;
  level = ((mode == 1 || mode == 3) && CompareCompositeFormat() == 0 && imageViewport && anchorRequests.empty())
              ? output.LevelForScale(zoom)
              : 0;
  requestedLevel = -1;
  visibleRect = Rect();
  jobFlags.store(0);
  jobDocument = document;
  visiblePass.store(false);
  // With nothing dirty Run gets no passes, yet it still sends its closing report, which brings
  // composite to the right level.
  passes.store(hasDirty(output, level) ? 1 : 0);
  Run();
}

void cSceneGraph::validateDeferred() {
  // A direct Validate since the request has served it; running it again
  // would count a restart of that validation's job for nothing.
  if (validatePending) Validate();
}

// Fixes the level, visible area and pass count that Run will use. A requested level is used up
// here; without one the zoom decides.
void cSceneGraph::PrepareJob(const void*) {
  jobDocument = document;
  if (requestedLevel >= 0) {
    level = requestedLevel;
    requestedLevel = -1;
  } else {
    double zoom = imageViewport ? imageViewport->DeviceZoom() : 1.0;
    level = output.LevelForScale(zoom);
  }
  if (level >= output.LevelCount()) level = std::max(0, output.LevelCount() - 1);
  visibleRect = Rect();
  if (imageViewport && output.LevelCount()) {
    const auto v = imageViewport->VisibleImageRect(nullptr, true);
    const double area = (v.right > v.left && v.bottom > v.top) ? (v.right - v.left) * (v.bottom - v.top) : 0.0;
    const int64_t whole = int64_t(output.level(0).width()) * int64_t(output.level(0).height());
    // Doing the visible part first pays only if it is small. On a 4000 by 3000 image a view of
    // 3000 by 2500 covers more than half and gives one pass, while 1000 by 1000 gives two.
    if (!(area > 0.5 * double(whole))) visibleRect = visibleImageRect();
  }
  visiblePass.store(false);
  passes.store(0);
  if (hasDirty(output, level))
    passes.store(visibleRect.isEmpty() ? 1 : 2);
  else
    visibleRect = Rect();
  jobFlags.store(0);
  WorkJobContext::SetActive(true);
}

// Composes the dirty part of one level, the visible area first if there is one. Any bit in
// jobFlags stops it before the next node or pass, and the interrupted pass leaves its dirt in
// place, so a later run does that area again.
void cSceneGraph::Run() {
  const int L = level;
  if (L >= output.LevelCount()) {
    passes.store(-1);
    return;
  }
  auto& E = output.level(L);
  // The report numbered like the job's pass count ends the job on the
  // interface thread, which may post the next job at once into the same
  // fields: the count is kept here, and nothing shared is touched after the
  // ending report.
  const int count = passes.load();
  int p = 0;
  const bool direct = !asyncJob;
  for (; p < count; ++p) {
    if (jobFlags.load() != 0) break;
    ChannelRegions D;
    if (E.dirty.mask()) {
      D = E.dirty;
      // All output channels are composed wherever one of them is dirty, since the wiping below
      // clears all channels of the area.
      const Region R0 = UnionOfRegions(D, kIdBits);
      AddToChannels(D, E.plane.channelMask(kIdBits), R0);
      // K is what the pass settles and D is what it composes. They differ in a visible pass:
      // effects can need a margin around the view, which is composed too but stays dirty and is
      // done again with the rest.
      ChannelRegions K = D;
      Region R = R0;
      if (!visibleRect.isEmpty()) {
        const Rect V = levelRect(visibleRect, L);
        K.intersect(V);
        Rect A = V;
        for (auto& n : nodes) n->ExpandForEffects(L, V, A);
        A = A.intersected(E.bounds());
        D.intersect(A);
        R = ClippedTo(R, A);
        // Emptied so that the second pass takes everything still dirty.
        visibleRect = Rect();
      }
      if (D.mask()) {
        // What an earlier run painted inside the region is wiped first, so that no old pixels
        // remain where no node paints any more.
        Rect& old = painted[std::size_t(L)];
        if (!old.isEmpty()) {
          const Region clearR = ClippedTo(R, old);
          if (!clearR.isEmpty()) fillRegion(E.plane, clearR, nullptr, E.plane.pixelFormat(kIdBits));
        }
        Rect P;
        std::size_t first = 0;
        // Starting at the snapshot node saves composing what lies below it. This holds only while
        // its snapshot is clean in the regions of this pass; otherwise composing starts from the
        // bottom.
        if (startNode >= 0 && std::size_t(startNode) < nodes.size() &&
            Detail::SnapshotValid(*nodes[std::size_t(startNode)], L, D))
          first = std::size_t(startNode);
        for (std::size_t i = first; i < nodes.size() && jobFlags.load() == 0; ++i)
          nodes[i]->Compose(E, D, i == first, P, jobFlags, caches);
        // If the painted area shrinks, say from columns 0 to 100 down to 0 to 80, the strip from
        // 80 to 100 is wiped. An interrupted pass has an incomplete P, so it must not replace the
        // remembered area.
        if (jobFlags.load() == 0 && P != old) {
          if (!old.isEmpty()) {
            Region gone;
            gone = old;
            SubtractRect(gone, P);
            if (!gone.isEmpty()) fillRegion(E.plane, gone, nullptr, E.plane.pixelFormat(kIdBits));
          }
          old = P;
        }
      }
      if (jobFlags.load() != 0) break;
      SubtractRegions(E.dirty, K);
      // Ownership goes with the report: SignalFromWorkThread deletes it.
      ChannelRegions* report = new ChannelRegions(D);
      // Reports count from 1, and the one equal to the pass count closes the validation. With two
      // passes, report 1 only delivers pixels and report 2 also ends the job.
      const bool last = p + 1 == count;
      if (last) visiblePass.store(false);
      if (direct)
        SignalFromWorkThread(p + 1, report);
      else
        SignalToGUI(p + 1, report);
      if (last) return;
    }
    if (jobFlags.load() != 0) break;
    visiblePass.store(count >= 2);
  }
  visiblePass.store(false);
  const uint32_t flags = jobFlags.load();
  // A cancelled run ends without a report, so no Validated signal follows and counted restarts are
  // dropped.
  if (flags & kCancelBit) {
    passes.store(-1);
    restarts.store(0);
    return;
  }
  // A restart is answered by the interface thread when this report ends the
  // job: clearing the count here could drop a change made after that.
  passes.store(p);
  if (direct)
    SignalFromWorkThread(p, nullptr);
  else
    SignalToGUI(p, nullptr);
}

// Copies a region, given in the coordinates of level L, from the output. If composite does not
// fit, it is made anew and takes the whole level, whatever the region says.
void cSceneGraph::copyToComposite(int L, const Region& region) {
  if (CompareCompositeFormat() != 0) {
    const PixelPlane& p0 = output.level(0).plane;
    DataPyramid fresh(p0.pixelFormat(kIdBits), QSize(p0.width(), p0.height()), p0.profile());
    composite.swap(fresh);
    if (L != 0) composite.setCurrentLevel(L, false);
    composite.setData(output.level(L).plane, kIdBits, output.level(L).bounds(), Point());
    return;
  }
  if (composite.currentLevel() != L) composite.setCurrentLevel(L, false);
  if (!region.isEmpty()) composite.setData(output.level(L).plane, kIdBits, region, Point());
}

void cSceneGraph::SignalFromWorkThread(int pass, const void* userData) {
  // Read once at the start, because the callback and the handlers of Validated could begin a new
  // validation that changes the level.
  const int L = level;
  std::unique_ptr<ChannelRegions> regions(static_cast<ChannelRegions*>(const_cast<void*>(userData)));
  if (regions && L < output.LevelCount()) {
    const Region u = UnionOfRegions(*regions, kIdBits);
    reportedPasses.push_back(u);
    copyToComposite(L, u);
    if (onPassReported) onPassReported(pass);
  }
  // Earlier reports stop here, after their pixels have been copied.
  if (pass != passes.load()) return;
  // Nothing was composed, but composite may still be on another level. A finer level without dirt
  // allows a switch without copying from the output; otherwise the level is copied whole.
  if (pass == 0 && L < output.LevelCount()) {
    const int shown = composite.levelCount() ? composite.currentLevel() : -1;
    if (CompareCompositeFormat() != 0) {
      Region all;
      all = output.level(L).bounds();
      copyToComposite(L, all);
    } else if (shown < L && shown >= 0 && !hasDirty(output, shown)) {
      composite.setCurrentLevel(L, true);
    } else if (shown != L) {
      composite.setCurrentLevel(L, false);
      composite.setData(output.level(L).plane, kIdBits, output.level(L).bounds(), Point());
    }
  }
  passes.store(-1);
  // Changes came in while the job ran, so Validated is held back and another validation is queued.
  // Waiting anchor requests stay in their list.
  if (restarts.load() != 0) {
    restarts.store(0);
    state = 3;
    validatePending = true;
    emit DeferredValidate();
    return;
  }
  const DocumentData* d = jobDocument.data();
  validatedTag = d ? d->tag() : 0;
  validatedRootTag = d && d->Root() ? d->Root()->tag() : 0;
  state = 4;
  emit Validated(d);
  // Requests need full-size pixels, so after a run on a coarser level they go on waiting.
  if (!anchorRequests.empty() && L == 0 && output.LevelCount()) ServeAnchorRequests(output.level(0).plane);
}

// Asks for a finer level when zooming in; a view that needs the same or a coarser level than
// composite shows returns at once. With composite on level 3 and a zoom that suits level 1, level
// 1 is requested, and a later wish for level 2 changes nothing.
void cSceneGraph::ViewportZoomed(double zoom) {
  if (state < 3 || output.LevelCount() < 2) return;
  if (CompareCompositeFormat() != 0) return;
  double z = zoom;
  int wanted = output.LevelForScale(z);
  if (wanted >= composite.currentLevel()) return;
  if (!anchorRequests.empty()) wanted = 0;
  if (requestedLevel >= 0 && wanted >= requestedLevel) return;
  requestedLevel = wanted;
  // The running job is not redirected. The requested level stays stored until PrepareJob uses it
  // for the next one.
  if (asyncJob && IsWorking() && HasWork()) {
    if (visiblePass.load()) jobFlags.fetch_or(kRestartBit);
    restarts.fetch_add(1);
    return;
  }
  asyncJob = true;
  WorkJobContext::SetActive(true);
  StartJob(nullptr);
}

// Matters only while a job works on the area outside the view. If the view has moved onto pixels
// that are still dirty, that pass is broken off, and the job that follows takes the newly visible
// area first.
void cSceneGraph::ViewportPanned() {
  if (!visiblePass.load() || level >= output.LevelCount()) return;
  const Rect v = levelRect(visibleImageRect(), level);
  const auto& E = output.level(level);
  if (!E.dirty.mask()) return;
  const Region u = UnionOfRegions(E.dirty, kIdBits);
  if (ClippedTo(u, v).isEmpty()) return;
  if (asyncJob && IsWorking() && HasWork()) {
    jobFlags.fetch_or(kRestartBit);
    restarts.fetch_add(1);
  }
}

}  // namespace Tavro::Document::Detail
