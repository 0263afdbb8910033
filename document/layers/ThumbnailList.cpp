/*
 * Keeps the stored picture at the front of the list and appends the scaled copies behind it.
 * Storing clears the list first, so copies made from the previous picture go with it.
 */
#include "document/layers/ThumbnailList.h"

#include "storage/QImageConversion.h"

#include <algorithm>

namespace Tavro::Document::Detail {

namespace {
const QString kThumbnailKey = QStringLiteral("Thumbnail");
}  // namespace

QString thumbnailKey(const std::vector<QImage>& list) {
  return list.empty() ? QString() : list.front().text(kThumbnailKey);
}

void storeThumbnail(std::vector<QImage>& list, const QImage& image, const QString& key) {
  list.clear();
  if (image.isNull() && key.isEmpty()) return;
  // The longer side decides: 300 by 100 is scaled, 256 by 256 is kept at its size.
  QImage stored = std::max(image.width(), image.height()) > kThumbnailSide
                      ? DataStorage::scaleImageToMaxSide(image, kThumbnailSide)
                      : image;
  stored.setText(kThumbnailKey, key);
  list.push_back(stored);
}

void setThumbnailKey(std::vector<QImage>& list, const QString& key) {
  for (QImage& image : list) image.setText(kThumbnailKey, key);
}

bool thumbnailOfSize(std::vector<QImage>& list, QImage& out, int size) {
  if (list.empty()) {
    out = QImage();
    return false;
  }
  if (size < 0) {
    out = list.front();
    return true;
  }
  for (const QImage& image : list) {
    // A null stored picture matches any requested size, so it is returned before the scaler is
    // reached.
    if (image.isNull() || std::max(image.width(), image.height()) == size) {
      out = image;
      return true;
    }
  }
  QImage scaled = DataStorage::scaleImageToMaxSide(list.front(), size);
  // Copied explicitly, so the key does not depend on the scaler keeping image text.
  scaled.setText(kThumbnailKey, list.front().text(kThumbnailKey));
  list.push_back(scaled);
  out = scaled;
  return true;
}

}  // namespace Tavro::Document::Detail
