/*
 * Holds the document version being shown and carries edits from a transaction into the history,
 * the scene graph, the window and the listeners. TransactionBegin records the version, ChangeData
 * and ChangeLayer give access to a version that can be edited, and a commit or rollback closes the
 * step. Changes are passed as bit words to NotifyChanges, which collects them until a publishing
 * word arrives, then builds, refreshes the view and emits WorkSpaceChanges. Thumbnail requests
 * wait in the scene graph until UpdateAfterValidation turns them into jobs, and finished images
 * come back through SignalFromThumbnailThread.
 */
#include "document/WorkSpace.h"

#include "document/Guides.h"
#include "document/DocumentLog.h"
#include "document/DocumentMetaTypes.h"
#include "document/LayerNaming.h"
#include "document/ProxyWorkSpaceFilter.h"
#include "document/scenegraph/ThumbnailThread.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/Shape_Elements.h"
#include "document/layers/TextOnPathLayer.h"
#include "document/layers/ThumbnailList.h"
#include "document/layers/sTextOnPathLayerCache.h"
#include "document/scenegraph/cSceneGraph.h"
#include "view/ImageWindow.h"

#include <QtGlobal>

#include <cmath>

namespace Tavro::Document {

using DS_PlanePtr = Tavro::DataStorage::PixelPlane::ptr_t;

namespace {

// Used in two separate words: in m_pendingView it means that thumbnail requests are waiting, and
// in a change word it makes NotifyChanges add kListenerBits.
constexpr uint32_t kPostValidation = 0x10;
constexpr uint32_t kListenerBits = 0x7E0;
// These bits are cleared from m_pendingChanges once a kApplyNow pass has acted on them; the others
// stay until the next publishing.
constexpr uint32_t kHeldAfterApply = 0x1 | 0x2 | 0x80000 | 0x200000;
constexpr uint32_t kEndGroupWord = 0x4010;
constexpr uint32_t kSelectionChangedBits = 0xC5;
constexpr uint32_t kMaskChannelWord = 0x4000;
constexpr int kReplaceOpenKind = 3;
constexpr int kValidateNow = 2;
constexpr int kDocumentThumbnail = -4;
constexpr double kResolutionTolerance = 1e-6;
// How closely a shapes outline is followed when it becomes a text path.
constexpr double kPathTolerance = 0.5;
constexpr uint32_t kMaskChanges = 0x4000;
constexpr uint32_t kImageChanges = 0x2000;

bool resolutionsDiffer(const DocumentData* a, const DocumentData* b) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  a->Resolution(ax, ay);
  b->Resolution(bx, by);
  return std::fabs(ax - bx) > kResolutionTolerance || std::fabs(ay - by) > kResolutionTolerance;
}

}  // namespace

WorkSpace::WorkSpace(int sceneThreadPriority, bool thumbnails)
    : m_sceneGraph(new Detail::cSceneGraph(sceneThreadPriority, thumbnails)),
      m_thumbnails(new Detail::ThumbnailThread) {
  registerDocumentMetaTypes();
  // The slot is looked up by this text at run time, after its first character has been skipped, so
  // the signature here must follow that of SignalFromThumbnailThread. The thread starts inactive;
  // UpdateAfterValidation activates it.
  m_thumbnails->StartThread(this, "1SignalFromThumbnailThread( int, const void* )", false, QThread::LowPriority);
  connect(m_sceneGraph, &Detail::cSceneGraph::Validated, this, &WorkSpace::SG_Validated);
}

WorkSpace::~WorkSpace() {
  // Both threads stop before anything is deleted. StopThread goes on delivering queued reports
  // while it waits, so SignalFromThumbnailThread can still run here and needs the history and the
  // document.
  m_thumbnails->StopThread();
  m_sceneGraph->StopThread();
  delete m_thumbnails;
  m_filter.reset();
  m_tool.reset();
  delete m_sceneGraph;
  disconnect(this, nullptr, this, nullptr);
}

uint32_t WorkSpace::BusyState() const {
  // The oldest word with bit 0 set wins over the others; without one, the newest word counts. The
  // stack 4, 3, 6 gives 3, and 4, 6 gives 6.
  for (uint32_t w : m_busy)
    if (w & 1) return w;
  return m_busy.empty() ? 0 : m_busy.back();
}

