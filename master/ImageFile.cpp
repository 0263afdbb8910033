#include "master/ImageFile.h"

#include "master/OutputFile.h"
#include "master/PngChunks.h"
#include "master/PngGrey.h"
#include "master/TiffFile.h"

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
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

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

// PNG keeps its colour type and depth in the IHDR chunk, which always comes
// first; Qt hides them (grey with alpha loads as RGBA), so they are read here.
struct PngKind {
  bool isPng = false;
  int bitDepth = 8;
  int colorType = 2;
};

PngKind pngKind(const std::string& head) {
  static const char sig[] = "\x89PNG\r\n\x1a\n";
  PngKind k;
  if (head.size() >= 26 && head.compare(0, 8, sig, 8) == 0 && head.compare(12, 4, "IHDR") == 0) {
    k.isPng = true;
    k.bitDepth = static_cast<unsigned char>(head[24]);
    k.colorType = static_cast<unsigned char>(head[25]);
  }
  return k;
}

// The decoder's own word on damaged data: the JPEG decoder carries on
// after missing or corrupt data (filling the rest with grey) and only warns
// through the toolkit's messages, so its warnings are watched while it reads.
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

private:
  static bool saysDamaged(const QString& text) {
    return text.startsWith(QLatin1String("Corrupt JPEG data")) ||
           text.startsWith(QLatin1String("Premature end of JPEG file"));
  }
  // Other messages, and those of other threads, go on as before.
  static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    DecoderWarnings* self = s_current;
    if (self && type == QtWarningMsg && std::this_thread::get_id() == self->m_thread) {
      if (saysDamaged(text)) {
        if (self->m_damage.empty()) self->m_damage = text.toStdString();
        return;
      }
      if (!self->m_warningsWereOn && context.category && std::strcmp(context.category, "default") == 0) return;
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
};

std::mutex DecoderWarnings::s_mutex;
std::atomic<DecoderWarnings*> DecoderWarnings::s_current{nullptr};
std::atomic<QtMessageHandler> DecoderWarnings::s_previous{nullptr};

bool looksLikeJpeg(const std::string& head) { return head.size() >= 3 && head.compare(0, 3, "\xFF\xD8\xFF", 3) == 0; }

