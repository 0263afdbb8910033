#include "master/ImageFile.h"

#include "master/CarriedMetadata.h"
#include "master/Exif.h"
#include "master/JpegCoding.h"
#include "master/OutputFile.h"
#include "master/PngFile.h"
#include "master/PngReader.h"
#include "master/TiffFile.h"
#include "master/TiffPages.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace Tavro::Master {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string fileHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot open: " + std::string(std::strerror(errno)));
  std::string head(32, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  return head;
}

// The JPEG decoder's own words: it carries on after missing or corrupt
// data (filling the rest with grey) and only warns through the toolkit's
// messages, and it says why it failed only there (the reader's own error
// is "Unknown error"). Its messages are watched while it reads: a failure
// quotes the decoder, and what a read that went well said goes on as
// before.
class DecoderWarnings {
public:
  // The decoder warns in the default category: logging rules that silence
  // it (the user's, or an application's in the same process) must not hide
  // damage, so its warnings are on while the watch lasts; those the rules
  // had silenced still go nowhere.
  DecoderWarnings()
      : m_lock(s_mutex),
        m_thread(std::this_thread::get_id()),
        m_warningsWereOn(QLoggingCategory::defaultCategory()->isWarningEnabled()) {
    s_current = this;
    s_previous = qInstallMessageHandler(handler);
    QLoggingCategory::defaultCategory()->setEnabled(QtWarningMsg, true);
  }
  ~DecoderWarnings() {
    QLoggingCategory::defaultCategory()->setEnabled(QtWarningMsg, m_warningsWereOn);
    qInstallMessageHandler(s_previous);
    s_current = nullptr;
  }
  DecoderWarnings(const DecoderWarnings&) = delete;
  DecoderWarnings& operator=(const DecoderWarnings&) = delete;

  // The first warning that says the data is damaged; empty when none did.
  const std::string& damage() const { return m_damage; }
  // The decoder's last word, to quote when it failed; empty when it said
  // nothing.
  std::string lastWord() const {
    if (m_held.empty()) return {};
    return m_held.back().toStdString();
  }
  // Passes on what the decoder said, for a read that went well.
  void passOn() {
    if (!m_warningsWereOn) return;
    const QMessageLogContext context(nullptr, 0, nullptr, "default");
    for (const QString& text : m_held)
      if (const QtMessageHandler previous = s_previous) previous(QtWarningMsg, context, text);
    m_held.clear();
  }

private:
  static bool saysDamaged(const QString& text) {
    return text.startsWith(QLatin1String("Corrupt JPEG data")) ||
           text.startsWith(QLatin1String("Premature end of JPEG file"));
  }
  // Other messages, and those of other threads, go on as before.
  static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    DecoderWarnings* self = s_current;
    if (self && type == QtWarningMsg && std::this_thread::get_id() == self->m_thread &&
        (!context.category || std::strcmp(context.category, "default") == 0)) {
      if (saysDamaged(text)) {
        if (self->m_damage.empty()) self->m_damage = text.toStdString();
        return;
      }
      self->m_held.push_back(text);
      return;
    }
    if (const QtMessageHandler previous = s_previous) previous(type, context, text);
  }

  static std::mutex s_mutex;
  static std::atomic<DecoderWarnings*> s_current;
  static std::atomic<QtMessageHandler> s_previous;
  std::lock_guard<std::mutex> m_lock;
  std::thread::id m_thread;
  bool m_warningsWereOn;
  std::string m_damage;
  QStringList m_held;
};

std::mutex DecoderWarnings::s_mutex;
std::atomic<DecoderWarnings*> DecoderWarnings::s_current{nullptr};
std::atomic<QtMessageHandler> DecoderWarnings::s_previous{nullptr};

// The signature, then the IHDR chunk, which always comes first.
bool looksLikePng(const std::string& head) {
  return head.size() >= 26 && head.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 && head.compare(12, 4, "IHDR") == 0;
}

bool looksLikeJpeg(const std::string& head) {
  return head.size() >= 3 && head.compare(0, 3, "\xFF\xD8\xFF", 3) == 0;
}

// What a JPEG says of its image beside its samples and coding.
void describeJpeg(const std::string& path, HostImage& image) {
  image.stored.jpegExif = readJpegExifSegment(path);
  image.stored.orientation = exifOrientation(image.stored.jpegExif);
  image.stored.jpegSegments = readDescribingJpegSegments(path);
}

