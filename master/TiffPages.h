#pragma once
// The pages of a TIFF file after its first, carried over unchanged: each
// directory entry for entry, each strip or tile byte for byte, read as they
// lie in the file (not through a decoder) and written after the first page
// of a new file of the same byte order and offset size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavro::Master {

class TiffPages {
public:
  // The pages after the first of the TIFF file at path; null when it has
  // only one. Throws std::runtime_error naming the file when a page holds
  // what cannot be carried over (a directory of its own, offsets into the
  // file other than its image data's), so that the file is refused before
  // any work is done on it.
  static std::shared_ptr<const TiffPages> read(const std::string& path);
  ~TiffPages();
  TiffPages(const TiffPages&) = delete;
  TiffPages& operator=(const TiffPages&) = delete;

  size_t count() const { return m_pages.size(); }
  bool bigEndian() const { return m_bigEndian; }
  bool bigTiff() const { return m_bigTiff; }

  // Appends the pages to the TIFF file open on fd for reading and writing
  // (of this byte order and offset size, its pages whole), after its last
  // page. Throws std::runtime_error naming the file name.
  void appendTo(int fd, const std::string& name) const;

private:
  TiffPages() = default;

  struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint64_t count = 0;
    std::string value;  // the value's bytes as the file holds them
  };
  struct Page {
    std::vector<Entry> entries;  // in file order
    size_t dataEntry = 0;        // the strip or tile offsets among them
    std::vector<uint64_t> offsets, sizes;
  };

  int m_fd = -1;  // the file read, kept open to copy the image data from
  bool m_bigEndian = false;
  bool m_bigTiff = false;
  std::vector<Page> m_pages;
};

}  // namespace Tavro::Master