void WorkSpace::SetBusy(bool push, uint32_t word) {
  const uint32_t before = BusyState();
  if (push) {
    m_busy.push_back(word);
  } else {
    if (m_busy.empty()) return;
    // Word 0 takes the newest entry. Another word takes its newest match, so ends may come in a
    // different order than their begins; a word that is not found also takes the newest entry.
    if (word == 0 || word == m_busy.back()) {
      m_busy.pop_back();
    } else {
      auto it = std::find(m_busy.rbegin(), m_busy.rend(), word);
      if (it == m_busy.rend())
        m_busy.pop_back();
      else
        m_busy.erase(std::next(it).base());
    }
  }
  // Only a change of the resulting state is signalled: pushing 4 onto a stack holding 3 leaves the
  // state at 3 and emits nothing.
  if (BusyState() != before) emit WorkSpaceBusyChanged();
}

void WorkSpace::removeNewestBusy() {
  SetBusy(false, 0);
}

// The workspace works on its own copies of these three; TransactionCommit writes them back into
// the version.
void WorkSpace::loadSelectionFromDocument() {
  m_selection = m_document->selection;
  m_activeChannel = m_document->activeChannel;
  m_subSelection = m_document->subSelection;
}

uint32_t WorkSpace::viewDifferences(const DocumentData* a, const DocumentData* b) const {
  if (!m_imageWindow || !a || !b) return 0;
  uint32_t word = 0;
  if (resolutionsDiffer(a, b)) word |= kResolutionChanged;
  // Sections are compared by pointer, so a replaced section counts as changed even if its content
  // is equal.
  if (a->MetaSection("/TAVRO").get() != b->MetaSection("/TAVRO").get()) word |= kGuidesChanged;
  return word;
}

void WorkSpace::OpenDocument(States states, int currentIndex, const QString& name, uint32_t flags) {
  if (m_document) {
    m_sceneGraph->Reset(nullptr);
    if (m_imageWindow) m_imageWindow->Assistant()->SetGuidelines({});
    m_document.reset();
    m_savedTag = m_publishedTag = 0;
    m_selection.clear();
    m_activeChannel = 0;
    m_name.clear();
    UndoRedoTree fresh;
    // A new tree has no limit, so the user's limit is carried over before the swap.
    fresh.SetStepLimit(m_undo.StepLimit());
    m_undo.Swap(fresh);
    m_pendingChanges = m_pendingView = 0;
    m_publishedStep = 0;
  }
  m_name = name;
  const int current = states.empty() ? -1 : (currentIndex < 0 ? int(states.size()) - 1 : currentIndex);
  for (int i = 0; i < int(states.size()); ++i) {
    DocumentData::ptr_t& doc = states[i].first;
    // Detached first, so that the repairs below do not reach other holders of the same version.
    doc.detach();
    if (!doc->Profile()) {
      const int model = DataStorage::colourModelOf(doc->Channels());
      doc->SetProfile(Tavro::DataStorage::cManagerCMM_Profile::instance().profile(
          Tavro::DataStorage::cManagerCMM_Profile::builtinProfileName(model)));
    }
    if (!doc->Meta()) doc->SetMetaData(MetaData::ptr_t(new MetaData));
    InitValidations checks(doc.get(), m_sceneGraph->thumbnailsEnabled && i == current ? m_sceneGraph : nullptr);
    doc->Root()->Accept(checks);
    // Names are numbered against the state being opened.
    std::swap(doc, m_document);
    for (Layer* layer : checks.unnamed) layer->SetName(MakeDefaultLayerName(layer->Kind()));
    // Ids are collected instead of pointers, because rebindTextOnPath detaches the root and the
    // layer and can leave a raw pointer on the former copy.
    std::vector<uint32_t> followers;
    for (Layer* layer : checks.textOnPath) followers.push_back(layer->id());
    for (uint32_t id : followers) rebindTextOnPath(id);
    std::swap(doc, m_document);
    // A root that already has thumbnails needs no request for the whole document, which is the one
    // with type 0 and id 0. The loop must end after the erase, since that invalidates the
    // iterator.
    if (!m_sceneGraph->requests.empty() && !doc->Root()->thumbnails().empty()) {
      auto& r = m_sceneGraph->requests;
      for (auto it = r.begin(); it != r.end(); ++it)
        if (it->type == 0 && it->id == 0) {
          r.erase(it);
          break;
        }
      m_pendingView |= kPostValidation;
    }
  }
  // Without states the workspace ends up with no document, and no change is published.
  if (states.empty()) {
    m_document.reset();
    m_savedTag = 0;
    m_selection.clear();
    m_activeChannel = 0;
    m_subSelection.clear();
    return;
  }
  m_undo.InitFromOpen(states, currentIndex);
  m_document = m_undo.CurrentState();
  // Set before NotifyChanges, which then finds the tag unchanged and adds no kDocumentChanged of
  // its own.
  m_publishedTag = m_document->tag();
  m_savedTag = flags ? m_publishedTag : 0;
  loadSelectionFromDocument();
  if (m_imageWindow) {
    std::vector<Tavro::DataView::Guideline> guides;
    LoadGuides(guides);
    m_imageWindow->Assistant()->SetGuidelines(guides);
    PublishLayersBounds(DocumentSelection());
  }
  NotifyChanges(kOpenWord);
}

