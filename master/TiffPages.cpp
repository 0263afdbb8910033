#include "master/TiffPages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>

namespace Tavro::Master {

namespace {

constexpr uint16_t kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325;
constexpr uint16_t kShort = 3, kLong = 4, kLong8 = 16;
// More pages than any real file has: a chain that goes on is a loop or damage.
constexpr size_t kMostPages = 100000;
// What a page's fields may take in memory, all of them together.
constexpr uint64_t kMostFieldBytes = uint64_t(1) << 28;

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
  throw std::runtime_error(name + ": " + why);
}

// Bytes of one value of each field type; 0 for a type not known.
size_t typeBytes(uint16_t type) {
  switch (type) {
  case 1:
  case 2:
  case 6:
  case 7: return 1;  // BYTE, ASCII, SBYTE, UNDEFINED
  case 3:
  case 8: return 2;  // SHORT, SSHORT
  case 4:
  case 9:
  case 11:
  case 13: return 4;  // LONG, SLONG, FLOAT, IFD
  case 5:
  case 10:
  case 12:
  case 16:
  case 17:
  case 18: return 8;  // RATIONAL, SRATIONAL, DOUBLE, LONG8, SLONG8, IFD8
  default: return 0;
  }
}

// Fields that point into the file at what they describe: a page that has
// one cannot be moved to another file without following it.
const char* pointerField(uint16_t tag, uint16_t type) {
  switch (tag) {
  case 288:
  case 289: return "free space offsets";
  case 330: return "directories of its own (SubIFDs)";
  case 400: return "a directory of global parameters";
  case 513:
  case 514: return "an old-style JPEG stream";
  case 519:
  case 520:
  case 521: return "old-style JPEG tables";
  case 34665: return "an EXIF directory";
  case 34853: return "a GPS directory";
  case 40965: return "an interoperability directory";
  default: break;
  }
  return type == 13 || type == 18 ? "a directory of its own" : nullptr;
}

bool readAt(int fd, void* data, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, static_cast<uint8_t*>(data) + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool writeAt(int fd, const void* data, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, static_cast<const uint8_t*>(data) + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Numbers in the file's byte order.
struct Order {
  bool big;
  uint64_t get(const uint8_t* p, size_t n) const {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | p[big ? i : n - 1 - i];
    return v;
  }
  void put(uint8_t* p, size_t n, uint64_t v) const {
    for (size_t i = 0; i < n; ++i) p[big ? n - 1 - i : i] = uint8_t(v >> (8 * i));
  }
  std::string bytes(size_t n, uint64_t v) const {
    std::string s(n, '\0');
    put(reinterpret_cast<uint8_t*>(s.data()), n, v);
    return s;
  }
};

struct Layout {
  size_t offsetBytes, countBytes, entryBytes;
  explicit Layout(bool bigTiff)
      : offsetBytes(bigTiff ? 8 : 4), countBytes(bigTiff ? 8 : 2), entryBytes(bigTiff ? 20 : 12) {}
};

// A file's byte order, offset size and first directory, from its header.
bool readHeader(int fd, bool& bigEndian, bool& bigTiff, uint64_t& first) {
  uint8_t h[16];
  if (!readAt(fd, h, 8, 0)) return false;
  if (!((h[0] == 'I' && h[1] == 'I') || (h[0] == 'M' && h[1] == 'M'))) return false;
  bigEndian = h[0] == 'M';
  const Order order{bigEndian};
  const uint64_t version = order.get(h + 2, 2);
  if (version == 42) {
    bigTiff = false;
    first = order.get(h + 4, 4);
    return true;
  }
  if (version != 43 || order.get(h + 4, 2) != 8 || !readAt(fd, h + 8, 8, 8)) return false;
  bigTiff = true;
  first = order.get(h + 8, 8);
  return true;
}

}  // namespace

TiffPages::~TiffPages() {
  if (m_fd >= 0) ::close(m_fd);
}

std::shared_ptr<const TiffPages> TiffPages::read(const std::string& path) {
  std::shared_ptr<TiffPages> pages(new TiffPages);
  pages->m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (pages->m_fd < 0) refuse(path, std::string("cannot open: ") + std::strerror(errno));
  const int fd = pages->m_fd;
  struct stat st;
  if (::fstat(fd, &st) != 0) refuse(path, std::string("cannot read: ") + std::strerror(errno));
  const uint64_t fileSize = uint64_t(st.st_size);
  uint64_t ifd = 0;
  if (!readHeader(fd, pages->m_bigEndian, pages->m_bigTiff, ifd)) refuse(path, "damaged TIFF header");
  const Order order{pages->m_bigEndian};
  const Layout layout(pages->m_bigTiff);
  auto within = [&](uint64_t at, uint64_t n) { return at <= fileSize && n <= fileSize - at; };

  std::set<uint64_t> seen;
  for (size_t index = 0; ifd != 0; ++index) {
    const std::string page = "page " + std::to_string(index + 1);
    if (!seen.insert(ifd).second) refuse(path, "the directory of " + page + " is one of an earlier page");
    if (index >= kMostPages) refuse(path, "more than " + std::to_string(kMostPages) + " pages");
    uint8_t countBytes[8];
    if (!within(ifd, layout.countBytes) || !readAt(fd, countBytes, layout.countBytes, ifd))
      refuse(path, "the directory of " + page + " lies outside the file");
    const uint64_t n = order.get(countBytes, layout.countBytes);
    if (n == 0 || n > 0xFFFF || !within(ifd + layout.countBytes, n * layout.entryBytes + layout.offsetBytes))
      refuse(path, "the directory of " + page + " is damaged");
    std::vector<uint8_t> dir(size_t(n) * layout.entryBytes + layout.offsetBytes);
    if (!readAt(fd, dir.data(), dir.size(), ifd + layout.countBytes)) refuse(path, "cannot read " + page);
    const uint64_t next = order.get(dir.data() + n * layout.entryBytes, layout.offsetBytes);
    if (index > 0) {
      Page p;
      uint64_t fieldBytes = 0;
      const Entry* offsets = nullptr;
      const Entry* sizes = nullptr;
      for (uint64_t i = 0; i < n; ++i) {
        const uint8_t* e = dir.data() + i * layout.entryBytes;
        Entry entry;
        entry.tag = uint16_t(order.get(e, 2));
        entry.type = uint16_t(order.get(e + 2, 2));
        entry.count = order.get(e + 4, layout.offsetBytes);
        const uint8_t* value = e + 4 + layout.offsetBytes;
        if (const char* what = pointerField(entry.tag, entry.type))
          refuse(path, page + " holds " + what + " (tag " + std::to_string(entry.tag) +
                           "), which cannot be carried over to the written file; save that page on its own or "
                           "without it");
        const size_t unit = typeBytes(entry.type);
        if (unit == 0)
          refuse(path, page + " has a field of an unknown type (tag " + std::to_string(entry.tag) + ", type " +
                           std::to_string(entry.type) + ")");
        if (entry.count > kMostFieldBytes / unit || (fieldBytes += entry.count * unit) > kMostFieldBytes)
          refuse(path, page + " has fields too large to carry over");
        const uint64_t bytes = entry.count * unit;
        if (bytes <= layout.offsetBytes) {
          entry.value.assign(reinterpret_cast<const char*>(value), size_t(bytes));
        } else {
          const uint64_t at = order.get(value, layout.offsetBytes);
          if (!within(at, bytes))
            refuse(path, page + ": a field (tag " + std::to_string(entry.tag) + ") lies outside the file");
          entry.value.resize(size_t(bytes));
          if (!readAt(fd, entry.value.data(), entry.value.size(), at)) refuse(path, "cannot read " + page);
        }
        p.entries.push_back(std::move(entry));
      }
      for (size_t i = 0; i < p.entries.size(); ++i) {
        const uint16_t tag = p.entries[i].tag;
        if (tag == kStripOffsets || tag == kTileOffsets) {
          if (offsets) refuse(path, page + " has both strips and tiles");
          offsets = &p.entries[i];
          p.dataEntry = i;
        }
        if (tag == kStripByteCounts || tag == kTileByteCounts) sizes = &p.entries[i];
      }
      if (!offsets || !sizes) refuse(path, page + " has no image data the launcher can find");
      auto numbers = [&](const Entry& e, std::vector<uint64_t>& out) {
        const size_t unit = typeBytes(e.type);
        if (e.type != kShort && e.type != kLong && e.type != kLong8) return false;
        for (uint64_t k = 0; k < e.count; ++k)
          out.push_back(order.get(reinterpret_cast<const uint8_t*>(e.value.data()) + k * unit, unit));
        return true;
      };
      if (!numbers(*offsets, p.offsets) || !numbers(*sizes, p.sizes) || p.offsets.size() != p.sizes.size() ||
          p.offsets.empty())
        refuse(path, page + " has damaged strip or tile offsets");
      for (size_t k = 0; k < p.offsets.size(); ++k)
        if (!within(p.offsets[k], p.sizes[k])) refuse(path, page + ": its image data lies outside the file");
      pages->m_pages.push_back(std::move(p));
    }
    ifd = next;
  }
  if (pages->m_pages.empty()) return nullptr;
  return pages;
}

void TiffPages::appendTo(int fd, const std::string& name) const {
  bool bigEndian = false, bigTiff = false;
  uint64_t ifd = 0;
  if (!readHeader(fd, bigEndian, bigTiff, ifd) || ifd == 0)
    refuse(name, "cannot add the later pages (the first page is not whole)");
  if (bigEndian != m_bigEndian || bigTiff != m_bigTiff)
    refuse(name, "cannot add the later pages to a file of another byte order or offset size");
  const Order order{m_bigEndian};
  const Layout layout(m_bigTiff);
  auto failed = [&]() { refuse(name, std::string("cannot write the later pages (") + std::strerror(errno) + ")"); };

  // The field that links the written file's last page to the next.
  uint64_t link = 0;
  for (std::set<uint64_t> seen; ifd != 0;) {
    uint8_t count[8];
    if (!seen.insert(ifd).second || !readAt(fd, count, layout.countBytes, ifd)) failed();
    link = ifd + layout.countBytes + order.get(count, layout.countBytes) * layout.entryBytes;
    uint8_t next[8];
    if (!readAt(fd, next, layout.offsetBytes, link)) failed();
    ifd = order.get(next, layout.offsetBytes);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) failed();
  uint64_t end = uint64_t(st.st_size);
  // Words start on even offsets; a classic file's offsets stop at 4 GB.
  auto place = [&](uint64_t size) {
    end += end & 1;
    const uint64_t at = end;
    end += size;
    if (!m_bigTiff && end > 0xFFFFFFFFull) refuse(name, "the later pages do not fit a TIFF file of under 4 GB");
    return at;
  };
  std::vector<uint8_t> buffer(size_t(1) << 20);
  for (const Page& page : m_pages) {
    std::vector<uint64_t> moved(page.offsets.size());
    for (size_t k = 0; k < page.offsets.size(); ++k) {
      moved[k] = place(page.sizes[k]);
      for (uint64_t done = 0; done < page.sizes[k];) {
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), page.sizes[k] - done));
        if (!readAt(m_fd, buffer.data(), n, page.offsets[k] + done)) refuse(name, "cannot read the later pages again");
        if (!writeAt(fd, buffer.data(), n, moved[k] + done)) failed();
        done += n;
      }
    }
    std::string dir = order.bytes(layout.countBytes, page.entries.size());
    for (size_t i = 0; i < page.entries.size(); ++i) {
      Entry e = page.entries[i];
      if (i == page.dataEntry) {
        // The data's new places, in the narrowest type that holds them.
        uint64_t largest = 0;
        for (uint64_t m : moved) largest = std::max(largest, m);
        e.type = largest <= 0xFFFFFFFFull ? (e.type == kShort && largest <= 0xFFFF ? kShort : kLong) : kLong8;
        const size_t unit = typeBytes(e.type);
        e.value.clear();
        for (uint64_t m : moved) e.value += order.bytes(unit, m);
      }
      dir += order.bytes(2, e.tag) + order.bytes(2, e.type) + order.bytes(layout.offsetBytes, e.count);
      if (e.value.size() <= layout.offsetBytes) {
        dir += e.value + std::string(layout.offsetBytes - e.value.size(), '\0');
      } else {
        const uint64_t at = place(e.value.size());
        if (!writeAt(fd, e.value.data(), e.value.size(), at)) failed();
        dir += order.bytes(layout.offsetBytes, at);
      }
    }
    dir += std::string(layout.offsetBytes, '\0');  // the last page so far
    const uint64_t at = place(dir.size());
    if (!writeAt(fd, dir.data(), dir.size(), at)) failed();
    const std::string linked = order.bytes(layout.offsetBytes, at);
    if (!writeAt(fd, linked.data(), linked.size(), link)) failed();
    link = at + layout.countBytes + page.entries.size() * layout.entryBytes;
  }
}

}  // namespace Tavro::Master
