#pragma once
// The launcher's own image, kept the way a host keeps it: one plane of
// samples per host channel, rows top to bottom, samples little-endian.

#include "engine/RequestHeader.h"
#include "master/Exif.h"
#include "master/PlaneBuffer.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tavro::Master {

// The master's channel codes, as channel requests name them.
enum HostChannel : uint8_t {
  HostAlpha = 1,
  HostExtra1 = 2,
  HostExtra2 = 3,
  HostRed = 4,
  HostGreen = 5,
  HostBlue = 6,
  HostLabL = 7,
  HostLabA = 8,
  HostLabB = 9,
  HostGreyChannel = 10,
  HostCyan = 11,
  HostMagenta = 12,
  HostYellow = 13,
  HostBlack = 14,
};

// A channel of the file that the engine is not given (a TIFF extra sample
// other than the alpha): kept as it was read and written back in its place.
struct KeptChannel {
  uint16_t kind = 0;  // the file's own word for it (TIFF ExtraSamples)
  std::shared_ptr<const PlaneBuffer> plane;
};

class TiffPages;
class TiffSubDirectories;

// An ancillary PNG chunk as it came: its type, its data, and whether it
// followed the image data.
struct PngChunk {
  std::string type;
  std::string data;
  bool afterImage = false;
};

// How a TIFF stored its samples (TIFF's own codes): a written TIFF stores
// them so again. The defaults are what a file made anew gets.
struct TiffStorage {
  uint16_t compression = 5;  // LZW
  uint16_t predictor = 1;    // none
  // JPEG's and a lossy WebP's quality (1 to 100), as the first page's coding
  // tells it; 0 for a lossless WebP and where it tells none. LERC's added
  // compression (0 none, 1 Deflate, 2 ZSTD).
  int quality = 0;
  uint16_t lercAdded = 0;
  bool separatePlanes = false;
  bool bigEndian = false;
  bool bigTiff = false;
  // Grey stored white-is-zero: the planes hold it black-is-zero, as the
  // engine takes it, and the written file stores it white-is-zero again.
  bool minIsWhite = false;
  // The rows of a strip; 0 for a tiled file, whose tiles' size follows.
  uint32_t rowsPerStrip = 0;
  uint32_t tileWidth = 0, tileLength = 0;
  // What the first page says of itself: its resolution (none where
  // xResolution is 0), its text entries (tag, text) in tag order, and its
  // XMP packet and image resource block (the bytes of their entries).
  float xResolution = 0, yResolution = 0;
  uint16_t resolutionUnit = 0;
  std::vector<std::pair<uint32_t, std::string>> texts;
  std::string xmp, imageResources;
  // Its EXIF and GPS directories and its fields the writer does not make,
  // as they came, null when it has none that can come back (what of them
  // the written file goes without is in StoredForm::leftOut).
  std::shared_ptr<const TiffSubDirectories> subDirectories;
  // The pages after a break in the file's chain of pages, which could not
  // be read ("pages 2-3", "the pages after page 1"); empty when every page
  // was.
  std::string pagesLost;
};

// How a JPEG coded its samples: its quantisation tables (natural order),
// each component's sampling and table, whether its scans were
// progressive, and its JFIF density; a JPEG written from the image codes
// them so again, at the quality and chroma sampling the file had.
struct JpegCoding {
  struct Component {
    int h = 1, v = 1;  // sampling factors
    int table = 0;     // quantisation table
  };
  std::optional<std::array<uint16_t, 64>> tables[4];
  std::vector<Component> components;
  bool inks = false;   // CMYK or YCCK
  bool ycck = false;   // inks stored as YCCK
  bool adobe = false;  // an Adobe segment: inks stored inverted
  bool progressive = false;
  bool jfif = false;  // a JFIF segment, with its density
  uint8_t densityUnit = 0;
  uint16_t xDensity = 1, yDensity = 1;
};

// What the file said about itself beyond its samples, so that the written
// file says it again: within one format what describes the image is kept
// as it came; from one format to another the orientation, EXIF (with GPS),
// XMP and IPTC go along (master/CarriedMetadata.h).
struct StoredForm {
  // The file's orientation (EXIF and TIFF numbering, 1 to 8), 0 when it
  // gave none. The image's planes hold the picture upright; it goes back
  // to the file's orientation when written.
  int orientation = 0;
  std::string jpegExif;                   // a JPEG's Exif segment, from "Exif\0\0" on
  std::optional<JpegCoding> jpeg;         // a JPEG's coding
  std::vector<JpegSegment> jpegSegments;  // a JPEG's XMP, image resources, comments, private APPn
  // A JPEG's MPF index with the pictures it lists, and its JFXX thumbnail;
  // null where it has neither.
  std::shared_ptr<const JpegSidePictures> jpegSides;
  // A JPEG made anew: the density of its JFIF segment (JFIF's unit: 1 dots
  // an inch, 2 dots a centimetre; 0 with 1:1 where the read file gave no
  // resolution).
  uint8_t jpegDensityUnit = 0;
  uint16_t jpegXDensity = 1, jpegYDensity = 1;
  std::vector<PngChunk> pngChunks;  // a PNG's chunks that describe the image, in file order
  std::string pngProfile;           // the profile its iCCP chunk holds
  // The profile made of its gAMA and cHRM chunks, which say it themselves:
  // a PNG gets no iCCP chunk for it.
  std::string pngChunkProfile;
  std::optional<TiffStorage> tiff;
  std::shared_ptr<const TiffPages> tiffPages;  // a TIFF's pages after the first

