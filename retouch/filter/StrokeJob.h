#pragma once
// One pen event of the filter's painting tools, queued for its work thread
// by value and handed to the transaction calls by pointer.

#include <cstdint>

namespace Tavro::Document::Filters {

struct StrokeJob {
  static constexpr int32_t kPress = 1;
  static constexpr int32_t kMove = 2;
  static constexpr int32_t kRelease = 3;
  static constexpr int32_t kReplay = 4;

  int32_t tool = 0;
  int32_t action = 0;
  double x = 0.0;  // layer pixels
  double y = 0.0;
  int32_t serial = -1;        // key of the stroke's option map
  int32_t historyIndex = -1;  // replayed stroke-history entry; -1 live
  int32_t brushSize = 0;
  float hardness = 0.0f;
  float pressure = 1.0f;
};

}  // namespace Tavro::Document::Filters