HostImage readQtImage(const std::string& path, const std::string& head, uint64_t maxPixels) {
  const PngKind png = pngKind(head);
  // Only the decoders the launcher means to use: the toolkit would otherwise
  // take any format it has a plug-in for.
  if (!png.isPng && !looksLikeJpeg(head)) fail(path, "not a PNG, JPEG or TIFF file");
  if (png.isPng) {
    const std::string problem = pngChunkProblem(path);
    if (!problem.empty()) fail(path, problem);
  }
  QImageReader reader(QString::fromStdString(path), png.isPng ? QByteArray("png") : QByteArray("jpeg"));
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty())
    fail(path, "cannot read the image (" + reader.errorString().toStdString() + ")");
  if (uint64_t(size.width()) * uint64_t(size.height()) > maxPixels)
    fail(path, "image too large (" + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                   " pixels; at most " + std::to_string(maxPixels) + " are read)");
  QImage img;
  {
    DecoderWarnings warnings;
    img = reader.read();
    if (!img.isNull() && !warnings.damage().empty())
      fail(path, "the image data is damaged or incomplete (" + warnings.damage() + ")");
  }
  if (img.isNull()) fail(path, "cannot read the image (" + reader.errorString().toStdString() + ")");
  if (img.size() != size) fail(path, "cannot read the image (its size changed while decoding)");

  HostImage image;
  image.width = img.width();
  image.height = img.height();
  image.hasAlpha = img.hasAlphaChannel();
  bool grey;
  if (png.isPng) {
    grey = png.colorType == 0 || png.colorType == 4;
    image.bytesPerChannel = png.bitDepth == 16 ? 2 : 1;
  } else {
    grey = img.format() == QImage::Format_Grayscale8 || img.format() == QImage::Format_Grayscale16 ||
           img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB;
    image.bytesPerChannel = (img.format() == QImage::Format_Grayscale16 || img.format() == QImage::Format_RGBX64 ||
                             img.format() == QImage::Format_RGBA64 || img.format() == QImage::Format_RGBA64_Premultiplied)
                                ? 2
                                : 1;
  }
  image.colorMode = grey ? HostGrey : HostRGB;
  if (png.isPng) {
    image.iccProfile = readPngIccProfile(path);
  } else if (img.colorSpace().isValid()) {
    const QByteArray icc = img.colorSpace().iccProfile();
    image.iccProfile.assign(icc.constData(), size_t(icc.size()));
  }
  image.allocate();

  const int w = image.width;
  if (image.bytesPerChannel == 1) {
    if (grey && !image.hasAlpha) {
      const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
      for (int y = 0; y < image.height; ++y) std::memcpy(image.row(HostGreyChannel, y), g.constScanLine(y), size_t(w));
    } else {
      const QImage c = img.convertToFormat(QImage::Format_RGBA8888);
      for (int y = 0; y < image.height; ++y) {
        const uint8_t* in = c.constScanLine(y);
        for (int x = 0; x < w; ++x) {
          if (grey) {
            image.row(HostGreyChannel, y)[x] = in[4 * x];
          } else {
            image.row(HostRed, y)[x] = in[4 * x];
            image.row(HostGreen, y)[x] = in[4 * x + 1];
            image.row(HostBlue, y)[x] = in[4 * x + 2];
          }
          if (image.hasAlpha) image.row(HostAlpha, y)[x] = in[4 * x + 3];
        }
      }
    }
  } else {
    if (grey && !image.hasAlpha) {
      const QImage g = img.convertToFormat(QImage::Format_Grayscale16);
      for (int y = 0; y < image.height; ++y)
        std::memcpy(image.row(HostGreyChannel, y), g.constScanLine(y), size_t(w) * 2);
    } else {
      const QImage c = img.convertToFormat(QImage::Format_RGBA64);
      for (int y = 0; y < image.height; ++y) {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(c.constScanLine(y));
        auto put = [&](uint8_t code, int x, uint16_t v) { reinterpret_cast<uint16_t*>(image.row(code, y))[x] = v; };
        for (int x = 0; x < w; ++x) {
          if (grey) {
            put(HostGreyChannel, x, in[4 * x]);
          } else {
            put(HostRed, x, in[4 * x]);
            put(HostGreen, x, in[4 * x + 1]);
            put(HostBlue, x, in[4 * x + 2]);
          }
          if (image.hasAlpha) put(HostAlpha, x, in[4 * x + 3]);
        }
      }
    }
  }
  return image;
}

QImage toQImage(const HostImage& image, bool eightBitOnly) {
  const int w = image.width;
  const bool grey = image.colorMode == HostGrey;
  const bool wide = image.bytesPerChannel == 2 && !eightBitOnly;
  QImage out;
  if (!wide) {
    if (grey && !image.hasAlpha) {
      out = QImage(w, image.height, QImage::Format_Grayscale8);
      for (int y = 0; y < image.height; ++y) {
        uint8_t* o = out.scanLine(y);
        for (int x = 0; x < w; ++x)
          o[x] = image.bytesPerChannel == 1 ? image.row(HostGreyChannel, y)[x]
                                            : uint8_t((reinterpret_cast<const uint16_t*>(image.row(HostGreyChannel, y))[x] * 255u + 32767u) / 65535u);
      }
    } else {
      out = QImage(w, image.height, image.hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
      auto sample = [&](uint8_t code, int x, int y) -> uint8_t {
        if (image.bytesPerChannel == 1) return image.row(code, y)[x];
        return uint8_t((reinterpret_cast<const uint16_t*>(image.row(code, y))[x] * 255u + 32767u) / 65535u);
      };
      for (int y = 0; y < image.height; ++y) {
        uint8_t* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
          o[4 * x] = sample(grey ? HostGreyChannel : HostRed, x, y);
          o[4 * x + 1] = sample(grey ? HostGreyChannel : HostGreen, x, y);
          o[4 * x + 2] = sample(grey ? HostGreyChannel : HostBlue, x, y);
          o[4 * x + 3] = image.hasAlpha ? sample(HostAlpha, x, y) : 255;
        }
      }
    }
  } else if (grey && !image.hasAlpha) {
    out = QImage(w, image.height, QImage::Format_Grayscale16);
    for (int y = 0; y < image.height; ++y) std::memcpy(out.scanLine(y), image.row(HostGreyChannel, y), size_t(w) * 2);
  } else {
    out = QImage(w, image.height, image.hasAlpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    auto sample = [&](uint8_t code, int x, int y) { return reinterpret_cast<const uint16_t*>(image.row(code, y))[x]; };
    for (int y = 0; y < image.height; ++y) {
      uint16_t* o = reinterpret_cast<uint16_t*>(out.scanLine(y));
      for (int x = 0; x < w; ++x) {
        o[4 * x] = sample(grey ? HostGreyChannel : HostRed, x, y);
        o[4 * x + 1] = sample(grey ? HostGreyChannel : HostGreen, x, y);
        o[4 * x + 2] = sample(grey ? HostGreyChannel : HostBlue, x, y);
        o[4 * x + 3] = image.hasAlpha ? sample(HostAlpha, x, y) : 65535;
      }
    }
  }
  if (!image.iccProfile.empty()) {
    const QColorSpace space = QColorSpace::fromIccProfile(QByteArray(image.iccProfile.data(), int(image.iccProfile.size())));
    if (space.isValid()) out.setColorSpace(space);
  }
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
    case ImageFileKind::Tiff:
      return {};
    case ImageFileKind::Unknown:
      return "unknown output format; name the file .png, .jpg or .tif";
    case ImageFileKind::Png:
    case ImageFileKind::Jpeg:
      if (image.colorMode != HostGrey && image.colorMode != HostRGB)
        return std::string("a ") + HostImage::colorModeName(image.colorMode) + " image cannot be written as PNG or JPEG; name the file .tif";
      if (image.bytesPerChannel == 4) return "a float image cannot be written as PNG or JPEG; name the file .tif";
      if (!image.keptChannels.empty())
        return "an image with extra channels cannot be written as PNG or JPEG; name the file .tif";
      if (kind == ImageFileKind::Jpeg && image.hasAlpha)
        return "an image with alpha cannot be written as JPEG; name the file .png or .tif";
      return {};
  }
  return {};
}

