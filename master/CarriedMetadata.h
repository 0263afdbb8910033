#pragma once
// EXIF (with its GPS directory), XMP and IPTC carried from the format a
// file was read in to another format's own places for them: a TIFF's EXIF
// and GPS directories, its first page's fields and its XMP (700) and IPTC
// (33723) fields; a PNG's eXIf chunk and XMP text (iTXt
// "XML:com.adobe.xmp"); a JPEG's Exif and XMP segments (APP1) and its image
// resources (APP13), where its IPTC lies.

#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <string>
#include <vector>

namespace Tavro::Master {

// The stored form image is written with as a file of kind to: the read
// one where to is the format read (or the image came from no file); else
// with the EXIF, XMP and IPTC the read file had in to's places for them.
// What to has no place for is named in notes, one sentence each.
StoredForm storedFormFor(const HostImage& image, ImageFileKind to, std::vector<std::string>& notes);

}  // namespace Tavro::Master
