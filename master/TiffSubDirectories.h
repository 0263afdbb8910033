#pragma once
// The first page's EXIF and GPS directories of a TIFF file (and the EXIF
// directory's interoperability directory), carried over unchanged: entry
// for entry, their values' bytes as they lie in the file, written after the
// first page of a new file of the same byte order and offset size, with the
// first page's ExifIFD and GPSInfo entries pointing at them.

#include "master/TiffPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tavro::Master {

class TiffSubDirectories {
public:
  static constexpr uint16_t kExifTag = 34665, kGpsTag = 34853, kInteropTag = 40965;

  // The sub-directories of the first page of the TIFF file at path; null
  // when it has none that can come back. One that cannot (that lies outside
  // the file, is damaged, is one of the file's other directories, or holds
  // offsets into the file beyond the known sub-directories') is left out,
  // and why goes to warnings; never a refusal.
  static std::shared_ptr<const TiffSubDirectories> read(const std::string& path, std::vector<std::string>& warnings);

  bool bigEndian() const { return m_form.bigEndian; }
  bool bigTiff() const { return m_form.bigTiff; }
  bool hasExif() const { return m_exif.has_value(); }
  bool hasGps() const { return m_gps.has_value(); }

  // Appends the directories to the TIFF file open on fd for reading and
  // writing (of this byte order and offset size), and points its first
  // page's ExifIFD and GPSInfo entries, which must be there, at them.
  // Throws std::runtime_error naming the file name.
  void appendTo(int fd, const std::string& name) const;

private:
  TiffSubDirectories() = default;

  TiffRaw::Form m_form;
  // The EXIF directory's fields hold the interoperability directory's
  // entry as it came; its value is set when the directory is written.
  std::optional<std::vector<TiffRaw::Entry>> m_exif, m_gps, m_interop;
};

}  // namespace Tavro::Master
