/*
 * Moves the whole image between the master and the engine's planes. hostLoad fetches it, replaces
 * samples that are not finite, converts it if the options ask, and makes the preview, reduced when
 * the image exceeds the megapixel limit. hostSave goes the other way: back to the host's format,
 * profile and size, then the removed samples, then the sending. The two share those samples
 * through a global guarded by a mutex, so a save relies on the load that came before it.
 */
#include "engine/HostTransfer.h"

#include "core/StageWeights.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RequestHeader.h"
#include "engine/RunNotes.h"
#include "processing/resample/PlaneRescale.h"
#include "storage/ColorManagedCopy.h"
#include "storage/NonFiniteSamples.h"

#include <mutex>
#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Tavro {

namespace {

using DataStorage::ChannelSet;
using DataStorage::kPlaneIdBits;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

// 1024 x 1024 pixels, so 4000 x 3000 counts as about 11.44, not 12.
constexpr double kMegapixel = 1048576.0;

// Weights of the stages that run; the others weigh nothing.
constexpr double kLoadWeight = 4;
constexpr double kRescaleWeight = 3;
constexpr double kConvertWeight = 2;

// The stages of one load or save on its progress object (null allowed).
class Stages {
public:
  Stages(ProgressData* progress, const char* transfer, bool rescale, bool convert)
      : m_progress(progress), m_range(progress) {
    m_weights.add(QString::fromLatin1(transfer), kLoadWeight);
    m_weights.add(QStringLiteral("rescale"), rescale ? kRescaleWeight : 0);
    m_weights.add(QStringLiteral("convert"), convert ? kConvertWeight : 0);
  }

  // The next stage's share of the whole; the stage counts its own steps.
  void enter(const char* stage) {
    // Sets only the share; total and done are left to the stage, as rescalePlane gets the same
    // progress object.
    if (m_progress) m_progress->setProgress(m_weights.fraction(QString::fromLatin1(stage)));
  }
  // A stage of one step.
  void enterOneStep(const char* stage) {
    enter(stage);
    if (!m_progress) return;
    // Both counters change under one lock, so a reader that takes it never sees the new total with
    // the old count.
    std::lock_guard<std::recursive_mutex> lock(m_progress->mutex);
    m_progress->total = 1;
    m_progress->done = 0;
  }
  // After a one-step stage: false when cancelled, else the step is counted.
  bool leaveOneStep() {
    if (!m_progress) return true;
    // Tested before the step is counted, so a cancelled stage is not shown as done.
    if (m_progress->isCancelled()) return false;
    m_progress->step();
    return true;
  }
  bool cancelled() const { return m_progress && m_progress->isCancelled(); }

private:
  ProgressData* m_progress;
  ProgressData::RangeScope m_range;
  DataStorage::StageWeights m_weights;
};

// The samples of the loaded image that were not finite, for the save to put
// back; one interactive run loads once and saves after.
std::mutex g_loadedMutex;
DataStorage::NonFiniteSamples g_loadedNonFinite;

// Replaces whatever was kept; an empty set means the next save has nothing to put back.
void keepLoadedNonFinite(DataStorage::NonFiniteSamples samples) {
  const std::lock_guard<std::mutex> lock(g_loadedMutex);
  g_loadedNonFinite = std::move(samples);
}

// Appends in ascending id order, bit n standing for ChannelId n: bits 4, 5 and 6 give red, green,
// blue. All channels get the same type.
PixelFormat formatOf(ChannelSet set, int type) {
  PixelFormat f;
  for (int id = 1; id <= DataStorage::kLastPlaneId; ++id)
    if (set & (1u << id)) f.append(id, type);
  return f;
}

}  // namespace

int colorModelOfChannels(ChannelSet mask) {
  return DataStorage::colourModelOf(mask);
}

// Both sides shrink by the square root of the area ratio, which keeps the proportions. For 4000 x
// 3000 and a limit of 3, the ratio is 0.262144 and the factor 0.512, giving 2048 x 1536.
QSize reducedSize(int width, int height, double maxMegapixels) {
  const double megapixels = double(width) * double(height) / kMegapixel;
  // Written as a negation so that zero, a negative limit and NaN all keep the full size.
  if (!(maxMegapixels > 0 && maxMegapixels < megapixels)) return QSize(width, height);
  const float f = std::sqrt(float(maxMegapixels / megapixels));
  return QSize(int(std::lround(float(width) * f)), int(std::lround(float(height) * f)));
}

