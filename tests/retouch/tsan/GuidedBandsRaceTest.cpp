// The guided filter's bands on several workers: three strips of columns,
// each a band behind the one on its left and reading what it handed on;
// one channel's input held one value (it goes through the planes).
// Every run must give the same result, whole or for a rectangle inside.
#include "core/JobsPool.h"
#include "retouch/kernels/GuidedBlur.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

namespace {

constexpr int kW = 610, kH = 530;

std::vector<float> noise(uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  std::vector<float> v(size_t(kW) * kH);
  for (float& x : v) x = d(gen);
  return v;
}

std::vector<uint8_t> readAll(const DataChannel& c) {
  std::vector<uint8_t> v(size_t(c.width()) * size_t(c.height()) * c.elementSize());
  Tavro::DataStorage::getData(c, c.bounds(), v.data(), int(c.elementSize()) * c.width());
  return v;
}

}  // namespace

TEST(GuidedBandsRace, SameResultOnEveryRun) {
  ASSERT_GT(Tavro::MT::JobsPool::instance().threadCount(), 1);
  PixelPlane in(0x1Cu, kTypeF32, kW, kH);
  for (int id : {2, 3}) {
    const auto v = noise(uint32_t(id));
    Tavro::DataStorage::setData(*in.writableChannel(id), Rect(0, 0, kW, kH), v.data(), int(sizeof(float)) * kW);
  }
  const float flat = 0.25f;
  in.writableChannel(4)->fill(Rect(0, 0, kW, kH), &flat);
  DataChannel guide(kW, kH, kTypeF32);
  const auto g = noise(9);
  Tavro::DataStorage::setData(guide, guide.bounds(), g.data(), int(sizeof(float)) * kW);
  for (const Rect& R : {Rect(0, 0, kW, kH), Rect(70, 130, 590, 500)}) {
    std::vector<std::vector<uint8_t>> first;
    for (int run = 0; run < 3; ++run) {
      PixelPlane out(0x1Cu, kTypeU8, kW, kH);
      ASSERT_TRUE(guidedFilter(in, out, guide, 20, R, nullptr));
      for (int id : {2, 3, 4}) {
        const auto got = readAll(*out.channel(id));
        if (run == 0)
          first.push_back(got);
        else
          EXPECT_EQ(got, first[size_t(id - 2)]) << "run " << run << " channel " << id;
      }
    }
  }
}
