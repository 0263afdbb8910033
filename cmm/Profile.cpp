/*
 * Fills a profile from big-endian ICC bytes and keeps its derived values in step with its tags.
 * Both loaders end in read(), which takes the header fields, checks the whole tag directory, then
 * parses each element through its tag handler into m_tags. Only after that does it equalize the
 * three TRC curves and compute the media points, since both steps need the complete tag set. The
 * typed setters serve profiles built in code and refresh the media points themselves.
 */
#include "cmm/Profile.h"

#include "cmm/CmmLog.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <vector>

namespace Tavro::CMM {

namespace {

constexpr uint32_t kSigWtpt = iccSig("wtpt");
constexpr uint32_t kSigBkpt = iccSig("bkpt");
constexpr uint32_t kSigChad = iccSig("chad");
constexpr int kHeaderSize = 128;
constexpr int kDirectoryEntrySize = 12;

// The tags updateMediaPoints() depends on, 'chad' by way of chromaticAdaptation(). A tag newly
// used there must be added here, or setting it would leave mediaWhite and mediaBlack stale.
bool touchesMediaPoints(uint32_t sig) {
  return sig == kSigWtpt || sig == kSigBkpt || sig == kSigChad;
}

// One directory row as stored: three 32-bit words, the 12 bytes of kDirectoryEntrySize.
struct DirEntry {
  uint32_t sig, offset, size;
};

}  // namespace

cProfile::cProfile() : created(QDateTime::currentDateTime()) {}

cProfile::~cProfile() = default;

bool cProfile::load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    qCCritical(lcCmm, "%s",
               qUtf8Printable(QStringLiteral("Failed to open file %1: %2\n").arg(fileName, file.errorString())));
    return false;
  }
  QDataStream s(&file);
  s.setByteOrder(QDataStream::BigEndian);
  return read(s, fileName);
}

bool cProfile::loadFromMemory(const void* data, size_t size) {
  // A larger size would turn negative in the cast to int, and QByteArray then measures the data as
  // a null-terminated string. With size 0 the header read fails and the result is false.
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) size = 0;  // no profile is that large
  QByteArray bytes(static_cast<const char*>(data), static_cast<int>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  QDataStream s(&buffer);
  s.setByteOrder(QDataStream::BigEndian);
  return read(s, QStringLiteral("MemoryBlock"));
}

