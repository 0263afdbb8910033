#pragma once
// JPEG files made and read with the JPEG library itself, for the launcher
// tests: a file coded as asked (quality, chroma sampling, scans, JFIF
// density, profile, further segments), and what a written file's header
// says of its coding.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace Tavro::Test {

// How a JPEG is coded, as made or as read from its header.
struct JpegForm {
  int quality = 75;
  int h0 = 2, v0 = 2;  // the first component's sampling; the others 1 x 1
  bool progressive = false;
  bool arithmetic = false;  // arithmetic-coded rather than Huffman-coded
  bool jfif = true;
  int unit = 0, density = 1;  // the JFIF density, the same both ways
  // Inks from the RGB picture (cyan 255 - R ..., no black), stored inverted
  // with an Adobe segment as most writers store them.
  bool cmyk = false;
  std::string icc;                                   // APP2 segments; none where empty
  std::vector<std::pair<int, std::string>> markers;  // further segments, after the profile
};

// Writes picture (Grayscale8 or RGB888) to path, coded as form says.
inline void writeJpeg(const std::string& path, const QImage& picture, const JpegForm& form) {
  const bool grey = picture.format() == QImage::Format_Grayscale8;
  ASSERT_TRUE(grey || picture.format() == QImage::Format_RGB888);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(picture.width());
  c.image_height = JDIMENSION(picture.height());
  c.input_components = grey ? 1 : form.cmyk ? 4 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : form.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, form.quality, TRUE);
  c.comp_info[0].h_samp_factor = form.h0;
  c.comp_info[0].v_samp_factor = form.v0;
  if (form.progressive) jpeg_simple_progression(&c);
  c.arith_code = form.arithmetic ? TRUE : FALSE;
  c.write_JFIF_header = form.jfif ? TRUE : FALSE;
  c.density_unit = UINT8(form.unit);
  c.X_density = c.Y_density = UINT16(form.density);
  jpeg_start_compress(&c, TRUE);
  if (!form.icc.empty())
    jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(form.icc.data()), unsigned(form.icc.size()));
  for (const auto& [marker, data] : form.markers)
    jpeg_write_marker(&c, marker, reinterpret_cast<const JOCTET*>(data.data()), unsigned(data.size()));
  std::vector<JSAMPLE> inks(size_t(picture.width()) * 4);
  for (int y = 0; y < picture.height(); ++y) {
    JSAMPROW line = const_cast<JSAMPROW>(picture.constScanLine(y));
    if (form.cmyk) {
      for (int x = 0; x < picture.width(); ++x) {
        for (int k = 0; k < 3; ++k) inks[size_t(x) * 4 + size_t(k)] = line[x * 3 + k];
        inks[size_t(x) * 4 + 3] = 255;
      }
      line = inks.data();
    }
    jpeg_write_scanlines(&c, &line, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// A JPEG file's picture as the library decodes it on its own (RGB, or grey
// for one component), rows packed; its width and height.
struct JpegPixels {
  int width = 0, height = 0, components = 0;
  std::vector<uint8_t> samples;
  // Of row y, sample k (0 to components - 1) of pixel x.
  uint8_t at(int x, int y, int k) const {
    return samples[(size_t(y) * size_t(width) + size_t(x)) * size_t(components) + size_t(k)];
  }
};

inline JpegPixels decodeJpegFile(const std::string& bytes) {
  JpegPixels p;
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  e.emit_message = [](j_common_ptr, int) {};
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  p.width = int(d.output_width);
  p.height = int(d.output_height);
  p.components = d.output_components;
  p.samples.resize(size_t(p.width) * size_t(p.height) * size_t(p.components));
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = p.samples.data() + size_t(d.output_scanline) * size_t(p.width) * size_t(p.components);
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return p;
}

// Checks that small is picture shrunk by factor each way, each pixel the
// mean of its factor x factor block, within the error of coding both (the
// small one from the picture before its coding, the mean from the picture
// after it): a picture that is not the mean is some hundred levels off.
inline void expectBlockMeans(const JpegPixels& picture, const JpegPixels& small, int factor) {
  ASSERT_EQ(small.width * factor, picture.width);
  ASSERT_EQ(small.height * factor, picture.height);
  ASSERT_EQ(small.components, picture.components);
  const int area = factor * factor;
  long worst = 0, total = 0;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int k = 0; k < small.components; ++k) {
        long sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += picture.at(factor * x + dx, factor * y + dy, k);
        const long off = std::labs((sum + area / 2) / area - small.at(x, y, k));
        worst = std::max(worst, off);
        total += off;
      }
  EXPECT_LE(worst, 24) << "not the picture's block means";
  EXPECT_LE(total, 3L * small.width * small.height * small.components) << "not the picture's block means";
}

// Where each scan of a JPEG file starts (its SOS marker): the coded data
// stuffs a zero after every 0xFF, so the marker shows nowhere else.
inline std::vector<size_t> jpegScanStarts(const std::string& bytes) {
  std::vector<size_t> at;
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (uint8_t(bytes[i]) == 0xFF && uint8_t(bytes[i + 1]) == 0xDA) at.push_back(i);
  return at;
}

// What a JPEG file's header says of its coding.
struct JpegHeader {
  int components = 0;
  int h[4] = {}, v[4] = {};
  std::vector<std::vector<unsigned>> tables;  // of each component, natural order
  bool progressive = false, jfif = false, adobe = false;
  int unit = 0, xDensity = 0, yDensity = 0;
  std::string icc;
  // APP1 to APP15 and COM segments other than the profile's and the
  // coder's Adobe one (in adobe), in file order.
  std::vector<std::pair<int, std::string>> markers;
};

inline JpegHeader readJpegHeader(const std::string& path) {
  JpegHeader h;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return h;
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  for (int m = 1; m < 16; ++m) jpeg_save_markers(&d, JPEG_APP0 + m, 0xFFFF);
  jpeg_save_markers(&d, JPEG_COM, 0xFFFF);
  jpeg_read_header(&d, TRUE);
  for (jpeg_saved_marker_ptr m = d.marker_list; m; m = m->next) {
    const std::string data(reinterpret_cast<const char*>(m->data), m->data_length);
    const bool profile = m->marker == JPEG_APP0 + 2 && data.compare(0, 12, std::string("ICC_PROFILE\0", 12)) == 0;
    if (!profile && m->marker != JPEG_APP0 + 14) h.markers.emplace_back(m->marker, data);
  }
  JOCTET* icc = nullptr;
  unsigned iccSize = 0;
  if (jpeg_read_icc_profile(&d, &icc, &iccSize) && icc) h.icc.assign(reinterpret_cast<const char*>(icc), iccSize);
  std::free(icc);
  h.components = d.num_components;
  for (int c = 0; c < d.num_components && c < 4; ++c) {
    h.h[c] = d.comp_info[c].h_samp_factor;
    h.v[c] = d.comp_info[c].v_samp_factor;
    const JQUANT_TBL* q = d.quant_tbl_ptrs[d.comp_info[c].quant_tbl_no];
    h.tables.emplace_back(q->quantval, q->quantval + DCTSIZE2);
  }
  h.progressive = d.progressive_mode;
  h.jfif = d.saw_JFIF_marker;
  h.adobe = d.saw_Adobe_marker;
  h.unit = d.density_unit;
  h.xDensity = d.X_density;
  h.yDensity = d.Y_density;
  jpeg_destroy_decompress(&d);
  std::fclose(f);
  return h;
}

}  // namespace Tavro::Test
