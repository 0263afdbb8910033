#include "master/ImageFile.h"

#include "master/CarriedMetadata.h"
#include "master/Exif.h"
#include "master/JpegCoding.h"
#include "master/OutputFile.h"
#include "master/PngFile.h"
#include "master/PngReader.h"
#include "master/ShrunkImage.h"
#include "master/TiffFile.h"
#include "master/TiffPages.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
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
  image.stored.jpegSides = readJpegSidePictures(path, image.colorMode == HostCMYK, image.stored.leftOut);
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
  // Decoded here rather than by the toolkit, which says nothing of a file
  // that ends between two scans or in arithmetic-coded data, and turns inks
  // into colours.
  JpegDamage damage;
  const std::string problem = decodeJpeg(path, jpegCoding ? &*jpegCoding : nullptr, maxPixels, image, damage);
  if (!problem.empty()) fail(path, problem);
  for (std::string& s : damage.undecoded) image.stored.undecoded.push_back(std::move(s));
  for (std::string& s : damage.said) image.stored.said.push_back(std::move(s));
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

// The image at width x height, coded with coding where it can be and else
// at quality 95, with the profile icc; empty, with the coder's words in
// why, where it refuses.
std::string codedPreview(const HostImage& image, int width, int height, const std::optional<JpegCoding>& coding,
                         const std::string& icc, std::string& why) {
  const HostImage small = shrunkImage(image, width, height);
  std::string file;
  if (small.colorMode == HostCMYK) {
    if (coding && coding->inks && encodeInkJpeg(small, &*coding, icc, file, why)) return file;
    return encodeInkJpeg(small, nullptr, icc, file, why) ? file : std::string();
  }
  const QImage picture = toJpegPicture(small);
  if (coding && codesPicture(*coding, picture) && encodeJpeg(picture, &*coding, icc, file, why)) return file;
  return encodeJpeg(picture, nullptr, icc, file, why) ? file : std::string();
}

// The JFXX segment of the thumbnail t made anew from the image; empty, with
// a note, where it cannot be.
std::string remadeJfxx(const HostImage& image, const JpegSidePicture& t, std::vector<std::string>& notes) {
  std::string payload("JFXX\0", 5);
  payload += char(t.attribute);
  std::string why;
  if (t.attribute == kJfxxJpeg) {
    // Coded as it came, at its quality and sampling.
    std::string icc;
    const std::optional<JpegCoding> coding = readJpegCodingOf(t.file, &icc);
    const std::string coded = codedPreview(image, t.width, t.height, coding, icc, why);
    if (coded.empty()) {
      notes.push_back("the JFXX thumbnail cannot be made anew (" + why + "); it is left out of the written file");
      return {};
    }
    payload += coded;
  } else {
    const HostImage small = shrunkImage(image, t.width, t.height);
    payload += char(t.width);
    payload += char(t.height);
    std::vector<uint8_t> rgb(size_t(t.width) * 3);
    const bool grey = small.colorMode == HostGrey;
    for (int y = 0; y < t.height; ++y) {
      for (int k = 0; k < 3; ++k)
        small.eightBitRow(grey ? uint8_t(HostGreyChannel) : uint8_t(HostRed + k), y, rgb.data() + k, 3);
      payload.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
    }
  }
  // A segment's length field counts itself and its two bytes.
  if (payload.size() > 65533) {
    notes.push_back("the JFXX thumbnail made anew is too large for its segment; it is left out of the written file");
    return {};
  }
  return payload;
}

// Writes a coded JPEG with the segments that describe the image: a JPEG
// read keeps its Exif segment, one from elsewhere gets one that says only
// its orientation. The pictures it held beside its own come along: the
// previews of it made anew from the image, the others as they came, after
// its own picture as its MPF index lists them. Answers note.
std::string writeJpegWithSegments(const HostImage& image, const std::string& file, OutputFile& out,
                                  const std::string& note) {
  std::string exif = image.stored.jpegExif;
  if (exif.empty() && image.stored.orientation != 0)
    exif = kExifHeader + exifBlockForOrientation(image.stored.orientation);
  std::vector<std::string> notes;
  if (!note.empty()) notes.push_back(note);
  std::vector<JpegSegment> segments;
  const JpegSidePictures* sides = image.stored.jpegSides.get();
  // The JFXX segment follows the JFIF one, where the written file has one.
  if (sides && sides->thumbnail) {
    const bool jfif = file.size() >= 11 && file.compare(2, 2, "\xFF\xE0", 2) == 0 &&
                      file.compare(6, 5, "JFIF\0", 5) == 0;
    if (!jfif)
      notes.push_back("the JFXX thumbnail is left out: the written file has no JFIF segment for it to follow");
    else if (std::string jfxx = remadeJfxx(image, *sides->thumbnail, notes); !jfxx.empty())
      segments.push_back({kJpegApp0, std::move(jfxx)});
  }
  if (!exif.empty()) segments.push_back({0xE1, exif});
  // The MPF index right after the Exif segment, where readers look for it.
  std::vector<std::string> pictures;
  if (sides && !sides->index.empty()) {
    for (const JpegSidePicture& p : sides->listed) {
      if (!p.remade) {
        pictures.push_back(p.file);
        continue;
      }
      std::string icc, why;
      const std::optional<JpegCoding> coding = readJpegCodingOf(p.file, &icc);
      const std::string coded = codedPreview(image, p.width, p.height, coding, icc, why);
      if (coded.empty()) {
        notes.push_back("a preview the MPF index lists cannot be made anew (" + why +
                        "); the index and the pictures it lists are left out of the written file");
        pictures.clear();
        break;
      }
      pictures.push_back(withJpegSegments(coded, p.segments));
    }
    if (pictures.size() == sides->listed.size()) segments.push_back({0xE2, sides->index});
  }
  segments.insert(segments.end(), image.stored.jpegSegments.begin(), image.stored.jpegSegments.end());
  out.write(withMpfPictures(withJpegSegments(file, segments), pictures));
  std::string said;
  for (const std::string& n : notes) said += (said.empty() ? "" : "\n") + n;
  return said;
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
    if (!encodeJpeg(picture, &*image.stored.jpeg, image.iccProfile, file, why))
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
    // The toolkit writes only a profile it can use itself: one set aside
    // (damaged, or of a kind it does not read) goes back as it came.
    if (!image.iccProfile.empty() && !holdsJpegIccSegment(file))
      file = withJpegSegments(file, jpegIccSegments(image.iccProfile));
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