  // What the reading said of the file, one sentence each, every one named
  // in a warning. leftOut: what the file holds that no file written from
  // the image keeps (an animated PNG's later frames, a damaged EXIF block,
  // the pages after a break in a TIFF's chain); undecoded: what of the
  // picture itself could not be decoded (a JPEG that ends before its last
  // scan), which the user is also shown before the window opens. Either
  // refuses a run whose output is its input, so that no file is replaced by
  // one without them. said: damage that costs no written file anything (a
  // later page that no reader decodes, carried as it came).
  std::vector<std::string> leftOut, undecoded, said;
};

// A band of one channel: columns [left, right), rows [top, bottom).
struct HostRect {
  uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

class HostImage {
public:
  int width = 0;
  int height = 0;
  int8_t colorMode = HostRGB;
  int bytesPerChannel = 1;  // 1, 2 or 4 (float)
  bool hasAlpha = false;
  std::string iccProfile;

  // What the file says that the engine is not told, so that the written file
  // says it again. The planes always hold straight (unassociated) colours;
  // a file whose colours were multiplied by alpha gets them back so.
  bool associatedAlpha = false;
  bool iccLab = false;                    // Lab in the ICC encoding rather than CIE's
  uint64_t lightnessAbove100 = 0;         // 16-bit ICC Lab samples read as L* = 100
  std::vector<KeptChannel> keptChannels;  // in file order
  size_t keptBeforeAlpha = 0;             // how many of them come before the alpha in the file
  StoredForm stored;

  // The colour channels of a colour mode, in order; empty for an unknown mode.
  static std::vector<uint8_t> colorChannels(int8_t mode);
  static const char* colorModeName(int8_t mode);

  // Colour channels, then alpha when present.
  std::vector<uint8_t> channels() const;
  bool hasChannel(uint8_t code) const;

  // Makes zero-filled planes for every channel of the current description.
  void allocate();

  size_t rowBytes() const { return size_t(width) * size_t(bytesPerChannel); }
  uint8_t* row(uint8_t code, int y);
  const uint8_t* row(uint8_t code, int y) const;
  // Row y of a channel at 8 bits into out[0], out[step], ..., 16-bit
  // samples rounded to the nearest level (for the 8-bit formats); an 8 or
  // 16-bit image only.
  void eightBitRow(uint8_t code, int y, uint8_t* out, size_t step) const;

  // True when rect is non-empty and lies inside the image.
  bool contains(const HostRect& rect) const;
  // Bytes of a band: its rows packed without padding.
  uint64_t bandBytes(const HostRect& rect) const;
  void readBand(uint8_t code, const HostRect& rect, uint8_t* out) const;
  // The band's bytes in the plane itself when its rows lie back to back
  // there (the band spans the whole width), else null.
  const uint8_t* packedBand(uint8_t code, const HostRect& rect) const;
  // Writing: the plane becomes this image's own first.
  uint8_t* packedBand(uint8_t code, const HostRect& rect);
  void writeBand(uint8_t code, const HostRect& rect, const uint8_t* in);

  std::string describe() const;  // "512x512 RGB 8-bit", "... with alpha and 1 extra channel"

  // The channels whose planes this image still shares with another image.
  std::vector<uint8_t> sharedPlanes() const;
  // Gives a channel whose plane is still shared the memory of spare (a
  // buffer of the plane's size whose bytes no one needs) ahead of a write:
  // the plane's samples are copied into it first unless the write will
  // cover the whole plane. The spare is dropped when the plane is the
  // image's own already or the sizes differ.
  void takeSpare(uint8_t code, std::shared_ptr<PlaneBuffer> spare, bool wholePlane);
  size_t planeBytes() const { return rowBytes() * size_t(height); }

  // Moves every pixel, the kept channels' too, as a file's orientation
  // (1 to 8) asks for showing it: pixel (x, y) of the result is the
  // pixel the orientation puts there. 5 to 8 swap width and height. The
  // move loses nothing: orientation inverseOrientation(o) takes the
  // result back.
  void turn(int orientation);
  static int inverseOrientation(int orientation);

private:
  using Plane = PlaneBuffer;
  // A copy of the image shares its planes; a plane is copied when first
  // written through one of the holders (not at all when the write covers
  // it whole), so a target made from the source costs nothing until the
  // engine sends a channel back.
  Plane& writable(uint8_t code, bool wholePlane);

  std::map<uint8_t, std::shared_ptr<Plane>> m_planes;
};

}  // namespace Tavro::Master