std::string foreignProfileSpace(const HostImage& image) {
  // Bytes 16 to 19 of an ICC profile's header: the colour space of its data.
  constexpr size_t kSpaceAt = 16, kHeaderBytes = 128;
  if (image.iccProfile.size() < kHeaderBytes) return {};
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

HostImage readImageFile(const std::string& path, uint64_t maxPixels, const ImageShaped& shaped) {
  // A folder opens and reads as nothing, which would pass for an empty file.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) fail(path, "this is a folder; name an image file");
  const std::string head = fileHead(path);
  if (head.empty()) fail(path, "empty file");
  if (looksLikeTiff(head)) return readTiffFile(path, maxPixels, shaped);
  return readQtImage(path, head, maxPixels);
}

namespace {

// Writes the file in the kind the output's name asks for.
void writeKind(const HostImage& image, ImageFileKind kind, OutputFile& out) {
  if (kind == ImageFileKind::Tiff) {
    writeTiffFile(image, out);
    return;
  }
  const bool jpeg = kind == ImageFileKind::Jpeg;
  if (!jpeg && image.colorMode == HostGrey) {
    writeGreyPng(image, out);
    return;
  }
  const QImage picture = toQImage(image, jpeg);
  const int fd = out.open(false);
  if (fd < 0) fail(out.name(), std::string("cannot create: ") + std::strerror(errno));
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    fail(out.name(), "cannot create: " + file.errorString().toStdString());
  }
  QImageWriter writer(&file, jpeg ? "jpeg" : "png");
  if (jpeg) writer.setQuality(95);
  // The file's own error says more ("No space left on device") than the
  // writer's, which is "Unknown error" for a failed write; the file states
  // it only once its buffer was flushed, so that is done either way.
  const bool encoded = writer.write(picture);
  const bool written = file.flush() && encoded;
  const std::string reason = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                                   : writer.errorString().toStdString();
  file.close();
  if (!written || file.error() != QFileDevice::NoError) fail(out.name(), "cannot write the image (" + reason + ")");
}

}  // namespace

void writeImageFile(const HostImage& image, const std::string& path) {
  const ImageFileKind kind = imageKindForName(path);
  const std::string why = whyNotWritable(image, kind);
  if (!why.empty()) fail(path, why);
  OutputFile out(path);
  writeKind(image, kind, out);
  out.commit();
}

}  // namespace Tavro::Master
