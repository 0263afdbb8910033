/*
 * Turns rectangles of a source image pyramid into texture pixels for one channel set. SetupFormats
 * chooses the texture format, the layout read from the source, the monitor transform and one of
 * three modes; its steps pass results on through member fields, so their order matters. UpdateTile
 * then picks a reader from those fields. In transformed mode the converted pixels stay in planes,
 * and NoteUpdate marks the parts that a later read must convert again. The source is held as a
 * plain pointer and must outlive the entry.
 */
#include "gpu/CacheEntry.h"

#include "cmm/CMMProcessing.h"
#include "cmm/ColorFormat.h"
#include "cmm/Profile.h"
#include "gpu/GPULog.h"
#include "gpu/InvertedCopy.h"
#include "gpu/TextureFormat.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tavro::GPU {

namespace {
using DataStorage::kTypeF32;
using DataStorage::kTypeF64;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelFormat;

// L 50, a 0 and b 0 in the colour engine's Lab sample encodings: 8-bit
// samples map 0..255 to L 0..100 and a, b -128..127 (128 is both middles);
// 16-bit samples are the 8-bit ones times 257; float ones 0..1 for L and
// 128/255 for a, b = 0.
constexpr uint8_t kLabMid8 = 128;
// L 50 is 127.5 in 8 bits, rounded to 128; in 16 bits it is 32767.5, hence 32768, while a and b
// take 128 * 257 = 32896.
constexpr uint16_t kLabMidL16 = 32768, kLabZeroAb16 = 128 * 257;
constexpr float kLabMidLFloat = 0.5f, kLabZeroAbFloat = 128.0f / 255.0f;
constexpr int kModelGrey = 1, kModelRgb = 2, kModelCmyk = 3, kModelLab = 4;

PixelFormat formatOf(std::initializer_list<int> ids) {
  std::vector<int> v(ids);
  v.push_back(-1);
  return PixelFormat(v.data(), kTypeU8);
}

int countBits(uint32_t m) {
  int n = 0;
  for (; m; m &= m - 1) ++n;
  return n;
}
// Channel masks carry bit 1 << id, so the result is a channel id. An empty mask gives -1, which
// must not be used as a shift count.
int lowestBit(uint32_t m) {
  for (int i = 0; i < 32; ++i)
    if (m & (1u << i)) return i;
  return -1;
}
int typeBytes(int type) {
  switch (type) {
  case kTypeU8: return 1;
  case kTypeU16: return 2;
  case kTypeF32: return 4;
  case kTypeF64: return 8;
  default: return 0;
  }
}

CMM::ProfilePtr builtinProfile(int model) {
  auto& lookup = DataStorage::ProfileLookup::instance();
  return lookup.profile(DataStorage::ProfileLookup::builtinProfileName(model));
}

// A grey image with a grey profile of its own (a linear one, say) is shown
// through it; one with the built-in grey profile, that is without a profile
// from its file, keeps showing its samples as they are.
bool greyThroughItsProfile(const CMM::ProfilePtr& own, const CMM::ProfilePtr& monitor) {
  return own && monitor && own != monitor && own->colorSpace == CMM::kSigGray && own != builtinProfile(kModelGrey);
}

// The source's format with only the lowest of its alpha and extra channels:
// the one shown.
PixelFormat shownSourceFormat(DataStorage::DataPyramid* source) {
  PixelFormat working;
  if (source && source->levelCount() > 0) working = source->level(0).pixelFormat(DataStorage::kIdBits);
  // The ids are walked upwards and the first one present stays: alpha with two extras keeps alpha,
  // extras alone keep the lowest. chooseUpload relies on this when it tests for a single channel.
  bool seenExtra = false;
  for (int id = DataStorage::kAlphaId; id <= DataStorage::kLastExtraId; ++id) {
    if (!working.has(id)) continue;
    if (seenExtra) working.remove(id);
    seenExtra = true;
  }
  return working;
}

// Calls f for every piece of r cut at the tiles of the source.
template <class F>
void forEachSourceTile(const Tavro::Detail::RectT<int>& r, F f) {
  // Rounds the start down to a tile edge; the intersection then trims the outer pieces. Were the
  // tile size 256, rows 250 to 520 would give 250..256, 256..512 and 512..520. Coordinates must
  // not be negative, as % would round them towards zero and lose the part before it.
  for (int ty = r.top - (r.top % DataStorage::Detail::kTileSize); ty < r.bottom; ty += DataStorage::Detail::kTileSize)
    for (int tx = r.left - (r.left % DataStorage::Detail::kTileSize); tx < r.right;
         tx += DataStorage::Detail::kTileSize) {
      const Tavro::Detail::RectT<int> piece =
          r.intersected({tx, ty, tx + DataStorage::Detail::kTileSize, ty + DataStorage::Detail::kTileSize});
      if (!piece.isEmpty()) f(piece);
    }
}
}  // namespace