// Tag offsets are sought from the start of the device, so the stream must stand at position 0 on
// entry. Header fields are stored before the directory is checked, so a false result can leave the
// profile partly filled.
bool cProfile::read(QDataStream& s, const QString& name) {
  sIccHeader h;
  readIccHeader(s, h);
  if (s.status() != QDataStream::Ok || h.size < static_cast<uint32_t>(kHeaderSize)) {
    // QDataStream ignores setStatus() while an error is already set, so the status is reset first
    // to report every bad header as corrupt data.
    s.resetStatus();
    s.setStatus(QDataStream::ReadCorruptData);
    qCCritical(lcCmm, "%s", qUtf8Printable(QStringLiteral("Invalid '") + name + QStringLiteral("' profile header\n")));
    return false;
  }

  deviceClass = h.deviceClass;
  colorSpace = h.colorSpace;
  pcs = h.pcs;
  renderingIntent = h.renderingIntent;
  version = h.version;
  flags = h.flags;
  attributes = h.attributes;
  cmmType = h.cmmType;
  platform = h.platform;
  manufacturer = h.manufacturer;
  model = h.model;
  creator = h.creator;
  created = QDateTime(QDate(h.date[0], h.date[1], h.date[2]), QTime(h.date[3], h.date[4], h.date[5], 0), Qt::LocalTime);
  illuminant = h.illuminant;
  std::copy(h.profileId, h.profileId + 16, profileId);

  // Keeps an error the stream already carries and logs only when it had none. Always returns
  // false, so callers can return its result directly.
  auto corrupt = [&]() {
    if (s.status() == QDataStream::Ok) {
      s.setStatus(QDataStream::ReadCorruptData);
      qCCritical(lcCmm, "%s",
                 qUtf8Printable(QStringLiteral("Corrupted '") + name + QStringLiteral("' profile structure\n")));
    }
    return false;
  };

  QIODevice* device = s.device();
  // Tags must lie inside both the size the header claims and the bytes given.
  const int64_t limit = std::min<int64_t>(h.size, device->size());
  qint32 count = 0;
  s >> count;
  if (s.status() != QDataStream::Ok) return corrupt();
  if (count < 0 || kHeaderSize + 4 + int64_t(kDirectoryEntrySize) * count > limit + 4) return corrupt();

  std::vector<DirEntry> entries(static_cast<size_t>(count));
  for (DirEntry& e : entries) s >> e.sig >> e.offset >> e.size;
  if (s.status() != QDataStream::Ok) return corrupt();
  for (size_t i = 0; i < entries.size(); ++i) {
    const DirEntry& e = entries[i];
    // The sum is made in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits
    // and pass the limit.
    if (e.offset < static_cast<uint32_t>(kHeaderSize) || e.size == 0 || int64_t(e.offset) + e.size > limit) {
      qCCritical(lcCmm, "Invalid icTags%d[%p], offset: %d, size: %d\n", static_cast<int>(i + 1),
                 static_cast<const void*>(&e), static_cast<int>(e.offset), static_cast<int>(e.size));
      return corrupt();
    }
  }

  // Entries that share one element (three identical TRCs, say) are read once
  // and copied, unless what is read depends on the tag signature.
  std::map<std::pair<uint32_t, uint32_t>, std::pair<int, uint32_t>> readElements;
  for (const DirEntry& e : entries) {
    const int row = tagHandlerRow(e.sig);
    const auto shared = readElements.find({e.offset, e.size});
    // The handler row must match too, because the same bytes under a signature with another
    // handler may parse to a different type.
    if (shared != readElements.end() && shared->second.first == row && !rowDependsOnSignature(row)) {
      if (const cTagValue* earlier = findTag(shared->second.second)) {
        // A deep copy gives each signature its own value, so changing one tag later leaves the
        // others alone.
        setTag(e.sig, std::make_unique<cTagValue>(*earlier), true);
        continue;
      }
    }
    if (!device->seek(e.offset)) break;
    // The reader sees only the element's own bytes, so nothing it reads or
    // allocates can reach past the element.
    QByteArray element = device->read(e.size);
    if (element.size() != static_cast<int>(e.size)) break;
    QBuffer buffer(&element);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream es(&buffer);
    es.setByteOrder(QDataStream::BigEndian);
    sTagIO io{this, &es, e.sig, e.offset};
    std::unique_ptr<cTagValue> value = callTagHandler(io, e.size);
    if (!value) {
      if (es.status() != QDataStream::Ok) s.setStatus(es.status());
      return corrupt();
    }
    // Deferred, because 'chad' may follow 'wtpt' in the directory; updateMediaPoints() runs once
    // after the loop.
    setTag(e.sig, std::move(value), true);
    readElements[{e.offset, e.size}] = {row, e.sig};
  }

  if (count < 1) return corrupt();
  equalizeShaperCurves();
  updateMediaPoints();
  return true;
}

void cProfile::equalizeShaperCurves() {
  // A matrix-shaper evaluates its three curves with one index range, so they
  // must share one sample count.
  const uint32_t sigs[3] = {iccSig("rTRC"), iccSig("gTRC"), iccSig("bTRC")};
  sCurve* curves[3];
  for (int k = 0; k < 3; ++k) {
    auto it = m_tags.find(sigs[k]);
    curves[k] = it == m_tags.end() ? nullptr : std::get_if<sCurve>(it->second.get());
    // A missing tag, or one holding another type than sCurve, leaves all three as they are.
    if (!curves[k]) return;
  }
  if (curves[0]->samples.size() == curves[1]->samples.size() && curves[1]->samples.size() == curves[2]->samples.size())
    return;
  // The curves live in separate tag objects while equalizeCurveLengths() takes one array, so they
  // are copied into a set and moved back in place.
  sCurve set[3] = {*curves[0], *curves[1], *curves[2]};
  equalizeCurveLengths(set, 3);
  for (int k = 0; k < 3; ++k) *curves[k] = std::move(set[k]);
}

const cTagValue* cProfile::findTag(uint32_t sig) const {
  auto it = m_tags.find(sig);
  return it == m_tags.end() ? nullptr : it->second.get();
}

// Replaces the whole tag object, so pointers got earlier from findTag() or tagAs() for this
// signature dangle. With deferUpdate the caller must run updateMediaPoints() itself.
void cProfile::setTag(uint32_t sig, std::unique_ptr<cTagValue> value, bool deferUpdate) {
  m_tags[sig] = std::move(value);
  if (!deferUpdate && touchesMediaPoints(sig)) updateMediaPoints();
}

