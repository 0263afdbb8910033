/*
 * Computes the retouch filter's masks, colour averages, blurs and corrections with OpenCL kernels,
 * one tile at a time. A stage splits its area, uploads a tile, with a border where a blur reads
 * neighbours, runs its kernels and brings the result back to the processor. Failed calls throw
 * inside the stage, and gpuFailed() turns that into false and a cancelled progress; a cancelled
 * run also answers false. initGPU() has to come first, since it registers the kernels that the
 * stages create by name.
 */
#include "retouch/kernels/BriselGPUFilter.h"

#include "GPGPU/BlurGPUFilter.h"
#include "GPGPU/BoxGPUFilter.h"
#include "GPGPU/GPUBuffer.h"
#include "GPGPU/GPUByteBuffer.h"
#include "GPGPU/GPUKernel.h"
#include "GPGPU/GPUMath.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/ChannelCopy.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

// Q_INIT_RESOURCE must be called from outside any namespace.
static void registerBriselSources() {
  // Resources linked in from a static library are not registered by themselves; this call forces
  // it, so that the kernel source path used below can be opened.
  Q_INIT_RESOURCE(retouch_kernels);
}

namespace Tavro::Document::Filters {

using namespace Tavro::GPGPU;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

using Rect = BriselGPUFilter::Rect;
using Point = BriselGPUFilter::Point;

constexpr int kAlignment = 16;
constexpr int kFloatIndex = 2;
constexpr int kFloatBytes = 4;
constexpr int kScanElementBytes = 16;  // one float4 per pixel
// Side of the square pixel block that one reduced sum stands for; scanAuto() sizes its result
// buffer by it.
constexpr int kReductionGroup = 16;
// Alpha is left out, so the guided blur changes colour but not coverage.
constexpr uint32_t kFilteredIds = DataStorage::kPlaneIdBits & ~DataStorage::kAlphaBit;
constexpr int kLargestTaps = 255;
constexpr float kCorrectionSigma = 1.2f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kAllTypes = 7, kFloatOnly = 0;

// Throwing leaves the tile loop and its lambda at once and releases the buffers on the way. The
// text becomes the log line, the one hint at which call failed.
[[noreturn]] void fail(const char* where) {
  throw std::runtime_error(where);
}

bool supportedType(int type) {
  return type == DataStorage::kTypeU8 || type == DataStorage::kTypeU16 || type == DataStorage::kTypeF32;
}

// The common end of a failed stage: the caller sees its step cancelled and
// repeats it on the processor path.
bool gpuFailed(const std::runtime_error& e, ProgressData* progress) {
  qWarning("Error at %s.\n", e.what());
  if (progress) progress->cancel();
  OpenCLlayout::instance()->reportGPUError();
  return false;
}

// One unit of work done; false when the run was cancelled.
bool stepDone(ProgressData* progress) {
  // Without a progress object there is nothing to cancel, so the work runs to its end.
  if (!progress) return true;
  progress->step();
  return !progress->isCancelled();
}

void beginSteps(ProgressData* progress, int n) {
  if (progress) progress->beginSteps(n);
}

// Uses the filter's own tile size if there is a filter, the default otherwise.
TileSplit tilesOf(const BriselGPUFilter* f, const Point& origin, const Point& end) {
  return splitIntoTiles(f ? f->tileWidth : BriselGPUFilter::kTileSize, f ? f->tileHeight : BriselGPUFilter::kTileSize,
                        origin.x, origin.y, end.x, end.y);
}

// Row by row, each row left to right; stops when f answers false.
template <class F>
bool forEachTile(const TileSplit& s, const Point& origin, const Point& end, F&& f) {
  // Edge tiles are clipped to the area: a width of 1000 with an extent of 400 gives 0 to 400, 400
  // to 800 and 800 to 1000. Both extents have to be positive, or the loops would not advance.
  for (int y = origin.y; y < end.y; y += s.extentY)
    for (int x = origin.x; x < end.x; x += s.extentX)
      if (!f(Rect(x, y, std::min(x + s.extentX, end.x), std::min(y + s.extentY, end.y)))) return false;
  return true;
}

// Clips to the image, not to the work area: 10 to 50 grown by 20 in a width of 60 becomes 0 to 60.
Rect grown(const Rect& r, int by, int width, int height) {
  return Rect(std::max(r.left - by, 0), std::max(r.top - by, 0), std::min(r.right + by, width),
              std::min(r.bottom + by, height));
}

bool setRegion(GPUBuffer& b, const Rect& r) {
  return b.setRegion(r.left, r.top, r.right, r.bottom);
}

void setRect(GPUKernel& k, const Rect& r) {
  k.setRect(r.left, r.top, r.right, r.bottom);
}

bool upload(GPUBuffer& b, const DataChannel& c, const Rect& r) {
  return b.upload(b.queue, c, r.left, r.top, r.right, r.bottom, 0, 0, 0);
}

bool download(GPUBuffer& b, DataChannel& c, const Rect& r) {
  return b.download(b.queue, c, r.left, r.top, r.right, r.bottom, 0, 0, 0);
}

bool emptyArea(const Point& origin, const Point& end) {
  return end.x <= origin.x || end.y <= origin.y;
}

// Binds buffers (three arguments each) at consecutive indexes from first.
bool bindBuffers(GPUKernel& k, cl_uint first, std::initializer_list<const GPUBuffer*> buffers) {
  // Two buffers from index 0 fill arguments 0 to 2 and 3 to 5, so the caller's next free argument
  // is 6. The order of the list is the order of the kernel's parameters.
  for (const GPUBuffer* b : buffers) {
    if (!k.setBufferArg(first, *b)) return false;
    first += 3;
  }
  return true;
}

}  // namespace

