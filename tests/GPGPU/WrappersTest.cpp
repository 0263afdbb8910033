/*
 * Checks the arithmetic helpers, then the buffer and kernel wrappers against a fake table that
 * records creations, transfers, launches and arguments. The usual path for a buffer is openFake,
 * configure, setRegion, then upload or download; for a kernel it is registering with a ProgramSet,
 * creating a GPUKernel, setRect, then arguments and run. setRegion settles pitch and capacity, and
 * setRect must come before setBufferArg, as the descriptor is relative to that rectangle. Tests
 * that install the fake without opening a device expect that no call is made.
 */
#include "GPGPU/GPUBuffer.h"
#include "GPGPU/GPUByteBuffer.h"
#include "GPGPU/GPUKernel.h"
#include "GPGPU/GPUMath.h"
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::GPGPU::GPUBuffer;
using Tavro::GPGPU::GPUByteBuffer;
using Tavro::GPGPU::GPUKernel;
using Tavro::GPGPU::testing::Binder;
using Tavro::GPGPU::testing::FakeCl;
using Tavro::Test::GpgpuTest;
using Tavro::Test::LogCapture;
using Rect = Tavro::Detail::RectT<int>;

TEST(GpuMath, RoundUp) {
  struct Case {
    int multiple, value, expected;
  };
  for (const Case& c :
       {Case{16, 33, 48}, Case{16, 32, 32}, Case{16, 0, 0}, Case{16, 1, 16}, Case{8, 100, 104}, Case{32, 31, 32}})
    EXPECT_EQ(Tavro::GPGPU::roundUp(c.multiple, c.value), c.expected) << c.multiple << " " << c.value;
}

