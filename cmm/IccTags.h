#pragma once
// ICC file format knowledge: signatures, the 128-byte header, the tag
// directory and the readers that turn tag elements into the engine's objects.

#include "cmm/ColorMath.h"
#include "cmm/Curve.h"
#include "cmm/LUT.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

class QDataStream;

namespace Tavro::CMM {

class cProfile;

constexpr uint32_t iccSig(const char (&s)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

constexpr uint32_t kSigRgb = iccSig("RGB ");
constexpr uint32_t kSigXyz = iccSig("XYZ ");
constexpr uint32_t kSigLab = iccSig("Lab ");
constexpr uint32_t kSigGray = iccSig("GRAY");
constexpr uint32_t kSigCmyk = iccSig("CMYK");
constexpr uint32_t kSigCmy = iccSig("CMY ");
constexpr uint32_t kSigMonitor = iccSig("mntr");
constexpr uint32_t kSigAbstract = iccSig("abst");
constexpr uint32_t kSigMagic = iccSig("acsp");
constexpr uint32_t kUnknownTagMarker = 0x5A5AECECu;

// 'chad': a 3x3 matrix by rows.
struct sAdaptationMatrix {
  sMat3 m{};
};
// 'chrm': xyY of the three colorants, Y = 1.
struct sChromaticities {
  sxyY c[3];
};
// Any tag the engine does not interpret, kept byte for byte from its offset.
struct sUnknownTag {
  uint32_t marker = kUnknownTagMarker;
  uint64_t size = 0;
  QByteArray bytes;
};

using cTagValue = std::variant<QString, sXYZ, sAdaptationMatrix, sChromaticities, sCurve, cLUT, QDateTime, sUnknownTag>;

struct sIccHeader {
  uint32_t size = 0, cmmType = 0, version = 0, deviceClass = 0, colorSpace = 0, pcs = 0;
  uint16_t date[6] = {};
  uint32_t magic = 0, platform = 0, flags = 0, manufacturer = 0, model = 0, attributes = 0, attributes2 = 0;
  uint32_t renderingIntent = 0;
  sXYZ illuminant;
  uint32_t creator = 0;
  uint8_t profileId[16] = {};
};

// Reads the header; a stream error or a wrong magic marks the stream corrupt.
bool readIccHeader(QDataStream& s, sIccHeader& h);

// What a tag reader sees: the profile (version, colour space, PCS), the
// stream over the tag's element (position 0 = the element's first byte), the
// tag signature and the tag's offset in the profile.
struct sTagIO {
  const cProfile* profile = nullptr;
  QDataStream* stream = nullptr;
  uint32_t sig = 0;
  uint32_t offset = 0;
};

// Row of the handler table that reads a tag signature (-1: kept raw).
int tagHandlerRow(uint32_t sig);
// Whether what that row reads depends on the tag signature as well as on
// the element's bytes (the LUT row does).
bool rowDependsOnSignature(int row);

// Reads the element of the tag `io.sig` of `size` bytes; none on failure.
std::unique_ptr<cTagValue> callTagHandler(sTagIO& io, uint32_t size);

// Shared number readers.
float readS15Fixed16(QDataStream& s);
// Reads n big-endian u16 (or n u8 widened to v x 257) in one block; a short
// read marks the stream and returns false.
bool readWords(QDataStream& s, uint16_t* dst, size_t n, bool eightBit);
sXYZ readXYZNumber(QDataStream& s);
// Reads one 'curv' or 'para' element at the stream's position; `available`
// bounds how many bytes it may claim.
bool readCurveElement(sTagIO& io, sCurve& curve, qint64 available);
bool readLutElement(sTagIO& io, uint32_t size, cLUT& lut);

}  // namespace Tavro::CMM
