#pragma once
// The preset thumbnails of the retouch filter: the context the presets
// combo's background render shares, the preparation it runs once per source
// image, and the calculation item it maps over the presets on worker threads.

#include "core/ProgressData.h"
#include "presets/CalcItem.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/CMMInterface.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

struct PresetPreviewContext {
  DataStorage::PixelPlane source;
  DataStorage::ProgressData* progress = nullptr;
  s_briselPrecalc precalc;
  CMM::ProfilePtr monitorProfile;
};

// Takes the source and prepares the start-up data of the thumbnails from it.
// The only writer of the context; runs before the items are mapped.
void preparePresetPreview(PresetPreviewContext& context, DataStorage::PixelPlane& source,
                          DataStorage::ProgressData* progress);

// The preset with the thumbnail of the source retouched by its smoothing and
// tone mask (never its correction, glow or vignette). Copies share the
// context; they only read it.
class CalcItemFn {
public:
  explicit CalcItemFn(PresetPreviewContext* context) : m_context(context) {}
  CalcItemFn(const CalcItemFn&) = default;
  CalcItemFn& operator=(const CalcItemFn&) = default;
  ~CalcItemFn();

  XmlTools::CalcItem operator()(const XmlTools::CalcItem& item) const;

private:
  PresetPreviewContext* m_context;
};

// The record of a thumbnail: the preset's smoothing and tone mask, the
// automatic mode, nothing else.
BriselParams thumbnailParams(const XmlTools::Preset& preset);

}  // namespace Tavro::Document::Filters