CMM::cProcessing::ptr_t MakeDisplayConverter(const CMM::cXForm::ptr_t& transform) {
  if (!transform) return nullptr;
  return DataStorage::createDisplayProcessing(transform);
}

cTextureGrid::sCacheEntry::sCacheEntry(DataStorage::DataPyramid* src, uint32_t set, const CMM::ProfilePtr& monitor)
    : source(src) {
  SetupFormats(0, set, monitor);
}

// Can run again on a live entry: an unchanged transform and planes that still fit are reused. The
// stored transaction makes NoteUpdate skip the same one, whose changes are covered because kept
// planes are marked wholly dirty.
void cTextureGrid::sCacheEntry::SetupFormats(int transaction, uint32_t set, const CMM::ProfilePtr& monitor) {
  setupTransaction = transaction;
  channels = set;
  partialColours = false;
  const PixelFormat working = shownSourceFormat(source);
  const uint32_t model = working.channelMask() & DataStorage::kColourBits;
  const bool hidden = placeHiddenColours(working, model, set);
  const bool greyTransformed = model == DataStorage::kGreyBits && (set & model) &&
                               greyThroughItsProfile(source ? source->profile() : CMM::ProfilePtr(), monitor);
  const bool wantTransform = chooseUpload(working, model, set, greyTransformed);
  if (textureFormat == kNoTextureFormat) {
    dropFormats();
    return;
  }
  chooseTransform(model, wantTransform, monitor);
  // Without a converter the grey samples go up as they are.
  if (greyTransformed && !converter) {
    // chooseUpload had already picked a BGR or BGRA texture for the transform, so the formats go
    // back to grey before chooseMode copies them.
    showGreyAsItIs(working.has(DataStorage::kAlphaId));
    convertedFormat = PixelFormat();
  }
  chooseMode(working, model, hidden);
}

// Hidden components become placeholders instead of being removed, so the pixel layout still
// matches sourceCMM, which chooseUpload derives from the unaltered format. Otherwise the converter
// would read the wrong slots.
bool cTextureGrid::sCacheEntry::placeHiddenColours(const PixelFormat& working, uint32_t model, uint32_t set) {
  sourceFormat = working;
  labFillCount = 0;
  const uint32_t hide = model & ~set;
  if (model == (set & DataStorage::kColourBits) || !hide) return false;
  sourceFormat = PixelFormat::withPlaceholders(working, hide);
  if (model == DataStorage::kLabBits)
    for (int i = 0; i < working.count; ++i) {
      // Index i serves both formats, as placeholders keep each channel's position. With a and b
      // shown and L hidden, hide has bit 9 alone and one entry is recorded, with L's offset and
      // sample type.
      const int id = working.channels[i].id;
      if (id >= DataStorage::kLightnessId && id <= DataStorage::kLabBId && (hide & (1u << id)))
        labFill[labFillCount++] = {sourceFormat.offsets[i], working.channels[i].type, id};
    }
  return true;
}

void cTextureGrid::sCacheEntry::showGreyAsItIs(bool alpha) {
  sourceCMM = monitorCMM = 0;
  textureFormat = alpha ? kTextureFormatGreyAlpha8 : kTextureFormatGrey8;
  uploadFormat = alpha ? formatOf({DataStorage::kGreyId, DataStorage::kAlphaId}) : formatOf({DataStorage::kGreyId});
}