TEST(GpuMath, SplitIntoTilesBalancesTheTiles) {
  struct Case {
    int wantX, wantY, x0, y0, x1, y1;
    int sizeX, sizeY, columns, rows, extentX, extentY, count;
  };
  // The wanted size is first rounded up to a multiple of 16, and the region is then shared out
  // evenly: 100 becomes 112, a width of 250 needs 3 columns, and the extent is 250 / 3 rounded up,
  // 84. Cutting at 112 would leave a last column of only 26.
  const Case cases[] = {
      {100, 100, 0, 0, 250, 90, 112, 112, 3, 1, 84, 90, 3},
      {1024, 1024, 0, 0, 3000, 1024, 1024, 1024, 3, 1, 1000, 1024, 3},
      {1024, 1024, 10, 20, 11, 21, 1024, 1024, 1, 1, 1, 1, 1},
      {16, 16, 0, 0, 33, 32, 16, 16, 3, 2, 11, 16, 6},
  };
  for (const Case& c : cases) {
    const auto s = Tavro::GPGPU::splitIntoTiles(c.wantX, c.wantY, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(s.sizeX, c.sizeX);
    EXPECT_EQ(s.sizeY, c.sizeY);
    EXPECT_EQ(s.columns, c.columns);
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_EQ(s.extentX, c.extentX);
    EXPECT_EQ(s.extentY, c.extentY);
    EXPECT_EQ(s.count, c.count);
  }
  // An empty or inverted region has no tiles instead of dividing by zero.
  EXPECT_EQ(Tavro::GPGPU::splitIntoTiles(100, 100, 5, 5, 5, 50).count, 0);
  EXPECT_EQ(Tavro::GPGPU::splitIntoTiles(100, 100, 5, 5, 50, 0).count, 0);
}

TEST(GpuMath, TypeIndexIsTheComplement) {
  // ~(-1) is 0, ~(-2) is 1 and ~(-3) is 2, so the negative type ids become array indices.
  EXPECT_EQ(Tavro::GPGPU::typeIndex(-1), 0);
  EXPECT_EQ(Tavro::GPGPU::typeIndex(-2), 1);
  EXPECT_EQ(Tavro::GPGPU::typeIndex(-3), 2);
}

class WrappersTest : public GpgpuTest {
protected:
  // Fixes the row alignment at 16 elements, from which the pitches expected below follow: 20 gives
  // 32, 50 gives 64.
  void configure(GPUBuffer& b, int elementSize, int planes = 1, cl_mem_flags flags = CL_MEM_READ_WRITE) {
    b.configure(layer().context(), layer().queue(), flags, elementSize, 16, planes);
  }
};

TEST_F(WrappersTest, ARegionAllocatesPaddedRowsAndAreUsedAgainWhenItFits) {
  openFake();
  GPUBuffer b;
  configure(b, 4);
  ASSERT_TRUE(b.setRegion(0, 0, 300, 200));
  EXPECT_EQ(b.pitch, 304);
  EXPECT_EQ(b.height, 200);
  // 304 elements x 200 rows x 4 bytes = 243200; the staging memory gets the same size here.
  EXPECT_EQ(b.capacity, 243200u);
  EXPECT_EQ(b.staging.size(), 243200u);
  EXPECT_EQ(fakeCl().count("clCreateBuffer"), 1u);
  const cl_mem first = b.memory;
  // 100 by 100 needs 112 x 100 x 4 = 44800 bytes, so the old memory is kept and the pitch changes
  // while the capacity does not.
  ASSERT_TRUE(b.setRegion(10, 10, 110, 110));
  EXPECT_EQ(b.memory, first);
  EXPECT_EQ(b.pitch, 112);
  EXPECT_EQ(b.capacity, 243200u);
  EXPECT_EQ(fakeCl().count("clCreateBuffer"), 1u);
  // Other flags allocate again even when the size fits.
  b.configure(layer().context(), layer().queue(), CL_MEM_READ_ONLY, 4, 16, 1);
  ASSERT_TRUE(b.setRegion(10, 10, 110, 110));
  EXPECT_EQ(fakeCl().count("clCreateBuffer"), 2u);
  EXPECT_EQ(fakeCl().count("clReleaseMemObject"), 1u);
}

TEST_F(WrappersTest, AllocationRefusesASizeThatWouldWrap) {
  openFake();
  GPUBuffer b;
  // Nearly 2^31 columns and rows, times 16 bytes and 2^20 planes, is about 2^86 bytes, more than
  // 64 bits can hold. The 100 less leaves the width room to be rounded up to 16 without
  // overflowing int.
  const int big = std::numeric_limits<int>::max();
  EXPECT_FALSE(b.allocate(layer().context(), CL_MEM_READ_WRITE, big - 100, big, 16, 16, 1 << 20));
  EXPECT_EQ(fakeCl().count("clCreateBuffer"), 0u);
}

TEST_F(WrappersTest, WithoutAContextNothingIsAllocatedOrMoved) {
  Binder::installFake();
  GPUBuffer b;
  configure(b, 1);
  // With no open device there is no context, so the region fails and the transfers after it have
  // no memory to work on.
  EXPECT_FALSE(b.setRegion(0, 0, 10, 10));
  DataChannel c(10, 10, kTypeU8);
  EXPECT_FALSE(b.upload(layer().queue(), c, 0, 0, 10, 10, 0, 0, 0));
  EXPECT_FALSE(b.download(layer().queue(), c, 0, 0, 10, 10, 0, 0, 0));
  GPUByteBuffer bytes;
  float v = 1.0f;
  EXPECT_FALSE(bytes.write(layer().queue(), &v, sizeof(v), 0));
  EXPECT_TRUE(fakeCl().calls.empty());
}

TEST_F(WrappersTest, AnEntryThatIsMissingAnswersAnErrorInsteadOfCrashing) {
  // Device state open, but the table never bound: every creation fails.
  Binder::open();
  GPUByteBuffer bytes;
  EXPECT_FALSE(bytes.createReadOnly(layer().context(), 64));
  EXPECT_EQ(bytes.memory, nullptr);
  GPUBuffer b;
  configure(b, 4);
  EXPECT_FALSE(b.setRegion(0, 0, 8, 8));
}

TEST_F(WrappersTest, UploadsAndDownloadsPlaceTheRectangleAtItsOffsetInItsPlane) {
  openFake();
  GPUBuffer b;
  configure(b, 2, 2);
  ASSERT_TRUE(b.setRegion(0, 0, 20, 10));
  ASSERT_EQ(b.pitch, 32);
  DataChannel src(40, 40, kTypeU16);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The value names its own position, so an element that lands in the wrong place shows where
      // it came from.
      const uint16_t v = uint16_t(y * 100 + x);
      src.fill(Rect(x, y, x + 1, y + 1), &v);
    }
  ASSERT_TRUE(b.upload(layer().queue(), src, 5, 7, 15, 12, 3, 2, 1));
  ASSERT_EQ(fakeCl().transfers.size(), 1u);
  // 10 rows x 32 elements x 2 bytes = 640. Plane 1 starts there, and the whole plane moves in one
  // transfer although the rectangle is only 10 by 5.
  const size_t planeBytes = 10 * 32 * 2;
  EXPECT_EQ(fakeCl().transfers[0].offset, planeBytes);
  EXPECT_EQ(fakeCl().transfers[0].bytes, planeBytes);
  // Element (x, y) of the rectangle sits at row y - top + 2, column x - left + 3 of plane 1.
  const auto& device = reinterpret_cast<FakeCl::Memory*>(b.memory)->bytes;
  uint16_t at = 0;
  // For x = 6 and y = 9 that is row 4, column 4: byte (4 x 32 + 4) x 2 = 264 within the plane.
  std::memcpy(&at, device.data() + planeBytes + ((9 - 7 + 2) * 32 + (6 - 5 + 3)) * 2, 2);
  EXPECT_EQ(at, 9 * 100 + 6);

  DataChannel back(40, 40, kTypeU16);
  ASSERT_TRUE(b.download(layer().queue(), back, 5, 7, 15, 12, 3, 2, 1));
  std::vector<uint16_t> expected(50), got(50);
  Tavro::DataStorage::getData(src, Rect(5, 7, 15, 12), expected.data(), 20);
  Tavro::DataStorage::getData(back, Rect(5, 7, 15, 12), got.data(), 20);
  EXPECT_EQ(got, expected);
}

