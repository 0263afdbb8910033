/*
 * Carries a single colour between a model's floats, pixels of a given format, QColor and stored
 * settings. The slots of components follow the channel order of pixelFormat(), colour first and
 * alpha right after it; fromPixel() fills them and convert() reads them, so both depend on that
 * layout. convertTo(), most of toQColor() and the Lab branch of save() go through convert(), while
 * load() rebuilds a pixel from the stored keys and hands it to fromPixel(). The drag-and-drop
 * class at the end wraps such a colour in QMimeData.
 */
#include "storage/ColorExchange.h"

#include "storage/ConvertMemory.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

namespace {

// 65535 / 256: a and b map from -128..127.99 onto 0..1.
constexpr float kLabAbScale = 255.99609375f;

// Stores one value as a sample of the given type. The integer branches add a half and truncate, so
// 0.5 becomes int(128.0) = 128 in 8 bits; they do not clamp, so v has to lie within 0..1. A type
// outside the four numeric codes writes nothing.
void writeSample(uint8_t* p, int type, float v) {
  if (type == kTypeU8) {
    const uint8_t s = uint8_t(int(double(v) * 255.0 + 0.5));
    *p = s;
  } else if (type == kTypeU16) {
    const uint16_t s = uint16_t(int(double(v) * 65535.0 + 0.5));
    std::memcpy(p, &s, 2);
  } else if (type == kTypeF32) {
    std::memcpy(p, &v, 4);
  } else if (type == kTypeF64) {
    const double d = v;
    std::memcpy(p, &d, 8);
  }
}

// Every alpha or extra channel of f gets full scale.
void fillExtras(const PixelFormat& f, void* out) {
  for (int i = 0; i < f.count; ++i)
    if (f.channels[i].id >= kAlphaId && f.channels[i].id <= kLastExtraId)
      writeSample(static_cast<uint8_t*>(out) + f.offsets[i], f.channels[i].type, 1.0f);
}

// Converts one pixel. False means convertPixels() gave no conversion and out is untouched, which
// lets convert() fall back to copying channels itself.
bool runConversion(const PixelFormat& src, CMM::ProfilePtr srcProfile, const float* pixel, const PixelFormat& dst,
                   CMM::ProfilePtr dstProfile, void* out) {
  CMM::cProcessing::ptr_t x;
  convertPixels(x, src, srcProfile, dst, dstProfile, -1, -1, 64);
  if (!x) return false;
  x->Process(pixel, out, 1);
  return true;
}

const char* const kComponentKeys[5][5] = {{"L"}, {"L"}, {"R", "G", "B"}, {"C", "M", "Y", "K"}, {"L", "a", "b"}};
// Number of colour components per model, which for models 1 to 4 is also the index of the alpha
// slot.
const int kComponentCount[5] = {1, 1, 3, 4, 3};

}  // namespace

const char* const DragAndDropColorExchange::kMimeType = "application/tavro-color-drag&drop";

ColorExchange::ColorExchange(int m) : model(m) {}

ColorExchange::ColorExchange(const QColor& c) : model(2) {
  components[0] = float(c.redF());
  components[1] = float(c.greenF());
  components[2] = float(c.blueF());
  components[3] = float(c.alphaF());
}

// Lab is held in 0..1 like the other models: L 50 becomes 0.5, and a neutral a of 0 becomes 128 /
// 255.996, about 0.500008.
ColorExchange::ColorExchange(const Tavro::CMM::sCIELab& lab) : model(4) {
  components[0] = lab.L / 100.0f;
  components[1] = (lab.a + 128.0f) / kLabAbScale;
  components[2] = (lab.b + 128.0f) / kLabAbScale;
  components[3] = 1.0f;
}

void ColorExchange::swap(ColorExchange& o) noexcept {
  std::swap(model, o.model);
  std::swap(extra, o.extra);
  profile.swap(o.profile);
  for (int i = 0; i < 5; ++i) std::swap(components[i], o.components[i]);
}

// For model 0 an extra outside 0..31 gives the empty set instead of an oversized shift. Models 1
// to 4 include alpha, the index model does not.
ChannelSet ColorExchange::modelMask(int m, int extra) {
  switch (m) {
  case 0: return extra >= 0 && extra < 32 ? channelBit(extra) : 0;
  case 1:
  case 2:
  case 3:
  case 4: return colourBitsOfModel(m) | kAlphaBit;
  default: return colourBitsOfModel(m);
  }
}

PixelFormat ColorExchange::pixelFormat() const {
  return PixelFormat(modelMask(model, extra), kTypeF32);
}

