/*
 * Renders one thumbnail per preset from a shared source image. preparePresetPreview fills the
 * context first; after that each CalcItemFn call turns its preset into reduced parameters and
 * renders with the context's prepared data. The two scope guards hold the thread priority and the
 * progress range for the length of one render. An item that is skipped or fails comes back as it
 * went in, so the caller gets a usable item either way.
 */
#include "retouch/filter/BriselThumbnails.h"

#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/pipeline/PresetPreview.h"
#include "retouch/pipeline/StartupCache.h"
#include "storage/QImageConversion.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace Tavro::Document::Filters {

namespace {

constexpr int32_t kThumbnailAutomaticMask = 1;

// Worker threads render at low priority so the interface stays responsive;
// the priority comes back however the render ends.
class LowPriority {
public:
  LowPriority() : m_thread(QThread::currentThread()), m_saved(m_thread->priority()) {
    const QCoreApplication* app = QCoreApplication::instance();
    // The application's own thread keeps its priority. Without an application object there is
    // nothing to compare with, so the thread is lowered.
    m_lowered = !(app && app->thread() == m_thread);
    if (m_lowered) m_thread->setPriority(QThread::LowPriority);
  }
  ~LowPriority() {
    if (!m_lowered) return;
    // QThread::setPriority does not accept InheritPriority, which priority() may have returned, so
    // normal priority stands in for it.
    m_thread->setPriority(m_saved == QThread::InheritPriority ? QThread::NormalPriority : m_saved);
  }
  LowPriority(const LowPriority&) = delete;
  LowPriority& operator=(const LowPriority&) = delete;

private:
  QThread* m_thread;
  QThread::Priority m_saved;
  bool m_lowered = false;
};

// A nested progress range for the span of one item.
class ProgressRange {
public:
  explicit ProgressRange(DataStorage::ProgressData* progress) : m_progress(progress) {
    if (m_progress) m_progress->pushRange();
  }
  ~ProgressRange() {
    if (m_progress) m_progress->popRange();
  }
  ProgressRange(const ProgressRange&) = delete;
  ProgressRange& operator=(const ProgressRange&) = delete;

private:
  DataStorage::ProgressData* m_progress;
};

}  // namespace

void preparePresetPreview(PresetPreviewContext& context, DataStorage::PixelPlane& source,
                          DataStorage::ProgressData* progress) {
  context.source = source;
  context.progress = progress;
  // The reset must come before the source and the init flag are written to the record, and
  // makeStartup last, since it works from that record.
  resetPrecalc(context.precalc);
  context.precalc.source = source;
  context.precalc.isInit = true;
  makeStartup(context.precalc, progress);
}

CalcItemFn::~CalcItemFn() {
  qWarning("~CalcItemFn() exec\n");
}

// Reads the whole preset, then neutralises what a thumbnail leaves out: corrections and glow
// become 0, the vignette fields take the values of a default-constructed record.
BriselParams thumbnailParams(const XmlTools::Preset& preset) {
  BriselParams params;
  fromPreset(preset, params);
  const BriselParams fresh;
  params.maskingMethod = kThumbnailAutomaticMask;
  params.correctSharpness = 0;
  params.correctBrightness = 0;
  params.correctContrast = 0;
  params.correctHue = 0;
  params.correctSaturation = 0;
  params.glowIntensity = 0;
  params.vignetteColor = fresh.vignetteColor;
  params.vignetteAmount = fresh.vignetteAmount;
  params.vignetteDistance = fresh.vignetteDistance;
  params.vignetteShape = fresh.vignetteShape;
  params.vignetteSmoothing = fresh.vignetteSmoothing;
  params.vignetteShiftX = fresh.vignetteShiftX;
  params.vignetteShiftY = fresh.vignetteShiftY;
  return params;
}

XmlTools::CalcItem CalcItemFn::operator()(const XmlTools::CalcItem& item) const {
  const PresetPreviewContext& context = *m_context;
  if (context.source.width() <= 0 || context.source.height() <= 0) {
    qWarning("CalcItemFn: skip empty image\n");
    return item;
  }
  // Checked once before the render starts, so items still queued after a cancel return quickly.
  if (context.progress && context.progress->isCancelled()) {
    qWarning("CalcItemFn: skip by cancel\n");
    return item;
  }
  const LowPriority priority;
  const BriselParams params = thumbnailParams(item.preset);
  const ProgressRange range(context.progress);

  DataStorage::PixelPlane output;
  QString error;  // a failed render keeps the old thumbnail; the text is dropped
  if (!makePresetPreview(context.precalc, params, context.source, output, context.progress, error)) return item;

  XmlTools::CalcItem result = item;
  result.image = DataStorage::toQImage(output, false);
  // The profile is optional; without one the image stays as toQImage delivered it.
  if (context.monitorProfile) DataStorage::convertImageToProfile(result.image, context.monitorProfile);
  return result;
}

}  // namespace Tavro::Document::Filters
