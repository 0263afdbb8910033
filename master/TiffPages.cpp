#include "master/TiffPages.h"

#include "master/TiffCoders.h"
#include "master/TiffCompression.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

namespace Tavro::Master {

namespace {

constexpr uint16_t kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325;
constexpr uint16_t kPageNumber = 297, kNewSubfileType = 254, kSubIfds = 330;
constexpr uint16_t kWidth = 256, kHeight = 257, kCompression = 259, kProfile = 34675;
constexpr uint16_t kShort = 3, kLong = 4, kLong8 = 16;
// More pages than any real file has: a chain that goes on is a loop or damage.
constexpr size_t kMostPages = 100000;
// What a directory's fields may take in memory, all of them together.
constexpr uint64_t kMostFieldBytes = uint64_t(1) << 28;
// The largest strip or tile of a later page decoded to check it.
constexpr uint64_t kMostCheckedStripBytes = uint64_t(1) << 28;

constexpr uint16_t kPixelFields[] = {
    256,   257,   258,   259,                   // size, bits, compression
    262,   263,   264,   265,   266,            // photometric, bilevel cells, fill order
    273,   274,   277,   278,   279,            // strips, orientation, samples
    280,   281,   284,   288,   289,            // sample range, planes, free space
    292,   293,   317,   320,                   // fax options, predictor, colour map
    322,   323,   324,   325,                   // tiles
    332,   338,   339,   340,   341,            // ink set, extra samples, sample format and range
    347,   512,   513,   514,   515, 517, 518,  // JPEG tables, old-style JPEG
    519,   520,   521,   529,   530, 531, 532,  // old-style JPEG, YCbCr coding
    32995, 32996, 32997, 32998,                 // matteing, data type, depths
    33421, 33422,                               // colour filter array
    34675,                                      // the profile, which the image's own replaces or drops
};

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
  throw std::runtime_error(name + ": " + why);
}

// The first number of a field of tag among entries, into v; false where
// there is none of a whole-number type.
bool firstNumber(const TiffRaw::Form& form, const std::vector<TiffRaw::Entry>& entries, uint16_t tag, uint64_t& v) {
  for (const TiffRaw::Entry& e : entries) {
    const size_t unit = TiffRaw::typeBytes(e.type);
    if (e.tag != tag || (e.type != kShort && e.type != kLong && e.type != kLong8) || e.value.size() < unit) continue;
    v = form.get(reinterpret_cast<const uint8_t*>(e.value.data()), unit);
    return true;
  }
  return false;
}

// The same of a directory whose fields are not read: a value held in its
// entry.
uint64_t numberIn(const TiffRaw::Form& form, const TiffRaw::Directory& dir, uint16_t tag) {
  for (uint64_t i = 0; i < dir.count; ++i) {
    const uint16_t type = dir.typeOf(form, i);
    if (dir.tagOf(form, i) != tag || dir.countOf(form, i) < 1) continue;
    if (type == kShort) return form.get(dir.valueOf(form, i), 2);
    if (type == kLong) return form.get(dir.valueOf(form, i), 4);
    if (type == kLong8 && form.bigTiff) return form.get(dir.valueOf(form, i), 8);
  }
  return 0;
}

// Why a reader could not decode a page of these fields, or empty: no
// size, or a compression no reader here knows. Such a page is still the
// file's, and goes over as its bytes lie.
std::string undecodable(const TiffRaw::Form& form, const std::vector<TiffRaw::Entry>& entries) {
  auto first = [&](uint16_t tag, uint64_t& v) { return firstNumber(form, entries, tag, v); };
  std::vector<std::string> why;
  uint64_t compression = COMPRESSION_NONE, width = 0, height = 0;
  first(kCompression, compression);
  if (compression > 0xFFFF || !TIFFIsCODECConfigured(uint16_t(compression)))
    why.push_back("compression " + std::to_string(compression) + " is not one a reader here knows");
  if (!first(kWidth, width) || width == 0) why.push_back("its width is " + std::to_string(width));
  if (!first(kHeight, height) || height == 0) why.push_back("its height is " + std::to_string(height));
  std::string text;
  for (const std::string& w : why) text += (text.empty() ? "" : "; ") + w;
  return text;
}

// How many pages a directory's PageNumber field (this page's number, the
// file's pages) says the file has; 0 where it says not.
uint64_t pagesSaid(const TiffRaw::Form& form, const TiffRaw::Directory& dir) {
  for (uint64_t i = 0; i < dir.count; ++i)
    if (dir.tagOf(form, i) == kPageNumber && dir.typeOf(form, i) == kShort && dir.countOf(form, i) == 2)
      return form.get(dir.valueOf(form, i) + 2, 2);
  return 0;
}

// The pages after page `read` that a break in the chain leaves out: those
// up to the count a page said where it said more, else all after it.
std::string pagesAfter(size_t read, uint64_t said) {
  if (said <= read) return "the pages after page " + std::to_string(read);
  if (said == read + 1) return "page " + std::to_string(said);
  return "pages " + std::to_string(read + 1) + "-" + std::to_string(said);
}

// The later pages as libtiff decodes them, one handle on the file for
// all of them, opened when first asked for.
class PageDecoder {
public:
  PageDecoder(const std::string& path, TIFFOpenOptions* options) : m_path(path), m_options(options) {}

