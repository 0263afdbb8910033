#include "gui/MonitorColor.h"

#include "cmm/ManagerCMM.h"
#include "storage/CMMInterface.h"
#include "storage/PixelFormat.h"

namespace Tavro::GUI {

namespace {
// Colour-engine arguments of the display conversion: default intent, no
// proofing, and the flag that asks for a transform without a cache entry.
constexpr int kDefaultIntent = -1;
constexpr int kDisplayFlags = 64;
constexpr quint32 kOpaque = 0xff000000u;
}  // namespace

CMM::cProcessing::ptr_t monitorProcessing(const QWidget* widget) {
  CMM::cProcessing::ptr_t processing;
  auto* manager = CMM::cManagerCMM_Profile::instance();
  if (!manager) return processing;
  CMM::ProfilePtr monitor = manager->profile(CMM::cManagerCMM_Profile::screenProfileName(widget));
  if (!monitor) return processing;
  CMM::ProfilePtr untagged;
  const DataStorage::PixelFormat format = DataStorage::PixelFormat::qimageFormat();
  DataStorage::convertPixels(processing, format, untagged, format, monitor, kDefaultIntent, kDefaultIntent,
                             kDisplayFlags);
  return processing;
}

QColor toMonitorColor(const QWidget* widget, const QColor& color) {
  quint32 pixel = color.rgb() | kOpaque;
  if (CMM::cProcessing::ptr_t processing = monitorProcessing(widget)) processing->Process(&pixel, &pixel, 1);
  return QColor::fromRgb(pixel | kOpaque);
}

}  // namespace Tavro::GUI