// The samples of the toolkit's picture in the image's planes: grey or RGB,
// with or without alpha, 8 bits (all that JPEG holds).
void takePicture(const QImage& img, HostImage& image) {
  const int w = image.width;
  const bool grey = image.colorMode == HostGrey;
  if (grey && !image.hasAlpha) {
    const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y) std::memcpy(image.row(HostGreyChannel, y), g.constScanLine(y), size_t(w));
    return;
  }
  const QImage c = img.convertToFormat(QImage::Format_RGBA8888);
  // Plane s takes sample s of each RGBA pixel (grey its red), the alpha
  // plane the alpha.
  const std::vector<uint8_t> codes = image.channels();
  const size_t colours = codes.size() - (image.hasAlpha ? 1 : 0);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = c.constScanLine(y);
    for (size_t s = 0; s < codes.size(); ++s) {
      uint8_t* out = image.row(codes[s], y);
      const size_t from = s < colours ? s : 3;
      for (int x = 0; x < w; ++x) out[x] = in[4 * size_t(x) + from];
    }
  }
}

// The toolkit's decoding of a JPEG, refused where the decoder says the data
// is damaged (it would carry on, filling the rest with grey).
QImage decodeJpegPicture(const std::string& path, uint64_t maxPixels) {
  // Opened by the name's own bytes: the toolkit would take them for UTF-8,
  // and a name in another encoding would open nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(path, "cannot open: " + std::string(std::strerror(errno)));
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    fail(path, "cannot open: " + file.errorString().toStdString());
  }
  QImageReader reader(&file, QByteArray("jpeg"));
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  DecoderWarnings decoder;
  // The decoder's word first, the reader's only when it said none.
  auto why = [&] {
    const std::string word = decoder.lastWord();
    return word.empty() ? reader.errorString().toStdString() : word;
  };
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) fail(path, "cannot read the image (" + why() + ")");
  if (uint64_t(size.width()) * uint64_t(size.height()) > maxPixels)
    fail(path, "image too large (" + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                   " pixels; at most " + std::to_string(maxPixels) + " are read)");
  const QImage img = reader.read();
  if (!img.isNull() && !decoder.damage().empty())
    fail(path, "the image data is damaged or incomplete (" + decoder.damage() + ")");
  if (img.isNull()) fail(path, "cannot read the image (" + why() + ")");
  if (img.size() != size) fail(path, "cannot read the image (its size changed while decoding)");
  decoder.passOn();
  return img;
}

HostImage readJpegImage(const std::string& path, const std::string& head, uint64_t maxPixels) {
  // Only the decoders the launcher means to use: the toolkit would otherwise
  // take any format it has a plug-in for.
  if (!looksLikeJpeg(head)) fail(path, "not a PNG, JPEG or TIFF file");
  // A JPEG's coding and its profile as the file holds it, also one the
  // toolkit cannot read: the checks warn of it, and it goes back as it came.
  std::string jpegProfile;
  std::optional<JpegCoding> jpegCoding = readJpegCoding(path, &jpegProfile);
  HostImage image;
  if (jpegCoding && jpegCoding->inks) {
    // The toolkit would turn inks into colours.
    const std::string problem = decodeInkJpeg(path, *jpegCoding, maxPixels, image);
    if (!problem.empty()) fail(path, problem);
  } else {
    const QImage img = decodeJpegPicture(path, maxPixels);
    image.width = img.width();
    image.height = img.height();
    image.hasAlpha = img.hasAlphaChannel();
    const bool grey = img.format() == QImage::Format_Grayscale8 || img.format() == QImage::Format_Grayscale16 ||
                      img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB;
    image.colorMode = grey ? HostGrey : HostRGB;
    image.allocate();
    takePicture(img, image);
  }
  image.iccProfile = std::move(jpegProfile);
  image.stored.jpeg = std::move(jpegCoding);
  describeJpeg(path, image);
  return image;
}

// An 8-bit picture of the image for the JPEG writer, 16-bit samples
// rounded to the nearest 8-bit level, with the image's profile.
QImage toJpegPicture(const HostImage& image) {
  const int w = image.width;
  const bool grey = image.colorMode == HostGrey;
  QImage out;
  if (grey) {
    out = QImage(w, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y) image.eightBitRow(HostGreyChannel, y, out.scanLine(y), 1);
  } else {
    out = QImage(w, image.height, QImage::Format_RGBX8888);
    out.fill(Qt::white);  // the X bytes
    for (int y = 0; y < image.height; ++y) {
      uint8_t* o = out.scanLine(y);
      image.eightBitRow(HostRed, y, o, 4);
      image.eightBitRow(HostGreen, y, o + 1, 4);
      image.eightBitRow(HostBlue, y, o + 2, 4);
    }
  }
  if (!image.iccProfile.empty()) {
    const QColorSpace space =
        QColorSpace::fromIccProfile(QByteArray(image.iccProfile.data(), int(image.iccProfile.size())));
    if (space.isValid()) out.setColorSpace(space);
  }
  // The JFIF density is set in the coded file (writeKind): the toolkit's
  // coder knows dots an inch only.
  return out;
}

}  // namespace

