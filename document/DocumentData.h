#pragma once
// One version of a document: channel layout, profile, size, metadata, the
// root layer group, the selection state and the extra channels. Versions
// are immutable by convention; a change is made on a detached private copy
// inside a workspace transaction. Copying shares every heavy member.

#include "document/ChannelItem.h"
#include "document/DocumentSelection.h"
#include "document/MetaData.h"
#include "document/Scriptable.h"
#include "document/layers/LayerGroup.h"
#include "storage/CMMInterface.h"

#include <QImage>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace Tavro::Document {

class DocumentData : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<DocumentData>;
  using SubSelection = std::map<uint32_t, std::set<uint32_t>>;

  static constexpr uint32_t kDefaultChannels = 0x201C;
  // ChannelIds 1 to 16.
  static constexpr uint32_t kLocksMissing = 16;
  static constexpr double kDefaultResolution = 72.0;
  static constexpr double kCmPerInch = 2.54;

  DocumentData();
  DocumentData(const DocumentData& other);
  ~DocumentData() override;
  DocumentData* Clone() const override;

  uint32_t Channels() const { return m_channels; }
  int ChannelType() const { return m_channelType; }
  const Tavro::CMM::ProfilePtr& Profile() const { return m_profile; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const MetaData::ptr_t& Meta() const { return m_metadata; }
  // The root group (id 0), held as a layer so lookups can hand out its slot.
  const Layer::ptr_t& Root() const { return m_root; }
  Layer::ptr_t& RootForEdit() { return m_root; }
  LayerGroup* RootGroup() const { return static_cast<LayerGroup*>(m_root.get()); }
  const std::vector<ChannelItem::ptr_t>& ChannelItems() const { return m_items; }
  std::vector<ChannelItem::ptr_t>& ChannelItems() { return m_items; }

  void SetChannels(uint32_t mask) { m_channels = mask & DataStorage::kIdBits; }
  void SetChannelType(int type) { m_channelType = type; }
  void SetProfile(const Tavro::CMM::ProfilePtr& profile) { m_profile = profile; }
  void SetSize(int width, int height) {
    m_width = width;
    m_height = height;
  }
  void SetMetaData(const MetaData::ptr_t& metadata) { m_metadata = metadata; }

  // Selection state: written in place by the workspace and the history.
  DocumentSelection selection;
  uint32_t activeChannel = 0;
  SubSelection subSelection;

  // The layer anywhere below the root; the null slot for 0 or a missing id.
  const Layer::ptr_t& FindLayer(uint32_t id) const;
  // The group holding the layer directly (the root's holder for a
  // top-level layer); the null slot for 0 or a missing id.
  const Layer::ptr_t& FindParent(uint32_t id) const;
  // Every group containing the layer, the root included, innermost first
  // (root first when innermostFirst is false).
  void GetParentsToLayer(uint32_t id, std::vector<Layer*>& out, bool innermostFirst) const;
  // The smallest positive id no layer uses.
  uint32_t MakeLayerId() const;
  // The layer's id, or 0 when the parent is not a group.
  uint32_t AddLayer(Layer::ptr_t& layer, uint32_t parentId, uint32_t siblingId, int position);
  bool IsLayerAccessible(uint32_t id) const;
  uint32_t TotalLocks(uint32_t id) const;
  // The direct parent (root included) and the two lock words; null and 16
  // in both for a missing id.
  Layer* LockInfo(uint32_t id, uint32_t& parentLocks, uint32_t& ownLocks) const;
  void NormalizeSelection(DocumentSelection& selection, uint32_t focusId) const;
  // Ids of the text-on-path layers whose path source is the layer, in tree
  // order.
  std::vector<uint32_t> FindObserversForPath(uint32_t layerId) const;
  // Appends to ids the layers the listed ones depend on through a path: the
  // path source of a text-on-path layer and, with includeObservers, the
  // text-on-path layers following a shapes layer; groups are searched.
  void AddPathDependents(std::vector<uint32_t>& ids, bool includeObservers) const;
  const ChannelItem::ptr_t& FindChannel(uint32_t id, bool onlyWithContent) const;

  const MetaDataSection::ptr_t& MetaSection(const char* path) const;
  MetaDataSection::ptr_t& MetaSectionForWrite(const char* path);
  bool RemoveMetaSection(const char* path);
  // Pixels per inch from "/STD"; 72 × 72 when absent or not positive.
  void Resolution(double& x, double& y) const;

  // "ShapeCache_<doc tag>:<object tag>:<id>@<serial>", tags in hexadecimal.
  QString MakeThumbnailKey(const Layer& layer) const;
  QString MakeThumbnailKey(const ChannelItem& item) const;
  static uint32_t ThumbnailSerial(const QString& key);
  // Kind 0 image, 1 mask (layer, root for id 0), 2 channel item.
  void SetThumbnail(int kind, uint32_t id, const QImage& image, const QString& key);
  // The clipped run ending in its base that the child belongs to, or empty.
  static void GetClippingGroup(const LayerGroup& group, uint32_t id, std::vector<Layer*>& out);

private:
  QString makeKey(uint32_t objectTag, uint32_t id) const;

  uint32_t m_channels = kDefaultChannels;
  int m_channelType = DataStorage::kTypeU8;
  Tavro::CMM::ProfilePtr m_profile;
  int m_width = 0;
  int m_height = 0;
  MetaData::ptr_t m_metadata;
  Layer::ptr_t m_root;
  std::vector<ChannelItem::ptr_t> m_items;
};

}  // namespace Tavro::Document
