#pragma once
// The 80-byte header at the start of every M2S_Run payload, and the reply
// record at the start of S2M_Done. Master and engine share these layouts.

#include <cstddef>
#include <cstdint>

namespace Tavro {

struct HostHeader {
  uint32_t width;
  uint32_t height;
  uint32_t fileNameLength;
  uint32_t profileLength;  // 0: no profile; the colour mode decides
  uint32_t paramLength;
  float value1;  // passed on to the load stage with the image
  float value2;
  uint8_t reserved;
  uint8_t batch;           // non-zero: batch run with a progress window
  int8_t colorMode;        // 1 RGB, 2 Lab, 3 grey, 4 CMYK
  int8_t bytesPerChannel;  // 1, 2 or 4 (float)
  uint8_t hasAlpha;
  uint8_t unused[2];
  uint8_t alphaLocked;   // the engine does not send alpha back
  char productName[44];  // zero-terminated within the field, unless full
};

static_assert(sizeof(HostHeader) == 80);
static_assert(offsetof(HostHeader, value1) == 0x14);
static_assert(offsetof(HostHeader, batch) == 0x1D);
static_assert(offsetof(HostHeader, colorMode) == 0x1E);
static_assert(offsetof(HostHeader, bytesPerChannel) == 0x1F);
static_assert(offsetof(HostHeader, hasAlpha) == 0x20);
static_assert(offsetof(HostHeader, alphaLocked) == 0x23);
static_assert(offsetof(HostHeader, productName) == 0x24);

// Host colour modes as the master numbers them.
enum HostColorMode : int8_t { HostRGB = 1, HostLab = 2, HostGrey = 3, HostCMYK = 4 };

// The copy of the current request's header; zero until the first request,
// kept after a run until the next one.
extern HostHeader hostHeader;

// Start of the S2M_Done payload; the error text and then the parameter text
// follow it without terminators.
struct RunReplyHeader {
  uint32_t result;  // 0 done, 1 cancelled or stopped silently, 2 error
  uint32_t zero;
  uint32_t errorLength;
  uint32_t paramLength;
};

static_assert(sizeof(RunReplyHeader) == 16);

}  // namespace Tavro