  // Why page index (0 the first) does not decode, or empty where it does.
  std::string check(size_t index) {
    if (!at(index)) return m_why;
    TIFF* t = m_tif.get();
    const bool tiled = TIFFIsTiled(t);
    const uint64_t bytes = uint64_t(tiled ? TIFFTileSize64(t) : TIFFStripSize64(t));
    if (bytes == 0) return "its layout is damaged (" + TiffCoders::lastError() + ")";
    if (bytes > kMostCheckedStripBytes) return "its strips or tiles are too large to decode here";
    std::vector<uint8_t> buffer(bytes);
    const uint32_t count = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    for (uint32_t k = 0; k < count; ++k) {
      TiffCoders::lastError().clear();
      const tmsize_t got = tiled ? TIFFReadEncodedTile(t, k, buffer.data(), tmsize_t(bytes))
                                 : TIFFReadEncodedStrip(t, k, buffer.data(), tmsize_t(bytes));
      if (got < 0)
        return std::string(tiled ? "tile " : "strip ") + std::to_string(k) + ": " +
               (TiffCoders::lastError().empty() ? "it does not decode" : TiffCoders::lastError());
    }
    return {};
  }

  // How page index's samples were coded, for a copy made anew; what a new
  // file gets where libtiff cannot read its directory.
  TiffStorage coding(size_t index) {
    TiffStorage storage;
    if (!at(index)) return storage;
    TIFF* t = m_tif.get();
    TiffCompression::read(t, storage);
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    storage.separatePlanes = planar == PLANARCONFIG_SEPARATE;
    if (TIFFIsTiled(t)) {
      TIFFGetField(t, TIFFTAG_TILEWIDTH, &storage.tileWidth);
      TIFFGetField(t, TIFFTAG_TILELENGTH, &storage.tileLength);
    } else {
      TIFFGetField(t, TIFFTAG_IMAGELENGTH, &storage.rowsPerStrip);
      TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &storage.rowsPerStrip);
    }
    return storage;
  }

private:
  bool at(size_t index) {
    TiffCoders::lastError().clear();
    if (!m_tif && !m_failed) {
      m_tif.reset(TIFFOpenExt(m_path.c_str(), "rm", m_options));
      m_failed = !m_tif;
    }
    if (m_failed || index > 0xFFFFFFFFu || !TIFFSetDirectory(m_tif.get(), tdir_t(index))) {
      m_why = TiffCoders::lastError().empty() ? std::string("its directory does not read") : TiffCoders::lastError();
      return false;
    }
    return true;
  }

  std::string m_path;
  TIFFOpenOptions* m_options;
  TiffCoders::TiffPtr m_tif;
  bool m_failed = false;
  std::string m_why;
};

}  // namespace

