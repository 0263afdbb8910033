#pragma once
// The pages of a TIFF file after its first, carried over unchanged: each
// directory entry for entry, each strip or tile byte for byte, read as they
// lie in the file (not through a decoder) and written after the first page
// of a new file of the same byte order and offset size. TiffRaw is the
// reading and writing of such directories, which the first page's EXIF and
// GPS directories (TiffSubDirectories) go through as well.

#include "master/HostImage.h"

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tavro::Master {

namespace TiffRaw {

// A field as the file holds it.
struct Entry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint64_t count = 0;
  std::string value;  // the value's bytes as the file holds them
};

// A file's byte order and offset size: how its numbers and directories lie.
struct Form {
  bool bigEndian = false;
  bool bigTiff = false;

  size_t offsetBytes() const { return bigTiff ? 8 : 4; }
  size_t countBytes() const { return bigTiff ? 8 : 2; }
  size_t entryBytes() const { return bigTiff ? 20 : 12; }
  uint64_t get(const uint8_t* p, size_t n) const;
  std::string bytes(size_t n, uint64_t v) const;
  bool operator==(const Form& o) const { return bigEndian == o.bigEndian && bigTiff == o.bigTiff; }
  bool operator!=(const Form& o) const { return !(*this == o); }
};

// Bytes of one value of each field type; 0 for a type not known.
size_t typeBytes(uint16_t type);
// Whether a page's field is one the writer makes itself or one that
// describes how the pixels it rewrites lie and are coded: never carried
// over as it came to a page whose pixels are written anew.
bool describesPixels(uint16_t tag);
// What a field that points into the file at what it describes points at;
// null for a field that holds its value itself.
const char* pointerField(uint16_t tag, uint16_t type);

bool readAt(int fd, void* data, size_t size, uint64_t offset);
bool writeAt(int fd, const void* data, size_t size, uint64_t offset);
// The file's form and the offset of its first directory, from its header;
// false for a header that is not a TIFF's.
bool readHeader(int fd, Form& form, uint64_t& first);

// One directory as it lies in the file: its entries' bytes, and the fields
// they hold once read.
struct Directory {
  uint64_t at = 0;             // where it starts
  uint64_t count = 0;          // its entries
  std::vector<uint8_t> block;  // the entries' bytes, then the next one's offset
  uint64_t next = 0;           // the next directory of the chain, 0 for none
  std::vector<Entry> entries;  // the fields, in file order (readFields)

  // Entry i's tag, type, count and the bytes of its value or value's offset.
  uint16_t tagOf(const Form& form, uint64_t i) const { return uint16_t(form.get(entry(form, i), 2)); }
  uint16_t typeOf(const Form& form, uint64_t i) const { return uint16_t(form.get(entry(form, i) + 2, 2)); }
  uint64_t countOf(const Form& form, uint64_t i) const { return form.get(entry(form, i) + 4, form.offsetBytes()); }
  const uint8_t* valueOf(const Form& form, uint64_t i) const { return entry(form, i) + 4 + form.offsetBytes(); }
  // Where entry i's value (or its offset) lies in the file.
  uint64_t valueAt(const Form& form, uint64_t i) const {
    return at + form.countBytes() + i * form.entryBytes() + 4 + form.offsetBytes();
  }

private:
  const uint8_t* entry(const Form& form, uint64_t i) const { return block.data() + i * form.entryBytes(); }
};

// Says why a field (tag, type) cannot be carried over, or empty when it can.
using FieldScreen = std::function<std::string(uint16_t tag, uint16_t type)>;

// Reads the directory at offset at of the file open on fd (of fileSize
// bytes) without its fields' values. Returns empty, or why it cannot be
// read, in words that follow what, which names it ("the directory of page
// 2"); holder names what holds its fields ("page 2").
std::string readDirectory(int fd, uint64_t fileSize, const Form& form, uint64_t at, const std::string& what,
                          const std::string& holder, Directory& out);
// Entry i of dir with its value: empty, or why it cannot be read.
std::string readField(int fd, uint64_t fileSize, const Form& form, const std::string& holder, const Directory& dir,
                      uint64_t i, Entry& out);
// Then its fields with their values: empty, or why they cannot be read; the
// first field that screen has a word against stops the reading with it.
std::string readFields(int fd, uint64_t fileSize, const Form& form, const std::string& holder,
                       const FieldScreen& screen, Directory& dir);

// Appends to the end of a TIFF file open for reading and writing, each
// piece on an even offset; throws std::runtime_error naming the file name
// and what is written ("the later pages") when the file takes it not, or
// when a classic file would pass 4 GB.
class Appender {
public:
  Appender(int fd, const Form& form, const std::string& name, const std::string& what);

  // Room for size bytes at the end; returns where it starts.
  uint64_t place(uint64_t size);
  void write(const void* data, size_t size, uint64_t at) const;
  // Writes the entries as a directory that ends its chain, the values too
  // long for their entries ahead of it; returns where it starts.
  uint64_t writeDirectory(const std::vector<Entry>& entries);
  // Where the offset of the next directory lies in a directory of count
  // entries at offset at.
  uint64_t linkOf(uint64_t at, uint64_t count) const { return at + m_form.countBytes() + count * m_form.entryBytes(); }
  [[noreturn]] void failed() const;

private:
  int m_fd;
  Form m_form;
  std::string m_name, m_what;
  uint64_t m_end = 0;
};

}  // namespace TiffRaw

