#pragma once
// EXIF (with its GPS directory), XMP, IPTC and comments carried from the
// format a file was read in to another format's own places for them: a
// TIFF's EXIF and GPS directories, its first page's fields, its XMP (700)
// and IPTC (33723) fields and its description (270) for a comment; a PNG's
// eXIf chunk, XMP text (iTXt "XML:com.adobe.xmp"), IPTC in a raw profile
// text ("Raw profile type iptc", as most tools keep it) and Comment texts;
// a JPEG's Exif and XMP segments (APP1), its image resources (APP13), where
// its IPTC lies, and its comments (COM). What is a format's own (a TIFF's
// private fields, a PNG's private chunks and other texts, a JPEG's private
// APP segments) stays within it.

#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tavro::Master {

// The stored form image is written with as a file of kind to: the read
// one where to is the format read (or the image came from no file); else
// with the EXIF, XMP and IPTC the read file had in to's places for them.
// What to has no place for is named in notes, one sentence each, as is a
// comment that to cannot hold.
// The stored form's resolution, EXIF and XMP agree with the written
// format's own places: one resolution in the file, whichever place of the
// read file gave it; XMP too large for one JPEG segment as extended XMP,
// and a JPEG's extended XMP merged into one packet elsewhere; an EXIF
// thumbnail made anew of image, or left out.
StoredForm storedFormFor(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes);

// The JPEG file with its JFIF segment's density set (unit 0 for a ratio, 1
// dots an inch, 2 a centimetre); the file as it is without one.
std::string withJfifDensity(const std::string& jpeg, uint8_t unit, uint16_t x, uint16_t y);

}  // namespace Tavro::Master