TEST_F(WrappersTest, ARectangleBeyondTheRegionOrOfAnotherTypeTransfersNothing) {
  openFake();
  GPUBuffer b;
  configure(b, 1);
  ASSERT_TRUE(b.setRegion(0, 0, 20, 10));  // pitch 32, 10 rows
  DataChannel c(64, 64, kTypeU8);
  DataChannel wide(64, 64, kTypeU16);
  struct Case {
    Rect r;
    int ox, oy;
    const DataChannel* channel;
  };
  // Limits are checked against pitch and height: in the fourth case 13 + 20 = 33 columns passes
  // the pitch of 32. The fifth is refused for its element type alone.
  const Case cases[] = {
      {Rect(0, 0, 20, 11), 0, 0, &c},  // one row too many
      {Rect(0, 0, 33, 10), 0, 0, &c},  // one column beyond the pitch
      {Rect(0, 0, 20, 10), 0, 1, &c},  // the offset pushes it out
      {Rect(0, 0, 20, 10), 13, 0, &c}, {Rect(0, 0, 20, 10), 0, 0, &wide},
      {Rect(60, 0, 70, 5), 0, 0, &c},  // beyond the channel
  };
  for (const Case& k : cases) {
    EXPECT_FALSE(b.upload(layer().queue(), *k.channel, k.r.left, k.r.top, k.r.right, k.r.bottom, k.ox, k.oy, 0)) << k.r;
  }
  EXPECT_FALSE(b.upload(layer().queue(), c, 0, 0, 20, 10, 0, 0, 1));  // no second plane
  EXPECT_TRUE(fakeCl().transfers.empty());
}

