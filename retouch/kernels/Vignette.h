#pragma once
// The vignette: a soft-edged elliptical (or squarish) mask, 0 at the centre
// and full at the edges, and the blend of a solid colour over the image with
// that mask as per-pixel weight.

#include "presets/BriselParams.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QColor>
#include <QSize>

namespace Tavro::Document::Filters {

// The vignette fields of the record (kVCo, kVAm, kVMi, kVRn, kVFe, kVSH,
// kVSV) shape the mask; an amount of 0 gives an all-zero mask.
// Makes the mask channel size.width() x size.height() (resized without
// keeping its content when its size differs) and fills it. Nothing happens
// for an empty size.
void makeVintageMask(const BriselParams& params, DataStorage::DataChannel& mask, const QSize& size);

// The same mask for the panel's preview, in ChannelId 14 of an 8-bit
// one-channel pyramid (replaced by one when its format differs, resized
// when its size does); observers learn of it through the pyramid's update.
void makeVintagePyramid(const BriselParams& params, DataStorage::DataPyramid& pyramid, const QSize& size);

// Fills the mask over rect for its channel type; false for an empty channel
// or a type other than 8-bit, 16-bit or float.
bool VintageMask_PP(const BriselParams& params, DataStorage::DataChannel& mask, const Tavro::Detail::RectT<int>& rect);

// Lays colour (its alpha is the opacity) over every channel of the image
// through the mask.
void blendColorThroughMask(DataStorage::PixelPlane& image, const DataStorage::DataChannel& mask, const QColor& colour);

}  // namespace Tavro::Document::Filters