void WorkSpace::TransactionBegin(const QString& stepName, const QString& iconPath, int flags) {
  // A second begin would overwrite the pending step and lose the version it
  // recorded.
  if (m_undo.TransactionOpen()) qFatal("Attempt begin transaction inside transaction\n");
  HistoryEntry step;
  step.state = m_document;
  step.name = stepName;
  step.icon = iconPath;
  m_undo.BeginStep(step, flags & kMergeStep);
  // The merge bit is meant for the history alone; the rest of the flags becomes the busy word that
  // commit or rollback takes off again.
  SetBusy(true, uint32_t(flags) & ~uint32_t(kMergeStep));
}

DocumentData::ptr_t& WorkSpace::ChangeData() {
  if (!m_undo.TransactionOpen()) qFatal("Attempt change document outside transaction\n");
  // Returns the member itself, so a detach by the caller replaces m_document while the history
  // still holds the old version. That difference in pointers is how CommitStep recognises a
  // change.
  return m_document;
}

Layer::ptr_t& WorkSpace::ChangeShapesLayer(DocumentData::ptr_t& doc, uint32_t id, uint32_t changeKind) {
  static Layer::ptr_t none;
  // The static stands for "no layer" and is returned by reference, so it is cleared on each call
  // in case an earlier caller assigned to it.
  none.reset();
  if (!doc) return none;
  const Layer::ptr_t& found = doc->FindLayer(id);
  if (!found || found->Kind() != Layer::kShapes) return none;
  return ChangeLayer(doc, id, changeKind);
}

namespace {

// Integer document rectangle covering the text outline and its stroke.
Layer::Rect outlineArea(const QPainterPath& outline, const Layer::Point& origin, int margin) {
  if (outline.isEmpty()) return Layer::Rect();
  // The control point rectangle may be larger than the exact bounds but is cheaper to get. Edges
  // are rounded outward: left 1.2 and right 8.5 with margin 2 and origin 10 give 9 and 21.
  const QRectF b = outline.controlPointRect();
  return Layer::Rect(int(std::floor(b.left())) - margin + origin.x, int(std::floor(b.top())) - margin + origin.y,
                     int(std::ceil(b.right())) + margin + origin.x, int(std::ceil(b.bottom())) + margin + origin.y);
}

}  // namespace

void WorkSpace::rebindTextOnPath(uint32_t id) {
  if (!m_document || !m_document->FindLayer(id)) return;
  // The layer may be shared with other versions: make it this version's own.
  m_document->RootForEdit().detach();
  Layer::ptr_t& slot = m_document->RootGroup()->FindLayerForEdit(id);
  slot.detach();
  if (!slot || slot->Kind() != Layer::kTextOnPath) return;
  auto& layer = static_cast<TextOnPathLayer&>(*slot);
  if (!layer.Data()) return;
  TextOnPathLayer::sDataHolder& holder = *layer.DetachData();
  Layer::Context context;

  // The old area must be measured before SetPath changes the outline. Old and new area together
  // form the changed region; with the new one alone, the place the text has left would not be
  // redrawn.
  holder.UpdateOrigin(layer, &context);
  const Layer::Rect before =
      outlineArea(TextOnPathLayer::sDataHolder::Cache(&context)->outline, layer.dataOrigin(), holder.StrokeMargin());

  const Layer::ptr_t& source = m_document->FindLayer(holder.pathLayerId);
  // If the source layer is missing or no longer a shapes layer, the link is cut by setting the id
  // to 0. A shapes layer without shapes keeps the link and hands over an empty path.
  if (holder.pathLayerId != 0 && source && source->Kind() == Layer::kShapes) {
    auto& shapes = static_cast<ShapesLayer&>(*source);
    std::vector<QPointF> points;
    if (shapes.Data() && shapes.Data()->shapes) {
      const DAffineTransform m = shapes.DataTransform(&context, true).matrix;
      std::vector<QPolygonF> lines;
      // All elements are flattened to lines and joined into a single list of points, mapped
      // through the shapes layer's own transform.
      for (const Shape_Elements::ptr_t& element : shapes.Data()->shapes->elements) {
        if (!element) continue;
        lines.clear();
        Flatten(*element, lines, kPathTolerance);
        for (const QPolygonF& line : lines)
          for (const QPointF& p : line) {
            // map divides by the perspective term only for a projective matrix.
            const DPoint q = m.map(p.x(), p.y());
            points.emplace_back(q.x, q.y);
          }
      }
    }
    holder.SetPath(holder.pathLayerId, points, &context);
  } else {
    holder.pathLayerId = 0;
  }

  holder.UpdateOrigin(layer, &context);
  const Layer::Rect after =
      outlineArea(TextOnPathLayer::sDataHolder::Cache(&context)->outline, layer.dataOrigin(), holder.StrokeMargin());
  if (holder.needsRender)
    holder.Render(QSize(m_document->Width(), m_document->Height()), layer.dataOrigin(), &context, nullptr);
  layer.UpdateBounds(nullptr);

  Tavro::Detail::Region changed;
  // An empty outline gives an empty rectangle, which is left out of the region.
  if (before.width() > 0 && before.height() > 0) changed.add(before);
  if (after.width() > 0 && after.height() > 0) changed.add(after);
  const uint32_t channels = m_sceneGraph->channelWord;
  if (channels & kMaskChanges) layer.DropMaskThumbnails();
  if (channels & kImageChanges) layer.DropImageThumbnails();
  m_sceneGraph->UpdateNodes(id, channels, changed);
}