// Shared by MakeMask and MakeMaskLum, which therefore have to keep the same parameter order: input
// at 0, mask at 3, colour memory at 6, then count, fuzziness and latitude. Answers false when a
// buffer is missing or an argument is refused.
bool bindMaskArgs(GPUKernel& kernel, const Point& origin, const Point& end, const MaskKernelArgs& args) {
  kernel.setRect(origin.x, origin.y, end.x, end.y);
  if (!args.input || !args.mask || !args.colours) return false;
  if (!kernel.setBufferArg(0, *args.input) || !kernel.setBufferArg(3, *args.mask)) return false;
  if (!args.colours->memory || !kernel.setArg(6, sizeof(cl_mem), &args.colours->memory)) return false;
  // Copied into OpenCL's own types because an argument is passed as an address and a byte size,
  // which have to match the kernel's parameter.
  const cl_int count = args.colourCount;
  const cl_float fuzziness = args.fuzziness, latitude = args.latitude;
  return kernel.setArg(7, sizeof(cl_int), &count) && kernel.setArg(8, sizeof(cl_float), &fuzziness) &&
         kernel.setArg(9, sizeof(cl_float), &latitude);
}

BriselGPUFilter::BriselGPUFilter() : layout(OpenCLlayout::instance()) {}

BriselGPUFilter::~BriselGPUFilter() = default;

// The sources are registered before the program set names their path. The blur and box filters are
// registered as well, because the stages here run them. A new kernel has to be added to one of the
// two lists before a stage can create it.
void BriselGPUFilter::registerKernels() {
  registerBriselSources();
  BlurGPUFilter::registerKernels();
  BoxGPUFilter::registerKernels();
  ProgramSet set(":/Resources/Brisel.cl", "Brisel");
  for (const char* k :
       {"CorrectStep1", "CorrectStep2", "RGBtoHSI", "MakeMaskLum", "YUVtoRGB", "RGBtoYUV", "ScanAuto", "MakeMask"})
    set.addKernel(k, kAllTypes);
  // These kernels work on float data whatever the image's type: the guided blur converts its
  // channels first, and the reduction reads the float4 values that ScanAuto wrote.
  for (const char* k : {"MakeSquare", "MakeMulti", "MakeVariation", "MakeTemp", "MakeResult", "ScanSumReduction"})
    set.addKernel(k, kFloatOnly);
  set.submit();
}

