#include "master/TiffSubDirectories.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>

namespace Tavro::Master {

namespace {

using TiffRaw::Directory;
using TiffRaw::Entry;
using TiffRaw::Form;

constexpr uint16_t kTypeLong = 4, kTypeIfd = 13, kTypeLong8 = 16, kTypeIfd8 = 18;
// GPS fields have tags 0 to 31; an EXIF directory's lie far above.
constexpr uint16_t kGpsTagsEnd = 32;
// What the first page's other fields may take in memory, all together.
constexpr uint64_t kMostPageFieldBytes = uint64_t(1) << 28;

// A TIFF's texts, resolution, XMP and image resources are the writer's
// too (it writes them from what it read); an EXIF block's go over as they
// are.
constexpr uint16_t kWrittenFromTiff[] = {
    269, 270,   271, 272, 285, 306, 315, 316, 33432,  // texts
    282, 283,   296,                                  // resolution
    700, 34377,                                       // XMP, image resources
};

bool remadeField(uint16_t tag, bool fromTiff) {
  const auto among = [tag](const auto& tags) {
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
  };
  return TiffRaw::describesPixels(tag) || (fromTiff && among(kWrittenFromTiff));
}

struct ReadOnlyFile {
  int fd;
  ~ReadOnlyFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Where a pointer entry (one LONG or IFD; LONG8 or IFD8 in a BigTIFF)
// points; false for an entry of another shape.
bool pointerOf(const Form& form, const Directory& dir, uint64_t i, uint64_t& at) {
  const uint16_t type = dir.typeOf(form, i);
  const bool wide = type == kTypeLong8 || type == kTypeIfd8;
  if (dir.countOf(form, i) != 1 || !(type == kTypeLong || type == kTypeIfd || (wide && form.bigTiff))) return false;
  at = form.get(dir.valueOf(form, i), wide ? 8 : 4);
  return true;
}

// A pointer entry's type and value bytes for offset at: its own type where
// that holds the offset, else IFD8 (only a BigTIFF gets offsets past 4 GB).
void pointTo(const Form& form, uint16_t& type, std::string& value, uint64_t at) {
  if (at > 0xFFFFFFFFull) type = kTypeIfd8;
  value = form.bytes(TiffRaw::typeBytes(type), at);
}

}  // namespace

std::shared_ptr<const TiffSubDirectories> TiffSubDirectories::read(const std::string& path,
                                                                   std::vector<std::string>& warnings) {
  const ReadOnlyFile file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return nullptr;
  return readFrom(file.fd, true, "the first page", warnings);
}

std::shared_ptr<const TiffSubDirectories> TiffSubDirectories::fromExifBlock(const std::string& block,
                                                                            const std::string& what,
                                                                            std::vector<std::string>& warnings) {
  const size_t skip = block.compare(0, 6, std::string("Exif\0\0", 6)) == 0 ? 6 : 0;
  if (block.size() <= skip) return nullptr;
  // The block goes through the same reader as a file's directories.
  const ReadOnlyFile file{::memfd_create("exif", MFD_CLOEXEC)};
  if (file.fd < 0 || !TiffRaw::writeAt(file.fd, block.data() + skip, block.size() - skip, 0)) return nullptr;
  Form form;
  uint64_t first = 0;
  Directory page;
  if (!TiffRaw::readHeader(file.fd, form, first) || form.bigTiff ||
      !TiffRaw::readDirectory(file.fd, block.size() - skip, form, first, what, what, page).empty()) {
    warnings.push_back(what + " is damaged; it is left out of the written file");
    return nullptr;
  }
  return readFrom(file.fd, false, what + "'s first directory", warnings);
}

std::shared_ptr<const TiffSubDirectories> TiffSubDirectories::readFrom(int fd, bool fromTiff,
                                                                       const std::string& pageName,
                                                                       std::vector<std::string>& warnings) {
  const ReadOnlyFile file{::dup(fd)};
  struct stat st;
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) return nullptr;
  const uint64_t fileSize = uint64_t(st.st_size);
  std::shared_ptr<TiffSubDirectories> subs(new TiffSubDirectories);
  const Form& form = subs->m_form;
  uint64_t first = 0;
  Directory page;
  // The first page was read through libtiff already; a directory this
  // reader takes not has nothing for it to carry.
  if (!TiffRaw::readHeader(file.fd, subs->m_form, first) ||
      !TiffRaw::readDirectory(file.fd, fileSize, form, first, pageName + "'s directory", pageName, page).empty())
    return nullptr;