void cTextureGrid::sCacheEntry::showThroughTransform(bool alpha) {
  const PixelFormat bgra = DataStorage::pixelFormatFromCMM(CMM::Word::kDisplayBGRA);
  if (alpha) {
    textureFormat = kTextureFormat32BGRA;
    monitorCMM = CMM::Word::kDisplayBGRA;
    uploadFormat = convertedFormat = bgra;
  } else {
    textureFormat = kTextureFormat32BGR;
    monitorCMM = CMM::Word::kDisplayBGR;
    uploadFormat = PixelFormat::withPlaceholders(bgra, DataStorage::kAlphaBit);
    convertedFormat = DataStorage::pixelFormatFromCMM(CMM::Word::kDisplayBGR);
  }
}

// The fields are reset first, so a return that chooses nothing leaves kNoTextureFormat, on which
// SetupFormats drops the formats. A true result is only a wish: chooseTransform may still find
// that no transform is needed.
bool cTextureGrid::sCacheEntry::chooseUpload(const PixelFormat& working, uint32_t model, uint32_t set,
                                             bool greyTransformed) {
  const bool alpha = working.has(DataStorage::kAlphaId);
  sourceCMM = monitorCMM = 0;
  textureFormat = kNoTextureFormat;
  uploadFormat = PixelFormat();
  convertedFormat = PixelFormat();
  const uint32_t shown = set & DataStorage::kColourBits;
  if (model == DataStorage::kGreyBits) {
    // A zero word means the layout has no CMM equivalent. Grey can still be shown as it is then,
    // whereas the colour models below give up without a format.
    if (greyTransformed) sourceCMM = DataStorage::cmmFromPixelFormat(working);
    if (sourceCMM == 0) {
      showGreyAsItIs(alpha);
      return false;
    }
    showThroughTransform(alpha);
    return true;
  }
  if (model == DataStorage::kRgbBits || model == DataStorage::kCmykBits || model == DataStorage::kLabBits) {
    sourceCMM = DataStorage::cmmFromPixelFormat(working);
    if (sourceCMM == 0) return false;
    if (countBits(shown & model) != 1) {
      showThroughTransform(alpha);
      return true;
    }
    // One component alone goes up as grey.
    const int k = lowestBit(shown & model);
    // The zero sourceCMM and the false result keep chooseTransform from building a converter, so a
    // lone component is read directly, or by readCmyk if it is an ink.
    textureFormat = alpha ? kTextureFormatGreyAlpha8 : kTextureFormatGrey8;
    uploadFormat = alpha ? formatOf({k, DataStorage::kAlphaId}) : formatOf({k});
    sourceCMM = 0;
    return false;
  }
  if (model == DataStorage::kIndexBits) {
    // For indexed pixels the palette entries are converted, not the samples, so both words
    // describe a BGRA entry. The upload format stays that of the indices, since getPaletteData is
    // handed a palette instead of a pixel format.
    textureFormat = kTextureFormat32BGRA;
    sourceCMM = monitorCMM = CMM::Word::kDisplayBGRA;
    uploadFormat = working;
    return true;
  }
  if (working.count == 1 && working.channels[0].id >= DataStorage::kAlphaId &&
      working.channels[0].id <= DataStorage::kLastExtraId) {
    textureFormat = kTextureFormatAlpha8;
    uploadFormat = formatOf({working.channels[0].id});
  }
  return false;
}

// Clears what an earlier setup may have left, so no stale converter or planes remain. UpdateTile
// returns false until another setup finds a format.
void cTextureGrid::sCacheEntry::dropFormats() {
  mode = kDirect;
  planes.Clear();
  sourceCMM = monitorCMM = 0;
  uploadFormat = PixelFormat();
  transform.reset();
  converter.reset();
  qCCritical(DataView::logCategory(), "Unsupported channel set format\n");
}