namespace TiffRaw {

bool describesPixels(uint16_t tag) {
  return std::find(std::begin(kPixelFields), std::end(kPixelFields), tag) != std::end(kPixelFields);
}

uint64_t Form::get(const uint8_t* p, size_t n) const {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v << 8 | p[bigEndian ? i : n - 1 - i];
  return v;
}

std::string Form::bytes(size_t n, uint64_t v) const {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[bigEndian ? n - 1 - i : i] = char(uint8_t(v >> (8 * i)));
  return s;
}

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

bool readHeader(int fd, Form& form, uint64_t& first) {
  uint8_t h[16];
  if (!readAt(fd, h, 8, 0)) return false;
  if (!((h[0] == 'I' && h[1] == 'I') || (h[0] == 'M' && h[1] == 'M'))) return false;
  form.bigEndian = h[0] == 'M';
  const uint64_t version = form.get(h + 2, 2);
  if (version == 42) {
    form.bigTiff = false;
    first = form.get(h + 4, 4);
    return true;
  }
  if (version != 43 || form.get(h + 4, 2) != 8 || !readAt(fd, h + 8, 8, 8)) return false;
  form.bigTiff = true;
  first = form.get(h + 8, 8);
  return true;
}

namespace {

bool within(uint64_t fileSize, uint64_t at, uint64_t n) {
  return at <= fileSize && n <= fileSize - at;
}

}  // namespace

std::string readDirectory(int fd, uint64_t fileSize, const Form& form, uint64_t at, const std::string& what,
                          const std::string& holder, Directory& out) {
  uint8_t countBytes[8];
  if (!within(fileSize, at, form.countBytes()) || !readAt(fd, countBytes, form.countBytes(), at))
    return what + " lies outside the file";
  const uint64_t n = form.get(countBytes, form.countBytes());
  if (n == 0 || n > 0xFFFF || !within(fileSize, at + form.countBytes(), n * form.entryBytes() + form.offsetBytes()))
    return what + " is damaged";
  out.at = at;
  out.count = n;
  out.block.resize(size_t(n) * form.entryBytes() + form.offsetBytes());
  if (!readAt(fd, out.block.data(), out.block.size(), at + form.countBytes())) return "cannot read " + holder;
  out.next = form.get(out.block.data() + n * form.entryBytes(), form.offsetBytes());
  return {};
}

std::string readField(int fd, uint64_t fileSize, const Form& form, const std::string& holder, const Directory& dir,
                      uint64_t i, Entry& entry) {
  entry.tag = dir.tagOf(form, i);
  entry.type = dir.typeOf(form, i);
  entry.count = dir.countOf(form, i);
  const size_t unit = typeBytes(entry.type);
  if (unit == 0)
    return holder + " has a field of an unknown type (tag " + std::to_string(entry.tag) + ", type " +
           std::to_string(entry.type) + ")";
  if (entry.count > kMostFieldBytes / unit) return holder + " has fields too large to carry over";
  const uint64_t bytes = entry.count * unit;
  const uint8_t* value = dir.valueOf(form, i);
  if (bytes <= form.offsetBytes()) {
    entry.value.assign(reinterpret_cast<const char*>(value), size_t(bytes));
    return {};
  }
  const uint64_t at = form.get(value, form.offsetBytes());
  if (!within(fileSize, at, bytes))
    return holder + ": a field (tag " + std::to_string(entry.tag) + ") lies outside the file";
  entry.value.resize(size_t(bytes));
  if (!readAt(fd, entry.value.data(), entry.value.size(), at)) return "cannot read " + holder;
  return {};
}

std::string readFields(int fd, uint64_t fileSize, const Form& form, const std::string& holder,
                       const FieldScreen& screen, Directory& dir) {
  dir.entries.clear();
  uint64_t fieldBytes = 0;
  for (uint64_t i = 0; i < dir.count; ++i) {
    if (std::string why = screen ? screen(dir.tagOf(form, i), dir.typeOf(form, i)) : std::string(); !why.empty())
      return why;
    // The sum is counted before the field is read: a count is the file's
    // word only, and each field alone may be as large as the whole cap.
    const uint64_t unit = typeBytes(dir.typeOf(form, i)), count = dir.countOf(form, i);
    if (unit != 0 && count <= kMostFieldBytes / unit && (fieldBytes += count * unit) > kMostFieldBytes)
      return holder + " has fields too large to carry over";
    Entry entry;
    if (std::string why = readField(fd, fileSize, form, holder, dir, i, entry); !why.empty()) return why;
    dir.entries.push_back(std::move(entry));
  }
  return {};
}

Appender::Appender(int fd, const Form& form, const std::string& name, const std::string& what)
    : m_fd(fd), m_form(form), m_name(name), m_what(what) {
  struct stat st;
  if (::fstat(fd, &st) != 0) failed();
  m_end = uint64_t(st.st_size);
}

uint64_t Appender::place(uint64_t size) {
  // Words start on even offsets; a classic file's offsets stop at 4 GB.
  m_end += m_end & 1;
  const uint64_t at = m_end;
  m_end += size;
  if (!m_form.bigTiff && m_end > 0xFFFFFFFFull) refuse(m_name, m_what + " do not fit a TIFF file of under 4 GB");
  return at;
}

void Appender::write(const void* data, size_t size, uint64_t at) const {
  if (!writeAt(m_fd, data, size, at)) failed();
}

uint64_t Appender::writeDirectory(const std::vector<Entry>& entries) {
  std::string dir = m_form.bytes(m_form.countBytes(), entries.size());
  for (const Entry& e : entries) {
    dir += m_form.bytes(2, e.tag) + m_form.bytes(2, e.type) + m_form.bytes(m_form.offsetBytes(), e.count);
    if (e.value.size() <= m_form.offsetBytes()) {
      dir += e.value + std::string(m_form.offsetBytes() - e.value.size(), '\0');
    } else {
      const uint64_t at = place(e.value.size());
      write(e.value.data(), e.value.size(), at);
      dir += m_form.bytes(m_form.offsetBytes(), at);
    }
  }
  dir += std::string(m_form.offsetBytes(), '\0');  // the end of its chain
  const uint64_t at = place(dir.size());
  write(dir.data(), dir.size(), at);
  return at;
}

void Appender::failed() const {
  refuse(m_name, "cannot write " + m_what + " (" + std::strerror(errno) + ")");
}

}  // namespace TiffRaw