TEST_F(WrappersTest, LargePlanesMoveInSlicesOf64RowMultiples) {
  openFake();
  GPUBuffer b;
  configure(b, 4);
  // 4096 floats a row = 16 KiB: 512 rows fit the staging buffer.
  const int W = 4096, H = 1100;
  ASSERT_TRUE(b.setRegion(0, 0, W, H));
  // The plane needs about 17 MiB and the staging memory stops at its limit, so the transfers have
  // to be sliced.
  ASSERT_EQ(b.staging.size(), GPUBuffer::kStagingLimit);
  DataChannel c(W, H + 100, kTypeF32);
  for (int y = 0; y < H + 100; y += 37) {
    const float v = float(y);
    c.fill(Rect(0, y, W, y + 1), &v);
  }
  const int top = 70, bottom = 1100;
  ASSERT_TRUE(b.upload(layer().queue(), c, 0, top, W, bottom, 0, 0, 0));
  const size_t row = size_t(W) * 4;
  // Slices start at 64 (70 rounded down) and every 512 rows, clipped to the rectangle.
  const std::vector<std::pair<int, int>> slices = {{70, 576}, {576, 1088}, {1088, 1100}};
  ASSERT_EQ(fakeCl().transfers.size(), slices.size());
  for (size_t i = 0; i < slices.size(); ++i) {
    // Offsets count from the rectangle's top, not from row 0 of the channel: the second slice
    // starts 576 - 70 = 506 rows in.
    EXPECT_EQ(fakeCl().transfers[i].offset, size_t(slices[i].first - top) * row) << i;
    EXPECT_EQ(fakeCl().transfers[i].bytes, size_t(W) * 4 + size_t(slices[i].second - slices[i].first - 1) * row) << i;
  }
  DataChannel back(W, H + 100, kTypeF32);
  ASSERT_TRUE(b.download(layer().queue(), back, 0, top, W, bottom, 0, 0, 0));
  // The rows sit at both ends and on either side of the slice edge at 576, with 1087 the last of
  // the second slice.
  for (int y : {70, 74, 575, 576, 1087, 1099}) {
    // The start values differ, so two reads that store nothing cannot look equal.
    float got = -1.0f, want = -2.0f;
    Tavro::DataStorage::getData(back, Rect(5, y, 6, y + 1), &got, 4);
    Tavro::DataStorage::getData(c, Rect(5, y, 6, y + 1), &want, 4);
    EXPECT_EQ(got, want) << y;
  }
}

TEST_F(WrappersTest, PlaneTransfersWalkTheChannelSetInIdOrder) {
  openFake();
  GPUBuffer b;
  configure(b, 1, 3);
  ASSERT_TRUE(b.setRegion(0, 0, 16, 4));
  PixelPlane plane((1u << 2) | (1u << 3) | (1u << 4), kTypeU8, 16, 4);
  for (int id = 2; id <= 4; ++id) {
    const uint8_t v = uint8_t(id * 10);
    plane.writableChannel(id)->fill(Rect(0, 0, 16, 4), &v);
  }
  ASSERT_TRUE(b.uploadPlane(layer().queue(), plane, 0, 0, 16, 4, 0, 0, (1u << 2) | (1u << 3) | (1u << 4)));
  const auto& device = reinterpret_cast<FakeCl::Memory*>(b.memory)->bytes;
  // A plane is 16 x 4 = 64 bytes, so channels 2, 3 and 4 show up as 20, 30 and 40 at bytes 0, 64
  // and 128.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(device[size_t(k) * 64], (k + 2) * 10) << k;
  EXPECT_TRUE(b.uploadPlane(layer().queue(), plane, 0, 0, 16, 4, 0, 0, 0));
  EXPECT_EQ(fakeCl().transfers.size(), 3u);
}

