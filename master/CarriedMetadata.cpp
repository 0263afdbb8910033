#include "master/CarriedMetadata.h"

#include "master/Exif.h"
#include "master/ExifBlock.h"
#include "master/ExtendedXmp.h"
#include "master/PngChunks.h"
#include "master/TiffPages.h"
#include "master/TiffSubDirectories.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace Tavro::Master {

namespace {

using TiffRaw::Entry;

const std::string kCarriedXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
const std::string kCarriedResourcesHeader("Photoshop 3.0\0", 14);
const std::string kPngXmpKeyword("XML:com.adobe.xmp");
constexpr uint16_t kIptcResource = 0x0404;
constexpr uint16_t kIptcField = 33723, kLayersField = 37724, kImageDescriptionField = 270;
constexpr uint16_t kInchUnit = 2, kCentimetreUnit = 3;
constexpr uint8_t kJfifInch = 1, kJfifCentimetre = 2;
constexpr uint16_t kAsciiType = 2, kShortFieldType = 3, kLongFieldType = 4, kRationalType = 5;
// A segment's length counts itself.
constexpr size_t kMostJpegPayload = 65533;

// The fields of a TIFF's first page that an EXIF block's first directory
// holds too: its texts, the software and the colorimetry, the rating, the
// Windows texts and the printing hints.
constexpr uint16_t kExifMainFields[] = {269, 270,   271,   272,   285,   301,   305,   306,   315,   316,  318,
                                        319, 33432, 18246, 18249, 40091, 40092, 40093, 40094, 40095, 50341};

bool inExifMain(uint16_t tag) {
  return std::find(std::begin(kExifMainFields), std::end(kExifMainFields), tag) != std::end(kExifMainFields);
}

std::string tagName(uint16_t tag) {
  switch (tag) {
  case kLayersField: return "37724 (ImageSourceData)";
  case 34732: return "34732 (ImageLayer)";
  default: return std::to_string(tag);
  }
}

bool beginsWith(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

// The IIM datasets at the start of bytes, without the padding a TIFF field
// of LONGs puts after them.
std::string iimDatasets(const std::string& b) {
  size_t at = 0;
  while (at + 5 <= b.size() && uint8_t(b[at]) == 0x1C) {
    size_t length = size_t(uint8_t(b[at + 3])) << 8 | uint8_t(b[at + 4]);
    size_t head = 5;
    if (length & 0x8000) {  // an extended dataset: its length in the next bytes
      const size_t n = length & 0x7FFF;
      if (n == 0 || n > 4 || at + 5 + n > b.size()) break;
      length = 0;
      for (size_t i = 0; i < n; ++i) length = length << 8 | uint8_t(b[at + 5 + i]);
      head += n;
    }
    if (length > b.size() - at - head) break;
    at += head + length;
  }
  return b.substr(0, at);
}

// Calls take(id, begin, end) for each resource of an image resource block
// ("8BIM", the id, a Pascal name padded to even, the size, the data padded
// to even); false where the block is damaged.
template <class Take>
bool walkResources(const std::string& block, Take take) {
  auto number = [&](size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | uint8_t(block[at + i]);
    return v;
  };
  size_t at = 0;
  while (at < block.size()) {
    if (at + 7 > block.size() || block.compare(at, 4, "8BIM") != 0) return false;
    const uint16_t id = uint16_t(number(at + 4, 2));
    const size_t name = 1 + uint8_t(block[at + 6]);
    const size_t sizeAt = at + 6 + name + (name & 1);
    if (sizeAt + 4 > block.size()) return false;
    const size_t size = number(sizeAt, 4);
    if (size > block.size() - sizeAt - 4) return false;
    const size_t end = std::min(block.size(), sizeAt + 4 + size + (size & 1));
    take(id, at, sizeAt + 4, sizeAt + 4 + size, end);
    at = end;
  }
  return true;
}

std::string resourceData(const std::string& block, uint16_t id) {
  std::string data;
  walkResources(block, [&](uint16_t rid, size_t, size_t begin, size_t end, size_t) {
    if (rid == id && data.empty()) data = block.substr(begin, end - begin);
  });
  return data;
}

// The block with resource id holding data, in the place of the one it had
// or at the end; the block as it is where it is damaged.
std::string withResource(const std::string& block, uint16_t id, const std::string& data) {
  std::string resource = "8BIM" + std::string{char(id >> 8), char(id & 0xFF), '\0', '\0'};
  for (int i = 3; i >= 0; --i) resource += char(data.size() >> (8 * i) & 0xFF);
  resource += data + std::string(data.size() & 1, '\0');
  std::string out;
  bool placed = false;
  if (!walkResources(block, [&](uint16_t rid, size_t start, size_t, size_t, size_t end) {
        if (rid != id) {
          out += block.substr(start, end - start);
        } else if (!placed) {
          out += resource;
          placed = true;
        }
      }))
    return block;
  return placed ? out : out + resource;
}

// The block without resource id; the block as it is where it is damaged.
std::string withoutResource(const std::string& block, uint16_t id) {
  std::string out;
  if (!walkResources(block, [&](uint16_t rid, size_t start, size_t, size_t, size_t end) {
        if (rid != id) out += block.substr(start, end - start);
      }))
    return block;
  return out;
}

std::string lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool isUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = uint8_t(s[i]);
    const size_t n = c < 0x80                          ? 1
                     : (c & 0xE0) == 0xC0 && c >= 0xC2 ? 2
                     : (c & 0xF0) == 0xE0              ? 3
                     : (c & 0xF8) == 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::string utf8FromLatin1(const std::string& s) {
  std::string out;
  for (char ch : s) {
    const uint8_t c = uint8_t(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A comment as UTF-8: a JPEG's holds bytes of no stated encoding, taken as
// UTF-8 where they read as it and as Latin-1 (the older writers') where
// not; the zero bytes some writers end it with are not part of it.
std::string commentText(std::string bytes) {
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  return isUtf8(bytes) ? bytes : utf8FromLatin1(bytes);
}

// A list in words: "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string list;
  for (size_t i = 0; i < items.size(); ++i) list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return list;
}

void addOnce(std::vector<std::string>& items, const std::string& item) {
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

// A JPEG segment's name for the user: its marker, and the name its payload
// starts with where it starts with a short printable one ("APP12 (Ducky)").
std::string segmentName(const JpegSegment& s) {
  std::string name = "APP" + std::to_string(s.marker - kJpegApp0);
  const size_t end = s.payload.find('\0');
  if (end == std::string::npos || end == 0 || end > 32) return name;
  for (size_t i = 0; i < end; ++i)
    if (uint8_t(s.payload[i]) < 0x20 || uint8_t(s.payload[i]) > 0x7E) return name;
  return name + " (" + s.payload.substr(0, end) + ")";
}

// A resolution as TIFF and EXIF give it: a ratio of whole numbers.
Entry rationalField(const TiffRaw::Form& form, uint16_t tag, float value) {
  uint32_t denominator = 1;
  while (denominator < 10000 && std::nearbyint(double(value) * denominator) != double(value) * denominator)
    denominator *= 10;
  const double numerator = std::nearbyint(double(value) * denominator);
  const uint32_t n = numerator > 0 && numerator < 4294967295.0 ? uint32_t(numerator) : 0;
  return {tag, kRationalType, 1, form.bytes(4, n) + form.bytes(4, denominator)};
}

// A resolution as the read file gave it, in its own unit: a TIFF's or
// EXIF's per inch or centimetre, a JFIF density's the same, a PNG's pixels
// a metre.
struct Resolution {
  enum Unit { None, Inch, Centimetre, Metre } unit = None;
  double x = 0, y = 0;

  bool known() const { return unit != None && x > 0 && y > 0; }
  double perMetre(double v) const { return unit == Inch ? v / 0.0254 : unit == Centimetre ? v * 100 : v; }
};

Resolution fromExif(const ExifResolution& r) {
  return {r.unit == kCentimetreUnit ? Resolution::Centimetre : Resolution::Inch, r.x, r.y};
}

// The resolution in EXIF's terms: a PNG's per metre as per centimetre.
ExifResolution exifTermsOf(const Resolution& r) {
  if (r.unit == Resolution::Inch) return {kInchUnit, r.x, r.y};
  if (r.unit == Resolution::Centimetre) return {kCentimetreUnit, r.x, r.y};
  return {kCentimetreUnit, r.x / 100, r.y / 100};
}

uint16_t jfifDensity(double v) {
  return uint16_t(std::clamp<double>(std::nearbyint(v), 1, 65535));
}

uint32_t pngPixelsAMetre(double v) {
  return uint32_t(std::clamp<double>(std::nearbyint(v), 1, 2147483647));
}

// Something of the read file, named for the user, and whether its name is
// plural.
struct Named {
  std::string name;
  bool plural = false;
};

// What a read file said of its picture in EXIF, XMP, IPTC and comments,
// whatever its format.
struct Described {
  ImageFileKind from = ImageFileKind::Unknown;
  std::string exif;  // a TIFF structure, without "Exif\0\0"
  std::string xmp;
  std::string iptc;                   // IIM datasets
  std::string resources;              // an image resource block
  std::vector<std::string> comments;  // UTF-8, in file order
  // The resolution of the format's own place for it, or else of the EXIF
  // block's first directory (fromExif).
  Resolution resolution;
  bool resolutionFromExif = false;
  // The TIFF's own: its directories and fields as they came, in its form.
  std::shared_ptr<const TiffSubDirectories> tiffTree;
  TiffRaw::Form tiffForm;
  std::vector<Named> withoutPlace;  // what no other format has a place for
  std::vector<std::string> notes;   // what cannot be carried, in sentences
};

// The EXIF block's resolution where the format's own place gave none, or
// where it says the same as a PNG's pixels a metre, only more finely (and
// so goes over as it is).
void takeExifResolution(Described& d) {
  const std::optional<ExifResolution> r = exifResolution(d.exif);
  if (!r) return;
  const Resolution e = fromExif(*r);
  const Resolution& own = d.resolution;
  const bool same = own.unit == Resolution::Metre && pngPixelsAMetre(e.perMetre(e.x)) == uint32_t(own.x) &&
                    pngPixelsAMetre(e.perMetre(e.y)) == uint32_t(own.y);
  if (own.known() && !same) return;
  d.resolution = e;
  d.resolutionFromExif = true;
}

// The IPTC and image resources of a profile as the tools that keep them in
// text write them: the datasets themselves, or an image resource block;
// false for bytes that are neither.
bool takeIptcProfile(const std::string& bytes, Described& d) {
  if (!bytes.empty() && uint8_t(bytes[0]) == 0x1C) {
    d.iptc = iimDatasets(bytes);
    return true;
  }
  if (!beginsWith(bytes, "8BIM")) return false;
  d.resources += bytes;
  return true;
}

void describeTiff(const StoredForm& stored, Described& d) {
  const TiffStorage& tiff = *stored.tiff;
  d.from = ImageFileKind::Tiff;
  d.tiffTree = tiff.subDirectories;
  d.tiffForm.bigEndian = tiff.bigEndian;
  d.tiffForm.bigTiff = tiff.bigTiff;
  d.xmp = tiff.xmp;
  d.resources = tiff.imageResources;
  d.iptc = iimDatasets(resourceData(d.resources, kIptcResource));
  std::vector<Entry> main;
  std::vector<std::string> others;
  if (d.tiffTree) {
    for (const Entry& f : d.tiffTree->fields()) {
      if (f.tag == kIptcField)
        d.iptc = iimDatasets(f.value);
      else if (inExifMain(f.tag))
        main.push_back(f);
      else
        others.push_back(tagName(f.tag));
    }
  }
  if (!others.empty())
    d.withoutPlace.push_back(
        {"the TIFF field" + std::string(others.size() == 1 ? " " : "s ") + listed(others), others.size() > 1});
  // The EXIF block's first directory: the page's texts, resolution and
  // orientation as the TIFF writer would give them, and its fields of
  // EXIF's.
  const TiffRaw::Form form = d.tiffTree ? d.tiffTree->form() : d.tiffForm;
  for (const auto& [tag, text] : tiff.texts) main.push_back({uint16_t(tag), kAsciiType, text.size() + 1, text + '\0'});
  if (tiff.xResolution > 0 && tiff.yResolution > 0 && tiff.resolutionUnit != 1)
    d.resolution = {tiff.resolutionUnit == kCentimetreUnit ? Resolution::Centimetre : Resolution::Inch,
                    tiff.xResolution, tiff.yResolution};
  if (tiff.xResolution > 0 && tiff.yResolution > 0) {
    main.push_back(rationalField(form, 282, tiff.xResolution));
    main.push_back(rationalField(form, 283, tiff.yResolution));
    main.push_back({296, kShortFieldType, 1, form.bytes(2, tiff.resolutionUnit ? tiff.resolutionUnit : 2)});
  }
  const bool worthABlock = !main.empty() || (d.tiffTree && (d.tiffTree->hasExif() || d.tiffTree->hasGps()));
  if (worthABlock) {
    if (stored.orientation != 0) main.push_back({274, kShortFieldType, 1, form.bytes(2, uint64_t(stored.orientation))});
    d.exif = TiffSubDirectories::withFields(d.tiffTree, form, {})->exifBlock(std::move(main));
  }
}

void describeJpeg(const StoredForm& stored, Described& d) {
  d.from = ImageFileKind::Jpeg;
  d.exif = beginsWith(stored.jpegExif, kExifHeader) ? stored.jpegExif.substr(kExifHeader.size()) : stored.jpegExif;
  std::vector<std::string> extended;
  std::vector<std::string> others;
  for (const JpegSegment& s : stored.jpegSegments) {
    if (s.marker == 0xE1 && beginsWith(s.payload, kCarriedXmpHeader)) {
      if (d.xmp.empty()) d.xmp = s.payload.substr(kCarriedXmpHeader.size());
    } else if (s.marker == 0xE1 && beginsWith(s.payload, kExtendedXmpHeader)) {
      extended.push_back(s.payload);
    } else if (s.marker == 0xED && beginsWith(s.payload, kCarriedResourcesHeader)) {
      // A block too large for one segment goes on in the next.
      d.resources += s.payload.substr(kCarriedResourcesHeader.size());
    } else if (s.marker == kJpegComment) {
      d.comments.push_back(commentText(s.payload));
    } else {
      addOnce(others, segmentName(s));
    }
  }
  d.iptc = iimDatasets(resourceData(d.resources, kIptcResource));
  if (!extended.empty()) {
    // The formats that hold XMP of any size take it as one packet.
    std::string why;
    const std::string merged = mergedXmp(d.xmp, extended, why);
    if (!merged.empty())
      d.xmp = merged;
    else
      d.notes.push_back("the extended XMP (the XMP that goes on in further segments) " + why + "; it is left out");
  }
  takeExifResolution(d);
  if (!d.resolution.known() && stored.jpeg && stored.jpeg->jfif &&
      (stored.jpeg->densityUnit == kJfifInch || stored.jpeg->densityUnit == kJfifCentimetre))
    d.resolution = {stored.jpeg->densityUnit == kJfifInch ? Resolution::Inch : Resolution::Centimetre,
                    double(stored.jpeg->xDensity), double(stored.jpeg->yDensity)};
  if (!others.empty())
    d.withoutPlace.push_back(
        {"the JPEG segment" + std::string(others.size() == 1 ? " " : "s ") + listed(others), others.size() > 1});
  // The pictures beside the primary are a JPEG's own: no other format
  // holds them.
  if (const JpegSidePictures* sides = stored.jpegSides.get()) {
    const size_t pictures = sides->listed.size();
    if (!sides->index.empty())
      d.withoutPlace.push_back({"the MPF index with the " +
                                (pictures == 1 ? std::string("picture") : std::to_string(pictures) + " pictures") +
                                " it lists after the first"});
    if (sides->thumbnail) d.withoutPlace.push_back({"the JFXX thumbnail"});
  }
}

// The chunks whose meaning goes with the image's colours and alpha, which
// the written file says in its own way.
bool saysColours(const std::string& type) {
  return type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP" || type == "tRNS";
}

void describePng(const StoredForm& stored, Described& d) {
  d.from = ImageFileKind::Png;
  std::vector<std::string> texts, chunks;
  for (const PngChunk& c : stored.pngChunks) {
    if (c.type == "eXIf") {
      if (d.exif.empty()) d.exif = beginsWith(c.data, kExifHeader) ? c.data.substr(kExifHeader.size()) : c.data;
      continue;
    }
    if (c.type == "pHYs" && c.data.size() == 9 && c.data[8] == 1) {
      auto big = [&](size_t at) {
        return uint32_t(uint8_t(c.data[at])) << 24 | uint32_t(uint8_t(c.data[at + 1])) << 16 |
               uint32_t(uint8_t(c.data[at + 2])) << 8 | uint8_t(c.data[at + 3]);
      };
      d.resolution = {Resolution::Metre, double(big(0)), double(big(4))};
      if (d.resolution.known()) continue;
      d.resolution = {};
    }
    if (saysColours(c.type)) continue;
    if (c.type != "tEXt" && c.type != "zTXt" && c.type != "iTXt") {
      addOnce(chunks, shownPngName(c.type));
      continue;
    }
    const std::optional<PngText> t = pngText(c);
    const std::string keyword = t ? t->keyword : c.data.substr(0, c.data.find('\0'));
    if (t && t->keyword == kPngXmpKeyword && t->utf8) {
      if (d.xmp.empty()) d.xmp = t->text;
      continue;
    }
    if (t && t->keyword == "Comment") {
      d.comments.push_back(t->utf8 ? t->text : utf8FromLatin1(t->text));
      continue;
    }
    if (t && beginsWith(t->keyword, kRawProfileKeyword)) {
      const std::string kind = lowered(t->keyword.substr(kRawProfileKeyword.size()));
      const std::optional<std::string> bytes = rawProfileBytes(t->text);
      if (bytes && (kind == "iptc" || kind == "8bim") && takeIptcProfile(*bytes, d)) continue;
      if (bytes && (kind == "exif" || kind == "app1") && beginsWith(*bytes, kExifHeader)) {
        if (d.exif.empty()) d.exif = bytes->substr(kExifHeader.size());
        continue;
      }
      if (bytes && (kind == "xmp" || kind == "app1") && !beginsWith(*bytes, kExifHeader)) {
        if (d.xmp.empty())
          d.xmp = beginsWith(*bytes, kCarriedXmpHeader) ? bytes->substr(kCarriedXmpHeader.size()) : *bytes;
        continue;
      }
    }
    addOnce(texts, "\"" + shownPngName(keyword) + "\"");
  }
  if (!d.resources.empty()) {
    const std::string iptc = iimDatasets(resourceData(d.resources, kIptcResource));
    if (!iptc.empty()) d.iptc = iptc;
  }
  takeExifResolution(d);
  if (!texts.empty())
    d.withoutPlace.push_back(
        {"the PNG text chunk" + std::string(texts.size() == 1 ? " " : "s ") + listed(texts), texts.size() > 1});
  if (!chunks.empty())
    d.withoutPlace.push_back(
        {"the PNG chunk" + std::string(chunks.size() == 1 ? " " : "s ") + listed(chunks), chunks.size() > 1});
}

Described describedBy(const HostImage& image) {
  const StoredForm& stored = image.stored;
  Described d;
  if (stored.tiff)
    describeTiff(stored, d);
  else if (stored.jpeg || !stored.jpegExif.empty() || !stored.jpegSegments.empty())
    describeJpeg(stored, d);
  else if (!stored.pngChunks.empty())
    describePng(stored, d);
  return d;
}

std::string sentenceOf(const std::vector<Named>& what, const char* format) {
  std::vector<std::string> names;
  for (const Named& n : what) names.push_back(n.name);
  const bool plural = what.size() > 1 || what[0].plural;
  return listed(names) + " of the read file " + (plural ? "have" : "has") + " no place in a " + format + " file and " +
         (plural ? "are" : "is") + " left out";
}

// The comments a format that holds text without zero bytes takes; those
// that hold one are said in notes.
std::vector<std::string> commentsWithoutZeros(const std::vector<std::string>& comments, const char* format,
                                              std::vector<std::string>& notes) {
  std::vector<std::string> kept;
  for (const std::string& c : comments) {
    if (c.find('\0') == std::string::npos)
      kept.push_back(c);
    else
      notes.push_back(std::string("a comment of the read file holds a zero byte, which a ") + format +
                      " file's text cannot; it is left out");
  }
  return kept;
}

bool hasField(const std::shared_ptr<const TiffSubDirectories>& tree, uint16_t tag) {
  if (!tree) return false;
  const auto& fields = tree->fields();
  return std::any_of(fields.begin(), fields.end(), [&](const Entry& e) { return e.tag == tag; });
}

// The EXIF block (with or without "Exif\0\0") with its thumbnail made of
// the image written.
std::string withNewThumbnail(const std::string& exif, const HostImage& image, size_t most,
                             std::vector<std::string>& notes) {
  const bool headed = beginsWith(exif, kExifHeader);
  const size_t head = headed ? kExifHeader.size() : 0;
  std::string note;
  const std::string block = withThumbnailOf(exif.substr(head), image, image.stored.orientation, most - head, note);
  if (!note.empty()) notes.push_back(note);
  return (headed ? kExifHeader : std::string()) + block;
}

// A thumbnail is of the picture read: the written file's is made anew.
void renewThumbnails(StoredForm& out, const HostImage& image, ImageFileKind to, std::vector<std::string>& notes) {
  if (to == ImageFileKind::Jpeg && !out.jpegExif.empty())
    out.jpegExif = withNewThumbnail(out.jpegExif, image, kMostJpegPayload, notes);
  if (to == ImageFileKind::Png)
    for (PngChunk& c : out.pngChunks)
      if (c.type == "eXIf") c.data = withNewThumbnail(c.data, image, size_t(-1), notes);
}

StoredForm carriedForm(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes) {
  StoredForm out = image.stored;
  const Described d = describedBy(image);
  if (d.from == ImageFileKind::Tiff && to == ImageFileKind::Tiff && hasField(d.tiffTree, kLayersField))
    notes.push_back("the read file's Photoshop layers (ImageSourceData) come back as they were, without the "
                    "retouch");
  if (d.from == ImageFileKind::Jpeg && to == ImageFileKind::Jpeg && out.jpeg && out.jpeg->jfif) {
    // For a coding the coder refuses: the file made anew keeps the density.
    out.jpegDensityUnit = out.jpeg->densityUnit;
    out.jpegXDensity = out.jpeg->xDensity;
    out.jpegYDensity = out.jpeg->yDensity;
  }
  if (d.from == ImageFileKind::Unknown || d.from == to) return out;
  notes.insert(notes.end(), d.notes.begin(), d.notes.end());
  const Resolution& res = d.resolution;
  // One resolution in the written file: its EXIF says the one its own place
  // says, where the read file's EXIF was not where that came from.
  std::string exif = d.exif;
  if (res.known() && !d.resolutionFromExif && !exif.empty()) exif = withExifResolution(exif, exifTermsOf(res));
  const std::string exifName = d.from == ImageFileKind::Jpeg  ? "the read file's Exif segment"
                               : d.from == ImageFileKind::Png ? "the read file's eXIf chunk"
                                                              : "the read file's EXIF";
  std::vector<Named> withoutPlace = d.withoutPlace;
  switch (to) {
  case ImageFileKind::Tiff: {
    TiffStorage storage;
    std::shared_ptr<const TiffSubDirectories> tree;
    if (!exif.empty()) tree = TiffSubDirectories::fromExifBlock(exif, exifName, notes);
    TiffRaw::Form form = tree ? tree->form() : TiffRaw::Form();
    if (!d.iptc.empty()) {
      // As LONGs, padded to whole ones, as the readers of the field expect.
      std::string value = d.iptc + std::string((4 - d.iptc.size() % 4) % 4, '\0');
      tree = TiffSubDirectories::withFields(tree, form, {{kIptcField, kLongFieldType, value.size() / 4, value}});
    }
    // The file takes the block's byte order: its fields go over as their
    // bytes lie.
    storage.bigEndian = form.bigEndian;
    // A comment's one place in a TIFF is its description, where the EXIF
    // brought none.
    const std::vector<std::string> comments = commentsWithoutZeros(d.comments, "TIFF", notes);
    if (!comments.empty()) {
      const bool described = hasField(tree, kImageDescriptionField);
      if (!described) storage.texts.emplace_back(kImageDescriptionField, comments[0]);
      const size_t left = comments.size() - (described ? 0 : 1);
      if (left > 0)
        notes.push_back(std::string(left == 1 ? "a comment" : std::to_string(left) + " comments") +
                        " of the read file " + (left == 1 ? "is" : "are") +
                        " left out: a TIFF file holds one, as its ImageDescription, and that holds " +
                        (described ? "the read file's image description" : "the first comment"));
    }
    // Where it came from the EXIF block, its fields go over as they are.
    if (res.known() && !d.resolutionFromExif) {
      const ExifResolution r = exifTermsOf(res);
      storage.xResolution = float(r.x);
      storage.yResolution = float(r.y);
      storage.resolutionUnit = r.unit;
    }
    storage.subDirectories = std::move(tree);
    storage.xmp = d.xmp;
    // The IPTC has a field of its own in a TIFF: readers take a copy among
    // the image resources for a stray one.
    storage.imageResources = d.iptc.empty() ? d.resources : withoutResource(d.resources, kIptcResource);
    out.tiff = std::move(storage);
    break;
  }
  case ImageFileKind::Png: {
    out.pngChunks.clear();
    if (res.known()) {
      std::string phys;
      for (const double v : {res.perMetre(res.x), res.perMetre(res.y)}) {
        const uint32_t n = pngPixelsAMetre(v);
        phys += std::string{char(n >> 24), char(n >> 16 & 0xFF), char(n >> 8 & 0xFF), char(n & 0xFF)};
      }
      out.pngChunks.push_back({"pHYs", phys + '\1', false});
    }
    if (!exif.empty()) out.pngChunks.push_back({"eXIf", exif, false});
    // XMP in iTXt always, uncompressed, no language, no translated keyword.
    if (!d.xmp.empty()) out.pngChunks.push_back({"iTXt", kPngXmpKeyword + std::string(5, '\0') + d.xmp, false});
    // PNG has no chunk of its own for IPTC: it goes where most tools keep
    // it, as its image resource in a raw profile.
    if (!d.iptc.empty()) out.pngChunks.push_back(rawProfileChunk("iptc", withResource({}, kIptcResource, d.iptc)));
    for (const std::string& c : commentsWithoutZeros(d.comments, "PNG", notes))
      out.pngChunks.push_back(pngTextChunk("Comment", c));
    bool otherResources = false;
    walkResources(d.resources, [&](uint16_t id, size_t, size_t, size_t, size_t) {
      otherResources = otherResources || id != kIptcResource;
    });
    if (otherResources) withoutPlace.insert(withoutPlace.begin(), {"the image resources", true});
    break;
  }
  case ImageFileKind::Jpeg: {
    if (!exif.empty()) {
      if (kExifHeader.size() + exif.size() <= kMostJpegPayload)
        out.jpegExif = kExifHeader + exif;
      else
        notes.push_back(exifName + " is too large for a JPEG segment and is left out");
    }
    out.jpegSegments.clear();
    if (!d.xmp.empty()) {
      // Too large for one segment, it goes on in further ones.
      const std::vector<std::string> payloads = jpegXmpPayloads(d.xmp);
      for (const std::string& p : payloads) out.jpegSegments.push_back({0xE1, p});
      if (payloads.empty())
        notes.push_back("the read file's XMP is too large for a JPEG segment and cannot be read as RDF to go on in "
                        "further ones; it is left out");
    }
    std::string resources = d.resources;
    if (!d.iptc.empty() && resourceData(resources, kIptcResource) != d.iptc)
      resources = withResource(resources, kIptcResource, d.iptc);
    if (!resources.empty()) {
      if (kCarriedResourcesHeader.size() + resources.size() <= kMostJpegPayload)
        out.jpegSegments.push_back({0xED, kCarriedResourcesHeader + resources});
      else
        notes.push_back("the read file's IPTC and image resources are too large for a JPEG segment and are left out");
    }
    for (const std::string& c : d.comments) {
      if (c.size() <= kMostJpegPayload)
        out.jpegSegments.push_back({kJpegComment, c});
      else
        notes.push_back("a comment of the read file is too large for a JPEG segment and is left out");
    }
    if (res.known()) {
      // JFIF has dots an inch or a centimetre: a PNG's metres become inches.
      const bool centimetres = res.unit == Resolution::Centimetre;
      out.jpegDensityUnit = centimetres ? kJfifCentimetre : kJfifInch;
      const double scale = res.unit == Resolution::Metre ? 0.0254 : 1;
      out.jpegXDensity = jfifDensity(res.x * scale);
      out.jpegYDensity = jfifDensity(res.y * scale);
    }
    break;
  }
  case ImageFileKind::Unknown: break;
  }
  const char* format = to == ImageFileKind::Tiff ? "TIFF" : to == ImageFileKind::Png ? "PNG" : "JPEG";
  if (!withoutPlace.empty()) notes.push_back(sentenceOf(withoutPlace, format));
  return out;
}

}  // namespace

StoredForm storedFormFor(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes) {
  StoredForm out = carriedForm(image, to, notes);
  renewThumbnails(out, image, to, notes);
  return out;
}

std::string withJfifDensity(const std::string& jpeg, uint8_t unit, uint16_t x, uint16_t y) {
  // The start, then APP0 with "JFIF\0", its version, the unit and the two
  // densities.
  if (jpeg.size() < 20 || jpeg.compare(0, 4, "\xFF\xD8\xFF\xE0", 4) != 0 || jpeg.compare(6, 5, "JFIF\0", 5) != 0)
    return jpeg;
  std::string out = jpeg;
  out[13] = char(unit);
  out[14] = char(x >> 8);
  out[15] = char(x & 0xFF);
  out[16] = char(y >> 8);
  out[17] = char(y & 0xFF);
  return out;
}

}  // namespace Tavro::Master