// Tones come as three floats per colour, so six floats make two colours. Channel 0 decides the
// type for all three planes, and the mask takes one byte per pixel.
bool BriselGPUFilter::makeMask(const PixelPlane& plane, DataChannel& mask, const std::vector<float>& tones,
                               const Point& origin, const Point& end, ProgressData* progress, float fuzziness,
                               float latitude) {
  ProgressData::RangeScope range(progress);
  const int type = plane.channelType(0);
  if (!supportedType(type)) return false;
  // An empty area counts as success and touches neither the mask nor the GPU.
  if (emptyArea(origin, end)) return true;
  try {
    GPUKernel kernel("MakeMask", typeIndex(type));
    GPUBuffer input, output;
    GPUByteBuffer colours;
    input.configure(layout->context(), layout->queue(), CL_MEM_READ_ONLY, int(DataStorage::elementSizeOf(type)),
                    kAlignment, 3);
    output.configure(layout->context(), layout->queue(), CL_MEM_WRITE_ONLY, 1, kAlignment, 1);
    const size_t bytes = (tones.size() * sizeof(float)) & ~size_t(3);
    if (!colours.createReadOnly(layout->context(), bytes)) fail("BriselGPUFilter, 340");
    if (!colours.write(layout->queue(), tones.data(), bytes, 0)) fail("BriselGPUFilter, 341");
    const TileSplit split = tilesOf(this, origin, end);
    beginSteps(progress, split.count);
    return forEachTile(split, origin, end, [&](const Rect& t) {
      if (!setRegion(input, t)) fail("BriselGPUFilter, 356");
      if (!setRegion(output, t)) fail("BriselGPUFilter, 357");
      if (!input.uploadPlane(layout->queue(), plane, t.left, t.top, t.right, t.bottom, 0, 0, DataStorage::kRgbBits))
        fail("BriselGPUFilter, 360");
      MaskKernelArgs args;
      args.latitude = latitude;
      args.fuzziness = fuzziness;
      args.colourCount = int32_t(tones.size() / 3);
      args.colours = &colours;
      args.mask = &output;
      args.input = &input;
      if (!bindMaskArgs(kernel, t.topLeft(), Point(t.right, t.bottom), args)) fail("BriselGPUFilter, 364");
      if (!kernel.run(layout->queue(), false)) fail("BriselGPUFilter, 365");
      // Goes straight into the caller's mask, so a run that is cancelled or fails later leaves the
      // finished tiles in it.
      if (!download(output, mask, t)) fail("BriselGPUFilter, 368");
      return stepDone(progress);
    });
  } catch (const std::runtime_error& e) {
    return gpuFailed(e, progress);
  }
}

// Works as makeMask() does, but on one channel with one float per tone: three floats are three
// tones here and a single colour there.
bool BriselGPUFilter::makeMaskLum(const DataChannel& source, DataChannel& mask, const std::vector<float>& luminances,
                                  const Point& origin, const Point& end, ProgressData* progress, float fuzziness,
                                  float latitude) {
  ProgressData::RangeScope range(progress);
  const int type = source.type();
  if (!supportedType(type)) return false;
  if (emptyArea(origin, end)) return true;
  try {
    GPUKernel kernel("MakeMaskLum", typeIndex(type));
    GPUBuffer input, output;
    GPUByteBuffer colours;
    input.configure(layout->context(), layout->queue(), CL_MEM_READ_ONLY, int(source.elementSize()), kAlignment, 1);
    output.configure(layout->context(), layout->queue(), CL_MEM_WRITE_ONLY, 1, kAlignment, 1);
    const size_t bytes = (luminances.size() * sizeof(float)) & ~size_t(3);
    if (!colours.createReadOnly(layout->context(), bytes)) fail("BriselGPUFilter, 413");
    if (!colours.write(layout->queue(), luminances.data(), bytes, 0)) fail("BriselGPUFilter, 414");
    const TileSplit split = tilesOf(this, origin, end);
    beginSteps(progress, split.count);
    return forEachTile(split, origin, end, [&](const Rect& t) {
      if (!setRegion(input, t)) fail("BriselGPUFilter, 429");
      if (!setRegion(output, t)) fail("BriselGPUFilter, 430");
      if (!upload(input, source, t)) fail("BriselGPUFilter, 433");
      MaskKernelArgs args;
      args.latitude = latitude;
      args.fuzziness = fuzziness;
      args.colourCount = int32_t(luminances.size());
      args.colours = &colours;
      args.mask = &output;
      args.input = &input;
      if (!bindMaskArgs(kernel, t.topLeft(), Point(t.right, t.bottom), args)) fail("BriselGPUFilter, 437");
      if (!kernel.run(layout->queue(), false)) fail("BriselGPUFilter, 438");
      if (!download(output, mask, t)) fail("BriselGPUFilter, 441");
      return stepDone(progress);
    });
  } catch (const std::runtime_error& e) {
    return gpuFailed(e, progress);
  }
}

