#include "master/CarriedMetadata.h"

#include "master/Exif.h"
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
const std::string kCarriedExtendedXmpHeader("http://ns.adobe.com/xmp/extension/\0", 35);
const std::string kCarriedResourcesHeader("Photoshop 3.0\0", 14);
const std::string kPngXmpKeyword("XML:com.adobe.xmp");
constexpr uint16_t kIptcResource = 0x0404;
constexpr uint16_t kIptcField = 33723, kLayersField = 37724, kImageDescriptionField = 270;
constexpr uint16_t kCentimetreUnit = 3;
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
  // A PNG's physical pixel size (pHYs in pixels a metre), 0 where it gave
  // none.
  uint32_t pixelsAMetreX = 0, pixelsAMetreY = 0;
  // The TIFF's own: its directories and fields as they came, in its form.
  std::shared_ptr<const TiffSubDirectories> tiffTree;
  TiffRaw::Form tiffForm;
  std::vector<Named> withoutPlace;  // what no other format has a place for
};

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
  bool extended = false;
  std::vector<std::string> others;
  for (const JpegSegment& s : stored.jpegSegments) {
    if (s.marker == 0xE1 && beginsWith(s.payload, kCarriedXmpHeader)) {
      if (d.xmp.empty()) d.xmp = s.payload.substr(kCarriedXmpHeader.size());
    } else if (s.marker == 0xE1 && beginsWith(s.payload, kCarriedExtendedXmpHeader)) {
      extended = true;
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
  if (extended) d.withoutPlace.push_back({"the XMP that goes on in further segments (extended XMP)", false});
  if (!others.empty())
    d.withoutPlace.push_back(
        {"the JPEG segment" + std::string(others.size() == 1 ? " " : "s ") + listed(others), others.size() > 1});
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
      d.pixelsAMetreX = big(0);
      d.pixelsAMetreY = big(4);
      if (d.pixelsAMetreX > 0 && d.pixelsAMetreY > 0) continue;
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

}  // namespace

StoredForm storedFormFor(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes) {
  StoredForm out = image.stored;
  const Described d = describedBy(image);
  if (d.from == ImageFileKind::Tiff && to == ImageFileKind::Tiff && hasField(d.tiffTree, kLayersField))
    notes.push_back("the read file's Photoshop layers (ImageSourceData) come back as they were, without the "
                    "retouch");
  if (d.from == ImageFileKind::Unknown || d.from == to) return out;
  const std::string exifName = d.from == ImageFileKind::Jpeg  ? "the read file's Exif segment"
                               : d.from == ImageFileKind::Png ? "the read file's eXIf chunk"
                                                              : "the read file's EXIF";
  std::vector<Named> withoutPlace = d.withoutPlace;
  switch (to) {
  case ImageFileKind::Tiff: {
    TiffStorage storage;
    std::shared_ptr<const TiffSubDirectories> tree;
    if (!d.exif.empty()) tree = TiffSubDirectories::fromExifBlock(d.exif, exifName, notes);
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
    if (d.pixelsAMetreX > 0) {
      storage.xResolution = float(d.pixelsAMetreX / 100.0);
      storage.yResolution = float(d.pixelsAMetreY / 100.0);
      storage.resolutionUnit = kCentimetreUnit;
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
    if (!d.exif.empty()) out.pngChunks.push_back({"eXIf", d.exif, false});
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
    if (!d.exif.empty()) {
      if (kExifHeader.size() + d.exif.size() <= kMostJpegPayload)
        out.jpegExif = kExifHeader + d.exif;
      else
        notes.push_back(exifName + " is too large for a JPEG segment and is left out");
    }
    out.jpegSegments.clear();
    if (!d.xmp.empty()) {
      if (kCarriedXmpHeader.size() + d.xmp.size() <= kMostJpegPayload)
        out.jpegSegments.push_back({0xE1, kCarriedXmpHeader + d.xmp});
      else
        notes.push_back("the read file's XMP is too large for a JPEG segment and is left out");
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
    if (d.pixelsAMetreX > 0) withoutPlace.push_back({"the pixels' size (the PNG chunk pHYs)", false});
    break;
  }
  case ImageFileKind::Unknown: break;
  }
  const char* format = to == ImageFileKind::Tiff ? "TIFF" : to == ImageFileKind::Png ? "PNG" : "JPEG";
  if (!withoutPlace.empty()) notes.push_back(sentenceOf(withoutPlace, format));
  return out;
}

}  // namespace Tavro::Master
