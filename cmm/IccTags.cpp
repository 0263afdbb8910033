/*
 * Decodes the ICC profile header and tag elements from a QDataStream, whose default big-endian
 * order is that of the format. callTagHandler picks a reader by tag signature, and that reader
 * then checks the type signature stored in the element, since one tag may come in several element
 * types. Tags without a reader are kept as raw bytes. Failures are reported by a null or false
 * result, mostly with an error status on the stream, while several malformed 'mluc' texts yield an
 * empty string instead. The word and curve readers also serve the LUT element reader.
 */
#include "cmm/IccTags.h"

#include "cmm/CmmLog.h"
#include "cmm/Profile.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>
#include <vector>

namespace Tavro::CMM {

namespace {

constexpr uint32_t kTypeXyzLegacy = 0x07C3B10Cu;
constexpr uint32_t kTypeCurvLegacy = 0x9478EE00u;
constexpr uint32_t kMlucEnglish = 0x656E;  // 'en'
constexpr uint32_t kMlucUS = 0x5553;       // 'US'
// Caps one localised text at 10240 UTF-16 units, whatever length its record claims.
constexpr int kMaxMlucBytes = 20480;

void markCorrupt(QDataStream& s) {
  s.setStatus(QDataStream::ReadCorruptData);
}

bool ok(const QDataStream& s) {
  return s.status() == QDataStream::Ok;
}

// Reads the 8-byte element head and returns its type signature, or 0 after
// marking the stream corrupt.
uint32_t readTagBase(QDataStream& s) {
  quint32 type = 0, reserved = 0;
  s >> type >> reserved;
  if (!ok(s)) return 0;
  // A zero type is refused as corrupt, which leaves 0 free to signal failure to the callers.
  if (type == 0) {
    qCCritical(lcCmm, "Bad icTagBase\n");
    markCorrupt(s);
    return 0;
  }
  return type;
}

void badType(QDataStream& s, uint32_t type) {
  qCCritical(lcCmm, "Bad tag signature %x found\n", type);
  markCorrupt(s);
}

void normalizeXYZ(sXYZ& v) {
  while (v.X > 2.0f && v.Y > 2.0f && v.Z > 2.0f) {
    v.X *= 0.1f;
    v.Y *= 0.1f;
    v.Z *= 0.1f;
  }
}

// Drops the terminator and any padding behind it; without a zero byte the whole block is used.
QString utf8UpToZero(const QByteArray& b) {
  const int end = b.indexOf('\0');
  return QString::fromUtf8(b.constData(), end < 0 ? b.size() : end);
}

// Accepts plain text, the older description type and the multi-language type for any text tag,
// going by the element's own type.
std::unique_ptr<cTagValue> readText(sTagIO& io, uint32_t size) {
  QDataStream& s = *io.stream;
  const uint32_t type = readTagBase(s);
  if (!type) return nullptr;
  if (type == iccSig("text") || type == iccSig("cprt")) {
    // Keeps the unsigned subtraction below from wrapping round.
    if (size < 8) {
      qCCritical(lcCmm, "Invalid plane text structure\n");
      markCorrupt(s);
      return nullptr;
    }
    QByteArray b(static_cast<int>(size - 8), '\0');
    if (s.readRawData(b.data(), b.size()) != b.size()) {
      qCCritical(lcCmm, "Invalid plane text structure\n");
      markCorrupt(s);
      return nullptr;
    }
    return std::make_unique<cTagValue>(utf8UpToZero(b));
  }
  if (type == iccSig("desc")) {
    quint32 count = 0;
    s >> count;
    // The test for 12 has to come before size - 12, which would wrap for a shorter element and let
    // any count pass.
    if (!ok(s) || size < 12 || count > size - 12) {
      qCCritical(lcCmm, "Invalid TextDescriptionType structure\n");
      markCorrupt(s);
      return nullptr;
    }
    if (count == 0) return std::make_unique<cTagValue>(QString());
    QByteArray b(static_cast<int>(count), '\0');
    if (s.readRawData(b.data(), b.size()) != b.size()) {
      qCCritical(lcCmm, "Invalid TextDescriptionType structure\n");
      markCorrupt(s);
      return nullptr;
    }
    return std::make_unique<cTagValue>(utf8UpToZero(b));
  }
  if (type == iccSig("mluc")) {
    quint32 count = 0, recordSize = 0;
    s >> count >> recordSize;
    if (!ok(s)) return nullptr;
    if (recordSize != 12) return std::make_unique<cTagValue>(QString());
    // More records than the element holds is a short read: an empty text.
    if (16 + 12 * static_cast<uint64_t>(count) > size) return std::make_unique<cTagValue>(QString());
    quint16 takenLang = 0, takenCountry = 0;
    quint32 takenLength = 0, takenOffset = 0;
    bool taken = false;
    for (quint32 i = 0; i < count; ++i) {
      quint16 lang = 0, country = 0;
      quint32 length = 0, offset = 0;
      s >> lang >> country >> length >> offset;
      if (!ok(s)) break;
      // The first record is the fallback, and a later English one replaces it. With fr-FR, en-GB
      // and en-US the choice moves through all three and stops at en-US; with de-DE and fr-FR it
      // stays at de-DE.
      if (!taken || lang == kMlucEnglish) {
        taken = true;
        takenLang = lang;
        takenCountry = country;
        takenLength = length;
        takenOffset = offset;
        if (takenCountry == kMlucUS) break;
      }
    }
    Q_UNUSED(takenLang);
    if (!ok(s) || !taken || takenOffset == 0 || takenLength == 0) {
      // A broken record table counts as an empty text, so the error status is cleared and reading
      // of the profile can go on.
      s.resetStatus();
      return std::make_unique<cTagValue>(QString());
    }
    // Always go to the record's own text: a scan that stopped early is not
    // standing behind the record table.
    if (takenOffset > static_cast<quint32>(s.device()->size()) || !s.device()->seek(takenOffset))
      return std::make_unique<cTagValue>(QString());
    const int bytes = static_cast<int>(std::min<quint32>(takenLength, kMaxMlucBytes));
    QByteArray b(bytes, '\0');
    if (s.readRawData(b.data(), bytes) != bytes) {
      s.resetStatus();
      return std::make_unique<cTagValue>(QString());
    }
    QString text;
    text.reserve(bytes / 2);
    // Joins byte pairs with the high byte first, and an odd last byte is dropped: 5 bytes give 2
    // characters. Surrogate pairs pass through as two units.
    for (int i = 0; i + 1 < bytes; i += 2)
      text.append(QChar(static_cast<ushort>((static_cast<uint8_t>(b[i]) << 8) | static_cast<uint8_t>(b[i + 1]))));
    return std::make_unique<cTagValue>(text);
  }
  badType(s, type);
  return nullptr;
}

// Takes the first triple of the element and ignores whatever follows it.
std::unique_ptr<cTagValue> readXYZ(sTagIO& io, uint32_t) {
  QDataStream& s = *io.stream;
  const uint32_t type = readTagBase(s);
  if (!type) return nullptr;
  if (type != kSigXyz && type != kTypeXyzLegacy) {
    badType(s, type);
    return nullptr;
  }
  const sXYZ v = readXYZNumber(s);
  if (!ok(s)) return nullptr;
  return std::make_unique<cTagValue>(v);
}

std::unique_ptr<cTagValue> readSf32(sTagIO& io, uint32_t size) {
  QDataStream& s = *io.stream;
  const uint32_t type = readTagBase(s);
  if (!type) return nullptr;
  if (type != iccSig("sf32")) {
    badType(s, type);
    return nullptr;
  }
  // The head and nine numbers take 8 + 36 = 44 bytes. Up to 11 more are tolerated as padding, and
  // from 56 on there would be room for three further numbers.
  if (size < 44 || size >= 56) {
    qCCritical(lcCmm, "Bad array size of %lu entries.\n", static_cast<unsigned long>(size / 12));
    markCorrupt(s);
    return nullptr;
  }
  sAdaptationMatrix m;
  for (float& v : m.m) v = readS15Fixed16(s);
  if (!ok(s)) return nullptr;
  return std::make_unique<cTagValue>(m);
}

std::unique_ptr<cTagValue> readCurveTag(sTagIO& io, uint32_t size) {
  sCurve c;
  // size counts from the start of the element, head included, which is how readCurveElement
  // measures the available bytes.
  if (!readCurveElement(io, c, size)) return nullptr;
  return std::make_unique<cTagValue>(std::move(c));
}

std::unique_ptr<cTagValue> readLutTag(sTagIO& io, uint32_t size) {
  // The LUT is created inside the tag value and filled in place, so its tables are not copied
  // afterwards. On failure the half-filled value is dropped.
  auto v = std::make_unique<cTagValue>(cLUT());
  if (!readLutElement(io, size, std::get<cLUT>(*v))) return nullptr;
  return v;
}

std::unique_ptr<cTagValue> readChrm(sTagIO& io, uint32_t) {
  QDataStream& s = *io.stream;
  const uint32_t type = readTagBase(s);
  if (!type) return nullptr;
  if (type != iccSig("chrm")) {
    badType(s, type);
    return nullptr;
  }
  quint16 channels = 0, colorant = 0;
  s >> channels >> colorant;
  if (!ok(s)) return nullptr;
  // sChromaticities is filled with exactly three points, so any other channel count is refused.
  // The file gives x and y alone, and Y is set to 1.
  if (channels != 3) {
    qCCritical(lcCmm, "Bad channels count %d.\n", channels);
    markCorrupt(s);
    return nullptr;
  }
  sChromaticities c;
  for (sxyY& p : c.c) {
    p.x = readS15Fixed16(s);
    p.y = readS15Fixed16(s);
    p.Y = 1.0f;
  }
  if (!ok(s)) return nullptr;
  return std::make_unique<cTagValue>(c);
}

// The words are year, month, day, hour, minute and second, taken as local time. Impossible values
// are not rejected here and give an invalid QDateTime.
QDateTime dateFromWords(const uint16_t* w) {
  return QDateTime(QDate(w[0], w[1], w[2]), QTime(w[3], w[4], w[5], 0), Qt::LocalTime);
}

std::unique_ptr<cTagValue> readDtim(sTagIO& io, uint32_t) {
  QDataStream& s = *io.stream;
  const uint32_t type = readTagBase(s);
  if (!type) return nullptr;
  if (type != iccSig("dtim")) {
    badType(s, type);
    return nullptr;
  }
  uint16_t w[6];
  for (uint16_t& v : w) s >> v;
  if (!ok(s)) return nullptr;
  return std::make_unique<cTagValue>(dateFromWords(w));
}

std::unique_ptr<cTagValue> readRaw(sTagIO& io, uint32_t size) {
  // Ends the program, so an empty tag must be filtered out before it gets here.
  if (size == 0) qFatal("create_sUnknownTag: Block size not defined\n");
  sUnknownTag t;
  t.size = size;
  t.bytes = QByteArray(static_cast<int>(size), '\0');
  const int got = io.stream->readRawData(t.bytes.data(), static_cast<int>(size));
  // A short read is accepted: size keeps the announced length and the missing tail stays zero.
  // Null is returned when no byte at all could be read.
  if (got < 1) return nullptr;
  return std::make_unique<cTagValue>(std::move(t));
}

// Unused signature slots are zero and are skipped by the lookup. The LUT row fills all ten, so
// another signature there needs a larger array.
struct sTagTypeHandler {
  uint32_t sigs[10];
  std::unique_ptr<cTagValue> (*read)(sTagIO&, uint32_t);
};

const sTagTypeHandler kHandlers[] = {
    {{iccSig("cprt"), iccSig("desc"), iccSig("dmdd"), iccSig("dmnd"), iccSig("targ"), iccSig("vued")}, readText},
    {{iccSig("bXYZ"), iccSig("gXYZ"), iccSig("rXYZ"), iccSig("wtpt"), iccSig("bkpt")}, readXYZ},
    {{iccSig("chad")}, readSf32},
    {{iccSig("rTRC"), iccSig("gTRC"), iccSig("bTRC"), iccSig("kTRC")}, readCurveTag},
    {{iccSig("A2B0"), iccSig("A2B1"), iccSig("A2B2"), iccSig("B2A0"), iccSig("B2A1"), iccSig("B2A2"), iccSig("gamt"),
      iccSig("pre0"), iccSig("pre1"), iccSig("pre2")},
     readLutTag},
    {{iccSig("chrm")}, readChrm},
    {{iccSig("calt")}, readDtim},
};

}  // namespace

// The factor is 1/65536, so a raw value of 63190 reads as about 0.9642.
float readS15Fixed16(QDataStream& s) {
  qint32 v = 0;
  s >> v;
  return static_cast<float>(v) * 1.5258789e-5f;
}

// Bytes widen by 257, which maps 0 to 0, 0x80 to 0x8080 and 255 to 65535. On failure the stream
// carries an error status, and dst may be partly overwritten in the 16-bit case.
bool readWords(QDataStream& s, uint16_t* dst, size_t n, bool eightBit) {
  if (!ok(s)) return false;
  const size_t bytes = eightBit ? n : 2 * n;
  // readRawData takes an int length, and a larger count would be cut by the cast.
  if (bytes > static_cast<size_t>(std::numeric_limits<int>::max())) {
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
  }
  if (eightBit) {
    std::vector<uint8_t> raw(n);
    if (s.readRawData(reinterpret_cast<char*>(raw.data()), static_cast<int>(n)) != static_cast<int>(n)) {
      s.setStatus(QDataStream::ReadPastEnd);
      return false;
    }
    for (size_t i = 0; i < n; ++i) dst[i] = static_cast<uint16_t>(raw[i] * 257);
    return true;
  }
  if (s.readRawData(reinterpret_cast<char*>(dst), static_cast<int>(bytes)) != static_cast<int>(bytes)) {
    s.setStatus(QDataStream::ReadPastEnd);
    return false;
  }
  // The words were read straight into dst and are converted in place to the byte order of the
  // host.
  qFromBigEndian<uint16_t>(dst, static_cast<qsizetype>(n), dst);
  return true;
}

sXYZ readXYZNumber(QDataStream& s) {
  sXYZ v;
  v.X = readS15Fixed16(s);
  v.Y = readS15Fixed16(s);
  v.Z = readS15Fixed16(s);
  normalizeXYZ(v);
  return v;
}

// Reads the fields strictly in file order, with nothing skipped or sought, so a changed or
// reordered read shifts all that follow.
bool readIccHeader(QDataStream& s, sIccHeader& h) {
  s >> h.size >> h.cmmType >> h.version >> h.deviceClass >> h.colorSpace >> h.pcs;
  for (uint16_t& w : h.date) s >> w;
  s >> h.magic >> h.platform >> h.flags >> h.manufacturer >> h.model >> h.attributes >> h.attributes2 >>
      h.renderingIntent;
  h.illuminant = readXYZNumber(s);
  s >> h.creator;
  s.readRawData(reinterpret_cast<char*>(h.profileId), 16);
  char reserved[28];
  if (s.readRawData(reserved, 28) != 28 && ok(s)) s.setStatus(QDataStream::ReadPastEnd);
  if (!ok(s) || h.magic != kSigMagic) {
    qCCritical(lcCmm, "Corrupted profile header\n");
    // Whether the data ran out or the magic number is wrong, the caller sees the same corrupt
    // status; without the reset an earlier status would stay in force.
    s.resetStatus();
    markCorrupt(s);
    return false;
  }
  return true;
}

// Returns an index into kHandlers or -1. The index is also what rowDependsOnSignature takes.
int tagHandlerRow(uint32_t sig) {
  for (size_t row = 0; row < std::size(kHandlers); ++row)
    for (uint32_t s : kHandlers[row].sigs)
      if (s != 0 && s == sig) return static_cast<int>(row);
  return -1;
}

// LUT elements are adjusted by tag signature as well as content, for example in the Lab scaling of
// 8-bit tables. The same bytes can therefore decode differently under A2B0 and B2A0, and one
// decoded value cannot stand for both.
bool rowDependsOnSignature(int row) {
  return row >= 0 && kHandlers[row].read == readLutTag;
}

std::unique_ptr<cTagValue> callTagHandler(sTagIO& io, uint32_t size) {
  const int row = tagHandlerRow(io.sig);
  return row < 0 ? readRaw(io, size) : kHandlers[row].read(io, size);
}

// Reads a curve from the current position, as a whole tag or as one of several inside a LUT.
// available counts from the first byte of the element's head.
bool readCurveElement(sTagIO& io, sCurve& curve, qint64 available) {
  QDataStream& s = *io.stream;
  const uint32_t type = readTagBase(s);
  if (!type) return false;
  if (type == iccSig("curv") || type == kTypeCurvLegacy) {
    quint32 count = 0;
    s >> count;
    if (!ok(s)) return false;
    if (count >= 65536) {
      qCCritical(lcCmm, "Too large curve table: %d items.\n", static_cast<int>(count));
      markCorrupt(s);
      return false;
    }
    // The 12 bytes are the head and the count. The test comes before the table is allocated.
    if (12 + 2 * static_cast<qint64>(count) > available) {
      s.setStatus(QDataStream::ReadPastEnd);
      return false;
    }
    curve = sCurve();
    if (count == 0) {
      // No entries means the identity, written as a two-sample ramp so that the table is not
      // empty.
      curve.samples = {0, 65535};
    } else if (count == 1) {
      quint16 g = 0;
      s >> g;
      if (!ok(s)) return false;
      // A single entry is an exponent with 8 fraction bits: 563 / 256 is about 2.2.
      const float gamma = static_cast<float>(g) / 256.0f;
      buildParametric(curve, 4096, 1, &gamma);
    } else {
      curve.samples.resize(count);
      if (!readWords(s, curve.samples.data(), count, false)) return false;
    }
    updateHash(curve);
    return true;
  }
  if (type == iccSig("para")) {
    quint16 fn = 0, reserved = 0;
    s >> fn >> reserved;
    if (!ok(s)) return false;
    // Has to precede buildParametric, which ends the program on an unknown type. Function numbers
    // 0..4 map to types 1..5, so function 3 becomes type 4 and reads five parameters.
    if (fn > 4) {
      qCCritical(lcCmm, "Unknown parametric curve type '%d' found.\n", fn);
      markCorrupt(s);
      return false;
    }
    const int n = parametricParamCount(fn + 1);
    float p[7] = {};
    for (int i = 0; i < n; ++i) p[i] = readS15Fixed16(s);
    if (!ok(s)) return false;
    curve = sCurve();
    buildParametric(curve, 4096, fn + 1, p);
    return true;
  }
  badType(s, type);
  return false;
}

}  // namespace Tavro::CMM