// ScanAuto writes a float4 per pixel, ScanSumReduction adds these up by block, and the processor
// adds the blocks of all tiles. The fourth sum is the weight. Sums of (3, 2, 0, 4) give an angle
// of about 1.571, a squared mean length of 4 / 16 = 0.25 and a mean of 3 / 4 = 0.75.
bool BriselGPUFilter::scanAuto(const PixelPlane& plane, float result[3], const Point& origin, const Point& end,
                               ProgressData* progress) {
  ProgressData::RangeScope range(progress);
  const int type = plane.channelType(0);
  if (!supportedType(type)) return false;
  if (emptyArea(origin, end)) {
    result[0] = result[1] = result[2] = 0.0f;
    return true;
  }
  try {
    GPUKernel scan("ScanAuto", typeIndex(type)), reduce("ScanSumReduction", kFloatIndex);
    GPUBuffer input, scanned;
    GPUByteBuffer sums;
    input.configure(layout->context(), layout->queue(), CL_MEM_READ_ONLY, int(DataStorage::elementSizeOf(type)),
                    kAlignment, 3);
    scanned.configure(layout->context(), layout->queue(), CL_MEM_READ_WRITE, kScanElementBytes, kAlignment, 1);
    const TileSplit split = tilesOf(this, origin, end);
    // Two steps per tile, one after the scan and one after its sums are read back.
    beginSteps(progress, 2 * split.count);
    // Summed in double, as the processor scan does: float sums of a large
    // image lose the small contributions.
    double total[4] = {0.0, 0.0, 0.0, 0.0};
    std::vector<cl_float4> partial;
    const bool done = forEachTile(split, origin, end, [&](const Rect& t) {
      if (!setRegion(input, t)) fail("BriselGPUFilter, 506");
      if (!setRegion(scanned, t)) fail("BriselGPUFilter, 507");
      if (!input.uploadPlane(layout->queue(), plane, t.left, t.top, t.right, t.bottom, 0, 0, DataStorage::kRgbBits))
        fail("BriselGPUFilter, 510");
      setRect(scan, t);
      if (!bindBuffers(scan, 0, {&input, &scanned})) fail("BriselGPUFilter, 513");
      if (!scan.run(layout->queue(), false)) fail("BriselGPUFilter, 514");
      if (!stepDone(progress)) return false;
      // Rounded up, so a partial block at the edge gets its own sum: a width of 100 gives 7
      // blocks.
      const int gx = (t.width() + kReductionGroup - 1) / kReductionGroup;
      const int gy = (t.height() + kReductionGroup - 1) / kReductionGroup;
      const size_t bytes = size_t(gx) * size_t(gy) * sizeof(cl_float4);
      // Kept from tile to tile and replaced only when a tile needs more room; smaller edge tiles
      // use its beginning.
      if (bytes > sums.capacity) {
        sums.release();
        if (!sums.createReadWrite(layout->context(), bytes)) fail("BriselGPUFilter, 525");
      }
      setRect(reduce, t);
      const cl_int2 size = {{gx, gy}};
      if (!bindBuffers(reduce, 0, {&scanned}) || !reduce.setArg(3, sizeof(cl_mem), &sums.memory) ||
          !reduce.setArg(4, sizeof(cl_int2), &size))
        fail("BriselGPUFilter, 528");
      if (!reduce.run(layout->queue(), false)) fail("BriselGPUFilter, 529");
      // Sized for this tile's blocks, so sums left in the buffer by a larger tile are not added
      // again.
      partial.assign(size_t(gx) * size_t(gy), cl_float4{{0.0f, 0.0f, 0.0f, 0.0f}});
      if (!sums.read(layout->queue(), partial.data(), bytes, 0)) fail("BriselGPUFilter, 533");
      for (const cl_float4& v : partial)
        for (int k = 0; k < 4; ++k) total[k] += v.s[k];
      return stepDone(progress);
    });
    // Leaves the caller's result as it was, because a partial sum would not stand for the whole
    // area.
    if (!done) return false;
    // No pixel carried any weight, so the answer is zero instead of a division by zero.
    if (total[3] <= 0.0) {
      result[0] = result[1] = result[2] = 0.0f;
      return true;
    }
    const float sx = float(total[0]), sy = float(total[1]), sz = float(total[2]), sw = float(total[3]);
    float hue = std::atan2(sy, sz);
    // atan2 answers between -pi and pi; the shift makes it an angle from 0 up to a full turn, so
    // -1.0 becomes about 5.283.
    if (hue < 0.0f) hue += kTwoPi;
    result[0] = hue;
    result[1] = (sy * sy + sz * sz) / (sw * sw);
    result[2] = sx / sw;
    return true;
  } catch (const std::runtime_error& e) {
    return gpuFailed(e, progress);
  }
}

