#pragma once
// The first page's EXIF and GPS directories of a TIFF file (and the EXIF
// directory's interoperability directory), and the first page's fields the
// writer neither makes nor rewrites (IPTC, Software, private fields...),
// carried over unchanged: entry for entry, their values' bytes as they lie
// in the file, written after the first page of a new file of the same byte
// order and offset size, with the first page's ExifIFD and GPSInfo entries
// pointing at them and its directory holding the fields. The same from an
// EXIF block (a TIFF structure, as a JPEG or PNG holds it), and back.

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
  // The same of an EXIF block ("Exif\0\0" and a TIFF structure, or the
  // structure alone): the fields of its first directory other than the
  // orientation and the pixels' layout are the page's fields. what names
  // the block in warnings ("the EXIF block").
  static std::shared_ptr<const TiffSubDirectories> fromExifBlock(const std::string& block, const std::string& what,
                                                                 std::vector<std::string>& warnings);
  // An EXIF block (the TIFF structure, without "Exif\0\0", in this byte
  // order, classic offsets) whose first directory holds main (in tag order)
  // and the pointers at the directories; fields a classic block cannot
  // hold are left out.
  std::string exifBlock(std::vector<TiffRaw::Entry> main) const;
  // A copy of base (without one, of nothing, in form's byte order and
  // offset size) with fields among the page's fields, each in place of one
  // of its tag.
  static std::shared_ptr<const TiffSubDirectories> withFields(const std::shared_ptr<const TiffSubDirectories>& base,
                                                              const TiffRaw::Form& form,
                                                              const std::vector<TiffRaw::Entry>& fields);
  const TiffRaw::Form& form() const { return m_form; }

  bool bigEndian() const { return m_form.bigEndian; }
  bool bigTiff() const { return m_form.bigTiff; }
  bool hasExif() const { return m_exif.has_value(); }
  bool hasGps() const { return m_gps.has_value(); }
  // The first page's fields besides its directories, in tag order.
  const std::vector<TiffRaw::Entry>& fields() const { return m_fields; }

  // Appends the directories to the TIFF file open on fd for reading and
  // writing (of this byte order and offset size), and points its first
  // page's ExifIFD and GPSInfo entries, which must be there, at them; the
  // fields that page has not got of its own go into its directory.
  // Throws std::runtime_error naming the file name.
  void appendTo(int fd, const std::string& name) const;

private:
  TiffSubDirectories() = default;
  static std::shared_ptr<const TiffSubDirectories> readFrom(int fd, bool fromTiff, const std::string& what,
                                                            std::vector<std::string>& warnings);

  TiffRaw::Form m_form;
  // The EXIF directory's fields hold the interoperability directory's
  // entry as it came; its value is set when the directory is written.
  std::optional<std::vector<TiffRaw::Entry>> m_exif, m_gps, m_interop;
  std::vector<TiffRaw::Entry> m_fields;
};

}  // namespace Tavro::Master
