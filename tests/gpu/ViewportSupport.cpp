/*
 * Builds small in-memory image sources from per-pixel functions, captures Qt log messages and
 * saves pictures for the viewport tests. The source builders fill a packed byte buffer, copy it
 * into a plane, wrap that in a pyramid and clear its dirty state. Message capture goes through a
 * process-wide handler that finds the current MessageLog by a global pointer, so only one such
 * object may live at a time.
 */
#include "ViewportSupport.h"

#include "storage/ChannelTraits.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QDir>

#include <mutex>

namespace Tavro::Test {

namespace {

std::mutex g_logMutex;
MessageLog* g_log = nullptr;
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
  {
    // Qt may call the handler from any thread, so the pointer test and the append happen under one
    // lock.
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_log) g_log->messages.emplace_back(ctx.category ? ctx.category : "", text);
  }
  // Only fatal messages are passed on; the others end here and do not reach the earlier handler.
  if (type == QtFatalMsg && g_previous) g_previous(type, ctx, text);
}

}  // namespace

std::unique_ptr<DataStorage::DataPyramid> colourPyramid(int w, int h, const ColourAt& colour, bool withAlpha) {
  const int rgba[] = {2, 3, 4, 13, -1};
  const int rgb[] = {2, 3, 4, -1};
  const DataStorage::PixelFormat f(withAlpha ? rgba : rgb, DataStorage::kTypeU8);
  std::vector<uint8_t> bytes(std::size_t(w) * h * f.pixelSize);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QColor c = colour(x, y);
      // The channel order in the id lists must match the bytes written here. With alpha and w =
      // 10, pixel (1, 2) starts at (2 * 10 + 1) * 4 = 84.
      uint8_t* p = &bytes[(std::size_t(y) * w + x) * f.pixelSize];
      p[0] = uint8_t(c.red());
      p[1] = uint8_t(c.green());
      p[2] = uint8_t(c.blue());
      if (withAlpha) p[3] = uint8_t(c.alpha());
    }
  DataStorage::PixelPlane plane(f, w, h);
  DataStorage::tSetData(plane, Tavro::Detail::RectT<int>(0, 0, w, h), bytes.data(), uint32_t(w * f.pixelSize), f);
  auto p = std::make_unique<DataStorage::DataPyramid>(plane);
  p->clearDirty();  // a fresh source has nothing to announce
  return p;
}

std::unique_ptr<DataStorage::DataPyramid> solidPyramid(int w, int h, const QColor& colour) {
  return colourPyramid(
      w, h, [colour](int, int) { return colour; }, false);
}

std::unique_ptr<DataStorage::DataPyramid> maskPyramid(int w, int h, const std::function<int(int, int)>& value) {
  const int ids[] = {13, -1};
  const DataStorage::PixelFormat f(ids, DataStorage::kTypeU8);
  std::vector<uint8_t> bytes(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bytes[std::size_t(y) * w + x] = uint8_t(value(x, y));
  DataStorage::PixelPlane plane(f, w, h);
  DataStorage::tSetData(plane, Tavro::Detail::RectT<int>(0, 0, w, h), bytes.data(), uint32_t(w), f);
  auto p = std::make_unique<DataStorage::DataPyramid>(plane);
  p->clearDirty();
  return p;
}

MessageLog::MessageLog() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_log = this;
  g_previous = qInstallMessageHandler(handler);
}

MessageLog::~MessageLog() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  // The earlier handler goes back before the pointer is cleared, and a call still arriving in ours
  // finds null and records nothing.
  qInstallMessageHandler(g_previous);
  g_log = nullptr;
}

// Both parts must match exactly, including any trailing newline in the text.
bool MessageLog::contains(const char* category, const QString& text) const {
  for (const auto& m : messages)
    if (m.first == category && m.second == text) return true;
  return false;
}

std::string saveViewShot(const QImage& image, const std::string& name) {
  const QString dir = QString::fromStdString(buildPath("gpu"));
  QDir().mkpath(dir);
  const QString path = dir + "/" + QString::fromStdString(name);
  Tavro::Test::savePicture(image, path);
  return path.toStdString();
}

}  // namespace Tavro::Test
