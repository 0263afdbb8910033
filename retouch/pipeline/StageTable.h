#pragma once
// The retouch stages in the order every driver runs them, as one table:
// each row's name (also its progress step), its weight for each driver,
// when it runs, what it reads and writes, and its call. The drivers (the
// batch run, the interactive cell, glow, preview and mask runs, the preset
// previews) fill a frame with their planes and calls and walk the table;
// none writes the order or the switches out again.
#include "core/ProgressData.h"
#include "core/StageWeights.h"
#include "retouch/kernels/RetouchTypes.h"
#include "retouch/pipeline/StageCalls.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace Tavro::Document::Filters {

enum class StageId : uint8_t { Rgb, Hsi, Mask, Merge, Luminance, Smooth, Correct, Glow, Vignette, Copy };
constexpr int kStageCount = 10;

// Who walks the table; each has its own weights.
enum class Driver : uint8_t {
  Batch,    // the whole image, from the source (also the harness's run)
  Cells,    // a cell of the interactive whole-image run, from the start-up cache
  Core,     // the glow and copy-back of the interactive whole-image run
  Preview,  // the window's preview of a rectangle
  Preset,   // a preset's thumbnail, from its own start-up record
  MaskRun,  // the window's whole-image tone and merged masks
  Startup,  // the start-up cache's working plane and luminance
};
constexpr int kDriverCount = 7;

// The planes that pass between stages, for a row's reads and writes.
enum StagePlane : uint32_t {
  kSourcePlane = 1u << 0,   // the image the driver started from
  kWorkingPlane = 1u << 1,  // the working RGB (or grey) plane
  kHsiPlane = 1u << 2,
  kYuvPlane = 1u << 3,
  kToneMaskPlane = 1u << 4,
  kIncludePlane = 1u << 5,
  kMaskPlane = 1u << 6,  // the mask handed to the smoothing (tone mask with the include mask)
  kOutputPlane = 1u << 7,
};

// Which stages the parameters and the image switch on, from the predicates
// of RetouchTypes.h.
struct StageSwitches {
  bool grey = false;
  bool smoothing = false;
  bool maskNeeded = false;  // smoothing with the tone-mask flag set
  bool toneMask = false;    // and a tone group to make it from
  bool correction = false;
  bool sharpening = false;  // the correction sharpens, reading past its area
  bool glow = false;
  bool vignette = false;
  bool merge = false;      // the include mask is not neutral over the area
  bool fromCache = false;  // the working and YUV planes come from a start-up record
  bool gpuMask = false, gpuCorrect = false;
};
StageSwitches stageSwitchesOf(const BriselParams& params, bool grey);

// What a driver answers for a stage the parameters switch on: run it, let
// its share of the progress pass (what it makes is at hand already), or
// leave it out with no share.
enum class StageTake : uint8_t { Run, Pass, Skip };

struct StageFrame {
  StageFrame(Driver driver, const BriselParams& params, const StageCalls& calls);

  Driver driver;
  const BriselParams& params;
  const StageCalls& calls;
  StageSwitches on;
  // The area the stages work on, and the part of it whose result is kept
  // (the correction writes only that part).
  Rect rect{0, 0, 0, 0};
  Rect kept{0, 0, 0, 0};
  // The whole image's size, from which the blurs take their radii.
  QSize imageSize;
  DataStorage::ProgressData* progress = nullptr;
  // The driver's error text, which the mask and smoothing stages may fill.
  QString* error = nullptr;
  CMM::ProfilePtr* profile = nullptr;
  // Whole HSI and YUV planes, as the stages' reference: otherwise the mask
  // forms hue, saturation and intensity tile by tile and only Y is made.
  bool wholePlanes = false;
  // Planes the driver keeps after the walk; the others go after the last
  // stage that reads them.
  uint32_t keep = 0;

  DataStorage::PixelPlane source, working, hsi, yuv;
  DataStorage::DataChannel toneMask, include, mask;
  DataStorage::PixelPlane* output = nullptr;

  // The driver's say on each stage the switches turn on (default: run),
  // and what it does just before and after one runs.
  std::function<StageTake(StageId)> take;
  std::function<void(StageId)> starting, finished;

  // Rows of kept above this are in the output already: the batch copies
  // each band (or part of one) back as soon as the stages are done with it,
  // and by the end of the smoothing every row.
  int copiedTo = 0;

  // Set by a stage that found one of its calls empty, or that failed.
  const char* missing = nullptr;
  const char* failed = nullptr;
};

// A stage's weight in each driver's progress, named by driver; a driver
// not named does not run the stage.
class DriverWeights {
public:
  struct Share {
    Driver driver;
    double weight;
  };
  constexpr DriverWeights(std::initializer_list<Share> shares) {
    for (double& w : m_weight) w = kNotRun;
    for (const Share& s : shares) m_weight[size_t(s.driver)] = s.weight;
  }
  constexpr bool runs(Driver d) const { return m_weight[size_t(d)] >= 0.0; }
  constexpr double of(Driver d) const { return m_weight[size_t(d)]; }

private:
  static constexpr double kNotRun = -1.0;
  std::array<double, kDriverCount> m_weight{};
};

struct StageRow {
  StageId id;
  const char* name;
  DriverWeights weight;
  uint32_t reads, writes;
  bool (*runs)(const StageFrame&);
  // Whether it is worth its weight in the progress when it runs.
  bool (*weighs)(const StageFrame&);
  bool (*call)(StageFrame&);
};

const std::array<StageRow, kStageCount>& stageTable();
const StageRow& stageRow(StageId id);

// Whether the stage runs in this frame, the driver's say included.
bool stageRuns(const StageFrame& frame, StageId id);
// The named weights of the stages from..to that run in the frame.
DataStorage::StageWeights stageWeights(const StageFrame& frame, StageId from, StageId to);
// Runs one stage when it runs in the frame, without a progress share. False
// when it failed (frame.failed or frame.missing then says which) or the
// cancel flag is set afterwards.
bool runStage(StageFrame& frame, StageId id);
// The stages from..to in order, each announcing its share of weights (the
// driver's weights may hold steps of its own besides those of the table).
bool walkStages(StageFrame& frame, StageId from, StageId to, const DataStorage::StageWeights& weights);
bool walkStages(StageFrame& frame, StageId from, StageId to);

// The vignette's colour over its mask: black darkens (a negative amount),
// the vignette colour tints; the amount is the opacity.
QColor vignetteTint(int amount, const QColor& colour);

}  // namespace Tavro::Document::Filters