// Assigns in place when the tag already holds a T, which keeps earlier pointers to it valid; a tag
// of another type is replaced by a new object.
template <class T>
void cProfile::setTypedTag(uint32_t sig, const T& value) {
  auto it = m_tags.find(sig);
  if (it != m_tags.end() && std::holds_alternative<T>(*it->second))
    std::get<T>(*it->second) = value;
  else
    m_tags[sig] = std::make_unique<cTagValue>(value);
  if (touchesMediaPoints(sig)) updateMediaPoints();
}

void cProfile::setTextTag(uint32_t sig, const QString& text) {
  setTypedTag(sig, text);
}
void cProfile::setXYZTag(uint32_t sig, const sXYZ& xyz) {
  setTypedTag(sig, xyz);
}
void cProfile::setCurveTag(uint32_t sig, const sCurve& curve) {
  setTypedTag(sig, curve);
}
void cProfile::setChromaticityTag(uint32_t sig, const sChromaticities& c) {
  setTypedTag(sig, c);
}
void cProfile::setLutTag(uint32_t sig, const cLUT& lut) {
  setTypedTag(sig, lut);
}

// A 'chad' tag wins over any computed matrix. Without one, monitor profiles and those with flag
// bit 0 get a matrix made from mediaWhite and illuminant, and the rest get the identity, as do
// those where adaptationMatrix() fails.
bool cProfile::chromaticAdaptation(sMat3& out) const {
  if (const auto* chad = tagAs<sAdaptationMatrix>(kSigChad)) {
    out = chad->m;
    return true;
  }
  out = kIdentity3;
  if (deviceClass == kSigMonitor || (flags & 1u)) {
    sMat3 m;
    if (adaptationMatrix(m, mediaWhite, illuminant)) out = m;
  }
  return true;
}

// Starts from the tag values on each call, so repeated calls don't apply the inverse twice. It
// also reads version, deviceClass, flags and illuminant, whose direct assignment triggers no
// update.
void cProfile::updateMediaPoints() {
  const auto* w = tagAs<sXYZ>(kSigWtpt);
  const auto* b = tagAs<sXYZ>(kSigBkpt);
  // Must be set before chromaticAdaptation() is called below, which may build its matrix from
  // mediaWhite.
  mediaWhite = w ? *w : kD50;
  mediaBlack = b ? *b : sXYZ{0, 0, 0};
  if (isVersion4()) {
    sMat3 chad, inverse;
    chromaticAdaptation(chad);
    // A singular matrix leaves the tag values as they are.
    if (mat3Inverse(chad, inverse)) {
      mediaWhite = mat3Apply(inverse, mediaWhite);
      mediaBlack = mat3Apply(inverse, mediaBlack);
    }
  }
}

// Maps a colour space signature to a small code, or 0 when it is unknown. Signatures are compared
// with their padding, so 'Lab' needs its trailing space.
int cProfile::colorSpaceCode(uint32_t cs) {
  switch (cs) {
  case iccSig("XYZ "): return 3;
  case iccSig("Lab "): return 4;
  case iccSig("GRAY"): return 5;
  case iccSig("RGB "): return 6;
  case iccSig("CMY "): return 7;
  case iccSig("CMYK"): return 8;
  case iccSig("YCbr"): return 9;
  case iccSig("Luv "): return 10;
  case iccSig("LuvK"): return 11;
  case iccSig("HSV "): return 12;
  case iccSig("HLS "): return 13;
  case iccSig("Yxy "): return 14;
  }
  const uint32_t head = cs & 0xFFFFFF00u;
  const uint32_t last = cs & 0xFFu;
  // Accepts only the digits 6 to F; fewer channels give -1 here and so code 0.
  auto hexDigit = [](uint32_t c) -> int {
    if (c >= '6' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
  };
  if (head == (iccSig("MCH1") & 0xFFFFFF00u)) {
    const int d = hexDigit(last);
    // 'MCH6' gives 6 + 9 = 15 and 'MCHF' gives 24, following on from the 14 of 'Yxy '.
    if (d >= 6) return d + 9;
  }
  // 'nCLR': the digit comes first.
  if ((cs & 0x00FFFFFFu) == (iccSig("1CLR") & 0x00FFFFFFu)) {
    // The top byte holds the digit here, so '6CLR' gives 15 as well, the same code as 'MCH6'.
    const int d = hexDigit(cs >> 24);
    if (d >= 6) return d + 9;
  }
  return 0;
}

}  // namespace Tavro::CMM
