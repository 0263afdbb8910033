#include "master/JpegCoding.h"

#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace Tavro::Master {

namespace {

// libjpeg ends the process on an error unless its handler jumps back: the
// functions that set the jump hold nothing with a destructor.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr c) {
  auto* e = reinterpret_cast<ErrorJump*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->back, 1);
}

// Warnings about the file are the pixel decoder's to give.
void noWarning(j_common_ptr, int) {}

void installJump(ErrorJump& e) {
  jpeg_std_error(&e.manager);
  e.manager.error_exit = jumpBack;
  e.manager.emit_message = noWarning;
  e.message[0] = '\0';
}

bool readHeader(std::FILE* f, JpegCoding& coding, std::string* icc) {
  jpeg_decompress_struct d;
  ErrorJump e;
  installJump(e);
  d.err = &e.manager;
  jpeg_create_decompress(&d);
  if (setjmp(e.back)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_stdio_src(&d, f);
  if (icc) jpeg_save_markers(&d, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&d, TRUE);
  JOCTET* profile = nullptr;
  unsigned int profileSize = 0;
  if (icc && jpeg_read_icc_profile(&d, &profile, &profileSize) && profile) {
    icc->assign(reinterpret_cast<const char*>(profile), profileSize);
    std::free(profile);
  }
  const bool inks = (d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK) && d.num_components == 4;
  const bool known = (d.jpeg_color_space == JCS_GRAYSCALE && d.num_components == 1) ||
                     (d.jpeg_color_space == JCS_YCbCr && d.num_components == 3) || inks;
  coding.inks = inks;
  if (known) {
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
      if (!d.quant_tbl_ptrs[t]) continue;
      std::array<uint16_t, 64> table;
      for (int k = 0; k < DCTSIZE2; ++k) table[size_t(k)] = d.quant_tbl_ptrs[t]->quantval[k];
      coding.tables[t] = table;
    }
    for (int c = 0; c < d.num_components; ++c)
      coding.components.push_back({d.comp_info[c].h_samp_factor, d.comp_info[c].v_samp_factor,
                                   d.comp_info[c].quant_tbl_no});
    coding.progressive = d.progressive_mode;
    coding.jfif = d.saw_JFIF_marker;
    coding.densityUnit = d.density_unit;
    coding.xDensity = d.X_density;
    coding.yDensity = d.Y_density;
  }
  jpeg_destroy_decompress(&d);
  return known;
}

// The coder's output straight into the file's bytes.
struct StringDestination {
  jpeg_destination_mgr manager;
  std::string* file;
};
constexpr std::size_t kDestinationStep = std::size_t(64) << 10;

void giveRoom(j_compress_ptr c, std::size_t used) {
  auto* d = reinterpret_cast<StringDestination*>(c->dest);
  d->file->resize(used + kDestinationStep);
  d->manager.next_output_byte = reinterpret_cast<JOCTET*>(d->file->data() + used);
  d->manager.free_in_buffer = kDestinationStep;
}
void startDestination(j_compress_ptr c) { giveRoom(c, 0); }
boolean moreDestination(j_compress_ptr c) {
  // Called with the whole room given so far filled.
  giveRoom(c, reinterpret_cast<StringDestination*>(c->dest)->file->size());
  return TRUE;
}
void endDestination(j_compress_ptr c) {
  auto* d = reinterpret_cast<StringDestination*>(c->dest);
  d->file->resize(d->file->size() - d->manager.free_in_buffer);
}

bool encode(const QImage& picture, const JpegCoding& coding, const std::string& icc, std::string& file, char* why) {
  jpeg_compress_struct c;
  ErrorJump e;
  installJump(e);
  c.err = &e.manager;
  jpeg_create_compress(&c);
  if (setjmp(e.back)) {
    std::memcpy(why, e.message, sizeof e.message);
    jpeg_destroy_compress(&c);
    return false;
  }
  StringDestination destination;
  destination.manager.init_destination = startDestination;
  destination.manager.empty_output_buffer = moreDestination;
  destination.manager.term_destination = endDestination;
  destination.file = &file;
  c.dest = &destination.manager;
  const bool grey = picture.format() == QImage::Format_Grayscale8;
  c.image_width = JDIMENSION(picture.width());
  c.image_height = JDIMENSION(picture.height());
  c.input_components = grey ? 1 : 4;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_RGBX;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, grey ? JCS_GRAYSCALE : JCS_YCbCr);
  for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
    if (!coding.tables[t]) continue;
    unsigned int table[DCTSIZE2];
    for (int k = 0; k < DCTSIZE2; ++k) table[k] = (*coding.tables[t])[size_t(k)];
    // At 100 % the steps are taken as they are; steps above 255 make an
    // extended file, as they did in the read one.
    jpeg_add_quant_table(&c, t, table, 100, FALSE);
  }
  for (int k = 0; k < c.num_components; ++k) {
    const JpegCoding::Component& from = coding.components[size_t(k)];
    c.comp_info[k].h_samp_factor = from.h;
    c.comp_info[k].v_samp_factor = from.v;
    c.comp_info[k].quant_tbl_no = from.table;
  }
  if (coding.progressive) jpeg_simple_progression(&c);
  c.optimize_coding = TRUE;
  c.write_JFIF_header = coding.jfif ? TRUE : FALSE;
  c.density_unit = coding.densityUnit;
  c.X_density = coding.xDensity;
  c.Y_density = coding.yDensity;
  jpeg_start_compress(&c, TRUE);
  if (!icc.empty()) jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(icc.data()), unsigned(icc.size()));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return true;
}

}  // namespace

std::optional<JpegCoding> readJpegCoding(const std::string& path, std::string* icc) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  JpegCoding coding;
  const bool read = readHeader(f, coding, icc);
  std::fclose(f);
  if (!read) return std::nullopt;
  return coding;
}

bool codesPicture(const JpegCoding& coding, const QImage& picture) {
  const bool grey = picture.format() == QImage::Format_Grayscale8;
  if (!grey && picture.format() != QImage::Format_RGBX8888) return false;
  if (coding.components.size() != (grey ? 1u : 3u)) return false;
  for (const JpegCoding::Component& c : coding.components)
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.table < 0 || c.table >= 4 || !coding.tables[c.table])
      return false;
  return true;
}

bool encodeJpeg(const QImage& picture, const JpegCoding& coding, const std::string& icc, std::string& file,
                std::string& why) {
  if (!codesPicture(coding, picture)) {
    why = "a coding of other components";
    return false;
  }
  char message[JMSG_LENGTH_MAX] = {};
  file.clear();
  if (!encode(picture, coding, icc, file, message)) {
    file.clear();
    why = message;
    return false;
  }
  return true;
}

}  // namespace Tavro::Master