// Both channels need the same type, because one element size and one kernel variant serve input
// and output.
bool BriselGPUFilter::blurChannel(const DataChannel& source, DataChannel& destination, const Rect& rect,
                                  ProgressData* progress, float sigma) {
  ProgressData::RangeScope range(progress);
  if (!supportedType(source.type()) || source.type() != destination.type()) return false;
  if (rect.isEmpty()) return true;
  // Reading from a snapshot keeps later tiles' borders unblurred when the
  // destination is the source.
  DataChannel snapshot;
  const DataChannel* from = &source;
  if (&source == &destination) {
    snapshot = source;
    from = &snapshot;
  }
  try {
    BlurGPUFilter blur;
    // init() answers how far the blur reaches, which is the border each tile's input needs.
    const int b = blur.init(kLargestTaps, sigma);
    GPUBuffer input, output;
    const int es = int(source.elementSize());
    input.configure(layout->context(), layout->queue(), CL_MEM_READ_ONLY, es, kAlignment, 1);
    output.configure(layout->context(), layout->queue(), CL_MEM_WRITE_ONLY, es, kAlignment, 1);
    const Point origin = rect.topLeft(), end(rect.right, rect.bottom);
    const TileSplit split = tilesOf(this, origin, end);
    beginSteps(progress, split.count);
    return forEachTile(split, origin, end, [&](const Rect& t) {
      // The border is clipped to the image and not to rect, so pixels just outside rect still take
      // part and neighbouring tiles meet without a seam.
      const Rect in = grown(t, b, source.width(), source.height());
      if (!setRegion(input, in)) fail("BriselGPUFilter, 116");
      if (!setRegion(output, t)) fail("BriselGPUFilter, 117");
      if (!upload(input, *from, in)) fail("BriselGPUFilter, 120");
      blur.run(input, output, typeIndex(source.type()), 0, true);
      // Checked before the download, so a tile during which the run was cancelled is not written.
      if (!stepDone(progress)) return false;
      if (!download(output, destination, t)) fail("BriselGPUFilter, 130");
      return true;
    });
  } catch (const std::runtime_error& e) {
    return gpuFailed(e, progress);
  }
}

