#pragma once
// Reading and writing the launcher's images: PNG through libpng, JPEG
// through Qt, TIFF through libtiff, each file opened by the name's own
// bytes. Failures throw std::runtime_error with a text for the user.

#include "master/HostImage.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace Tavro::Master {

class OutputFile;

enum class ImageFileKind { Png, Jpeg, Tiff, Unknown };

// By the name's ending, for output files.
ImageFileKind imageKindForName(const std::string& path);

// The most pixels an image file may have: a file claiming more is refused
// before anything is decoded, whatever its size on disk (a compressed file
// of a few kilobytes can claim gigabytes of pixels).
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;

// Called, when the reading knows it, with the image's size and layout
// before its samples are decoded (its planes are not filled yet).
using ImageShaped = std::function<void(const HostImage& image)>;

// Told, on the reading thread, how far the decoding of the samples has come
// (done of all, in steps of the format's own); answering false stops the
// reading, which then throws ImageReadStopped.
using ImageReadProgress = std::function<bool(uint64_t done, uint64_t all)>;

// A reading stopped because its progress said so; nothing was read.
class ImageReadStopped : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads a PNG, JPEG or TIFF file (by its content, not its name); anything
// else, or an image of more than maxPixels pixels, is refused. A TIFF or a
// PNG tells shaped of its layout before its samples are decoded, and a PNG
// tells progress of its rows. The image comes upright, turned as the file's
// orientation says (image.stored).
HostImage readImageFile(const std::string& path, uint64_t maxPixels = kMaxImagePixels, const ImageShaped& shaped = {},
                        const ImageReadProgress& progress = {});
// Writes the image as the name's kind (whole or not at all), back in the
// read file's orientation; returns notes for the user on what the file
// could not keep of the read one, one a line, else empty.
// progress, when given, is told how far a PNG's rows have come (pieces
// written of pieces in all), on the caller's thread.
std::string writeImageFile(const HostImage& image, const std::string& path,
                           const std::function<void(uint32_t done, uint32_t all)>& progress = {});
// The same into out, as the kind its name asks for, committed.
std::string writeImageFile(const HostImage& image, OutputFile& out,
                           const std::function<void(uint32_t done, uint32_t all)>& progress = {});

// The colour space the embedded profile's header names ("RGB", "CMYK",
// "GRAY", "Lab", ...) when it is not the image's colour mode; empty when the
// image has no profile, one for its mode, or one too short to name any.
std::string foreignProfileSpace(const HostImage& image);

// Why the image may not be written over the file it was read from, or
// empty: a file is never replaced by one that goes without what its reading
// left out or could not decode (StoredForm::leftOut and undecoded).
std::string whyNotWrittenOverItself(const HostImage& image);

// Empty when the image can be written as that kind; else why not.
std::string whyNotWritable(const HostImage& image, ImageFileKind kind);

}  // namespace Tavro::Master
