#pragma once
// The M2S_Run payload taken apart: the 80-byte header and the texts that
// follow it (file name, ICC profile, parameter text), checked against the
// message before a byte of them is read.

#include "engine/RequestHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tavro {

struct RunPayload {
  HostHeader header{};
  std::string fileName;
  std::string profile;
  std::string paramText;
};

// Checks the payload of messageSize bytes (padLimit: the pad's own limit on
// a message) and copies its parts. Throws std::runtime_error "bad request
// data" when the message is shorter than the header or its lengths claim,
// larger than a message may be, or the image is empty or beyond signed
// 32-bit coordinates; "request mismatch" when it names another product.
RunPayload readRunPayload(const uint8_t* payload, uint64_t messageSize, uint64_t padLimit);

// The header's product name as the check compares it: read up to the first
// zero byte of the 44-byte field, lower-cased, blanks removed.
std::string normalizedProductName(const char* field, size_t fieldSize);

}  // namespace Tavro