  // Where the directories read lie, and what each is.
  std::vector<std::pair<uint64_t, std::string>> seen{{first, pageName + "'s directory"}};
  const auto leftOut = [&](const std::string& why) {
    warnings.push_back(why + "; it is left out of the written file");
  };
  // The directory an entry of dir points at, read with its fields; none,
  // with a warning, when it cannot come back. allowed is a pointer the
  // directory may hold (its own sub-directory), 0 for none.
  const auto follow = [&](const Directory& dir, uint64_t i, const std::string& what, uint16_t allowed, Directory& out) {
    uint64_t at = 0;
    if (!pointerOf(form, dir, i, at)) {
      leftOut("the entry that points at " + what + " (tag " + std::to_string(dir.tagOf(form, i)) + ") is damaged");
      return false;
    }
    for (const auto& [other, name] : seen)
      if (other == at) {
        leftOut(what + " is one of the file's other directories (" + name + ")");
        return false;
      }
    seen.emplace_back(at, what);
    const auto screen = [&](uint16_t tag, uint16_t type) -> std::string {
      const char* points = tag == allowed ? nullptr : TiffRaw::pointerField(tag, type);
      if (!points) return {};
      return what + " holds " + points + " (tag " + std::to_string(tag) +
             "), which cannot be carried over to the written file";
    };
    std::string why = TiffRaw::readDirectory(file.fd, fileSize, form, at, what, what, out);
    if (why.empty()) why = TiffRaw::readFields(file.fd, fileSize, form, what, screen, out);
    if (!why.empty()) {
      leftOut(why);
      return false;
    }
    return true;
  };