using TiffRaw::Directory;
using TiffRaw::Entry;
using TiffRaw::typeBytes;

TiffPages::~TiffPages() {
  if (m_fd >= 0) ::close(m_fd);
}

std::shared_ptr<const TiffPages> TiffPages::read(const std::string& path, TIFFOpenOptions* options,
                                                 StoredForm& stored) {
  std::shared_ptr<TiffPages> pages(new TiffPages);
  pages->m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (pages->m_fd < 0) refuse(path, std::string("cannot open: ") + std::strerror(errno));
  const int fd = pages->m_fd;
  struct stat st;
  if (::fstat(fd, &st) != 0) refuse(path, std::string("cannot read: ") + std::strerror(errno));
  pages->m_size = st.st_size;
  pages->m_written = st.st_mtim;
  const uint64_t fileSize = uint64_t(st.st_size);
  uint64_t ifd = 0;
  if (!TiffRaw::readHeader(fd, pages->m_form, ifd)) refuse(path, "damaged TIFF header");
  const TiffRaw::Form& form = pages->m_form;
  auto within = [&](uint64_t at, uint64_t n) { return at <= fileSize && n <= fileSize - at; };
  // A page's SubIFDs are left out of it (below); any other directory of
  // its own would point at nothing in the written file.
  auto screen = [](const std::string& page) {
    return [page](uint16_t tag, uint16_t type) -> std::string {
      const char* what = tag == kSubIfds ? nullptr : TiffRaw::pointerField(tag, type);
      if (!what) return {};
      return page + " holds " + what + " (tag " + std::to_string(tag) +
             "), which cannot be carried over to the written file; save that page on its own or without it";
    };
  };
  PageDecoder decoder(path, options);
  std::string lost;

  // Where each page read starts, and how many pages they say there are.
  std::map<uint64_t, size_t> seen;
  uint64_t said = 0;
  // The first page's size; whether every page so far is a reduced copy.
  uint64_t firstWidth = 0, firstHeight = 0;
  bool copiesOfTheFirst = true;
  for (size_t index = 0; ifd != 0; ++index) {
    const std::string page = "page " + std::to_string(index + 1);
    if (index >= kMostPages) refuse(path, "more than " + std::to_string(kMostPages) + " pages");
    Directory dir;
    std::string broken;
    if (const auto earlier = seen.find(ifd); earlier != seen.end())
      broken = "the directory of " + page + " is that of page " + std::to_string(earlier->second + 1) +
               " again (the chain of pages runs in a loop)";
    else
      broken = TiffRaw::readDirectory(fd, fileSize, form, ifd, "the directory of " + page, page, dir);
    // The first page is libtiff's to judge; a break after it leaves the
    // pages read so far whole, and the run says what it leaves out.
    if (!broken.empty() && index == 0) refuse(path, broken);
    if (!broken.empty()) {
      lost = pagesAfter(index, said);
      stored.leftOut.push_back(
          broken + "; " + lost + (said == index + 1 ? " cannot be read and is" : " cannot be read and are") +
          " left out of the written file" +
          (said > index ? " (its PageNumber fields count " + std::to_string(said) + " pages)" : ""));
      break;
    }
    seen.emplace(ifd, index);
    said = std::max(said, pagesSaid(form, dir));
    if (index == 0) {
      firstWidth = numberIn(form, dir, kWidth);
      firstHeight = numberIn(form, dir, kHeight);
    }
    if (index > 0) {
      if (std::string why = TiffRaw::readFields(fd, fileSize, form, page, screen(page), dir); !why.empty())
        refuse(path, why);
      Page p;
      p.entries = std::move(dir.entries);
      const auto subIfds =
          std::remove_if(p.entries.begin(), p.entries.end(), [](const Entry& e) { return e.tag == kSubIfds; });
      if (subIfds != p.entries.end()) {
        p.entries.erase(subIfds, p.entries.end());
        stored.leftOut.push_back(page + " holds directories of its own (SubIFDs) (tag 330), which cannot be carried "
                                        "over; they are left out of the written file");
      }
      const Entry* offsets = nullptr;
      const Entry* sizes = nullptr;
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
          out.push_back(form.get(reinterpret_cast<const uint8_t*>(e.value.data()) + k * unit, unit));
        return true;
      };
      if (!numbers(*offsets, p.offsets) || !numbers(*sizes, p.sizes) || p.offsets.size() != p.sizes.size() ||
          p.offsets.empty())
        refuse(path, page + " has damaged strip or tile offsets");
      for (size_t k = 0; k < p.offsets.size(); ++k)
        if (!within(p.offsets[k], p.sizes[k])) refuse(path, page + ": its image data lies outside the file");

      uint64_t subfileType = 0, width = 0, height = 0;
      firstNumber(form, p.entries, kNewSubfileType, subfileType);
      copiesOfTheFirst = copiesOfTheFirst && (subfileType & FILETYPE_REDUCEDIMAGE) != 0;
      if (copiesOfTheFirst) {
        // The first page's picture at another size: beside the retouched
        // picture it would show the picture as it was.
        firstNumber(form, p.entries, kWidth, width);
        firstNumber(form, p.entries, kHeight, height);
        if (width == 0 || height == 0 || width > firstWidth || height > firstHeight) {
          stored.leftOut.push_back(page + ", a reduced-resolution copy of the first page, is " + std::to_string(width) +
                                   "x" + std::to_string(height) + " pixels against the first's " +
                                   std::to_string(firstWidth) + "x" + std::to_string(firstHeight) +
                                   ", so it cannot be made anew from the retouched picture; it is left out of the "
                                   "written file");
          ifd = dir.next;
          continue;
        }
        ReducedCopy copy;
        copy.width = uint32_t(width);
        copy.height = uint32_t(height);
        copy.coding = decoder.coding(index);
        copy.profile =
            std::any_of(p.entries.begin(), p.entries.end(), [](const Entry& e) { return e.tag == kProfile; });
        p.reduced = copy;
      } else if (std::string why = undecodable(form, p.entries); !why.empty()) {
        stored.said.push_back(page + " cannot be decoded (" + why + "); it is carried over as it came");
      } else if (std::string broke = decoder.check(index); !broke.empty()) {
        stored.said.push_back(page + " cannot be decoded (" + broke + "); it is carried over as it came");
      }
      pages->m_pages.push_back(std::move(p));
    }
    ifd = dir.next;
  }
  if (stored.tiff) stored.tiff->pagesLost = lost;
  if (pages->m_pages.empty()) return nullptr;
  return pages;
}

