#pragma once
// A JPEG's coding read from its header, and 8-bit pictures coded with it:
// a JPEG the launcher read is written with the tables, chroma sampling and
// scans it came with, so that its quality and size stay about as they were.

#include "master/HostImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace Tavro::Master {

// The coding of the JPEG file at path; none where its header cannot be read
// (the pixel decoder says why when it reads the file) or its components are
// neither grey, YCbCr, CMYK nor YCCK. With icc, also the ICC profile its APP2 segments
// hold, byte for byte, whether or not it makes sense (empty where it has
// none).
std::optional<JpegCoding> readJpegCoding(const std::string& path, std::string* icc = nullptr);

// The coding of a JPEG file held in memory (a picture another file holds
// beside its own), as readJpegCoding gives it.
std::optional<JpegCoding> readJpegCodingOf(const std::string& file, std::string* icc = nullptr);

// Whether coding has count components, each with its quantisation table
// and sampling factors of 1 to 4.
bool codesComponents(const JpegCoding& coding, size_t count);

// Whether coding can code picture: one grey component for a Grayscale8
// picture or three colour components (YCbCr) for an RGBX8888 one.
bool codesPicture(const JpegCoding& coding, const QImage& picture);

// The JPEG file of picture coded with coding (Huffman tables made for the
// picture), or without one at quality 95 with no JFIF segment (as a
// thumbnail or a preview another file holds is written), with the ICC
// profile icc where it is not empty. False, with the coder's words in why,
// where the coder refuses.
bool encodeJpeg(const QImage& picture, const JpegCoding* coding, const std::string& icc, std::string& file,
                std::string& why);

// What the decoder met in a JPEG's data, one sentence each: what of the
// picture it could not decode (the rows or scans after the point where the
// data ends early or is damaged), and what it warned of that cost the
// picture nothing. Both empty for a whole file.
struct JpegDamage {
  std::vector<std::string> undecoded, said;
};

// The picture of a JPEG file into image, sized and allocated as the file's
// header says (at most maxPixels), 8-bit: grey for one component, RGB for
// three (YCbCr or RGB), and where coding says inks, CMYK: an ink is the
// stored value, or 255 minus it in a file with an Adobe segment (whose
// writers store inks inverted). Empty, or what went wrong, in the
// decoder's words where it says; what it decoded of a damaged file is kept,
// with damage saying what it is without.
std::string decodeJpeg(const std::string& path, const JpegCoding* coding, uint64_t maxPixels, HostImage& image,
                       JpegDamage& damage);

// The JPEG file of a CMYK image (8 or 16-bit; 16-bit inks rounded to 8),
// coded with coding (CMYK or YCCK as it was, inks inverted where it had an
// Adobe segment) or, without one, at quality 95 as inverted CMYK with an
// Adobe segment, as most readers expect. False, with the coder's words in
// why, where the coder refuses.
bool encodeInkJpeg(const HostImage& image, const JpegCoding* coding, const std::string& icc, std::string& file,
                   std::string& why);

}  // namespace Tavro::Master
