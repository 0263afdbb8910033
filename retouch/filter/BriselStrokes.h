#pragma once
// The pen events of the retouch filter's painting tools as stroke jobs: the
// job record, the option map kept with each stroke so it can be replayed,
// and the spacing of the dabs laid along a stroke's path.

#include "retouch/brushes/StrokeContext.h"
#include "retouch/filter/StrokeJob.h"
#include "retouch/filter/StrokeRecord.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QColor>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QVector>

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace Tavro::Document::Filters {

// How the transaction and stroke code treats a tool id.
enum class StrokeKind { None, MaskBrush, ImageBrush, PointTool };
StrokeKind strokeKind(int32_t tool);

// The current tool's options as numbers, as the strokes use them.
struct BrushState {
  float pressure = 1.0f;
  float opacity = 1.0f;
  int32_t edgeSmooth = 5;
  int32_t tolerance = 50;
  int32_t mode = 1;
  int32_t source = 0;
  int32_t pupilSize = 50;
  bool lipGloss = false;
  int32_t blurRadius = 20;  // tenths of the shown radius
  QColor colour = QColor(Qt::red);
  QColor teethColour = QColor(241, 244, 246);
};

// The clone brush's state at a press.
struct CloneOptions {
  bool ctrlHeld = false;
  int32_t flip = 0;  // bit 0 horizontal, bit 1 vertical
  float scale = 1.0f;
  QPoint source;
  QPoint offset;
};

// The filter's strokes: the jobs between the interface thread, which
// queues the pen events, and the work thread, which takes them; the option
// map each stroke was pressed with, kept for its replay; and what the open
// stroke transaction works on.
struct StrokeState {
  // --- Queue: pending and option maps under their locks ---
  std::list<StrokeJob> pending;
  std::list<StrokeJob> running;
  // The last job a segment ended at; the next segment starts there.
  StrokeJob sentinel;
  int serial = 0;
  // Serial of the stroke whose press is queued and whose release is still
  // to come (-1 none); interface thread only.
  int pressedSerial = -1;
  QMap<int, StrokeParams> options;
  QMutex queueLock;
  QMutex optionsLock;

  // --- The open transaction ---
  // The result and the source it composes, its alpha, the coverage of the
  // stroke so far and before this dab.
  DataStorage::PixelPlane base;
  DataStorage::PixelPlane effect;
  DataStorage::DataChannel alpha;
  DataStorage::DataChannel coverage;
  DataStorage::DataChannel previousCoverage;
  float carry = 0.0f;
  // The dabs of the open teeth stroke, kept with its record: the dab
  // selects from the image under the stroke, so a replay lays them again
  // on the image it then has.
  std::vector<StrokeRecord::Dab> dabs;
  std::vector<float> blurKernels[255];
  // Clone-tile flags (one byte per 64x64 tile) and the clone region.
  struct CloneArea {
    bool valid = false;
    std::vector<uint8_t> tiles;
    Tavro::Detail::Region region;
  } cloneArea;
  // What the view must draw again, and what the stroke changed.
  Tavro::Detail::Region dirtyRegion;
  Tavro::Detail::Region changedRegion;
  // What the brushes' pixel functions work on; keeps their dab kernels and
  // scratch between dabs.
  StrokeContext context;
};

// Option-map keys beyond those the brushes read.
enum StrokeOptionKey : int32_t {
  kKeyMode = 8,
  kKeyRestoreSource = 9,
  kKeyPupilSize = 10,
  kKeyLipGloss = 11,
  kKeyColour = 12,
};

// The option map of a stroke pressed with this tool: key 1 always, the
// brush options the tool binds, the press data of the point tools and the
// clone state of the clone brushes.
StrokeParams makeStrokeOptions(int32_t tool, const QVector<int32_t>& boundOptions, const BrushState& brush,
                               const CloneOptions& clone, const QPointF& press, int32_t brushSize);

// Dab distance along a segment of direction theta: a tenth of the brush,
// and at least half a pixel along the dominant axis.
float dabSpacing(float theta, int32_t brushSize);

// Lays the dabs of the segment previous -> current at the spacing of
// current's brush, continuing the distance carried from earlier segments;
// carry receives what is left for the next one. active is asked before each
// dab: a stopped thread ends the segment with no carry.
void layStrokeSegment(const StrokeJob& previous, const StrokeJob& current, float& carry,
                      const std::function<bool()>& active, const std::function<void(const StrokeJob&)>& dab);

}  // namespace Tavro::Document::Filters