Layer::ptr_t& WorkSpace::ChangeLayer(DocumentData::ptr_t& doc, uint32_t layerId, uint32_t changeKind) {
  static Layer::ptr_t none;
  none.reset();
  if (!doc || !doc->FindLayer(layerId)) return none;
  // Ownership is separated from the top down: the document, its root, then the layer. Detaching
  // the layer while a container above it is still shared would put the new layer into the other
  // versions too.
  doc.detach();
  doc->RootForEdit().detach();
  Layer::ptr_t& slot = doc->RootGroup()->FindLayerForEdit(layerId);
  // Kept only to tell the scene graph whether detach really replaced the layer object or it was
  // unshared already.
  const Layer* before = slot.get();
  slot.detach();
  m_sceneGraph->RegisterLayerChange(layerId, slot.get(), slot.get() != before, doc, changeKind);
  return slot;
}

void WorkSpace::TransactionCommit() {
  // The history now holds the same object as m_document, so the selection written below is stored
  // with that version and comes back when undo or redo returns to it.
  m_undo.CommitStep(m_document);
  if (m_document) {
    // The selection is not part of the step: written in place.
    if (m_selection != m_document->selection) m_document->selection = m_selection;
    if (m_activeChannel != m_document->activeChannel) m_document->activeChannel = m_activeChannel;
    if (m_subSelection != m_document->subSelection) m_document->subSelection = m_subSelection;
  }
  NotifyChanges(kHistoryChanged);
  // Thumbnails are made only while the scene graph is idle; otherwise the flag leaves them to
  // SG_Validated.
  if (m_sceneGraph->state == Detail::cSceneGraph::kIdle)
    UpdateAfterValidation(m_document.get());
  else
    m_pendingView |= kPostValidation;
  removeNewestBusy();
}

void WorkSpace::TransactionRollback() {
  // Keeps the edited version alive, both to see whether the rollback changed anything and to
  // compare it with the restored one.
  DocumentData::ptr_t held = m_document;
  m_undo.RollbackStep(m_document);
  if (m_document == held) {
    // Nothing was edited, but SG_Validated holds thumbnails back while a transaction is open, so
    // they are made up for here.
    if (m_pendingView & kPostValidation) UpdateAfterValidation(m_document.get());
  } else {
    const uint32_t word = kRollbackWord | viewDifferences(held.get(), m_document.get());
    loadSelectionFromDocument();
    NotifyChanges(word);
  }
  removeNewestBusy();
}