// Smooths each colour channel while following the guide's edges, in the manner of a guided filter:
// box means of the guide, the channel and their products give two coefficient images, whose own
// means are combined with the guide. The input may have another type than float, since it is
// copied into float channels first.
bool BriselGPUFilter::guidedBlur(const PixelPlane* inputPlane, PixelPlane* outputPlane, const DataChannel* guide,
                                 int radius, float epsilon, const Rect& rect, ProgressData* progress) {
  OpenCLlayout* layer = OpenCLlayout::instance();
  const uint32_t ids = inputPlane->channelMask(kFilteredIds);
  ProgressData::RangeScope range(progress);
  if (rect.isEmpty()) return true;
  const int W = inputPlane->width(), H = inputPlane->height();
  // Two box passes follow each other, so the data has to reach two radii past rect: a radius of 8
  // needs 16 pixels a side, less at the image's edge.
  const Rect R = grown(grown(rect, radius, W, H), radius, W, H);
  // The copies have the full image size, so tile rectangles in image coordinates fit them
  // unchanged, although only the needed area is filled.
  DataChannel guideCopy(W, H, DataStorage::kTypeF32);
  DataChannel channelCopy(W, H, DataStorage::kTypeF32);
  // Taken before any tile is written, so results stored in the output plane cannot alter the
  // guide.
  DataStorage::copy(guideCopy, *guide, R, R.topLeft());
  int channelCount = 0;
  // Each round clears the lowest set bit, so the loop runs once per channel: a mask with three
  // bits set counts 3.
  for (uint32_t m = ids; m; m &= m - 1) ++channelCount;
  try {
    BoxGPUFilter box;
    box.init(radius);
    GPUKernel square("MakeSquare", kFloatIndex), multi("MakeMulti", kFloatIndex),
        variation("MakeVariation", kFloatIndex), temp("MakeTemp", kFloatIndex), result("MakeResult", kFloatIndex);
    GPUBuffer guideBuf, A, B, C, D, E, F, G, out;
    auto setUp = [&](GPUBuffer& b, cl_mem_flags flags, bool staging) {
      b.configure(layer->context(), layer->queue(), flags, kFloatBytes, kAlignment, 1);
      // Staging is on for the three buffers that exchange data with the processor and off for
      // those that stay on the device.
      b.stagingOn = staging;
    };
    setUp(guideBuf, CL_MEM_READ_ONLY, true);
    for (GPUBuffer* b : {&A, &C, &D, &E, &F, &G}) setUp(*b, CL_MEM_READ_WRITE, false);
    setUp(B, CL_MEM_READ_WRITE, true);
    setUp(out, CL_MEM_WRITE_ONLY, true);
    const cl_float eps = epsilon;
    const Point origin = rect.topLeft(), end(rect.right, rect.bottom);
    const TileSplit split = splitIntoTiles(kTileSize, kTileSize, origin.x, origin.y, end.x, end.y);
    beginSteps(progress, channelCount * split.count);
    return forEachTile(split, origin, end, [&](const Rect& T) {
      // Each box pass uses up one radius of border: with radius 5 a tile from 100 to 200 has R1
      // from 95 to 205 and R2 from 90 to 210. A pass over R2 is complete on R1, and one over R1 is
      // complete on the tile.
      const Rect R1 = grown(T, radius, W, H), R2 = grown(R1, radius, W, H);
      if (!setRegion(guideBuf, R2)) fail("BriselGPUFilter, 632");
      if (!upload(guideBuf, guideCopy, R2)) fail("BriselGPUFilter, 635");
      if (!setRegion(A, R1)) fail("BriselGPUFilter, 637");
      box.run(guideBuf, A, kFloatIndex, 0);
      // The guide's part is done once per tile: D takes its square, E the mean of that, and F is
      // made from E, the mean in A and epsilon. A and F have to stay intact through the channel
      // loop; D and E are free again afterwards.
      if (!setRegion(D, R2)) fail("BriselGPUFilter, 640");
      setRect(square, R2);
      if (!bindBuffers(square, 0, {&guideBuf, &D})) fail("BriselGPUFilter, 645");
      if (!square.run(layer->queue(), false)) fail("BriselGPUFilter, 646");
      if (!setRegion(E, R1)) fail("BriselGPUFilter, 648");
      box.run(D, E, kFloatIndex, 0);
      if (!setRegion(F, R1)) fail("BriselGPUFilter, 651");
      setRect(variation, R1);
      if (!bindBuffers(variation, 0, {&E, &A, &F}) || !variation.setArg(9, sizeof(cl_float), &eps))
        fail("BriselGPUFilter, 657");
      if (!variation.run(layer->queue(), false)) fail("BriselGPUFilter, 658");

      for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id) {
        if (!(ids & (1u << id))) continue;
        const DataChannel* p = inputPlane->channel(id);
        // Copied afresh for each channel and tile, because channelCopy also receives the finished
        // tile below; keeping it would feed filtered pixels into the next tile's border.
        DataStorage::copy(channelCopy, *p, R2, R2.topLeft());
        if (!setRegion(B, R2)) fail("BriselGPUFilter, 665");
        if (!upload(B, channelCopy, R2)) fail("BriselGPUFilter, 667");
        if (!setRegion(C, R1)) fail("BriselGPUFilter, 669");
        box.run(B, C, kFloatIndex, 0);
        // Set back to the wide area, since the previous channel left D at R1. It now takes the
        // product of guide and channel, whose mean goes to G.
        if (!setRegion(D, R2)) fail("BriselGPUFilter, 672");
        setRect(multi, R2);
        if (!bindBuffers(multi, 0, {&guideBuf, &B, &D})) fail("BriselGPUFilter, 677");
        if (!multi.run(layer->queue(), false)) fail("BriselGPUFilter, 678");
        if (!setRegion(G, R1)) fail("BriselGPUFilter, 680");
        box.run(D, G, kFloatIndex, 0);
        // The product in D is used up once G holds its mean, so D and E can be resized to take the
        // two coefficient images.
        if (!setRegion(D, R1)) fail("BriselGPUFilter, 683");
        if (!setRegion(E, R1)) fail("BriselGPUFilter, 684");
        setRect(temp, R1);
        // Only F is bound with its full set of three arguments. The other five go in as bare
        // memory, so they have to cover the same R1 as F does.
        if (!bindBuffers(temp, 0, {&F}) || !temp.setArg(3, sizeof(cl_mem), &A.memory) ||
            !temp.setArg(4, sizeof(cl_mem), &G.memory) || !temp.setArg(5, sizeof(cl_mem), &C.memory) ||
            !temp.setArg(6, sizeof(cl_mem), &D.memory) || !temp.setArg(7, sizeof(cl_mem), &E.memory))
          fail("BriselGPUFilter, 686");
        if (!temp.run(layer->queue(), false)) fail("BriselGPUFilter, 687");
        // C and B have done their work as channel mean and channel input, and are reused for the
        // means of the coefficients on the tile alone.
        if (!setRegion(C, T)) fail("BriselGPUFilter, 690");
        box.run(D, C, kFloatIndex, 0);
        if (!setRegion(B, T)) fail("BriselGPUFilter, 694");
        box.run(E, B, kFloatIndex, 0);
        if (!setRegion(out, T)) fail("BriselGPUFilter, 697");
        setRect(result, T);
        if (!bindBuffers(result, 0, {&C, &B, &guideBuf, &out})) fail("BriselGPUFilter, 699");
        if (!result.run(layer->queue(), false)) fail("BriselGPUFilter, 700");
        if (!download(out, channelCopy, T)) fail("BriselGPUFilter, 702");
        DataChannel* target = outputPlane->writableChannel(id);
        // Copies the tile without its border, since the border's pixels belong to neighbouring
        // tiles. If the output plane gives no channel, the result is dropped and the loop goes on.
        if (target) DataStorage::copy(*target, channelCopy, T, T.topLeft());
        if (!stepDone(progress)) return false;
      }
      return true;
    });
  } catch (const std::runtime_error& e) {
    return gpuFailed(e, progress);
  }
}

