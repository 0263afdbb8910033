#pragma once
// The colour value that colour widgets, palettes, pickers and tools pass to
// each other: a colour model, up to five components in 0..1 and an optional
// shared profile (none means the model's built-in one).

#include "cmm/ColorMath.h"
#include "core/SettingsGroup.h"
#include "storage/CMMInterface.h"
#include "storage/PixelFormat.h"

#include <QColor>
#include <QMetaType>
#include <QMimeData>

namespace Tavro::DataStorage {

class ColorExchange {
public:
  // 0 single channel, 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 index.
  explicit ColorExchange(int model = 2);
  explicit ColorExchange(const QColor& color);
  explicit ColorExchange(const Tavro::CMM::sCIELab& lab);
  ColorExchange(const ColorExchange&) = default;
  ColorExchange& operator=(const ColorExchange&) = default;
  void swap(ColorExchange& o) noexcept;

  static ColorExchange fromPixel(const PixelFormat& format, const CMM::ProfilePtr& profile, const void* pixel);

  // The float format of the model's channels (alpha included).
  PixelFormat pixelFormat() const;
  // Writes the colour as one pixel of the target format.
  void convert(const PixelFormat& target, const CMM::ProfilePtr& targetProfile, void* out) const;
  // Recomputes target's components in its own model, extra and profile.
  void convertTo(ColorExchange& target) const;
  QColor toQColor(const CMM::ProfilePtr& targetProfile = {}) const;

  static bool isEqual(const ColorExchange& a, const ColorExchange& b, bool ignoreAlpha);
  static CMM::ProfilePtr defaultProfile(int model);
  static int colorModelFromSignature(uint32_t signature);
  static int firstChannelId(uint32_t mask) { return mask ? __builtin_ctz(mask) : 32; }
  static ChannelSet modelMask(int model, int extra);

  static void save(Tavro::SettingsGroupRW& parent, const QString& name, const ColorExchange& color);
  static ColorExchange load(const Tavro::SettingsGroupRO& parent, const QString& name, const ColorExchange& fallback);

  int model = 2;
  int extra = 0;
  CMM::ProfilePtr profile;
  float components[5] = {0, 0, 0, 1, 0};
};

// Registers the value with the toolkit's meta types (once).
int registerColorExchangeMetaType();

}  // namespace Tavro::DataStorage

Q_DECLARE_METATYPE(Tavro::DataStorage::ColorExchange)
Q_DECLARE_INTERFACE(Tavro::DataStorage::ColorExchange, "ColorExchange")

namespace Tavro::DataStorage {

// Drag-and-drop data that carries a colour; accepted on drop only.
class DragAndDropColorExchange : public QMimeData, public ColorExchange {
  Q_OBJECT
  Q_INTERFACES(Tavro::DataStorage::ColorExchange)

public:
  explicit DragAndDropColorExchange(const ColorExchange& color) : ColorExchange(color) {}
  QStringList formats() const override;
  bool hasFormat(const QString& format) const override;

  static const char* const kMimeType;
};

// The colour of drag data this class made in this process, else null.
const ColorExchange* fromMimeData(const QMimeData* data);

}  // namespace Tavro::DataStorage