  uint64_t fieldBytes = 0;
  std::set<uint16_t> fieldTags;
  // A damaged directory can hold thousands of such fields: the first few
  // are named, the rest counted.
  constexpr size_t kFieldsNamed = 8;
  size_t fieldsLeft = 0;
  const auto fieldLeftOut = [&](const std::string& why) {
    if (++fieldsLeft <= kFieldsNamed) leftOut(why);
  };
  // EXIF and GPS entries that point at one directory: it is the one whose
  // tags it holds (a GPS directory's are all below 32), and the other entry
  // is the damaged one. A GPS directory is then read first, so that the
  // EXIF entry is the one left out.
  uint64_t gpsFirst = page.count;
  {
    uint64_t exifAt = 0, gpsAt = 0, exifEntry = page.count, gpsEntry = page.count;
    for (uint64_t i = 0; i < page.count; ++i) {
      const uint16_t tag = page.tagOf(form, i);
      if (tag == kExifTag && exifEntry == page.count && pointerOf(form, page, i, exifAt)) exifEntry = i;
      if (tag == kGpsTag && gpsEntry == page.count && pointerOf(form, page, i, gpsAt)) gpsEntry = i;
    }
    Directory shared;
    if (exifEntry < page.count && gpsEntry < page.count && exifAt == gpsAt &&
        TiffRaw::readDirectory(file.fd, fileSize, form, gpsAt, "", "", shared).empty()) {
      bool gpsTags = true;
      for (uint64_t k = 0; k < shared.count; ++k) gpsTags = gpsTags && shared.tagOf(form, k) < kGpsTagsEnd;
      if (gpsTags) gpsFirst = gpsEntry;
    }
  }
  std::vector<uint64_t> order;
  if (gpsFirst < page.count) order.push_back(gpsFirst);
  for (uint64_t i = 0; i < page.count; ++i)
    if (i != gpsFirst) order.push_back(i);
  for (const uint64_t i : order) {
    const uint16_t tag = page.tagOf(form, i);
    if (tag != kExifTag && tag != kGpsTag) {
      // A tag the directory names twice goes over once, as its first.
      if (remadeField(tag, fromTiff) || !fieldTags.insert(tag).second) continue;
      if (const char* points = TiffRaw::pointerField(tag, page.typeOf(form, i))) {
        fieldLeftOut(pageName + " holds " + points + " (tag " + std::to_string(tag) +
                     "), which cannot be carried over");
        continue;
      }
      // Counted before it is read: a count is the file's word only.
      const uint64_t unit = TiffRaw::typeBytes(page.typeOf(form, i)), count = page.countOf(form, i);
      if (unit != 0 && (count > kMostPageFieldBytes / unit || (fieldBytes += count * unit) > kMostPageFieldBytes)) {
        leftOut(pageName + ": its fields are too large to carry over (tag " + std::to_string(tag) + " and after)");
        break;
      }
      Entry field;
      if (std::string why = TiffRaw::readField(file.fd, fileSize, form, pageName, page, i, field); !why.empty()) {
        fieldLeftOut(why);
        continue;
      }
      subs->m_fields.push_back(std::move(field));
      continue;
    }
    if (tag == kExifTag && !subs->m_exif) {
      Directory exif;
      if (!follow(page, i, "the EXIF directory", kInteropTag, exif)) continue;
      for (uint64_t k = 0; k < exif.count; ++k) {
        if (exif.tagOf(form, k) != kInteropTag) continue;
        Directory interop;
        if (follow(exif, k, "the interoperability directory", 0, interop)) {
          subs->m_interop = std::move(interop.entries);
        } else {
          // The EXIF directory goes without its pointer at what is left out.
          exif.entries.erase(exif.entries.begin() + ptrdiff_t(k));
        }
        break;
      }
      subs->m_exif = std::move(exif.entries);
    } else if (tag == kGpsTag && !subs->m_gps) {
      Directory gps;
      if (follow(page, i, "the GPS directory", 0, gps)) subs->m_gps = std::move(gps.entries);
    }
  }
  if (fieldsLeft > kFieldsNamed)
    warnings.push_back(std::to_string(fieldsLeft - kFieldsNamed) + " more of " + pageName +
                       "'s fields cannot be carried over either; they are left out of the written file");
  if (!subs->m_exif && !subs->m_gps && subs->m_fields.empty()) return nullptr;
  std::stable_sort(subs->m_fields.begin(), subs->m_fields.end(),
                   [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  return subs;
}

void TiffSubDirectories::appendTo(int fd, const std::string& name) const {
  Form form;
  uint64_t first = 0;
  Directory page;
  struct stat st;
  if (!TiffRaw::readHeader(fd, form, first) || ::fstat(fd, &st) != 0 ||
      !TiffRaw::readDirectory(fd, uint64_t(st.st_size), form, first, "the first page", "the first page", page).empty())
    throw std::runtime_error(name + ": cannot add the EXIF and GPS directories (the first page is not whole)");
  if (form != m_form)
    throw std::runtime_error(name + ": cannot add the EXIF and GPS directories to a file of another byte order or "
                                    "offset size");
  TiffRaw::Appender out(fd, form, name, "the EXIF and GPS directories");
  // Points the first page's entry for tag at a directory written at at.
  const auto link = [&](uint16_t tag, uint64_t at) {
    for (uint64_t i = 0; i < page.count; ++i) {
      if (page.tagOf(form, i) != tag) continue;
      uint16_t type = page.typeOf(form, i);
      std::string value;
      pointTo(form, type, value, at);
      const std::string entry = form.bytes(2, type) + form.bytes(form.offsetBytes(), 1) + value +
                                std::string(form.offsetBytes() - value.size(), '\0');
      out.write(entry.data(), entry.size(), page.valueAt(form, i) - form.offsetBytes() - 2);
      return;
    }
    throw std::runtime_error(name + ": the first page has no entry for its tag " + std::to_string(tag));
  };
  if (m_exif) {
    std::vector<Entry> exif = *m_exif;
    if (m_interop) {
      const uint64_t at = out.writeDirectory(*m_interop);
      for (Entry& e : exif)
        if (e.tag == kInteropTag) pointTo(form, e.type, e.value, at);
    }
    link(kExifTag, out.writeDirectory(exif));
  }
  if (m_gps) link(kGpsTag, out.writeDirectory(*m_gps));
  if (m_fields.empty()) return;
  // The page's directory once more, with the fields it has not got of its
  // own among its entries in tag order; the header then points at it.
  Directory written;
  if (::fstat(fd, &st) != 0 ||
      !TiffRaw::readDirectory(fd, uint64_t(st.st_size), form, first, "the first page", "the first page", written)
           .empty() ||
      !TiffRaw::readFields(fd, uint64_t(st.st_size), form, "the first page", {}, written).empty())
    throw std::runtime_error(name + ": cannot add the first page's fields (the first page is not whole)");
  std::vector<Entry> entries = written.entries;
  std::set<uint16_t> own;
  for (const Entry& e : entries) own.insert(e.tag);
  for (const Entry& field : m_fields)
    if (own.insert(field.tag).second) entries.push_back(field);
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  const uint64_t at = out.writeDirectory(entries);
  if (written.next != 0) {
    const std::string next = form.bytes(form.offsetBytes(), written.next);
    out.write(next.data(), next.size(), out.linkOf(at, entries.size()));
  }
  const std::string head = form.bytes(form.offsetBytes(), at);
  out.write(head.data(), head.size(), form.bigTiff ? 8 : 4);
}

std::shared_ptr<const TiffSubDirectories> TiffSubDirectories::withFields(
    const std::shared_ptr<const TiffSubDirectories>& base, const Form& form, const std::vector<Entry>& fields) {
  std::shared_ptr<TiffSubDirectories> subs(base ? new TiffSubDirectories(*base) : new TiffSubDirectories);
  if (!base) subs->m_form = form;
  for (const Entry& field : fields) {
    auto& own = subs->m_fields;
    own.erase(std::remove_if(own.begin(), own.end(), [&](const Entry& e) { return e.tag == field.tag; }), own.end());
    own.push_back(field);
  }
  std::stable_sort(subs->m_fields.begin(), subs->m_fields.end(),
                   [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  return subs;
}

std::string TiffSubDirectories::exifBlock(std::vector<Entry> main) const {
  const Form& form = m_form;
  std::string block = (form.bigEndian ? "MM" : "II") + form.bytes(2, 42) + form.bytes(4, 8);
  // A classic block holds neither 64-bit numbers nor counts past 32 bits.
  const auto fits = [](const Entry& e) {
    return e.type != kTypeLong8 && e.type != 17 && e.type != kTypeIfd8 && e.count <= 0xFFFFFFFFull;
  };
  // Lays a directory out at the block's end, its long values after it;
  // pointers (tag, where) are filled in. Returns where it starts.
  const auto lay = [&](std::vector<Entry> entries, const std::vector<std::pair<uint16_t, uint64_t>>& pointers) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return !fits(e); }),
                  entries.end());
    for (const auto& pointer : pointers) {
      const uint16_t tag = pointer.first;
      entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.tag == tag; }),
                    entries.end());
      entries.push_back({tag, kTypeLong, 1, form.bytes(4, pointer.second)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    block += std::string(block.size() & 1, '\0');
    const uint64_t at = block.size();
    const uint64_t valuesAt = at + 2 + 12 * entries.size() + 4;
    std::string dir = form.bytes(2, entries.size()), values;
    for (const Entry& e : entries) {
      dir += form.bytes(2, e.tag) + form.bytes(2, e.type) + form.bytes(4, e.count);
      if (e.value.size() <= 4) {
        dir += e.value + std::string(4 - e.value.size(), '\0');
      } else {
        values += std::string(values.size() & 1, '\0');
        dir += form.bytes(4, valuesAt + values.size());
        values += e.value;
      }
    }
    block += dir + form.bytes(4, 0) + values;
    return at;
  };
  std::vector<std::pair<uint16_t, uint64_t>> fromMain;
  if (m_exif) {
    std::vector<std::pair<uint16_t, uint64_t>> fromExif;
    if (m_interop) fromExif.push_back({kInteropTag, lay(*m_interop, {})});
    fromMain.push_back({kExifTag, lay(*m_exif, fromExif)});
  }
  if (m_gps) fromMain.push_back({kGpsTag, lay(*m_gps, {})});
  const uint64_t at = lay(std::move(main), fromMain);
  block.replace(4, 4, form.bytes(4, at));
  return block;
}

}  // namespace Tavro::Master
