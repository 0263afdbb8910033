#include "master/TiffSubDirectories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace Tavro::Master {

namespace {

using TiffRaw::Directory;
using TiffRaw::Entry;
using TiffRaw::Form;

constexpr uint16_t kTypeLong = 4, kTypeIfd = 13, kTypeLong8 = 16, kTypeIfd8 = 18;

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
      !TiffRaw::readDirectory(file.fd, fileSize, form, first, "the first page's directory", "the first page", page)
           .empty())
    return nullptr;

  std::vector<uint64_t> seen{first};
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
    for (uint64_t other : seen)
      if (other == at) {
        leftOut(what + " is one of the file's other directories");
        return false;
      }
    seen.push_back(at);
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

  for (uint64_t i = 0; i < page.count; ++i) {
    const uint16_t tag = page.tagOf(form, i);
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
  if (!subs->m_exif && !subs->m_gps) return nullptr;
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
}

}  // namespace Tavro::Master
