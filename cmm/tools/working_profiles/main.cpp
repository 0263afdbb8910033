// Build-time tool: writes the two RGB working spaces that CMYK and Lab images
// are retouched in, as version 2.1 matrix-shaper display profiles made from
// the published primaries, white point and gamma of each space:
//
//   wide     the 1998 wide-gamut RGB space: D65 white, gamma 563/256
//   romm     ROMM RGB: D50 white, gamma 1.8
//
// The colorants are adapted to the D50 connection space with Bradford; the
// D65 space keeps its own white in 'wtpt' and the adaptation in 'chad'.
//
// Usage: working_profiles <wide.icc> <romm.icc>

#include "cmm/ColorMath.h"
#include "cmm/tools/IccWriter.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Tavro::CMM;
using namespace Tavro::CMM::Tools;

namespace {

struct Space {
  const char* description;
  sxyY white;
  sPrimaries primaries;
  uint16_t gamma;  // u8Fixed8
  // The white is the connection space's own D50 and needs no adaptation.
  bool pcsWhite;
};

// 563/256 = 2.19921875 exactly; 1.8 has no exact u8Fixed8 form and is
// written as 461/256, as such profiles usually carry it.
const Space kWide{"Tavro wide-gamut RGB 1998 working space",
                  {0.3127f, 0.3290f, 1.0f},
                  {{0.6400f, 0.3300f, 1.0f}, {0.2100f, 0.7100f, 1.0f}, {0.1500f, 0.0600f, 1.0f}},
                  563,
                  false};
const Space kRomm{"Tavro ROMM RGB working space",
                  xyzToXyY(kD50),
                  {{0.7347f, 0.2653f, 1.0f}, {0.1596f, 0.8404f, 1.0f}, {0.0366f, 0.0001f, 1.0f}},
                  461,
                  true};

bool writeSpace(const Space& s, const char* path) {
  sMat3 m;
  if (!buildRgbToXyzMatrix(m, s.white, s.primaries)) return false;
  const sXYZ white = s.pcsWhite ? kD50 : xyYToXyz(s.white);
  std::vector<std::vector<uint8_t>> elements = {
      descElement(s.description),
      textElement("No copyright, use freely"),
      xyzElement(white),
      gammaElement(s.gamma),
  };
  std::vector<TagEntry> tags = {{"desc", 0}, {"cprt", 1}, {"wtpt", 2}, {"rTRC", 3}, {"gTRC", 3}, {"bTRC", 3}};
  if (!s.pcsWhite) {
    sMat3 chad;
    if (!adaptationMatrix(chad, white, kD50)) return false;
    const double c[9] = {chad[0], chad[1], chad[2], chad[3], chad[4], chad[5], chad[6], chad[7], chad[8]};
    elements.push_back(sf32Element(c));
    tags.push_back({"chad", int(elements.size() - 1)});
    m = mat3Multiply(chad, m);
  }
  const char* colorants[3] = {"rXYZ", "gXYZ", "bXYZ"};
  for (int j = 0; j < 3; ++j) {
    elements.push_back(xyzElement(m[0 * 3 + j], m[1 * 3 + j], m[2 * 3 + j]));
    tags.push_back({colorants[j], int(elements.size() - 1)});
  }
  return writeFile(assemble({0x02100000, "mntr", "RGB ", "XYZ "}, tags, elements), path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <wide.icc> <romm.icc>\n", argv[0]);
    return 2;
  }
  if (!writeSpace(kWide, argv[1]) || !writeSpace(kRomm, argv[2])) {
    std::fprintf(stderr, "cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
