#pragma once
// One extra 8-bit channel of a document (a saved selection), placed at an
// origin in document coordinates, with cached bounds and thumbnails.

#include "document/Scriptable.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace Tavro::Document {

class DocumentData;

class ChannelItem : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<ChannelItem>;
  using Rect = Tavro::Detail::RectT<int>;
  using Point = Tavro::Detail::PointT<int>;

  enum Flags : uint32_t { kBoundsNoChannel = 0x2, kBoundsDirty = 0x4, kChanged = 0x8 };

  ChannelItem();
  ChannelItem(const ChannelItem& other);
  ~ChannelItem() override;
  ChannelItem* Clone() const override;

  uint32_t id() const { return m_id; }
  void SetId(uint32_t id) { m_id = id; }
  uint32_t flags() const { return m_flags; }
  const Point& origin() const { return m_origin; }
  const Tavro::DataStorage::DataChannel::ptr_t& channel() const { return m_channel; }

  // A channel without area is dropped.
  void SetChannel(const Tavro::DataStorage::DataChannel::ptr_t& channel);
  void SetOrigin(const Point& origin);
  Rect Bounds();
  void SetBounds(const Rect& bounds, bool valid);

  // Refits the channel to the document like a layer mask.
  void Validate(const DocumentData& document, bool onlyIfChanged);

  void SetThumbnail(const QImage& image, const QString& key);
  bool Thumbnail(QImage& out, int size);
  const std::vector<QImage>& thumbnails() const { return m_thumbnails; }

private:
  uint32_t m_id = 0;
  uint32_t m_flags = kBoundsDirty;
  Point m_origin;
  Rect m_bounds;
  Tavro::DataStorage::DataChannel::ptr_t m_channel;
  std::vector<QImage> m_thumbnails;
};

}  // namespace Tavro::Document
