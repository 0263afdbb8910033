/*
 * Blends the component modes through one frame: combineComponent classifies the backdrop's colour
 * channels, lets the mode's own pass compute the full-strength result into a float scratch plane,
 * and composites that plane into the destination channel by channel. Grey backdrops go to the
 * mode's fallback instead, and input that the pass cannot read is combined as Normal.
 */
#include "document/combiner/ComponentFrame.h"

#include "document/combiner/CombineAlpha.h"

#include "processing/blend/BlendFamilies.h"
#include "storage/PlaneCopy.h"
#include "storage/PlaneDrivers.h"

namespace Tavro::Document::Combiner {

using namespace Tavro::DataStorage;

// Each mode that comes through combineComponent asks the cache for x3 under this one tag, so a
// pass must not count on what x3 held before.
const QString kComponentPlaneTag = QStringLiteral("CmbFn_HSL");

// The match is exact: a backdrop with red and green but no blue is Other, and combineComponent
// then blends it as Normal.
Model modelOf(ChannelSet colourIds) {
  switch (colourIds) {
  case kModelGrey: return Model::Grey;
  case kModelRgb: return Model::Rgb;
  case kModelCmyk: return Model::Cmyk;
  case kModelLab: return Model::Lab;
  default: return Model::Other;
  }
}

// The rules index their samples in this order, so black is v[3] for CMYK; the last 0 of the
// three-channel models is padding beyond count.
ModelChannels passChannels(Model model) {
  switch (model) {
  case Model::Rgb: return {3, {kRed, kGreen, kBlue, 0}};
  case Model::Cmyk: return {4, {kCyan, kMagenta, kYellow, kBlack}};
  case Model::Lab: return {3, {kLabL, kLabA, kLabB, 0}};
  default: return {0, {0, 0, 0, 0}};
  }
}

namespace {

// Whether the pass can run without reading stale x3 or past a tile: a model
// with a pass, one sample type, and a source that matches the backdrop at
// the same positions.
bool passable(Model model, int type, ChannelSet m, const PixelPlane& backdrop, const PixelPlane& source,
              const Tavro::Detail::PointT<int>& sourceOffset, const Tavro::Detail::PointT<int>& sourceAlphaOffset) {
  if (model != Model::Rgb && model != Model::Cmyk && model != Model::Lab) return false;
  if (type != kTypeU8 && type != kTypeU16 && type != kTypeF32) return false;
  // runPixelPass clips to the backdrop's bounds alone and reads both planes at the same tile and
  // index, so a source of another size or a shifted one would pair the wrong pixels.
  if (source.width() != backdrop.width() || source.height() != backdrop.height()) return false;
  if (sourceOffset != Tavro::Detail::PointT<int>() || sourceAlphaOffset != Tavro::Detail::PointT<int>()) return false;
  for (int id = kFirstColourId; id <= kLastColourId; ++id)
    if ((m >> id & 1u) && (!source.hasChannel(id) || source.channelType(id) != type)) return false;
  return true;
}

}  // namespace

void combineComponent(const ComponentMode& mode, PixelPlane& dst, const Tavro::Detail::Region& region,
                      const ChannelSet& channels, const PixelPlane& backdrop, const DataChannel* backdropAlpha,
                      const PixelPlane& source, const DataChannel* sourceAlpha,
                      const Tavro::Detail::PointT<int>* sourceOffset,
                      const Tavro::Detail::PointT<int>* sourceAlphaOffset, float opacity, WorkingPlaneCache* cache) {
  const ChannelSet m = backdrop.channelMask(kColourAndIndex);
  const Model model = modelOf(m);
  if (model == Model::Grey) {
    mode.greyFallback(dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                      sourceAlphaOffset, opacity, cache);
    return;
  }
  const BlendFactory6 makeComposite = blendFamilies().six(BlendFamily::HSL);
  const int type = backdrop.channelType(0);
  if (!makeComposite || !cache || !passable(model, type, m, backdrop, source, *sourceOffset, *sourceAlphaOffset)) {
    CombineNormal(dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset, sourceAlphaOffset,
                  opacity, cache);
    return;
  }

  PixelPlane* x3 =
      WorkingPlane(*cache, kComponentPlaneTag, kTypeF32, QSize(backdrop.width(), backdrop.height()), m, true);
  // The pass needs all channels of the untouched backdrop pixel, so it finishes the whole region
  // before the loop below writes dst, which is the backdrop itself when LayerCombiner::Combine
  // blends in place.
  mode.pass(model, type, *x3, region, backdrop, source);
  if (mode.copySourceBlack && model == Model::Cmyk)
    copyChannelRegion(*x3->writableChannel(kBlack), region, source, kBlack, *sourceOffset);

  BaseDataProcessing::ptr_t op = makeComposite(dst.colorChannelType(), backdrop.colorChannelType(),
                                               backdropAlpha->type(), source.colorChannelType(), sourceAlpha->type(),
                                               kTypeF32);
  if (op) {
    op->setOpacity(opacity);
    // A channel that is not in channels keeps its pixels in dst, although the pass has still
    // computed it.
    for (int c = kFirstColourId; c <= kLastColourId; ++c) {
      if (!(channels >> c & 1u) || !backdrop.hasChannel(c) || !source.hasChannel(c) || !x3->hasChannel(c)) continue;
      ProcessTarget target{*dst.writableChannel(c), region};
      applyToPlanes5(*op, target, ProcessSource{*backdrop.channel(c), {0, 0}}, ProcessSource{*backdropAlpha, {0, 0}},
                     ProcessSource{*source.channel(c), *sourceOffset}, ProcessSource{*sourceAlpha, *sourceAlphaOffset},
                     ProcessSource{*x3->channel(c), {0, 0}});
    }
    op.reset();
  }
  // Alpha comes last: backdropAlpha can be dst's own alpha, and the colour channels above must be
  // blended with its old values.
  CombineAlpha(dst, region, channels, backdropAlpha, sourceAlpha, *sourceAlphaOffset, opacity);
}

}  // namespace Tavro::Document::Combiner
