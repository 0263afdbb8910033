#pragma once
// A PNG read by libpng itself, to judge what our writer made by a reader
// that is not ours: the opening, the error return and the clean-up in one
// place, what is read handed to the caller while libpng still holds it.

#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

namespace Tavro::Test {

namespace libpng_read {

// wholeFile: png_read_png with the transforms given; otherwise only the
// chunks before the image data (png_read_info).
template <class Take>
bool read(const std::string& path, bool wholeFile, int transforms, bool keepUnknownChunks, Take& take) {
  FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    ADD_FAILURE() << "libpng cannot read " << path;
    return false;
  }
  png_init_io(png, file);
  if (keepUnknownChunks) png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
  if (wholeFile)
    png_read_png(png, info, transforms, nullptr);
  else
    png_read_info(png, info);
  take(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

}  // namespace libpng_read

// The whole of the PNG at path read with the transforms given (PNG_TRANSFORM_
// flags), then take(png, info) called; false, with a failure added, where the
// file cannot be opened or libpng refuses it (take is then never called).
// keepUnknownChunks keeps the chunks libpng does not know, for
// png_get_unknown_chunks.
template <class Take>
bool readWithLibpng(const std::string& path, int transforms, Take take, bool keepUnknownChunks = false) {
  return libpng_read::read(path, true, transforms, keepUnknownChunks, take);
}

// As readWithLibpng, the chunks before the image data only: what a file says
// there and nowhere later.
template <class Take>
bool readLibpngHeader(const std::string& path, Take take) {
  return libpng_read::read(path, false, PNG_TRANSFORM_IDENTITY, false, take);
}

}  // namespace Tavro::Test
