#pragma once
// A JPEG's coding read from its header, and 8-bit pictures coded with it:
// a JPEG the launcher read is written with the tables, chroma sampling and
// scans it came with, so that its quality and size stay about as they were.

#include "master/HostImage.h"

#include <optional>
#include <string>

class QImage;

namespace Tavro::Master {

// The coding of the JPEG file at path; none where its header cannot be read
// (the pixel decoder says why when it reads the file) or its components are
// neither grey, YCbCr, CMYK nor YCCK. With icc, also the ICC profile its APP2 segments
// hold, byte for byte, whether or not it makes sense (empty where it has
// none).
std::optional<JpegCoding> readJpegCoding(const std::string& path, std::string* icc = nullptr);

// Whether coding can code picture: one grey component for a Grayscale8
// picture or three colour components (YCbCr) for an RGBX8888 one, each
// with its quantisation table and sampling factors of 1 to 4.
bool codesPicture(const JpegCoding& coding, const QImage& picture);

// The JPEG file of picture coded with coding (Huffman tables made for the
// picture), with the ICC profile icc where it is not empty. False, with the
// coder's words in why, where the coder refuses.
bool encodeJpeg(const QImage& picture, const JpegCoding& coding, const std::string& icc, std::string& file,
                std::string& why);

}  // namespace Tavro::Master
