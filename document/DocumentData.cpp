/*
 * Answers questions about one document version and makes the few edits that belong to it. Most
 * layer queries send a visitor through the tree from m_root and turn what it collected into an id,
 * a slot or a list. Lookups return references to handles, with a static empty handle standing for
 * "not found". Edits to the tree or metadata first call detach() on the handle, so that other
 * versions holding the same object keep their state.
 */
#include "document/DocumentData.h"

#include "document/DocumentLog.h"
#include "document/layers/QueryVisitors.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/TextOnPathLayer.h"

#include <algorithm>

namespace Tavro::Document {

namespace {

// Gives the lookups an empty handle that outlives the call, since they return by reference.
const Layer::ptr_t& nullLayer() {
  static const Layer::ptr_t none;
  return none;
}

// One counter for the whole process, so serials keep rising across documents and versions.
uint32_t& thumbnailCounter() {
  static uint32_t counter = 0;
  return counter;
}

}  // namespace

DocumentData::DocumentData() : m_root(new LayerGroup) {
  setObjectName(QStringLiteral("DocumentData"));
}

// Copies handles rather than trees, so the new version starts on the same root as the old one.
// Code that changes a layer must detach m_root and the slot first, as AddLayer() does.
DocumentData::DocumentData(const DocumentData& other)
    : Scriptable(other),
      selection(other.selection),
      activeChannel(other.activeChannel),
      subSelection(other.subSelection),
      m_channels(other.m_channels),
      m_channelType(other.m_channelType),
      m_profile(other.m_profile),
      m_width(other.m_width),
      m_height(other.m_height),
      m_metadata(other.m_metadata),
      m_root(other.m_root),
      m_items(other.m_items) {}

DocumentData::~DocumentData() = default;

DocumentData* DocumentData::Clone() const {
  return new DocumentData(*this);
}

const Layer::ptr_t& DocumentData::FindLayer(uint32_t id) const {
  if (id == 0 || !m_root) return nullLayer();
  return m_root->FindLayer(id);
}

const Layer::ptr_t& DocumentData::FindParent(uint32_t id) const {
  if (id == 0 || !m_root) return nullLayer();
  Helpers::FindParentVisitor v(id);
  m_root->Accept(v);
  if (!v.found) return nullLayer();
  // The root has id 0, which FindLayer() answers with the empty slot, so it has to be returned
  // directly.
  if (v.parentId == 0) return m_root;
  return m_root->FindLayer(v.parentId);
}

void DocumentData::GetParentsToLayer(uint32_t id, std::vector<Layer*>& out, bool innermostFirst) const {
  out.clear();
  if (id == 0 || !m_root) return;
  Helpers::GetParentsToLayerVisitor v(id);
  m_root->Accept(v);
  out = std::move(v.parents);
  if (!innermostFirst) std::reverse(out.begin(), out.end());
}

std::vector<uint32_t> DocumentData::FindObserversForPath(uint32_t layerId) const {
  FnFindObserverForPath walk(layerId);
  if (m_root) m_root->Accept(walk);
  return walk.ids;
}

namespace {

bool contains(const std::vector<uint32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Adds what a single layer depends on, descending into groups. Ids already in listed or collected
// are passed over, so no id is added twice.
void collectPathDependents(const DocumentData& doc, const Layer* layer, const std::vector<uint32_t>& listed,
                           bool includeObservers, std::vector<uint32_t>& collected) {
  if (!layer) return;
  switch (layer->Kind()) {
  case Layer::kShapes:
    if (!includeObservers) return;
    for (uint32_t observer : doc.FindObserversForPath(layer->id()))
      if (!contains(listed, observer) && !contains(collected, observer)) collected.push_back(observer);
    return;
  case Layer::kTextOnPath: {
    const auto& data = static_cast<const TextOnPathLayer*>(layer)->Data();
    const uint32_t source = data ? data->pathLayerId : 0;
    if (source != 0 && !contains(listed, source) && !contains(collected, source)) collected.push_back(source);
    return;
  }
  case Layer::kGroup:
    for (const Layer::ptr_t& child : static_cast<const LayerGroup*>(layer)->children())
      collectPathDependents(doc, child.get(), listed, includeObservers, collected);
    return;
  default: return;
  }
}

}  // namespace

// Only the ids passed in are expanded, not those found on the way. If texts 5 and 7 both follow
// shapes layer 3, the list {5} becomes {5, 3} even with includeObservers; 7 is added only when 3
// was listed. Results are gathered separately because ids is being iterated and also serves as the
// exclusion list.
void DocumentData::AddPathDependents(std::vector<uint32_t>& ids, bool includeObservers) const {
  std::vector<uint32_t> collected;
  for (uint32_t id : ids) collectPathDependents(*this, FindLayer(id).get(), ids, includeObservers, collected);
  ids.insert(ids.end(), collected.begin(), collected.end());
}

uint32_t DocumentData::MakeLayerId() const {
  FnMakeLayerId v;
  if (m_root) m_root->Accept(v);
  std::sort(v.ids.begin(), v.ids.end());
  uint32_t candidate = 1;
  // The sorted ids are walked until a gap appears. For 1, 2, 4 the candidate goes 2, 3 and stops
  // at 4, giving 3. Without layers the result is 1.
  for (uint32_t id : v.ids) {
    if (id > candidate) break;
    candidate = id + 1;
  }
  return candidate;
}

uint32_t DocumentData::AddLayer(Layer::ptr_t& layer, uint32_t parentId, uint32_t siblingId, int position) {
  if (layer->id() == 0) {
    // Detached before the id is written, so other holders of this layer do not see it change. The
    // caller's handle then refers to the layer that was numbered.
    layer.detach();
    layer->SetId(MakeLayerId());
  }
  // A document with nothing selected gets the new layer as its selection.
  if (selection.layerIds.empty()) selection.layerIds.push_back(layer->id());
  LayerGroup* parent = nullptr;
  if (parentId != 0) {
    // The parent is checked through the read-only lookup, so a bad id is rejected before the root
    // is detached.
    const Layer::ptr_t& found = FindLayer(parentId);
    if (!found || found->Kind() != Layer::kGroup) {
      qCCritical(logCategory) << "ParentId(" << parentId << ") isn't LayerGroup\n";
      return 0;
    }
    m_root.detach();
    // Looked up again after the detach, because found refers to the tree as it was before and may
    // lie in one shared with another version.
    Layer::ptr_t& slot = m_root->FindLayerForEdit(parentId);
    slot.detach();
    parent = static_cast<LayerGroup*>(slot.get());
  } else {
    m_root.detach();
    parent = RootGroup();
  }
  parent->InsertChild(layer, siblingId, position);
  return layer->id();
}

bool DocumentData::IsLayerAccessible(uint32_t id) const {
  if (!m_root) return false;
  Helpers::CalcTotalVisible v(id);
  m_root->Accept(v);
  return v.found && v.visible && !v.hiddenAncestor;
}

// A missing id yields kLocksMissing, as LockInfo() puts that value in both words.
uint32_t DocumentData::TotalLocks(uint32_t id) const {
  uint32_t parents = 0, own = 0;
  LockInfo(id, parents, own);
  return parents | own;
}

Layer* DocumentData::LockInfo(uint32_t id, uint32_t& parentLocks, uint32_t& ownLocks) const {
  parentLocks = ownLocks = kLocksMissing;
  if (!m_root) return nullptr;
  Helpers::CalcTotalLocks v(id);
  m_root->Accept(v);
  if (!v.found) return nullptr;
  parentLocks = v.ancestorLocks;
  ownLocks = v.ownLocks;
  return v.parent;
}

// Leaves no layer selected together with a group that contains it. With layer 2 inside group 1 and
// both selected, focusId 0 keeps {1}, while focusId 2 removes the groups around 2 first and keeps
// {2}. The parent walks end at the root, whose id is 0.
void DocumentData::NormalizeSelection(DocumentSelection& sel, uint32_t focusId) const {
  auto& ids = sel.layerIds;
  auto erase = [&ids](uint32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); };
  if (focusId != 0) {
    for (const Layer* p = FindParent(focusId).get(); p && p->id() != 0; p = FindParent(p->id()).get()) erase(p->id());
  }
  // Covered ids are collected first and erased afterwards, since erasing inside the loop would
  // invalidate its iterators and change the selection being tested.
  std::vector<uint32_t> covered;
  for (uint32_t id : ids) {
    for (const Layer* p = FindParent(id).get(); p && p->id() != 0; p = FindParent(p->id()).get()) {
      if (sel.contains(p->id())) {
        if (std::find(covered.begin(), covered.end(), id) == covered.end()) covered.push_back(id);
        break;
      }
    }
  }
  for (uint32_t id : covered) erase(id);
  // An effects target makes sense for exactly one layer, so it is dropped when none or several
  // remain.
  if (sel.effectsTarget && ids.size() != 1) {
    sel.effectsTarget = 0;
    sel.effectIds.clear();
  }
}

const ChannelItem::ptr_t& DocumentData::FindChannel(uint32_t id, bool onlyWithContent) const {
  static const ChannelItem::ptr_t none;
  if (id == 0) return none;
  for (const ChannelItem::ptr_t& item : m_items) {
    if (!item || item->id() != id) continue;
    // Bounds() may scan the pixels and update the item's cache here, although this method is
    // const. The first item with the id decides; later ones are not tried.
    if (onlyWithContent && (!item->channel() || item->Bounds().isEmpty())) return none;
    return item;
  }
  return none;
}

const MetaDataSection::ptr_t& DocumentData::MetaSection(const char* path) const {
  static const MetaDataSection::ptr_t none;
  return m_metadata ? m_metadata->FindSection(path) : none;
}

MetaDataSection::ptr_t& DocumentData::MetaSectionForWrite(const char* path) {
  static MetaDataSection::ptr_t none;
  if (!m_metadata) {
    // The shared slot is handed out writable, so it is emptied each time in case an earlier caller
    // stored something in it.
    none.reset();
    return none;
  }
  m_metadata.detach();
  return m_metadata->CreateSection(path);
}

bool DocumentData::RemoveMetaSection(const char* path) {
  if (!m_metadata) return false;
  m_metadata.detach();
  return m_metadata->RemoveSection(path);
}

void DocumentData::Resolution(double& x, double& y) const {
  constexpr int kUnitPerCm = 3;
  // Set up front so that each early return leaves the default in both values.
  x = y = kDefaultResolution;
  const MetaDataSection::ptr_t& std_ = MetaSection("/STD");
  if (!std_ || !std_->HasValue("XResolution") || !std_->HasValue("YResolution") || !std_->HasValue("ResolutionUnit"))
    return;
  bool okX = false, okY = false;
  const double rx = std_->Value("XResolution").toDouble(&okX);
  const double ry = std_->Value("YResolution").toDouble(&okY);
  // Written as !(r > 0.0) so that NaN is rejected along with zero and negative values.
  if (!okX || !okY || !(rx > 0.0) || !(ry > 0.0)) return;
  x = rx;
  y = ry;
  // Values per centimetre are converted: 100 becomes 254 per inch. Other unit codes are taken as
  // per inch.
  if (std_->Value("ResolutionUnit").toInt() == kUnitPerCm) {
    x *= kCmPerInch;
    y *= kCmPerInch;
  }
}

// Each call takes a new serial, so two keys for the same object differ. Tags 0x1a and 0x2b, id 7
// and serial 12 give "ShapeCache_1a:2b:7@12".
QString DocumentData::makeKey(uint32_t objectTag, uint32_t id) const {
  return QStringLiteral("ShapeCache_%1:%2:%3@%4")
      .arg(tag(), 0, 16)
      .arg(objectTag, 0, 16)
      .arg(id)
      .arg(++thumbnailCounter());
}

QString DocumentData::MakeThumbnailKey(const Layer& layer) const {
  return makeKey(layer.tag(), layer.id());
}

QString DocumentData::MakeThumbnailKey(const ChannelItem& item) const {
  return makeKey(item.tag(), item.id());
}

// Reads the number after the last '@', 12 for a key ending in "@12"; a key without '@' or with no
// valid number there gives 0.
uint32_t DocumentData::ThumbnailSerial(const QString& key) {
  const int at = key.lastIndexOf(QLatin1Char('@'));
  if (at < 0) return 0;
  return key.midRef(at + 1).toUInt();
}

void DocumentData::SetThumbnail(int kind, uint32_t id, const QImage& image, const QString& key) {
  if (kind == 0 || kind == 1) {
    // Id 0 is resolved to the root here because FindLayer() returns the empty slot for it.
    Layer* layer = id == 0 ? m_root.get() : FindLayer(id).get();
    if (!layer) return;
    layer->SetThumbnail(image, kind == 1, key.isEmpty() ? MakeThumbnailKey(*layer) : key);
  } else if (kind == 2) {
    const ChannelItem::ptr_t& item = FindChannel(id, false);
    if (!item) return;
    item->SetThumbnail(image, key.isEmpty() ? MakeThumbnailKey(*item) : key);
  }
}

// Clipped children come before their base in the list. With 1 and 2 clipped, 3 their base and 4 a
// plain layer, asking for 1, 2 or 3 gives 1, 2, 3 and asking for 4 gives nothing. A clipped run
// with no unclipped child after it has no base, so the result is empty.
void DocumentData::GetClippingGroup(const LayerGroup& group, uint32_t id, std::vector<Layer*>& out) {
  out.clear();
  const auto& c = group.children();
  const int n = int(c.size());
  int i = 0;
  while (i < n && !(c[i] && c[i]->id() == id)) ++i;
  if (i == n) return;
  auto clipped = [&c](int k) { return c[k] && (c[k]->flags() & Layer::kClippedToBelow); };
  int base = -1;
  if (clipped(i)) {
    for (int k = i + 1; k < n; ++k)
      if (!clipped(k)) {
        base = k;
        break;
      }
  } else if (i > 0 && clipped(i - 1)) {
    base = i;
  }
  if (base < 0) return;
  int first = base;
  while (first > 0 && clipped(first - 1)) --first;
  for (int k = first; k <= base; ++k) out.push_back(c[k].get());
}

}  // namespace Tavro::Document
