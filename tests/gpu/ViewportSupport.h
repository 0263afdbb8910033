#pragma once
// Sources, message capture and a frozen clock for the viewport tests.

#include "gpu/FastViewport.h"
#include "storage/DataPyramid.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tavro::Test {

using ColourAt = std::function<QColor(int x, int y)>;

// 8-bit red, green, blue (and alpha with withAlpha) without a profile.
std::unique_ptr<DataStorage::DataPyramid> colourPyramid(int w, int h, const ColourAt& colour, bool withAlpha);
std::unique_ptr<DataStorage::DataPyramid> solidPyramid(int w, int h, const QColor& colour);
// One 8-bit alpha channel (ChannelId 13).
std::unique_ptr<DataStorage::DataPyramid> maskPyramid(int w, int h, const std::function<int(int x, int y)>& value);

// Every message logged while the object lives, as (category, text).
class MessageLog {
public:
  MessageLog();
  ~MessageLog();
  bool contains(const char* category, const QString& text) const;
  std::vector<std::pair<std::string, QString>> messages;
};

// A clock the test moves by hand.
struct ManualClock {
  int64_t now = 1000;
  GPU::FastViewport::Clock function() {
    return [this] { return now; };
  }
};

// Writes an image under build/gpu/.
std::string saveViewShot(const QImage& image, const std::string& name);

}  // namespace Tavro::Test