class TiffPages {
public:
  // A later page marked as a reduced-resolution copy of the first
  // (NewSubfileType bit 0, with no page of full resolution between): it is
  // made anew from the written image rather than carried, at its size and
  // as its samples were coded (its compression, predictor, quality, planes,
  // strips or tiles).
  struct ReducedCopy {
    uint32_t width = 0, height = 0;
    TiffStorage coding;
    bool profile = false;  // the page had an ICC profile
  };
  // Writes a TIFF of one page, of the pages' byte order and offset size,
  // into the file open on fd: the copy made anew.
  using MakeCopy = std::function<void(int fd, const ReducedCopy& copy)>;

  // The pages after the first of the TIFF file at path; null when it has
  // only one. Throws std::runtime_error naming the file when a page holds
  // what cannot be carried over (a directory other than SubIFDs, offsets
  // into the file other than its image data's), so that the file is
  // refused before any work is done on it. A page's SubIFDs are left out
  // of it, which stored.leftOut says. Every page is decoded once through
  // libtiff (opened with options): one that does not decode (no size, an
  // unknown compression, damaged data) still goes over, and why goes to
  // stored.said. A reduced-resolution copy of the first page too large to
  // be one, or without a size, is left out, and said in stored.leftOut.
  // A chain of pages that breaks after page N (the next directory outside
  // the file or damaged, or one of an earlier page) ends the pages read
  // there: which pages are left out, and why, goes to stored.leftOut, and
  // stored.tiff->pagesLost names them ("pages 3-5", "the pages after page
  // 2"; counted where a page's PageNumber field tells how many the file
  // has).
  static std::shared_ptr<const TiffPages> read(const std::string& path, TIFFOpenOptions* options, StoredForm& stored);
  ~TiffPages();
  TiffPages(const TiffPages&) = delete;
  TiffPages& operator=(const TiffPages&) = delete;

  size_t count() const { return m_pages.size(); }
  bool bigEndian() const { return m_form.bigEndian; }
  bool bigTiff() const { return m_form.bigTiff; }

  // Appends the pages to the TIFF file open on fd for reading and writing
  // (of this byte order and offset size, its pages whole), after its last
  // page; makeCopy makes the reduced-resolution copies. Throws
  // std::runtime_error naming the file name, also when the read file has
  // changed since it was read.
  void appendTo(int fd, const std::string& name, const MakeCopy& makeCopy) const;

private:
  TiffPages() = default;

  struct Page {
    std::vector<TiffRaw::Entry> entries;  // in file order
    size_t dataEntry = 0;                 // the strip or tile offsets among them
    std::vector<uint64_t> offsets, sizes;
    std::optional<ReducedCopy> reduced;
  };

  int m_fd = -1;  // the file read, kept open to copy the image data from
  off_t m_size = 0;
  timespec m_written{};  // when the file read was last written, as it was read
  TiffRaw::Form m_form;
  std::vector<Page> m_pages;
};

}  // namespace Tavro::Master