bool hostLoad(PixelPlane& full, PixelPlane& preview, const HostTransferOptions& options, ProgressData* progress) {
  const int width = int(hostHeader.width);
  const int height = int(hostHeader.height);
  const double megapixels = double(width) * double(height) / kMegapixel;
  const bool reduce = options.maxMegapixels > 0 && options.maxMegapixels < megapixels;
  const bool convert = options.colorModel != 0 || options.channelType != 0;

  Stages stages(progress, "load", reduce, convert);
  qWarning("hostLoad(): loading...\n");
  stages.enterOneStep("load");
  // Cleared before the fetch, so that a load that fails leaves no samples of an earlier image for
  // a later save.
  keepLoadedNonFinite(DataStorage::NonFiniteSamples());
  // Asks for alpha even if the host has none; that channel then arrives opaque.
  if (!getFromHost(full, hostImageRect(), true)) return false;
  // Samples that are not finite would spread through every blur of the
  // window's runs: the document holds stand-ins from their neighbours, and
  // the save puts them back.
  DataStorage::NonFiniteSamples nonFinite = DataStorage::NonFiniteSamples::takeOut(full);
  noteNonFiniteSamples(nonFinite.samples());
  keepLoadedNonFinite(std::move(nonFinite));
  if (!stages.leaveOneStep()) return false;

  if (convert) {
    qWarning("hostLoad(): converting...\n");
    stages.enterOneStep("convert");
    const ChannelSet mask = full.channelMask(kPlaneIdBits);
    const int type = full.channelType(0);
    ChannelSet set = mask;
    CMM::cProfile::ptr_t profile = full.profile();
    // The model changes only if the loaded one is not accepted. Alpha survives the change, and the
    // target model's built-in profile replaces the document's, since a profile belongs to one
    // colour model.
    if (options.colorModel != 0 && !options.acceptedModels.contains(colorModelOfChannels(mask))) {
      set = channelSetOfModel(options.colorModel, (mask & DataStorage::kAlphaBit) != 0);
      profile = builtinModelProfile(options.colorModel);
    }
    // Judged by the first channel, as the host's channels share one type. With -2 wanted and only
    // -2 and -3 accepted, a -1 image becomes -2 while a -3 image stays.
    const int newType = options.channelType == 0 || options.acceptedTypes.contains(type) ? type : options.channelType;
    PixelPlane converted(formatOf(set, newType), full.width(), full.height(), profile);
    DataStorage::copy(converted, full, Tavro::Detail::RectT<int>(0, 0, full.width(), full.height()), {0, 0});
    if (!stages.leaveOneStep()) return false;
    full.swap(converted);
  }

  // Gives the preview the converted format and profile; without a reduction it also stays at full
  // size.
  preview = full;

  if (reduce) {
    qWarning("hostLoad(): rescaling...\n");
    stages.enter("rescale");
    const QSize reduced = reducedSize(width, height, options.maxMegapixels);
    preview.resize(reduced.width(), reduced.height(), false);
    // Cancellation is asked for separately, so a cancelled rescale counts as failure whatever
    // rescalePlane returned. By then full is already loaded.
    if (!DataStorage::rescalePlane(full, preview, progress, true) || stages.cancelled()) return false;
  }
  return true;
}

// hostSave does not reset the kept samples itself; this does so without a new load.
void forgetLoadedSamples() {
  keepLoadedNonFinite(DataStorage::NonFiniteSamples());
}

bool hostSave(const PixelPlane& plane, const HostTransferOptions& options, ProgressData* progress) {
  const int width = int(hostHeader.width);
  const int height = int(hostHeader.height);
  const PixelFormat hostFormat = dsChannelType(false);
  const CMM::cProfile::ptr_t documentProfile = DocumentProfile();

  const bool rescale = plane.width() != width || plane.height() != height;
  bool convert = true;
  // Skipping needs the same format and the very same profile object, since pointers are compared.
  // A plane loaded from a host without alpha still carries channel 13, so it differs from
  // hostFormat and the conversion drops it.
  if (options.colorModel == 0 && options.channelType == 0 && plane.pixelFormat(kPlaneIdBits) == hostFormat)
    convert = plane.profile().get() != documentProfile.get();

  Stages stages(progress, "save", rescale, convert);
  // The stages swap their results into this copy, so the caller's plane stays as it was.
  PixelPlane work(plane);

  if (convert) {
    qWarning("hostSave(): converting...\n");
    stages.enterOneStep("convert");
    PixelPlane converted(hostFormat, work.width(), work.height(), documentProfile);
    DataStorage::copy(converted, work, Tavro::Detail::RectT<int>(0, 0, work.width(), work.height()), {0, 0});
    if (!stages.leaveOneStep()) return false;
    work.swap(converted);
  }

  if (rescale) {
    qWarning("hostSave(): rescaling...\n");
    stages.enter("rescale");
    PixelPlane rescaled(work.pixelFormat(kPlaneIdBits), width, height, work.profile());
    if (!DataStorage::rescalePlane(work, rescaled, progress, true) || stages.cancelled()) return false;
    work.swap(rescaled);
  }

  {
    const std::lock_guard<std::mutex> lock(g_loadedMutex);
    // The samples were taken from the image at the host's size, before any conversion, so they go
    // back only once work has the host's format and size again. Earlier, the rescale would spread
    // them into their neighbours.
    if (!g_loadedNonFinite.empty()) g_loadedNonFinite.putBack(work);
  }

  qWarning("hostSave(): saving...\n");
  stages.enterOneStep("save");
  if (!putToHost(work, hostImageRect())) return false;
  // A cancel noticed here gives false although the channels have already gone out.
  return stages.leaveOneStep();
}

}  // namespace Tavro
