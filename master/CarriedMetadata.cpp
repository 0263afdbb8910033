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
#include <utility>

namespace Tavro::Master {

namespace {

using TiffRaw::Entry;

const std::string kCarriedXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
const std::string kCarriedExtendedXmpHeader("http://ns.adobe.com/xmp/extension/\0", 35);
const std::string kCarriedResourcesHeader("Photoshop 3.0\0", 14);
const std::string kPngXmpKeyword("XML:com.adobe.xmp");
constexpr uint16_t kIptcResource = 0x0404;
constexpr uint16_t kIptcField = 33723, kLayersField = 37724;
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

// The text of an iTXt chunk with keyword, inflated where it is compressed;
// empty where it is another chunk or is damaged.
std::string itxtText(const std::string& data, const std::string& keyword) {
  if (data.size() < keyword.size() + 3 || data.compare(0, keyword.size() + 1, keyword + '\0') != 0) return {};
  const size_t flag = keyword.size() + 1;
  const size_t language = data.find('\0', flag + 2);
  if (language == std::string::npos) return {};
  const size_t translated = data.find('\0', language + 1);
  if (translated == std::string::npos) return {};
  const std::string text = data.substr(translated + 1);
  if (data[flag] == 0) return text;
  return inflateChunkData(text.data(), text.size(), kMaxPngTextBytes);
}

std::string itxtChunkData(const std::string& keyword, const std::string& text) {
  // Uncompressed, no language, no translated keyword.
  return keyword + std::string("\0\0\0\0\0", 5) + text;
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

// What a read file said of its picture in EXIF, XMP and IPTC, whatever its
// format.
struct Described {
  ImageFileKind from = ImageFileKind::Unknown;
  std::string exif;  // a TIFF structure, without "Exif\0\0"
  std::string xmp;
  std::string iptc;       // IIM datasets
  std::string resources;  // an image resource block
  // The TIFF's own: its directories and fields as they came, in its form.
  std::shared_ptr<const TiffSubDirectories> tiffTree;
  TiffRaw::Form tiffForm;
  std::vector<Named> withoutPlace;  // what no other format has a place for
  bool commentsLeft = false;        // a JPEG's comments, which go to JPEG files only
};

Described describedBy(const HostImage& image) {
  const StoredForm& stored = image.stored;
  Described d;
  if (stored.tiff) {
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
    if (!others.empty()) {
      std::string list;
      for (size_t i = 0; i < others.size(); ++i)
        list += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
      d.withoutPlace.push_back(
          {"the TIFF field" + std::string(others.size() == 1 ? " " : "s ") + list, others.size() > 1});
    }
    // The EXIF block's first directory: the page's texts, resolution and
    // orientation as the TIFF writer would give them, and its fields of
    // EXIF's.
    const TiffRaw::Form form = d.tiffTree ? d.tiffTree->form() : d.tiffForm;
    for (const auto& [tag, text] : tiff.texts)
      main.push_back({uint16_t(tag), kAsciiType, text.size() + 1, text + '\0'});
    if (tiff.xResolution > 0 && tiff.yResolution > 0) {
      main.push_back(rationalField(form, 282, tiff.xResolution));
      main.push_back(rationalField(form, 283, tiff.yResolution));
      main.push_back({296, kShortFieldType, 1, form.bytes(2, tiff.resolutionUnit ? tiff.resolutionUnit : 2)});
    }
    const bool worthABlock = !main.empty() || (d.tiffTree && (d.tiffTree->hasExif() || d.tiffTree->hasGps()));
    if (worthABlock) {
      if (stored.orientation != 0)
        main.push_back({274, kShortFieldType, 1, form.bytes(2, uint64_t(stored.orientation))});
      d.exif = TiffSubDirectories::withFields(d.tiffTree, form, {})->exifBlock(std::move(main));
    }
    return d;
  }
  if (stored.jpeg || !stored.jpegExif.empty() || !stored.jpegSegments.empty()) {
    d.from = ImageFileKind::Jpeg;
    d.exif = beginsWith(stored.jpegExif, kExifHeader) ? stored.jpegExif.substr(kExifHeader.size()) : stored.jpegExif;
    bool extended = false, comments = false;
    for (const JpegSegment& s : stored.jpegSegments) {
      if (s.marker == 0xE1 && beginsWith(s.payload, kCarriedXmpHeader)) {
        if (d.xmp.empty()) d.xmp = s.payload.substr(kCarriedXmpHeader.size());
      } else if (s.marker == 0xE1 && beginsWith(s.payload, kCarriedExtendedXmpHeader)) {
        extended = true;
      } else if (s.marker == 0xED && beginsWith(s.payload, kCarriedResourcesHeader)) {
        // A block too large for one segment goes on in the next.
        d.resources += s.payload.substr(kCarriedResourcesHeader.size());
      } else if (s.marker == 0xFE) {
        comments = true;
      }
    }
    d.iptc = iimDatasets(resourceData(d.resources, kIptcResource));
    if (extended) d.withoutPlace.push_back({"the XMP that goes on in further segments (extended XMP)", false});
    d.commentsLeft = comments;
    return d;
  }
  if (!stored.pngChunks.empty()) {
    d.from = ImageFileKind::Png;
    for (const PngChunk& c : stored.pngChunks) {
      if (c.type == "eXIf" && d.exif.empty())
        d.exif = beginsWith(c.data, kExifHeader) ? c.data.substr(kExifHeader.size()) : c.data;
      if (c.type == "iTXt" && d.xmp.empty()) d.xmp = itxtText(c.data, kPngXmpKeyword);
    }
  }
  return d;
}

std::string sentenceOf(const std::vector<Named>& what, const char* format) {
  std::string list;
  for (size_t i = 0; i < what.size(); ++i) list += (i == 0 ? "" : i + 1 == what.size() ? " and " : ", ") + what[i].name;
  const bool plural = what.size() > 1 || what[0].plural;
  return list + " of the read file " + (plural ? "have" : "has") + " no place in a " + format + " file and " +
         (plural ? "are" : "is") + " left out";
}

}  // namespace

StoredForm storedFormFor(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes) {
  StoredForm out = image.stored;
  const Described d = describedBy(image);
  if (d.from == ImageFileKind::Tiff && to == ImageFileKind::Tiff && d.tiffTree) {
    const auto& fields = d.tiffTree->fields();
    if (std::any_of(fields.begin(), fields.end(), [](const Entry& e) { return e.tag == kLayersField; }))
      notes.push_back("the read file's Photoshop layers (ImageSourceData) come back as they were, without the "
                      "retouch");
  }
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
    storage.subDirectories = std::move(tree);
    storage.xmp = d.xmp;
    // The IPTC has a field of its own in a TIFF: readers take a copy among
    // the image resources for a stray one.
    storage.imageResources = d.iptc.empty() ? d.resources : withoutResource(d.resources, kIptcResource);
    out.tiff = std::move(storage);
    break;
  }
  case ImageFileKind::Png: {
    if (!d.exif.empty()) out.pngChunks.push_back({"eXIf", d.exif, false});
    if (!d.xmp.empty()) out.pngChunks.push_back({"iTXt", itxtChunkData(kPngXmpKeyword, d.xmp), false});
    // PNG has no chunk of its own for IPTC or image resources.
    if (!d.iptc.empty()) withoutPlace.insert(withoutPlace.begin(), {"the IPTC", false});
    bool otherResources = false;
    walkResources(d.resources, [&](uint16_t id, size_t, size_t, size_t, size_t) {
      otherResources = otherResources || id != kIptcResource;
    });
    if (otherResources)
      withoutPlace.insert(withoutPlace.begin() + (d.iptc.empty() ? 0 : 1), {"the image resources", true});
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
    break;
  }
  case ImageFileKind::Unknown: break;
  }
  const char* format = to == ImageFileKind::Tiff ? "TIFF" : to == ImageFileKind::Png ? "PNG" : "JPEG";
  if (!withoutPlace.empty()) notes.push_back(sentenceOf(withoutPlace, format));
  if (d.commentsLeft) notes.push_back("the read file's JPEG comments are left out");
  return out;
}

}  // namespace Tavro::Master
