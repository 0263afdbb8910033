/*
 * Turns a global screen point into an image pixel and reads that pixel's colour from the pyramid
 * the view shows. The hover test and the pick share imagePixel, so they agree on what counts as
 * being over the image. Starting and finishing a pick set the window's interaction lock to 1 and
 * back to 0. The workspace is held weakly and reads as null once destroyed, so each path tests it
 * first.
 */
#include "document/WorkSpaceColorPiker.h"

#include "document/WorkSpace.h"
#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"
#include "view/ImageWindow.h"

#include <algorithm>

namespace Tavro::Document {

namespace {
constexpr int kValidateNow = 2;
constexpr int kEmptyModel = 0;
}  // namespace

WorkSpaceColorPiker::WorkSpaceColorPiker(WorkSpace* workSpace) : m_workSpace(workSpace) {}

WorkSpaceColorPiker::~WorkSpaceColorPiker() = default;

void WorkSpaceColorPiker::PickingFinished() {
  if (m_workSpace && m_workSpace->GetImageWindow()) m_workSpace->GetImageWindow()->SetInteractionLock(0, false);
}

void WorkSpaceColorPiker::PickingStarted() {
  if (m_workSpace && m_workSpace->GetImageWindow()) m_workSpace->GetImageWindow()->SetInteractionLock(1, false);
}

bool WorkSpaceColorPiker::imagePixel(const QPoint& globalPos, QPoint* pixel) const {
  Tavro::DataView::ImageWindow* window = m_workSpace ? m_workSpace->GetImageWindow() : nullptr;
  Tavro::GPU::FastViewport* v = window ? window->ViewportAt(globalPos) : nullptr;
  if (!v) return false;
  const QPoint p = v->MapFromGlobal(globalPos);
  if (!v->LocalRect().contains(p)) return false;
  const ISize size = v->BaseImageSize();
  if (size.width <= 0 || size.height <= 0) return false;
  // The image may cover only part of the viewport, so the point is tested against its mapped
  // rectangle, with right and bottom exclusive.
  const Tavro::GPU::IRect shown = v->MapImageToViewport(Tavro::GPU::IRect(0, 0, size.width, size.height));
  if (p.x() < shown.left || p.x() >= shown.right || p.y() < shown.top || p.y() >= shown.bottom) return false;
  // With a width of 100, a mapped x of 100.0 becomes 99.
  const DPoint at = v->MapViewportToImage(IPoint{p.x(), p.y()});
  // Rounding at the image's edge may land one pixel outside it.
  *pixel = QPoint(std::clamp(int(at.x), 0, size.width - 1), std::clamp(int(at.y), 0, size.height - 1));
  return true;
}

bool WorkSpaceColorPiker::IsOverImage(const QPoint& globalPos) {
  QPoint pixel;
  return imagePixel(globalPos, &pixel);
}

Tavro::DataStorage::ColorExchange WorkSpaceColorPiker::PickColor(const QPoint& globalPos) {
  using namespace Tavro::DataStorage;
  QPoint pixel;
  if (!imagePixel(globalPos, &pixel)) return ColorExchange(kEmptyModel);
  // No null test is needed here: imagePixel succeeds only with a live workspace and window.
  DataPyramid* shown = m_workSpace->DisplayPyramid(kValidateNow);
  if (!shown || shown->levelCount() == 0) return ColorExchange(kEmptyModel);
  DataPyramid::Level& level = shown->level(0);
  // The pixel was clamped to the viewport's base image size, which may differ from this level's.
  if (pixel.x() >= level.width() || pixel.y() >= level.height()) return ColorExchange(kEmptyModel);
  const PixelFormat format(level.channelMask(kIdBits), kTypeF32);
  float sample[PixelFormat::kMaxEntries] = {};
  // The rectangle excludes its far edges, so x = 5 reads columns 5 to 6, one pixel.
  level.getData(DataPyramid::Rect(pixel.x(), pixel.y(), pixel.x() + 1, pixel.y() + 1), sample, int(sizeof(sample)),
                format);
  return ColorExchange::fromPixel(format, level.profile(), sample);
}

}  // namespace Tavro::Document