// Takes a grey plane, or a YUV plane together with an rgb plane that receives the converted
// picture. Sharpening runs first and needs a blurred Y; brightness, contrast, hue and saturation
// follow in a second kernel. With all five values at zero it answers true and leaves both outputs
// untouched.
bool BriselGPUFilter::correct(const Point& origin, const Point& end, PixelPlane* yuv, const CorrectionValues& values,
                              PixelPlane* destinationYuv, PixelPlane* rgb, ProgressData* progress) {
  ProgressData::RangeScope range(progress);
  if (values.sharpness == 0 && values.brightness == 0 && values.contrast == 0 && values.hue == 0 &&
      values.saturation == 0)
    return true;
  if (emptyArea(origin, end)) return true;
  PixelPlane working(*yuv);
  const bool grey = yuv->hasChannel(DataStorage::kGreyId);
  const uint32_t ids = grey ? DataStorage::kGreyBits : kYuvChannels;
  const int yId = grey ? DataStorage::kGreyId : kChannelY;
  const DataChannel* yChannel = yuv->channel(yId);
  if (!yChannel || !supportedType(yChannel->type())) return false;
  const int yType = yChannel->type();
  // For a grey image rgb is not used and may be null; the float type then only gives the
  // conversion kernel and its buffer a valid setup.
  const int rgbType = (!grey && rgb) ? rgb->channelType(0) : DataStorage::kTypeF32;
  if (!grey && (!rgb || !supportedType(rgbType))) return false;

  // Positive values weigh twice as much as negative ones: 50 gives 1.0, while -50 gives -0.5.
  const float sharpnessF = values.sharpness >= 0 ? float(values.sharpness) / 50.0f : float(values.sharpness) / 100.0f;
  const float scaled = sharpnessF * 1000.0f;
  // The cast cuts towards zero, so half a unit is added away from zero first. A sharpness of -7
  // becomes -70 even if the float product falls slightly short of it.
  const cl_int sharpnessI = cl_int(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
  const cl_float brightness = float(values.brightness) / 100.0f;
  // The two directions have different strengths: 50 gives 1.2 and -50 gives -0.8.
  const cl_float contrast = float(values.contrast >= 0 ? double(values.contrast) * 1.2 / 50.0
                                                       : double(values.contrast) * double(0.8f) / 50.0);
  const cl_float hue = float(values.hue) / 100.0f;
  const cl_float saturation = float(values.saturation) / 100.0f;
  const bool sharpen = sharpnessF != 0.0f;
  // Lets the second kernel be skipped when sharpness is the only value set.
  const bool second = values.brightness != 0 || values.contrast != 0 || values.hue != 0 || values.saturation != 0;
  const cl_int greyFlag = grey ? 1 : 0;
  const cl_float sharpnessArg = sharpnessF;
  try {
    const int es = int(yChannel->elementSize());
    GPUBuffer yuvBuf, blurIn, blurOut, rgbBuf;
    yuvBuf.configure(layout->context(), layout->queue(), CL_MEM_READ_WRITE, es, kAlignment, grey ? 1 : 3);
    blurIn.configure(layout->context(), layout->queue(), CL_MEM_READ_ONLY, es, kAlignment, 1);
    blurOut.configure(layout->context(), layout->queue(), CL_MEM_READ_WRITE, es, kAlignment, 1);
    rgbBuf.configure(layout->context(), layout->queue(), CL_MEM_WRITE_ONLY, int(DataStorage::elementSizeOf(rgbType)),
                     kAlignment, 3);
    BlurGPUFilter blur;
    const int b = blur.init(kLargestTaps, kCorrectionSigma);
    GPUKernel step1("CorrectStep1", typeIndex(yType)), step2("CorrectStep2", typeIndex(yType)),
        toRgb("YUVtoRGB", typeIndex(rgbType));
    const TileSplit split = tilesOf(this, origin, end);
    beginSteps(progress, ((sharpen ? 3 : 0) + (second ? 1 : 0)) * split.count);
    const bool done = forEachTile(split, origin, end, [&](const Rect& T) {
      const Rect in = grown(T, b, yuv->width(), yuv->height());
      if (!setRegion(yuvBuf, T)) fail("BriselGPUFilter, 812");
      if (!setRegion(blurOut, T)) fail("BriselGPUFilter, 813");
      if (!setRegion(blurIn, in)) fail("BriselGPUFilter, 814");
      // Read from yuv, which the loop does not write, so a tile's border holds uncorrected
      // neighbours whatever order the tiles run in.
      if (!upload(blurIn, *yChannel, in)) fail("BriselGPUFilter, 817");
      if (!yuvBuf.uploadPlane(layout->queue(), *yuv, T.left, T.top, T.right, T.bottom, 0, 0, ids))
        fail("BriselGPUFilter, 818");
      if (sharpen) {
        if (!setRegion(blurOut, T)) fail("BriselGPUFilter, 824");
        blur.run(blurIn, blurOut, typeIndex(yType), 0, true);
        if (!stepDone(progress)) return false;
        setRect(step1, T);
        // The kernel gets the sharpness twice, as a float and as a whole number of thousandths. It
        // works on yuvBuf, so the second kernel and the output stage continue from the sharpened
        // values.
        if (!bindBuffers(step1, 0, {&yuvBuf, &blurOut}) || !step1.setArg(6, sizeof(cl_int), &greyFlag) ||
            !step1.setArg(7, sizeof(cl_float), &sharpnessArg) || !step1.setArg(8, sizeof(cl_int), &sharpnessI))
          fail("BriselGPUFilter, 836");
        if (!step1.run(layout->queue(), false)) fail("BriselGPUFilter, 837");
        if (!stepDone(progress)) return false;
      }
      if (second) {
        setRect(step2, T);
        if (!bindBuffers(step2, 0, {&yuvBuf}) || !step2.setArg(3, sizeof(cl_int), &greyFlag) ||
            !step2.setArg(4, sizeof(cl_float), &brightness) || !step2.setArg(5, sizeof(cl_float), &contrast) ||
            !step2.setArg(6, sizeof(cl_float), &hue) || !step2.setArg(7, sizeof(cl_float), &saturation))
          fail("BriselGPUFilter, 849");
        if (!step2.run(layout->queue(), false)) fail("BriselGPUFilter, 850");
        if (!stepDone(progress)) return false;
      }
      if (grey) {
        DataChannel* target = working.writableChannel(DataStorage::kGreyId);
        if (!target || !download(yuvBuf, *target, T)) fail("BriselGPUFilter, 871");
      } else {
        if (!setRegion(rgbBuf, T)) fail("BriselGPUFilter, 861");
        setRect(toRgb, T);
        if (!bindBuffers(toRgb, 0, {&yuvBuf, &rgbBuf})) fail("BriselGPUFilter, 864");
        if (!toRgb.run(layout->queue(), false)) fail("BriselGPUFilter, 865");
        if (!rgbBuf.downloadPlane(layout->queue(), *rgb, T.left, T.top, T.right, T.bottom, 0, 0, DataStorage::kRgbBits))
          fail("BriselGPUFilter, 867");
      }
      return true;
    });
    if (!done) return false;
    // Reached only when every tile is done, so a cancelled or failed run leaves destinationYuv as
    // it was. rgb has no such protection, since its tiles are written as they finish.
    destinationYuv->swap(working);
    return true;
  } catch (const std::runtime_error& e) {
    return gpuFailed(e, progress);
  }
}

namespace {

// Atomic, so the hook may be set from a thread other than the one that runs initGPU().
std::atomic<GuardArmedHook> g_guardArmedHook{nullptr};

}  // namespace

void setGuardArmedHook(GuardArmedHook hook) {
  g_guardArmedHook = hook;
}

// The order carries the crash guard: the flag is read, cleared, and stored as good again only
// after registration and compilation have both returned. If it reads false, no kernels are
// registered and only the option is set.
void initGPU() {
  qWarning("GPUinitStart\n");
  OpenCLlayout* layer = OpenCLlayout::instance();
  layer->init();
  if (layer->readInitOK()) {
    // Armed around registration and compilation: a crash there leaves the
    // guard false and the next start skips both.
    layer->setInitOK(false);
    // Loaded once into a local, so the test and the call see the same pointer. The call comes
    // after the guard is cleared and before the first step that could crash.
    if (const GuardArmedHook hook = g_guardArmedHook) hook();
    BriselGPUFilter::registerKernels();
    layer->compileWithProgress(nullptr);
    layer->storeInitOK();
  }
  layer->setOption(QStringLiteral("Brisel/Option/UseGPU"));
}

}  // namespace Tavro::Document::Filters