TEST_F(WrappersTest, RunLaunchesTheRectangleRoundedToTheWorkGroup) {
  openFake();
  Tavro::GPGPU::ProgramSet set(":/Resources/Box.cl", "RunCase");
  set.addKernel("RunCaseKernel", 7);
  GPUKernel k("RunCaseKernel", 1);
  ASSERT_TRUE(k.valid);
  EXPECT_EQ(k.localSize[0], 16u);
  EXPECT_EQ(k.argCount, 12u);
  k.setRect(3, 4, 3 + 33, 4 + 17);
  ASSERT_TRUE(k.run(layer().queue(), false));
  ASSERT_EQ(fakeCl().launches.size(), 1u);
  // The global size must be a multiple of the local one, so 33 x 17 becomes 48 x 32 and the launch
  // covers more than the rectangle.
  EXPECT_EQ(fakeCl().launches[0].global[0], 48u);
  EXPECT_EQ(fakeCl().launches[0].global[1], 32u);
  EXPECT_EQ(fakeCl().launches[0].local[0], 16u);
  EXPECT_FALSE(fakeCl().launches[0].withEvent);
  // Waiting: the event is waited for and released.
  k.itemsPerWorkItem[0] = 2;
  ASSERT_TRUE(k.run(layer().queue(), true, 2, 1));
  EXPECT_EQ(fakeCl().launches[1].global[0], 16u);  // ceil(33 / 4) = 9 -> 16
  EXPECT_EQ(fakeCl().count("clWaitForEvents"), 1u);
  EXPECT_EQ(fakeCl().count("clReleaseEvent"), 1u);
  // An empty rectangle launches nothing and is no failure.
  k.setRect(5, 5, 5, 9);
  EXPECT_TRUE(k.run(layer().queue(), false));
  EXPECT_EQ(fakeCl().launches.size(), 2u);
  // A failed wait is reported with the kernel's name.
  fakeCl().failing.insert("clWaitForEvents");
  k.setRect(0, 0, 1, 1);
  LogCapture log;
  EXPECT_FALSE(k.run(layer().queue(), true));
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Error in kernel RunCaseKernel, id: -5\n"));
  GPUKernel none;
  EXPECT_FALSE(none.run(layer().queue(), false));
}

TEST_F(WrappersTest, BufferArgumentsAreMemoryDescriptorAndPitch) {
  openFake();
  Tavro::GPGPU::ProgramSet set(":/Resources/Box.cl", "ArgCase");
  set.addKernel("ArgCaseKernel", 4);
  GPUKernel k("ArgCaseKernel", 2);
  GPUBuffer b;
  configure(b, 4);
  ASSERT_TRUE(b.setRegion(10, 20, 60, 45));
  k.setRect(12, 25, 40, 30);
  // One call fills three arguments from index 3 on: memory at 3, descriptor at 4, pitch at 5.
  ASSERT_TRUE(k.setBufferArg(3, b));
  const auto& args = fakeCl().args["ArgCaseKernel"];
  ASSERT_EQ(args.count(3), 1u);
  cl_mem mem;
  std::memcpy(&mem, args.at(3).value.data(), sizeof(mem));
  EXPECT_EQ(mem, b.memory);
  cl_int4 desc;
  std::memcpy(&desc, args.at(4).value.data(), sizeof(desc));
  // The descriptor holds the launch corner relative to the buffer's region, 12 - 10 and 25 - 20,
  // and then the region's size, 50 by 25.
  EXPECT_EQ(desc.s[0], 2);
  EXPECT_EQ(desc.s[1], 5);
  EXPECT_EQ(desc.s[2], 50);
  EXPECT_EQ(desc.s[3], 25);
  cl_int pitch;
  std::memcpy(&pitch, args.at(5).value.data(), sizeof(pitch));
  // The pitch is passed in elements, not bytes: 50 rounded up to a multiple of 16.
  EXPECT_EQ(pitch, 64);
  // An empty launch rectangle or a buffer without memory binds nothing.
  k.setRect(12, 25, 12, 30);
  EXPECT_FALSE(k.setBufferArg(0, b));
  GPUBuffer empty;
  k.setRect(12, 25, 40, 30);
  EXPECT_FALSE(k.setBufferArg(0, empty));
  EXPECT_EQ(args.count(0), 0u);
  // A refused argument invalidates the kernel.
  fakeCl().failing.insert("clSetKernelArg");
  EXPECT_FALSE(k.setArg(0, 4, &pitch));
  EXPECT_FALSE(k.valid);
}

