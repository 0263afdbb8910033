// libFuzzer target: an image file the launcher is asked to read (PNG, JPEG
// or TIFF), through the launcher's own reader, and what it says of its
// picture made ready for each format's places. The bytes go to a file of
// this process, since the reader (like libtiff and the toolkit's) reads by
// path. The pixel cap is lower than the launcher's, so that the fuzz run's
// cap on one allocation stays meaningful.

#include "FuzzSupport.h"
#include "master/CarriedMetadata.h"
#include "master/ImageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavro::Master;

namespace {

constexpr uint64_t kFuzzMaxPixels = uint64_t(1) << 20;

std::string g_path;

void removeFile() {
  ::unlink(g_path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("TMPDIR");
  g_path = std::string(dir && *dir ? dir : "/tmp") + "/brisel-fuzz-image-" + std::to_string(::getpid());
  std::atexit(removeFile);
  return Tavro::Fuzz::silenceMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  ::close(fd);
  try {
    const HostImage image = readImageFile(g_path, kFuzzMaxPixels);
    if (image.width <= 0 || image.height <= 0 || uint64_t(image.width) * uint64_t(image.height) > kFuzzMaxPixels)
      std::abort();
    // Every channel the image says it has is there in full.
    for (uint8_t code : image.channels())
      if (!image.hasChannel(code)) std::abort();
    (void)image.row(image.channels().front(), image.height - 1)[image.rowBytes() - 1];
    // The metadata's parsers (raw profiles, texts, resources, EXIF blocks)
    // run when the image is written as another format.
    for (const ImageFileKind kind : {ImageFileKind::Tiff, ImageFileKind::Png, ImageFileKind::Jpeg}) {
      std::vector<std::string> notes;
      (void)storedFormFor(image, kind, notes);
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