void TiffPages::appendTo(int fd, const std::string& name, const MakeCopy& makeCopy) const {
  TiffRaw::Form form;
  uint64_t ifd = 0;
  if (!TiffRaw::readHeader(fd, form, ifd) || ifd == 0)
    refuse(name, "cannot add the later pages (the first page is not whole)");
  if (form != m_form) refuse(name, "cannot add the later pages to a file of another byte order or offset size");
  // The pages' bytes are copied from the read file now: a file changed
  // since would give other bytes than the directories read.
  struct stat st;
  if (::fstat(m_fd, &st) != 0 || st.st_size != m_size || st.st_mtim.tv_sec != m_written.tv_sec ||
      st.st_mtim.tv_nsec != m_written.tv_nsec)
    refuse(name, "cannot add the later pages: the file they were read from has changed since");
  TiffRaw::Appender out(fd, form, name, "the later pages");

  // The field that links the written file's last page to the next.
  uint64_t link = 0;
  for (std::set<uint64_t> seen; ifd != 0;) {
    uint8_t count[8];
    if (!seen.insert(ifd).second || !TiffRaw::readAt(fd, count, form.countBytes(), ifd)) out.failed();
    link = out.linkOf(ifd, form.get(count, form.countBytes()));
    uint8_t next[8];
    if (!TiffRaw::readAt(fd, next, form.offsetBytes(), link)) out.failed();
    ifd = form.get(next, form.offsetBytes());
  }
  std::vector<uint8_t> buffer(size_t(1) << 20);
  // A page with its data copied from the file open on from.
  const auto append = [&](const Page& page, int from) {
    std::vector<uint64_t> moved(page.offsets.size());
    for (size_t k = 0; k < page.offsets.size(); ++k) {
      moved[k] = out.place(page.sizes[k]);
      for (uint64_t done = 0; done < page.sizes[k];) {
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), page.sizes[k] - done));
        if (!TiffRaw::readAt(from, buffer.data(), n, page.offsets[k] + done))
          refuse(name, "cannot read the later pages again");
        out.write(buffer.data(), n, moved[k] + done);
        done += n;
      }
    }
    std::vector<Entry> entries = page.entries;
    // The data's new places, in the narrowest type that holds them.
    Entry& data = entries[page.dataEntry];
    uint64_t largest = 0;
    for (uint64_t m : moved) largest = std::max(largest, m);
    data.type = largest <= 0xFFFFFFFFull ? (data.type == kShort && largest <= 0xFFFF ? kShort : kLong) : kLong8;
    const size_t unit = typeBytes(data.type);
    data.value.clear();
    for (uint64_t m : moved) data.value += form.bytes(unit, m);
    const uint64_t at = out.writeDirectory(entries);
    const std::string linked = form.bytes(form.offsetBytes(), at);
    out.write(linked.data(), linked.size(), link);
    link = out.linkOf(at, entries.size());
  };
  for (const Page& page : m_pages) {
    if (!page.reduced) {
      append(page, m_fd);
      continue;
    }
    // The copy made anew, in a file of its own first: its directory, with
    // the fields of the page read that say nothing of its pixels, and its
    // data.
    struct Closer {
      int fd;
      ~Closer() {
        if (fd >= 0) ::close(fd);
      }
    } made{::memfd_create("reduced-page", MFD_CLOEXEC)};
    if (made.fd < 0) refuse(name, std::string("cannot make a reduced page (") + std::strerror(errno) + ")");
    makeCopy(made.fd, *page.reduced);
    TiffRaw::Form madeForm;
    uint64_t first = 0;
    Directory dir;
    if (::fstat(made.fd, &st) != 0 || !TiffRaw::readHeader(made.fd, madeForm, first) || madeForm != form ||
        !TiffRaw::readDirectory(made.fd, uint64_t(st.st_size), form, first, "the reduced page", "the reduced page", dir)
             .empty() ||
        !TiffRaw::readFields(made.fd, uint64_t(st.st_size), form, "the reduced page", {}, dir).empty())
      refuse(name, "cannot make a reduced page (its directory does not read)");
    Page copy;
    copy.entries = std::move(dir.entries);
    std::set<uint16_t> own;
    for (const Entry& e : copy.entries) own.insert(e.tag);
    for (const Entry& e : page.entries)
      if (!TiffRaw::describesPixels(e.tag) && own.insert(e.tag).second) copy.entries.push_back(e);
    std::stable_sort(copy.entries.begin(), copy.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    const Entry* sizes = nullptr;
    for (size_t i = 0; i < copy.entries.size(); ++i) {
      const Entry& e = copy.entries[i];
      if (e.tag == kStripOffsets || e.tag == kTileOffsets) copy.dataEntry = i;
      if (e.tag == kStripByteCounts || e.tag == kTileByteCounts) sizes = &e;
    }
    const Entry& offsets = copy.entries[copy.dataEntry];
    if (!sizes || (offsets.tag != kStripOffsets && offsets.tag != kTileOffsets) || sizes->count != offsets.count)
      refuse(name, "cannot make a reduced page (it has no image data)");
    for (uint64_t k = 0; k < offsets.count; ++k) {
      const auto number = [&](const Entry& e) {
        const size_t unit = typeBytes(e.type);
        return form.get(reinterpret_cast<const uint8_t*>(e.value.data()) + k * unit, unit);
      };
      copy.offsets.push_back(number(offsets));
      copy.sizes.push_back(number(*sizes));
    }
    append(copy, made.fd);
  }
}

}  // namespace Tavro::Master