void WorkSpace::NotifyChanges(uint32_t changes) {
  // Resolution and guides are passed to the window at once and taken out of the word. If nothing
  // else is left, the method ends without looking at the tag or publishing.
  if (changes & kResolutionChanged) {
    changes &= ~kResolutionChanged;
    syncResolution();
  }
  if (changes & kGuidesChanged) {
    changes &= ~kGuidesChanged;
    if (m_imageWindow) {
      std::vector<Tavro::DataView::Guideline> guides;
      LoadGuides(guides);
      m_imageWindow->Assistant()->SetGuidelines(guides);
    }
  }
  if (!changes) return;
  if (changes & kHistoryChanged) {
    if (changes & kPostValidation) changes |= kListenerBits;
    // A history change always publishes. kCurrentNodeChanged is added only when the current list
    // is another one than at the last history change, as when a group begins or ends.
    const int32_t node = m_undo.CurrentNode(m_undo.Working())->id;
    if (node != m_publishedStep) {
      m_publishedStep = node;
      changes |= kCurrentNodeChanged | kPublishNow;
    } else {
      changes |= kPublishNow;
    }
  }
  const uint32_t tag = m_document ? m_document->tag() : 0;
  if (tag != m_publishedTag) {
    m_publishedTag = tag;
    changes |= kDocumentChanged;
  }
  uint32_t merged = changes | m_pendingChanges;
  // Without kPublishNow the bits are only collected. kApplyNow still brings the scene graph and
  // the view up to date, but neither the filter nor the listeners hear of it yet.
  if (!(changes & kPublishNow)) {
    m_pendingChanges = merged;
    if (merged & kApplyNow) {
      if ((merged & 0x3) && m_document) {
        // These are the publishing modes 2, 4 and 1 with 8 added. Bit 0x2 takes precedence over
        // kKeepSelection.
        const int mode = (merged & 0x2) ? 10 : (merged & kKeepSelection) ? 12 : 9;
        m_pendingChanges |= m_sceneGraph->Build(m_document, m_activeChannel, m_selection, mode);
      }
      RefreshView(merged);
      m_pendingChanges &= ~kHeldAfterApply;
    }
    return;
  }
  // Cleared before the calls below, so that a NotifyChanges made from within them starts with an
  // empty collection and does not repeat these bits.
  m_pendingChanges = 0;
  if ((merged & 0x3) && m_document) {
    const int mode = (merged & 0x2) ? 2 : (merged & kKeepSelection) ? 4 : 1;
    // Bits returned by Build join the word, so the filter and the listeners receive them in the
    // same notification.
    merged |= m_sceneGraph->Build(m_document, m_activeChannel, m_selection, mode);
  }
  if (merged & kHistoryChanged) {
    m_sceneGraph->NotifyHistoryChanged();
    // Undo and redo move layers too: the view snaps to where they are now.
    PublishLayersBounds(DocumentSelection());
  }
  RefreshView(merged);
  if (m_filter) {
    constexpr uint32_t kFilterInWindow = 0x408010;
    // The filter gets just the bits it handles, more of them when it has a window, and it hears of
    // them before the general signal goes out.
    const uint32_t forFilter = merged & (m_filter->ImageWindow() ? kFilterInWindow : kCurrentNodeChanged);
    if (forFilter) m_filter->OnWorkSpaceChanges(int(forFilter));
  }
  emit WorkSpaceChanges(int(merged));
}

int WorkSpace::CreateIsolationGroup(const QString& name, const QString& iconPath, const char* tag, uint32_t kind) {
  // m_document stays as it is, because a group starts from the current state. The new list has a
  // new id, so NotifyChanges adds kCurrentNodeChanged.
  const int id = m_undo.CreateIsolationGroup(name, iconPath, tag, kind);
  NotifyChanges(kHistoryChanged);
  return id;
}

void WorkSpace::EndIsolationGroup(int groupId, bool keep) {
  const UndoRedo* node = m_undo.FindNode(groupId);
  // Read before the group is ended, since the node belongs to a tree that will be replaced.
  const uint32_t kind = node ? node->kind : 0;
  const bool wasOpen = m_undo.TransactionOpen();
  bool ended = false;
  if (wasOpen) {
    DocumentData::ptr_t held = m_document;
    m_undo.RollbackStep(m_document);
    if (m_document != held) {
      // The rollback is only noted here; NotifyChanges merges it with the word that
      // applyHistoryState sends, so both go out as one change.
      m_pendingChanges |= kRollbackWord | viewDifferences(held.get(), m_document.get());
      loadSelectionFromDocument();
      m_undo.EndIsolationGroup(groupId, keep);
      ended = true;
    }
  }
  if (!ended) {
    if (m_sceneGraph->state != Detail::cSceneGraph::kIdle) m_sceneGraph->Validate(kValidateNow);
    m_undo.EndIsolationGroup(groupId, keep);
    m_sceneGraph->SetHistoryDocument(m_undo.CurrentState().get());
  }
  // The state kept or restored by such a group becomes the reference for "saved".
  if (kind == uint32_t(kReplaceOpenKind)) m_savedTag = m_undo.CurrentState() ? m_undo.CurrentState()->tag() : 0;
  applyHistoryState();
  // The open transaction was rolled back directly in the history, so its busy word has to be
  // removed here.
  if (wasOpen) removeNewestBusy();
}

