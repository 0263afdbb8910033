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

#include <string>
#include <vector>

namespace Tavro::Master {

// The stored form image is written with as a file of kind to: the read
// one where to is the format read (or the image came from no file); else
// with the EXIF, XMP and IPTC the read file had in to's places for them.
// What to has no place for is named in notes, one sentence each, as is a
// comment that to cannot hold.
StoredForm storedFormFor(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes);

}  // namespace Tavro::Master
