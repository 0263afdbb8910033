/*
 * Maps an ICC colour-space signature to its channel count: named cases first, then the numbered
 * families, and 3 for everything else.
 */
#include "cmm/ColorFormat.h"

#include "cmm/IccTags.h"

namespace Tavro::CMM {

int channelsOf(uint32_t cs) {
  switch (cs) {
  case iccSig("GRAY"): return 1;
  case iccSig("2CLR"): return 2;
  case iccSig("CMYK"):
  case iccSig("LuvK"):
  case iccSig("4CLR"): return 4;
  }
  auto digit = [](uint32_t c) -> int {
    if (c >= '5' && c <= '9') return int(c - '0');
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
  };
  // The digit is hexadecimal, so MCHA and ACLR both give 10.
  if ((cs & 0xFFFFFF00u) == (iccSig("MCH1") & 0xFFFFFF00u) && digit(cs & 0xFFu) >= 5) return digit(cs & 0xFFu);
  if ((cs & 0x00FFFFFFu) == (iccSig("1CLR") & 0x00FFFFFFu) && digit(cs >> 24) >= 5) return digit(cs >> 24);
  return 3;
}

}  // namespace Tavro::CMM
