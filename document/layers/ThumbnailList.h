#pragma once
// The thumbnails a layer, its mask or a channel keeps: one stored picture
// of at most kThumbnailSide, the copies of other sizes made from it on
// request, and the key of what they show in their "Thumbnail" text.

#include <QImage>
#include <QString>

#include <vector>

namespace Tavro::Document::Detail {

constexpr int kThumbnailSide = 256;

// The key of the list's pictures; empty for no pictures or no key.
QString thumbnailKey(const std::vector<QImage>& list);
// Keeps image (scaled down to kThumbnailSide when larger) with the key as
// the only picture; no picture at all for a null image with an empty key.
void storeThumbnail(std::vector<QImage>& list, const QImage& image, const QString& key);
// The picture whose longer side is size (the stored one for a negative
// size), scaled from the stored one once and kept; false when there is none.
bool thumbnailOfSize(std::vector<QImage>& list, QImage& out, int size);

// Gives every picture the key.
void setThumbnailKey(std::vector<QImage>& list, const QString& key);

// Gives every picture the key makeKey() makes, when they have none yet.
template <class MakeKey>
void completeThumbnailKey(std::vector<QImage>& list, const MakeKey& makeKey) {
  if (list.empty() || !thumbnailKey(list).isEmpty()) return;
  setThumbnailKey(list, makeKey());
}

}  // namespace Tavro::Document::Detail
