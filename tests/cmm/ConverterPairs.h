#pragma once
// What the fast converters' tests share: profiles by name (the built-ins and
// Debian's profile files) and the RGB transform pairs over which the 8- and
// 16-bit converters are checked against the general per-pixel path.

#include "cmm/BuiltinProfiles.h"
#include "cmm/XForm.h"

#include <QFile>

#include <cstdint>
#include <ostream>
#include <string>

namespace Tavro::Test {

// "*sRGB" and "*CMYK" are the built-ins; a name with a folder is a file
// below /usr/share/color/icc/, any other one a file of its colord folder.
// Null when the file is missing or does not load.
inline CMM::cProfile::ptr_t namedProfile(const std::string& name) {
  if (name == "*sRGB") return CMM::createSRGBProfile();
  if (name == "*CMYK") return CMM::createCMYKProfile();
  const std::string dir = name.find('/') == std::string::npos ? "colord/" : "";
  QFile f(QString::fromStdString("/usr/share/color/icc/" + dir + name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  CMM::cProfile::ptr_t p(new CMM::cProfile);
  if (!p->loadFromMemory(b.constData(), size_t(b.size()))) return {};
  return p;
}

struct ConverterPair {
  const char* in;
  const char* out;
  uint32_t intent;
  uint32_t flags;
};

inline void PrintTo(const ConverterPair& p, std::ostream* os) {
  *os << p.in << " -> " << p.out << " intent " << p.intent << " flags " << p.flags;
}

// Matrix-shaper pairs with and without the grid's input curves (sRGB into
// Adobe RGB has them, into ProPhoto without prelinearisation not), a wide
// gamut that clips, a relative intent with black point compensation, a
// denser grid and swapped primaries.
inline const ConverterPair kRgbConverterPairs[] = {
    {"*sRGB", "AdobeRGB1998.icc", 0, 0},
    {"sRGB.icc", "AdobeRGB1998.icc", 0, 0},
    {"AdobeRGB1998.icc", "sRGB.icc", 0, 0},
    {"ProPhotoRGB.icc", "sRGB.icc", 1, CMM::XFormFlags::kBlackPointCompensation},
    {"sRGB.icc", "ProPhotoRGB.icc", 0, CMM::XFormFlags::kNoPrelinearization},
    {"WideGamutRGB.icc", "Rec709.icc", 3, 0},
    {"sRGB.icc", "AdobeRGB1998.icc", 0, CMM::XFormFlags::kHighResolution},
    {"SwappedRedAndGreen.icc", "sRGB.icc", 0, 0},
};

}  // namespace Tavro::Test