TEST_F(WrappersTest, KernelCreationChecksTheDeviceLimits) {
  struct Case {
    const char* text;  // empty: created
    std::function<void()> arrange;
    size_t expectedEdge;
  };
  // Code -5 comes from a call set to fail; code 0 means the calls worked and the layer's own check
  // refused the result. With no group size compiled into the kernel, as in the second case, the
  // edge is 8.
  const Case cases[] = {
      {"", [] {}, 16},
      {"", [] { std::fill(std::begin(fakeCl().compileWorkGroup), std::end(fakeCl().compileWorkGroup), 0); }, 8},
      {"Error at OpenCLhelpers, 27. Code: -5\n", [] { fakeCl().failing.insert("clCreateKernel"); }, 0},
      {"Error at OpenCLhelpers, 34. Code: 0\n", [] { fakeCl().kernelWorkGroupSize = 512; }, 0},
      {"Error at OpenCLhelpers, 41. Code: 0\n", [] { fakeCl().kernelLocalMem = 1 << 20; }, 0},
      {"Error at OpenCLhelpers, 505. Code: 0\n", [] { fakeCl().compileWorkGroup[0] = 32; }, 0},
      {"Error at OpenCLhelpers, 511. Code: 0\n",
       [] {
         fakeCl().compileWorkGroup[1] = 8;
         fakeCl().compileWorkGroup[2] = 2;
       },
       0},
      {"Error at OpenCLhelpers, 523. Code: -5\n", [] { fakeCl().failing.insert("clGetKernelInfo"); }, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Binder::restore();
    // A refused kernel makes the layer unavailable, so each case starts from a fresh table and
    // device.
    openFake();
    Tavro::GPGPU::ProgramSet set(":/Resources/Box.cl", "LimitCase");
    const std::string name = "LimitKernel" + std::to_string(n++);
    set.addKernel(name, 7);
    // Applied after registration, just before the kernel is created, so only the creation meets
    // the arranged limit.
    c.arrange();
    LogCapture log;
    GPUKernel k(name, 0);
    if (!*c.text) {
      EXPECT_TRUE(k.valid);
      EXPECT_EQ(k.localSize[0], c.expectedEdge);
      EXPECT_EQ(k.localSize[1], c.expectedEdge);
      EXPECT_TRUE(layer().isAvailable());
    } else {
      EXPECT_FALSE(k.valid);
      EXPECT_EQ(k.handle, nullptr);
      EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains(QString::fromLatin1(c.text)));
      EXPECT_TRUE(log.texts(QtWarningMsg, "default")
                      .contains(QString::fromStdString("Error at creating kernel " + name + "\n")));
      EXPECT_FALSE(layer().isAvailable());
    }
  }
}

TEST_F(WrappersTest, AnUnavailableLayerCreatesNoKernelAndALaunchFails) {
  Binder::installFake();
  GPUKernel k;
  // Reports success though nothing is created, so valid is what callers must look at. The made-up
  // program handle is never passed on to a call.
  EXPECT_TRUE(layer().createKernel(reinterpret_cast<cl_program>(uintptr_t(1)), "Anything", &k));
  EXPECT_FALSE(k.valid);
  k.setRect(0, 0, 4, 4);
  EXPECT_FALSE(k.run(layer().queue(), false));
  EXPECT_TRUE(fakeCl().calls.empty());
}

TEST_F(WrappersTest, ByteBuffersGrowOnlyAndCheckTheirBounds) {
  openFake();
  GPUByteBuffer b;
  ASSERT_TRUE(b.createReadWrite(layer().context(), 64));
  ASSERT_TRUE(b.createReadWrite(layer().context(), 32));
  EXPECT_EQ(fakeCl().count("clCreateBuffer"), 1u);
  EXPECT_EQ(b.capacity, 64u);
  const char data[16] = "0123456789abcde";
  // 48 + 16 = 64 ends exactly at the capacity; from 49 the last byte would lie outside.
  EXPECT_TRUE(b.write(layer().queue(), data, 16, 48));
  EXPECT_FALSE(b.write(layer().queue(), data, 16, 49));
  char back[16] = {};
  EXPECT_TRUE(b.read(layer().queue(), back, 16, 48));
  EXPECT_EQ(std::memcmp(back, data, 16), 0);
  // Empty: created without storage, so any transfer fails.
  GPUByteBuffer none;
  EXPECT_TRUE(none.createReadOnly(layer().context(), 0));
  // Even zero bytes are refused, because there is no memory behind the buffer.
  EXPECT_FALSE(none.write(layer().queue(), data, 0, 0));
}

}  // namespace
