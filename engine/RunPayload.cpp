#include "engine/RunPayload.h"

#include "TVB/BrokerLog.h"
#include "TVB/TVBDataPad.h"
#include "core/Product.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace Tavro {

namespace {

using TVB::log_error;
using TVB::log_trace;

// Everything the header claims is checked against the message before a byte
// of the texts is read, so a bad header can never lead outside the message.
void checkRequest(const HostHeader& header, uint64_t messageSize, uint64_t padLimit) {
  const uint64_t limit = std::min<uint64_t>(padLimit, TVB::TVBDataPad::MaxDataSize);
  const uint64_t needed = uint64_t(sizeof(HostHeader)) + header.fileNameLength + header.profileLength +
                          header.paramLength;
  bool ok = messageSize <= limit && needed <= messageSize;
  // The image rectangle must be non-empty and fit signed 32-bit coordinates.
  ok = ok && header.width != 0 && header.height != 0 && header.width <= INT32_MAX && header.height <= INT32_MAX;
  if (!ok) {
    log_error("bad run request: size %llu, lengths %u/%u/%u, image %ux%u\n",
              static_cast<unsigned long long>(messageSize), header.fileNameLength, header.profileLength,
              header.paramLength, header.width, header.height);
    throw std::runtime_error("bad request data");
  }
}

}  // namespace

std::string normalizedProductName(const char* field, size_t fieldSize) {
  const size_t length = strnlen(field, fieldSize);
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c == ' ') continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
  }
  return out;
}

RunPayload readRunPayload(const uint8_t* payload, uint64_t messageSize, uint64_t padLimit) {
  RunPayload out;
  // A message shorter than the header leaves the header's fields unread;
  // the length check below refuses it either way.
  const size_t headerBytes = size_t(std::min<uint64_t>(messageSize, sizeof out.header));
  if (headerBytes) std::memcpy(&out.header, payload, headerBytes);
  const HostHeader& header = out.header;
  checkRequest(header, messageSize, padLimit);

  const char* texts = reinterpret_cast<const char*>(payload) + sizeof(HostHeader);
  if (header.fileNameLength) {
    out.fileName.assign(texts, header.fileNameLength);
    log_trace("   filename = %s\n", out.fileName.c_str());
  }
  texts += header.fileNameLength;
  if (header.profileLength) {
    out.profile.assign(texts, header.profileLength);
    log_trace("   profile size = %d\n", static_cast<int>(header.profileLength));
  }
  texts += header.profileLength;
  if (header.paramLength) {
    out.paramText.assign(texts, header.paramLength);
    log_trace("   param_bytes = %d\n", static_cast<int>(header.paramLength));
    log_trace("   params = %s\n", out.paramText.c_str());
  }

  if (normalizedProductName(header.productName, sizeof header.productName) !=
      normalizedProductName(productName, sizeof productName))
    throw std::runtime_error("request mismatch");
  return out;
}

}  // namespace Tavro
