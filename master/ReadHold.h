#pragma once
// A test's hold on a reading, so that it can change the file at a chosen
// step: with BRISEL_TEST_READ_HOLD=ROW:FIFO in the environment, the reader
// that reaches row ROW of the first page opens FIFO for writing and writes
// one byte (the test, reading, now knows where the reader is), then opens
// it for reading and waits until the test writes its answer or closes it.
// Without the variable a hold costs one comparison a row.

#include <atomic>
#include <cstdint>
#include <string>

namespace Tavro::Master {

class ReadHold {
public:
  // The hold the environment asks for, or none.
  ReadHold();
  ReadHold(const ReadHold&) = delete;
  ReadHold& operator=(const ReadHold&) = delete;

  // Row y of the first page is reached; holds there when y is the row asked
  // for, once, whichever thread reaches it.
  void reach(uint32_t y) {
    if (m_asked && y == m_row) hold();
  }

private:
  void hold();

  bool m_asked = false;
  uint32_t m_row = 0;
  std::string m_fifo;
  std::atomic<bool> m_held{false};
};

}  // namespace Tavro::Master