void cTextureGrid::sCacheEntry::chooseTransform(uint32_t model, bool wantTransform, const CMM::ProfilePtr& monitor) {
  CMM::ProfilePtr srcProfile = source ? source->profile() : CMM::ProfilePtr();
  CMM::ProfilePtr dstProfile = monitor;
  bool transformIt = false;
  if (wantTransform && sourceCMM) {
    if (model == DataStorage::kCmykBits || model == DataStorage::kLabBits) {
      // CMYK and Lab have no blue, green and red to show directly: always
      // through a transform, from the model's own profile when the source
      // has none, to sRGB without a monitor profile.
      if (!srcProfile) srcProfile = builtinProfile(model == DataStorage::kCmykBits ? kModelCmyk : kModelLab);
      if (!dstProfile) dstProfile = builtinProfile(kModelRgb);
      transformIt = srcProfile && dstProfile;
    } else {
      // Here both profiles must exist and differ; with one missing, or the same on both sides, the
      // samples are shown unchanged.
      transformIt = srcProfile && dstProfile && srcProfile != dstProfile;
    }
  }
  if (!transformIt) {
    converter.reset();
    transform.reset();
    return;
  }
  CMM::cXForm::ptr_t xf = DataStorage::cManagerCMM_XForm::instance()->xform(
      srcProfile, sourceCMM, dstProfile, monitorCMM, nullptr, uint32_t(-1), uint32_t(-1), uint32_t(-1));
  // The same transform keeps its converter; if it had none, making one is tried again.
  if (xf != transform || !converter) {
    transform = xf;
    converter = MakeDisplayConverter(xf);
  }
}

void cTextureGrid::sCacheEntry::chooseMode(const PixelFormat& working, uint32_t model, bool hidden) {
  if (!converter) {
    // A colour texture with hidden RGB components needs them blanked, which readPartial does. A
    // lone component has a grey texture and so fails the format test.
    partialColours = model == DataStorage::kRgbBits && hidden &&
                     (textureFormat == kTextureFormat32BGR || textureFormat == kTextureFormat32BGRA);
    mode = kDirect;
    paletteDirty = source && source->palette();
    planes.Clear();
    convertedFormat = uploadFormat;
    return;
  }
  if (source->palette()) {
    mode = kPalette;
    paletteDirty = true;
    planes.Clear();
    convertedFormat = working;
    return;
  }
  // The transformed pixels are cached in planes of the source's size; the
  // ones there already are kept, marked for conversion again.
  const PixelFormat planeFormat = PixelFormat::withoutPlaceholders(uploadFormat);
  const DataStorage::DataPyramid::Level& l0 = source->level(0);
  // Only size and format decide whether the planes fit, so a new monitor profile reuses them.
  // Marking them all dirty is then essential, since they still hold the old conversion.
  if (planes.LevelCount() > 0 && planes.level(0).width() == l0.width() && planes.level(0).height() == l0.height() &&
      planes.level(0).plane.pixelFormat() == planeFormat) {
    planes.SetDirtyAll(planeFormat.channelMask());
  } else {
    paletteDirty = false;
    planes.Init(l0.width(), l0.height(), planeFormat, nullptr, -1);
  }
  mode = kTransformed;
}

// The order of the tests matters: a palette is tried before the channel bits, since an indexed
// pixel is no colour by itself. readCmyk gets sets whose colour bits are all inks, and only when
// no converter is in use.
bool cTextureGrid::sCacheEntry::UpdateTile(int level, const Rect& r, uint8_t* buffer, int stride) {
  if (textureFormat == kNoTextureFormat) return false;
  if (mode == kPalette) {
    readPalette(level, r, buffer, stride);
  } else if (mode == kTransformed) {
    readTransformed(level, r, buffer, stride);
  } else if (partialColours) {
    readPartial(level, r, buffer, stride);
  } else if (source->palette()) {
    source->level(level).getPaletteData(r, buffer, stride, *source->palette());
  } else if ((channels & DataStorage::kColourBits) != 0 &&
             (channels & DataStorage::kColourBits & ~DataStorage::kCmykBits) == 0) {
    readCmyk(level, r, buffer, stride);
  } else {
    readDirect(*source, level, r, buffer, stride);
  }
  return true;
}

void cTextureGrid::sCacheEntry::readDirect(DataStorage::DataPyramid& src, int level, const Rect& r, uint8_t* buffer,
                                           int stride) {
  src.level(level).getData(r, buffer, stride, uploadFormat);
}