void WorkSpace::applyHistoryState() {
  const DocumentData::ptr_t next = m_undo.CurrentState();
  uint32_t word = kEndGroupWord;
  if (next != m_document) {
    if (m_document && next) {
      if (resolutionsDiffer(m_document.get(), next.get())) word |= kResolutionChanged;
      if (m_document->MetaSection("/TAVRO").get() != next->MetaSection("/TAVRO").get()) word |= kGuidesChanged;
    }
    m_document = next;
    // With kKeepSelection pending, the workspace's own selection stays in force and the one stored
    // in the version is not loaded.
    if (m_pendingChanges & kKeepSelection) {
      word |= kLayersChanged;
    } else {
      // Remembered before loading overwrites it: the working channels need a new choice only if
      // the target moved between mask and image.
      const uint32_t maskTarget = m_selection.maskTarget;
      loadSelectionFromDocument();
      if (m_selection.maskTarget == maskTarget) {
        word |= kLayersChanged;
      } else {
        const bool single = m_selection.layerIds.size() == 1;
        const uint32_t cw = m_sceneGraph->channelWord;
        uint32_t requested = 0;
        if (m_selection.maskTarget && single)
          requested = kMaskChannelWord;
        else if (cw && !(cw & (cw - 1)))
          requested = m_document->Channels();
        m_sceneGraph->ChangeWorkingChannels(requested);
        word |= kSelectionChangedBits;
      }
    }
  }
  if (m_document && m_document->Root()->ThumbnailText(false).isEmpty()) {
    m_sceneGraph->RequestThumbnail(m_document.get(), 0, kDocumentThumbnail);
    m_pendingView |= kPostValidation;
  }
  NotifyChanges(word);
}

void WorkSpace::UpdateAfterValidation(const DocumentData* doc) {
  constexpr int kMaskId = 14, kChannelId = 15;
  auto& requests = m_sceneGraph->requests;
  std::vector<Detail::ThumbnailRequest> kept;
  bool posted = false;
  bool docWaiting = false;
  auto post = [&](Detail::ThumbnailJob* job) {
    m_thumbnails->StartJob(job);
    posted = true;
  };
  for (const Detail::ThumbnailRequest& r : requests) {
    const DocumentData* owner = r.document.data();
    // Requests whose document no longer exists are dropped.
    if (!owner) continue;
    // Only requests of the validated document can be served now, and only in a suitable scene
    // graph state. Most others go to kept for a later call.
    const bool ready = owner == doc && m_sceneGraph->state != 1;
    // Owned by a unique_ptr, so the branches that keep or drop the request free the unused job;
    // post receives it through release.
    auto job = std::make_unique<Detail::ThumbnailJob>();
    job->type = int(r.type);
    job->id = r.id;
    job->document = owner;
    if (r.type == 0 && r.id == 0) {
      if (!ready) {
        // A whole-document request of another version survives only if a layer or channel request
        // of doc has already been kept in this pass.
        if (owner == doc || docWaiting) kept.push_back(r);
        continue;
      }
      // The whole document previews the composite; before anything is
      // composed, the bottom raster layer stands in.
      job->object = owner->RootGroup();
      // The composite is used only at level 0, the full-size one.
      if (m_sceneGraph->output.LevelCount() && m_sceneGraph->composite.levelCount() &&
          m_sceneGraph->composite.currentLevel() == 0) {
        job->source = DS_PlanePtr(new Tavro::DataStorage::PixelPlane(m_sceneGraph->output.level(0).plane));
      } else {
        const RasterLayer* bottom = nullptr;
        // The loop has no break, so the last raster child wins.
        for (const Layer::ptr_t& c : owner->RootGroup()->children())
          if (c && c->Kind() == Layer::kRaster) bottom = static_cast<const RasterLayer*>(c.get());
        if (bottom) job->source = bottom->PlaneHolder();
      }
      job->key = owner->MakeThumbnailKey(*owner->Root());
      post(job.release());
      continue;
    }
    if (r.type == 2) {
      const ChannelItem::ptr_t& item = owner->FindChannel(r.id, false);
      if (!item) continue;
      if (!ready) {
        kept.push_back(r);
        docWaiting = docWaiting || owner == doc;
        continue;
      }
      job->object = item.get();
      job->origin = item->origin();
      if (item->channel()) job->source = DS_PlanePtr(new Tavro::DataStorage::PixelPlane(*item->channel(), kChannelId));
      job->key = owner->MakeThumbnailKey(*item);
      post(job.release());
      continue;
    }
    const Layer::ptr_t& layer = owner->FindLayer(r.id);
    if (!layer || (r.type == 0 && layer->Kind() != Layer::kRaster && layer->Kind() != Layer::kShapes)) continue;
    if (!ready) {
      kept.push_back(r);
      docWaiting = docWaiting || owner == doc;
      continue;
    }
    job->object = layer.get();
    if (r.type == 1) {
      job->origin = layer->maskOffset();
      if (layer->mask()) job->source = DS_PlanePtr(new Tavro::DataStorage::PixelPlane(*layer->mask(), kMaskId));
    } else {
      job->origin = layer->dataOrigin();
      if (layer->Plane().channelCount()) job->source = DS_PlanePtr(new Tavro::DataStorage::PixelPlane(layer->Plane()));
    }
    if (!job->source) {
      // With no pixels there is nothing to compute: the thumbnail is cleared at once with an empty
      // key, and listeners are told without a job.
      layer->SetThumbnail(QImage(), r.type == 1, QString());
      emit ThumbnailReady(int(r.type), int(r.id));
      continue;
    }
    job->key = owner->MakeThumbnailKey(*layer);
    post(job.release());
  }
  // Needed because the thread was started inactive; on an active thread the call has no effect.
  if (posted) m_thumbnails->SetActive(true);
  requests.swap(kept);
  // The flag stays set while requests remain, so the next validation tries them again.
  if (requests.empty()) m_pendingView &= ~kPostValidation;
}