ColorExchange ColorExchange::fromPixel(const PixelFormat& f, const CMM::ProfilePtr& prof, const void* pixel) {
  ColorExchange c(colourModelHolding(f.channelMask()));
  if (c.model == 0) {
    c.extra = firstChannelId(f.channelMask() & kAlphaExtraBits);
    c.components[0] = 0;
    c.components[1] = 1;
    c.components[2] = c.components[3] = c.components[4] = 0;
    // firstChannelId() answers 32 when the format has no alpha or extra channel; the value then
    // stays 0 and no position is looked up.
    if (pixel && c.extra < 32) {
      const int i = f.position(c.extra);
      const uint8_t* p = static_cast<const uint8_t*>(pixel) + f.offsets[i];
      convertMemory(&c.components[0], p, kTypeF32, f.channels[i].type, 1);
    }
    return c;
  }
  c.profile = prof;
  if (!pixel) return c;
  // Every sample as float, in the format's order.
  float samples[PixelFormat::kMaxEntries] = {};
  for (int i = 0; i < f.count; ++i)
    convertMemory(&samples[i], static_cast<const uint8_t*>(pixel) + f.offsets[i], kTypeF32, f.channels[i].type, 1);
  const PixelFormat layout = c.pixelFormat();
  // Reorders the samples by channel id into the model's own layout. A channel the format lacks
  // gets 0 if it is colour and 1 if it is alpha, so an RGB pixel without alpha becomes opaque.
  for (int j = 0; j < layout.count && j < 5; ++j) {
    const int id = layout.channels[j].id;
    const int i = f.position(id);
    c.components[j] = i >= 0 ? samples[i] : (id < kAlphaId ? 0.0f : 1.0f);
  }
  return c;
}

void ColorExchange::convert(const PixelFormat& f, const CMM::ProfilePtr& targetProfile, void* out) const {
  auto* o = static_cast<uint8_t*>(out);
  const ChannelSet colour = f.channelMask() & kColourBits;
  // A single-channel value goes straight into a lone grey channel if the target has a common type,
  // is converted as a grey pixel for other colour targets, and fills the alpha and extra channels
  // of a target without colour.
  if (model == 0) {
    if (colour == kGreyBits && f.commonType != 0) {
      const int i = f.position(1);
      writeSample(o + f.offsets[i], f.channels[i].type, components[0]);
      fillExtras(f, out);
    } else if (colour != 0) {
      runConversion(PixelFormat(kGreyBits, kTypeF32), profile, components, f, targetProfile, out);
    } else {
      for (int i = 0; i < f.count; ++i)
        if (f.channels[i].id >= kAlphaId && f.channels[i].id <= kLastExtraId)
          writeSample(o + f.offsets[i], f.channels[i].type, components[0]);
    }
    return;
  }
  const PixelFormat layout = pixelFormat();
  if (runConversion(layout, profile, components, f, targetProfile, out)) return;
  // Without a conversion, channels are matched by id and keep their values; a target without a
  // common type is left unwritten.
  if (f.commonType == 0) return;
  for (int j = 0; j < layout.count && j < 5; ++j) {
    const int i = f.position(layout.channels[j].id);
    if (i >= 0) writeSample(o + f.offsets[i], f.channels[i].type, components[j]);
  }
  // Channels the model does not have: colour gets 0, alpha and extras get full scale, and entries
  // with id 0 stay as they are.
  for (int i = 0; i < f.count; ++i) {
    const int id = f.channels[i].id;
    if (id == 0 || layout.has(id)) continue;
    writeSample(o + f.offsets[i], f.channels[i].type, id < kAlphaId ? 0.0f : 1.0f);
  }
}

void ColorExchange::convertTo(ColorExchange& target) const {
  if (model == 0 && target.model == 0) {
    target.components[0] = components[0];
    return;
  }
  const PixelFormat f = target.pixelFormat();
  float out[PixelFormat::kMaxEntries] = {};
  // Seeding with the old components preserves slots that convert() does not write, such as the
  // fifth one of an RGB target, which has four channels.
  std::copy(target.components, target.components + 5, out);
  convert(f, target.profile, out);
  std::copy(out, out + 5, target.components);
}

QColor ColorExchange::toQColor(const CMM::ProfilePtr& targetProfile) const {
  QColor c;
  if (model == 0) {
    c.setRgbF(components[0], components[0], components[0], 1.0);
  } else if (model == 1 && !profile && !targetProfile) {
    c.setRgbF(components[0], components[0], components[0], components[1]);
  } else {
    static const PixelFormat rgba(ChannelSet(0x201C), -3);
    float px[4] = {0, 0, 0, 1};
    convert(rgba, targetProfile, px);
    auto unit = [](float v) { return qreal(std::min(1.0f, std::max(0.0f, v))); };
    c.setRgbF(unit(px[0]), unit(px[1]), unit(px[2]), unit(px[3]));
  }
  return c;
}

