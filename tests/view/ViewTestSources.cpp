#include "tests/view/ViewTestSupport.h"

#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"

namespace Tavro::DataView::Test {

DataStorage::PixelFormat Rgb8Format() {
  const int ids[] = {2, 3, 4, -1};
  return DataStorage::PixelFormat(ids, DataStorage::kTypeU8);
}

std::unique_ptr<DataStorage::DataPyramid> PyramidOf(const QImage& picture, const CMM::ProfilePtr& profile) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  const DataStorage::PixelFormat f = Rgb8Format();
  DataStorage::PixelPlane plane(f, rgb.width(), rgb.height(), profile);
  DataStorage::tSetData(plane, IRect(0, 0, rgb.width(), rgb.height()), rgb.constBits(), uint32_t(rgb.bytesPerLine()),
                        f);
  auto p = std::make_unique<DataStorage::DataPyramid>(plane);
  p->clearDirty();  // a fresh source has nothing to announce
  return p;
}

void Sources::Show(FastViewport* v, const QImage& picture, const CMM::ProfilePtr& profile) {
  auto it = shown.find(v);
  if (it != shown.end()) {
    v->DisconnectDataSource(it->second);
    shown.erase(it);
  }
  if (picture.isNull()) return;
  owned.push_back(PyramidOf(picture, profile));
  shown[v] = owned.back().get();
  v->ConnectDataSource(owned.back().get(), DPoint{0, 0}, 0);
}

}  // namespace Tavro::DataView::Test