void cTextureGrid::sCacheEntry::readPartial(int level, const Rect& r, uint8_t* buffer, int stride) {
  const int bpp = uploadFormat.pixelSize;
  for (int i = 0; i < uploadFormat.count; ++i) {
    const int k = uploadFormat.channels[i].id;
    if (k == 0) continue;
    const int off = int(uploadFormat.offsets[i]);
    // A component is blanked when the image has it but the setup made it a placeholder. With green
    // hidden, red and blue are read and the green bytes become 0. Alpha missing at this level
    // becomes 255, opaque; another missing channel leaves the buffer's bytes alone.
    const bool blanked = source->level(0).hasChannel(k) && !sourceFormat.has(k);
    if (blanked || (!source->level(level).hasChannel(k) && k == DataStorage::kAlphaId)) {
      const uint8_t v = blanked ? 0 : 255;
      for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) buffer[size_t(y) * stride + size_t(x) * bpp + off] = v;
      continue;
    }
    if (!source->level(level).hasChannel(k)) continue;
    // Only this channel: every other slot of the layout is a placeholder.
    const PixelFormat one = PixelFormat::withPlaceholders(uploadFormat, ~(1u << k));
    // getData must leave placeholder slots untouched, or each pass would overwrite the channels
    // written before it.
    source->level(level).getData(r, buffer, stride, one);
  }
}

void cTextureGrid::sCacheEntry::readCmyk(int level, const Rect& r, uint8_t* buffer, int stride) {
  DataStorage::DataPyramid::Level& l = source->level(level);
  const int bpp = uploadFormat.pixelSize;
  std::vector<uint8_t> work;
  for (int i = 0; i < uploadFormat.count; ++i) {
    const int k = uploadFormat.channels[i].id;
    if (k == 0 || !l.hasChannel(k)) continue;
    const int off = int(uploadFormat.offsets[i]);
    // Ids 5 to 8 are the inks; other channels, such as alpha, are copied without inversion.
    if (k < 5 || k > 8) {
      l.getData(r, buffer, stride, PixelFormat::withPlaceholders(uploadFormat, ~(1u << k)));
      continue;
    }
    const int type = l.channelType(k);
    const int tb = typeBytes(type);
    if (tb == 0) {
      qCCritical(DataView::logCategory(), "can't convert memory for src type: %d, dst type: %d\n", type, kTypeU8);
      continue;
    }
    forEachSourceTile(r, [&](const Rect& piece) {
      const int w = piece.width(), h = piece.height();
      // Working piece by piece keeps this buffer within one tile of a single channel, however
      // large r is.
      work.resize(size_t(w) * h * tb);
      const int ids[] = {k, -1};
      l.getData(piece, work.data(), w * tb, PixelFormat(ids, type));
      // The destination is relative to r: with r.left 250, a piece at 256 and two bytes per pixel,
      // writing starts 12 bytes into the row, plus the channel's offset.
      uint8_t* dst = buffer + size_t(piece.top - r.top) * stride + size_t(piece.left - r.left) * bpp + off;
      switch (type) {
      case kTypeU8: CopyInverted8(dst, work.data(), w, h, bpp, tb, stride, w * tb); break;
      case kTypeU16: CopyInverted16(dst, work.data(), w, h, bpp, tb, stride, w * tb); break;
      case kTypeF32: CopyInvertedFloat(dst, work.data(), w, h, bpp, tb, stride, w * tb); break;
      default: CopyInvertedDouble(dst, work.data(), w, h, bpp, tb, stride, w * tb); break;
      }
    });
  }
}