ImageFileKind imageKindForName(const std::string& path) {
  const std::string l = lower(path);
  if (endsWith(l, ".png")) return ImageFileKind::Png;
  if (endsWith(l, ".jpg") || endsWith(l, ".jpeg")) return ImageFileKind::Jpeg;
  if (endsWith(l, ".tif") || endsWith(l, ".tiff")) return ImageFileKind::Tiff;
  return ImageFileKind::Unknown;
}

std::string whyNotWritable(const HostImage& image, ImageFileKind kind) {
  switch (kind) {
  case ImageFileKind::Tiff: return {};
  case ImageFileKind::Unknown: return "unknown output format; name the file .png, .jpg or .tif";
  case ImageFileKind::Png:
  case ImageFileKind::Jpeg:
    if (image.colorMode == HostCMYK && kind == ImageFileKind::Png)
      return "a CMYK image cannot be written as PNG; name the file .tif or .jpg";
    if (image.colorMode != HostGrey && image.colorMode != HostRGB && image.colorMode != HostCMYK)
      return std::string("a ") + HostImage::colorModeName(image.colorMode) +
             " image cannot be written as PNG or JPEG; name the file .tif";
    if (image.bytesPerChannel == 4) return "a float image cannot be written as PNG or JPEG; name the file .tif";
    if (!image.keptChannels.empty())
      return "an image with extra channels cannot be written as PNG or JPEG; name the file .tif";
    if (kind == ImageFileKind::Jpeg && image.hasAlpha)
      return "an image with alpha cannot be written as JPEG; name the file .png or .tif";
    if (const TiffPages* pages = image.stored.tiffPages.get())
      return "the TIFF has " + std::to_string(pages->count() + 1) +
             " pages, and only a TIFF file keeps the pages after the first; name the file .tif";
    return {};
  }
  return {};
}

std::string whyNotWrittenOverItself(const HostImage& image) {
  const StoredForm& stored = image.stored;
  if (stored.tiff && !stored.tiff->pagesLost.empty())
    return "this is the image itself, and " + stored.tiff->pagesLost +
           " of it cannot be read: the written file would be without them; name another output file";
  if (!stored.undecoded.empty())
    return "this is the image itself, and part of its picture cannot be decoded (see the warning above): the "
           "written file would keep only what was; name another output file";
  if (!stored.leftOut.empty())
    return "this is the image itself, and the written file would be without what the warning" +
           std::string(stored.leftOut.size() == 1 ? " above names" : "s above name") + "; name another output file";
  return {};
}

std::string foreignProfileSpace(const HostImage& image) {
  // Bytes 16 to 19 of an ICC profile's header: the colour space of its data;
  // 36 to 39 the profile file signature. Bytes without the signature are no
  // profile for any space: the profile check calls them unreadable.
  constexpr size_t kSpaceAt = 16, kSignatureAt = 36, kHeaderBytes = 128;
  if (image.iccProfile.size() < kHeaderBytes || image.iccProfile.compare(kSignatureAt, 4, "acsp") != 0) return {};
  const std::string space = image.iccProfile.substr(kSpaceAt, 4);
  const char* own = nullptr;
  switch (image.colorMode) {
  case HostGrey: own = "GRAY"; break;
  case HostRGB: own = "RGB "; break;
  case HostCMYK: own = "CMYK"; break;
  case HostLab: own = "Lab "; break;
  default: return {};
  }
  if (space == own) return {};
  std::string shown;
  for (char c : space) shown += (c >= 0x21 && c <= 0x7E) ? c : c == ' ' ? ' ' : '?';
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown.empty() ? "an unnamed colour space" : shown;
}

HostImage readImageFile(const std::string& path, uint64_t maxPixels, const ImageShaped& shaped,
                        const ImageReadProgress& progress) {
  // A folder opens and reads as nothing, which would pass for an empty file;
  // a FIFO that nobody writes to would block the open for ever, and a pipe
  // cannot be read twice (for its head, then whole).
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) fail(path, "this is a folder; name an image file");
    if (!S_ISREG(st.st_mode)) fail(path, "not a regular file (a pipe, a device or a socket); name an image file");
  }
  const std::string head = fileHead(path);
  if (head.empty()) fail(path, "empty file");
  HostImage image = looksLikeTiff(head)  ? readTiffFile(path, maxPixels, shaped)
                    : looksLikePng(head) ? readPngFile(path, maxPixels, shaped, progress)
                                         : readJpegImage(path, head, maxPixels);
  // The engine, its window and its tools see the picture upright.
  image.turn(image.stored.orientation);
  return image;
}