void WorkSpace::SignalFromThumbnailThread(int, const void* data) {
  // The work thread waits until this slot returns, so the job may be read here but the pointer
  // must not be kept.
  const auto* job = static_cast<const Detail::ThumbnailJob*>(data);
  if (!job->object) return;
  const DocumentData* doc = job->document ? job->document.data() : m_document.get();
  if (!doc) return;
  const uint32_t serial = DocumentData::ThumbnailSerial(job->key);
  std::vector<DocumentData::ptr_t> later;
  // Later versions often show the same content, so the image is handed on to them instead of being
  // computed again.
  m_undo.StatesAfter(later, doc);
  if (job->type == 2) {
    static_cast<ChannelItem*>(job->object.data())->SetThumbnail(job->image, job->key);
    for (const DocumentData::ptr_t& v : later) {
      const ChannelItem::ptr_t& item = v ? v->FindChannel(job->id, false) : ChannelItem::ptr_t();
      if (!item) break;
      const QString key = Detail::thumbnailKey(item->thumbnails());
      // The copying stops at the first version with an image that is as new or newer. For serial 7
      // and later versions with 5, 5 and 7, the first two take the image. An empty key counts as
      // older.
      if (!key.isEmpty() && DocumentData::ThumbnailSerial(key) >= serial) break;
      item->SetThumbnail(job->image, job->key);
    }
  } else {
    const bool mask = job->type == 1;
    static_cast<Layer*>(job->object.data())->SetThumbnail(job->image, mask, job->key);
    for (const DocumentData::ptr_t& v : later) {
      // Id 0 stands for the root, that is, the thumbnail of the whole document.
      Layer* layer = !v ? nullptr : job->id == 0 ? v->Root().get() : v->FindLayer(job->id).get();
      if (!layer) break;
      const QString key = layer->ThumbnailText(mask);
      if (!key.isEmpty() && DocumentData::ThumbnailSerial(key) >= serial) break;
      layer->SetThumbnail(job->image, mask, job->key);
    }
  }
  emit ThumbnailReady(job->type, int(job->id));
}

void WorkSpace::RefreshView(uint32_t changes) {
  if (!(changes & 0xC)) return;
  UpdateViewChannelSet(true);
  if (m_sceneGraph->state != Detail::cSceneGraph::kIdle) {
    // The bits 0x4 and 0x8 are stored as 0x1 and 0x2 of m_pendingView, the ones SG_Validated tests
    // once the scene graph has finished.
    m_pendingView |= (changes >> 2) & 0x3;
    return;
  }
  // The view-source update shows the overlay too.
  if (changes & 0x4)
    UpdateViewSources();
  else
    UpdateChannelOverlay();
}

void WorkSpace::SG_Validated(const DocumentData* forDoc) {
  if (m_pendingView & 0x1)
    UpdateViewSources();
  else if (m_pendingView & 0x2)
    UpdateChannelOverlay();
  // During a transaction the document is still changing, so thumbnails wait; TransactionCommit and
  // TransactionRollback take care of them.
  if ((m_pendingView & kPostValidation) && !m_undo.TransactionOpen()) UpdateAfterValidation(forDoc);
}

void WorkSpace::RegisterLayerChange(uint32_t layerId, Layer* layer, bool replaced, DocumentData::ptr_t& doc,
                                    uint32_t changeKind) {
  m_sceneGraph->RegisterLayerChange(layerId, layer, replaced, doc, changeKind);
}

const Tavro::DataStorage::PixelPlane::ptr_t& WorkSpace::RasterLayerData(uint32_t id) const {
  // Callers get a reference to this empty pointer when there is no document, no such layer or no
  // raster layer, so they must test it before use.
  static const Tavro::DataStorage::PixelPlane::ptr_t none;
  if (!m_document) return none;
  const Layer::ptr_t& layer = m_document->FindLayer(id);
  if (!layer || layer->Kind() != Layer::kRaster) return none;
  return static_cast<const RasterLayer*>(layer.get())->PlaneHolder();
}