// Components must match exactly, and NaN equals nothing. The counts include alpha as the last
// slot, so ignoreAlpha just shortens the loop. Profiles are compared by pointer, with a missing
// one standing for the model's built-in profile. An index colour is never equal, not even to
// itself.
bool ColorExchange::isEqual(const ColorExchange& a, const ColorExchange& b, bool ignoreAlpha) {
  if (a.model != b.model || a.extra != b.extra || a.model > 4) return false;
  static const int counts[5] = {1, 2, 4, 5, 4};
  int n = counts[a.model];
  if (ignoreAlpha && a.model != 0) --n;
  for (int i = 0; i < n; ++i)
    if (!(a.components[i] == b.components[i])) return false;
  if (a.profile == b.profile) return true;
  if (a.profile && b.profile) return false;
  return (a.profile ? a.profile : b.profile) == defaultProfile(a.model);
}

CMM::ProfilePtr ColorExchange::defaultProfile(int m) {
  if (m == 0) return {};
  return cManagerCMM_Profile::instance().profile(cManagerCMM_Profile::builtinProfileName(m));
}

int ColorExchange::colorModelFromSignature(uint32_t sig) {
  switch (sig) {
  case CMM::kSigGray: return 1;
  case CMM::kSigRgb: return 2;
  case CMM::kSigCmyk: return 3;
  case CMM::kSigLab: return 4;
  default: return 0;
  }
}

void ColorExchange::save(Tavro::SettingsGroupRW& parent, const QString& name, const ColorExchange& c) {
  Tavro::SettingsGroupRW g = parent.group(name);
  g.remove(QString());
  ColorExchange v = c;
  // A colour with the default profile is stored without naming it and comes back with none, which
  // isEqual() treats as the same.
  if (c.model != 0 && c.profile && c.profile != defaultProfile(c.model)) {
    // Another profile is not stored: the colour goes as profile-free Lab.
    v = ColorExchange(4);
    float lab[4] = {0, 0, 0, 1};
    c.convert(PixelFormat(ChannelSet(0x2E00), kTypeF32), CMM::ProfilePtr(), lab);
    std::copy(lab, lab + 4, v.components);
  }
  g.setValue(QStringLiteral("colorSpace"), v.model);
  if (v.model >= 1 && v.model <= 4) {
    for (int i = 0; i < kComponentCount[v.model]; ++i)
      g.setValue(QString::fromLatin1(kComponentKeys[v.model][i]), double(v.components[i]));
    const int alpha = v.model == 1 ? 1 : v.model == 3 ? 4 : 3;
    // Alpha is stored only when it differs from 1, the default load() uses for a missing T.
    if (v.components[alpha] != 1.0f) g.setValue(QStringLiteral("T"), double(v.components[alpha]));
  } else {
    g.setValue(QStringLiteral("Extra"), v.extra);
    g.setValue(QStringLiteral("L"), double(v.components[0]));
  }
}

ColorExchange ColorExchange::load(const Tavro::SettingsGroupRO& parent, const QString& name,
                                  const ColorExchange& fallback) {
  const Tavro::SettingsGroupRO g(parent, name);
  // If nothing is stored, this reads as space 0 with Extra 0, which fails the range check below
  // and gives fallback.
  const int space = g.value(QStringLiteral("colorSpace"), 0).toInt();
  if (space < 0 || space > 4) return fallback;
  if (space == 0) {
    const int extra = g.value(QStringLiteral("Extra"), 0).toInt();
    if (extra < kAlphaId || extra > kLastExtraId) return fallback;
    const float v = float(g.value(QStringLiteral("L"), 0.0).toDouble());
    return fromPixel(PixelFormat(ChannelSet(1u << extra), kTypeF32), {}, &v);
  }
  float px[5] = {0, 0, 0, 0, 0};
  const int n = kComponentCount[space];
  for (int i = 0; i < n; ++i) px[i] = float(g.value(QString::fromLatin1(kComponentKeys[space][i]), 0.0).toDouble());
  px[n] = float(g.value(QStringLiteral("T"), 1.0).toDouble());
  return fromPixel(PixelFormat(modelMask(space, 0), kTypeF32), {}, px);
}

int registerColorExchangeMetaType() {
  static const int id = qRegisterMetaType<ColorExchange>("Tavro::DataStorage::ColorExchange");
  return id;
}

QStringList DragAndDropColorExchange::formats() const {
  QStringList f = QMimeData::formats();
  f << QString::fromLatin1(kMimeType);
  return f;
}

bool DragAndDropColorExchange::hasFormat(const QString& format) const {
  return format == QLatin1String(kMimeType) || QMimeData::hasFormat(format);
}

// The result points into data, so it is valid only as long as that object lives.
const ColorExchange* fromMimeData(const QMimeData* data) {
  if (const auto* d = qobject_cast<const DragAndDropColorExchange*>(data)) return d;
  return nullptr;
}

}  // namespace Tavro::DataStorage