namespace {

// Writes a coded JPEG with the segments that describe the image: a JPEG
// read keeps its Exif segment, one from elsewhere gets one that says only
// its orientation. Answers note.
std::string writeJpegWithSegments(const HostImage& image, const std::string& file, OutputFile& out,
                                  const std::string& note) {
  std::string exif = image.stored.jpegExif;
  if (exif.empty() && image.stored.orientation != 0)
    exif = kExifHeader + exifBlockForOrientation(image.stored.orientation);
  std::vector<JpegSegment> segments;
  if (!exif.empty()) segments.push_back({0xE1, exif});
  segments.insert(segments.end(), image.stored.jpegSegments.begin(), image.stored.jpegSegments.end());
  out.write(withJpegSegments(file, segments));
  return note;
}

// Writes the file in the kind the output's name asks for; a note for the
// user, or empty.
std::string writeKind(const HostImage& image, ImageFileKind kind, OutputFile& out,
                      const std::function<void(uint32_t, uint32_t)>& progress) {
  if (kind == ImageFileKind::Tiff) return writeTiffFile(image, out);
  if (kind == ImageFileKind::Png) {
    PngWriteSettings settings;
    settings.progress = progress;
    return writePng(image, out, settings);
  }
  // A JPEG read is coded as it came; any other image, or one whose coding
  // the coder refuses, at quality 95.
  std::string file, note;
  if (image.colorMode == HostCMYK) {
    std::string why;
    const JpegCoding* coding = image.stored.jpeg && image.stored.jpeg->inks ? &*image.stored.jpeg : nullptr;
    if (coding && !encodeInkJpeg(image, coding, image.iccProfile, file, why))
      note = "the read file's JPEG coding cannot be written (" + why + "); written at quality 95";
    if (file.empty() && !encodeInkJpeg(image, nullptr, image.iccProfile, file, why))
      fail(out.name(), "cannot write the image (" + why + ")");
    return writeJpegWithSegments(image, file, out, note);
  }
  const QImage picture = toJpegPicture(image);
  if (image.stored.jpeg && codesPicture(*image.stored.jpeg, picture)) {
    std::string why;
    if (!encodeJpeg(picture, *image.stored.jpeg, image.iccProfile, file, why))
      note = "the read file's JPEG coding cannot be written (" + why + "); written at quality 95";
  }
  if (file.empty()) {
    QBuffer coded;
    coded.open(QIODevice::WriteOnly);
    QImageWriter writer(&coded, "jpeg");
    writer.setQuality(95);
    if (!writer.write(picture)) fail(out.name(), "cannot write the image (" + writer.errorString().toStdString() + ")");
    file.assign(coded.data().constData(), size_t(coded.data().size()));
    const StoredForm& stored = image.stored;
    file = withJfifDensity(file, stored.jpegDensityUnit, stored.jpegXDensity, stored.jpegYDensity);
  }
  return writeJpegWithSegments(image, file, out, note);
}

}  // namespace

std::string writeImageFile(const HostImage& image, const std::string& path,
                           const std::function<void(uint32_t, uint32_t)>& progress) {
  // Refused before a file is made for it.
  if (const std::string why = whyNotWritable(image, imageKindForName(path)); !why.empty()) fail(path, why);
  OutputFile out(path);
  return writeImageFile(image, out, progress);
}

std::string writeImageFile(const HostImage& image, OutputFile& out,
                           const std::function<void(uint32_t, uint32_t)>& progress) {
  const ImageFileKind kind = imageKindForName(out.name());
  const std::string why = whyNotWritable(image, kind);
  if (!why.empty()) fail(out.name(), why);
  // What the read file said of its picture goes to the written format's
  // places for it; a copy of the image shares its planes.
  std::vector<std::string> notes;
  HostImage carried = image;
  carried.stored = storedFormFor(image, kind, notes);
  std::string note;
  if (image.stored.orientation >= 2) {
    // Back as the file had it, losslessly: the same pixels, moved back.
    carried.turn(HostImage::inverseOrientation(image.stored.orientation));
  }
  note = writeKind(carried, kind, out, progress);
  out.commit();
  for (const std::string& n : notes) note += (note.empty() ? "" : "\n") + n;
  return note;
}

}  // namespace Tavro::Master