void WorkSpace::UpdateLayerNode(uint32_t id, uint32_t parameter, uint32_t value) {
  m_sceneGraph->UpdateNode(id, parameter, value);
}

void WorkSpace::UpdateLayerNodeFlags(uint32_t id, uint32_t parameter) {
  const Layer* layer = m_document ? m_document->FindLayer(id).get() : nullptr;
  // A layer that is not found is passed on with flags 0.
  m_sceneGraph->UpdateNode(id, parameter, layer ? layer->flags() : 0);
}

void WorkSpace::UpdateLayerRegion(uint32_t id, uint32_t changeKind, const Tavro::Detail::Region& region,
                                  bool dropThumbnails) {
  constexpr uint32_t kMaskKind = 0x4000, kImageKind = 0x2000;
  // Thumbnails are dropped only for the part that changed, mask or image. The region goes to the
  // scene graph even if the layer is not found.
  if (dropThumbnails && m_document) {
    if (Layer* layer = m_document->FindLayer(id).get()) {
      if (changeKind & kMaskKind) layer->DropMaskThumbnails();
      if (changeKind & kImageKind) layer->DropImageThumbnails();
    }
  }
  m_sceneGraph->UpdateNodes(id, changeKind, region);
}

void WorkSpace::SetThumbnailsEnabled(bool enabled) {
  m_sceneGraph->thumbnailsEnabled = enabled;
}

uint32_t WorkSpace::CurrentChannelSet() const {
  return m_sceneGraph->channelWord;
}

void WorkSpace::EmitRemove_NIG_Filter() {
  // Only announces the wish; the filter stays attached until SetFilter is called.
  if (m_filter) emit WorkSpaceChanges(int(kRemoveFilter));
}

void WorkSpace::ConnectFilterToWindow(WorkSpaceFilter* filter, Tavro::DataView::ImageWindow* window) {
  if (window) window->SetFilter(filter ? filter->Proxy() : nullptr);
}

void WorkSpace::SetFilter(const WorkSpaceFilter::ptr_t& filter) {
  qCDebug(logCategory) << "SetFilter( old:" << m_filter.get() << ", new:" << filter.get();
  if (filter == m_filter) return;
  // The former value is restored at the end instead of false, so a nested call does not clear the
  // flag for the outer one.
  const bool wasAttaching = m_attaching;
  m_attaching = true;
  if (m_filter) {
    Detail::ProxyWorkSpaceFilter* proxy = m_filter->Proxy();
    if (proxy->GetWorkSpace() && proxy->Window()) {
      // The window lets go of the filter before the filter is told that it is disconnected, and
      // the proxy loses its workspace last, because both steps depend on that link.
      proxy->Window()->SetFilter(nullptr);
      m_filter->OnDisconnectWorkSpace();
    }
    proxy->SetWorkSpace(nullptr);
  }
  if (m_tool) SetTool(WorkSpaceTool::ptr_t());
  // Holds the filter through the whole hand-over, whatever the calls below do to m_filter or to
  // the pointer that the argument refers to.
  WorkSpaceFilter::ptr_t keep = filter;
  m_filter = filter;
  if (m_filter) {
    WorkSpace* other = m_filter->Proxy()->GetWorkSpace();
    if (other && other != this) other->SetFilter(WorkSpaceFilter::ptr_t());
    // Must come after the other workspace has let go, since its SetFilter sets the proxy's
    // workspace to null.
    m_filter->Proxy()->SetWorkSpace(this);
  }
  m_attaching = wasAttaching;
}

QString WorkSpace::MakeDefaultLayerName(uint32_t kind) const {
  // Without a document the name is numbered against an empty one.
  if (!m_document) return Tavro::Document::MakeDefaultLayerName(DocumentData(), kind);
  return Tavro::Document::MakeDefaultLayerName(*m_document, kind);
}

void WorkSpace::LoadGuides(std::vector<Tavro::DataView::Guideline>& out) const {
  Tavro::Document::LoadGuides(m_document.get(), out);
}

void WorkSpace::syncResolution() {
  if (!m_document || !m_imageWindow) return;
  double x = 0, y = 0, ax = 0, ay = 0;
  m_document->Resolution(x, y);
  m_imageWindow->Assistant()->Resolution(ax, ay);
  // Written only when one of the two values really differs, so rounding noise does not cause an
  // update of the window.
  if (std::fabs(x - ax) > kResolutionTolerance || std::fabs(y - ay) > kResolutionTolerance)
    m_imageWindow->Assistant()->SetResolution(x, y);
}

}  // namespace Tavro::Document