// Dirty parts within r are converted into the planes, then r is copied out of them. With columns
// 0..100 dirty and 50..150 requested, 50..100 is converted and 0..50 stays dirty for a later call.
void cTextureGrid::sCacheEntry::readTransformed(int level, const Rect& r, uint8_t* buffer, int stride) {
  PlanePyramid::Level& pl = planes.level(level);
  const uint32_t planeIds = pl.plane.channelMask(DataStorage::kIdBits);
  // The planes are marked as one group, so the region of the lowest id stands for them all.
  // NoteUpdate files its rectangles under the same id.
  const int groupId = lowestBit(planeIds);
  const Tavro::Detail::Region& dirty = pl.dirty.region(groupId);
  std::vector<Rect> pieces;
  for (const Rect& d : dirty) {
    const Rect c = d.intersected(r);
    if (!c.isEmpty()) pieces.push_back(c);
  }
  if (!pieces.empty()) {
    std::vector<uint8_t> work, converted;
    const int sp = sourceFormat.pixelSize, cp = convertedFormat.pixelSize;
    for (const Rect& d : pieces) {
      forEachSourceTile(d, [&](const Rect& piece) {
        const int n = piece.width() * piece.height();
        // Zeroed for each piece, because the placeholder slots of hidden components would
        // otherwise keep values from the piece before.
        work.assign(size_t(n) * sp, 0);
        converted.resize(size_t(n) * cp);
        source->level(level).getData(piece, work.data(), piece.width() * sp, sourceFormat);
        if (labFillCount) fillHiddenLab(work.data(), n);
        converter->Process(work.data(), converted.data(), n);
        DataStorage::tSetData(pl.plane, piece, converted.data(), uint32_t(piece.width() * cp), convertedFormat);
      });
    }
    pl.MarkClean(planeIds, r);
  }
  DataStorage::tGetData(pl.plane, r, buffer, uint32_t(stride), uploadFormat);
}

// A hidden Lab component reads as the neutral middle (L 50, a 0, b 0) in
// the source's own encoding, so that showing L alone or a and b alone keeps
// the other components neutral instead of at their encoded minimum.
void cTextureGrid::sCacheEntry::fillHiddenLab(uint8_t* pixels, int count) const {
  const size_t stride = size_t(sourceFormat.pixelSize);
  for (int f = 0; f < labFillCount; ++f) {
    const LabFill& fill = labFill[f];
    const bool lightness = fill.id == DataStorage::kLightnessId;
    // Held as raw bytes and copied with memcpy, as a slot in packed pixels need not be aligned for
    // its type. A double is the largest case.
    uint8_t value[8];
    size_t bytes = 0;
    switch (fill.type) {
    case kTypeU8: {
      const uint8_t v = kLabMid8;
      std::memcpy(value, &v, bytes = sizeof v);
      break;
    }
    case kTypeU16: {
      const uint16_t v = lightness ? kLabMidL16 : kLabZeroAb16;
      std::memcpy(value, &v, bytes = sizeof v);
      break;
    }
    case kTypeF32: {
      const float v = lightness ? kLabMidLFloat : kLabZeroAbFloat;
      std::memcpy(value, &v, bytes = sizeof v);
      break;
    }
    default: {
      const double v = lightness ? double(kLabMidLFloat) : double(kLabZeroAbFloat);
      std::memcpy(value, &v, bytes = sizeof v);
      break;
    }
    }
    uint8_t* p = pixels + fill.offset;
    for (int i = 0; i < count; ++i, p += stride) std::memcpy(p, value, bytes);
  }
}

void cTextureGrid::sCacheEntry::readPalette(int level, const Rect& r, uint8_t* buffer, int stride) {
  const DataStorage::DataPalette::ptr_t& src = source->palette();
  if (!src) return;
  if (paletteDirty || !palette) {
    std::vector<uint32_t> colours(src->entries(), src->entries() + src->count());
    // Converts a copy in place, so the source's own palette stays unchanged. Each entry counts as
    // one 32-bit BGRA pixel. Later tiles reuse the result until chooseMode marks it dirty.
    if (converter && !colours.empty()) converter->Process(colours.data(), colours.data(), int32_t(colours.size()));
    palette = makePtr<DataStorage::DataPalette>(colours.data(), src->count(), src->attribute());
    paletteDirty = false;
  }
  source->level(level).getPaletteData(r, buffer, stride, *palette);
}

void cTextureGrid::sCacheEntry::NoteUpdate(int newTransaction) {
  // A repeated call for one transaction would mark pixels dirty that have already been converted.
  if (newTransaction == setupTransaction) return;
  setupTransaction = newTransaction;
  // The other modes fetch pixels from the source on each read, so they have nothing to mark.
  if (mode != kTransformed || planes.LevelCount() == 0) return;
  const uint32_t ids = planes.level(0).plane.channelMask(DataStorage::kIdBits);
  const uint32_t group = (1u << lowestBit(ids));
  for (const Rect& m : source->changedRegion()) planes.AddDirtyRect(m, group);
}

}  // namespace Tavro::GPU
