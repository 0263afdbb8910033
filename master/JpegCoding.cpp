#include "master/JpegCoding.h"

#include <QImage>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// An ICC segment is "ICC_PROFILE\0", its number and the count of segments
// the profile takes, then its piece of the profile.
constexpr size_t kIccSegmentHead = 14;

// The profile of a file whose one ICC segment gives a count of 0: libjpeg
// refuses it, other readers take the segment as the whole profile, and so
// is it taken here; empty for any other set of segments.
std::string loneUncountedProfile(const jpeg_decompress_struct& d) {
  const jpeg_marker_struct* lone = nullptr;
  for (const jpeg_marker_struct* m = d.marker_list; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 2 || m->data_length < kIccSegmentHead ||
        std::memcmp(m->data, "ICC_PROFILE\0", 12) != 0)
      continue;
    if (lone) return {};
    lone = m;
  }
  if (!lone || lone->data[13] != 0 || lone->data_length == kIccSegmentHead) return {};
  return std::string(reinterpret_cast<const char*>(lone->data) + kIccSegmentHead, lone->data_length - kIccSegmentHead);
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
  } else if (icc) {
    *icc = loneUncountedProfile(d);
  }
  const bool inks = (d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK) && d.num_components == 4;
  const bool known = (d.jpeg_color_space == JCS_GRAYSCALE && d.num_components == 1) ||
                     (d.jpeg_color_space == JCS_YCbCr && d.num_components == 3) || inks;
  coding.inks = inks;
  coding.ycck = d.jpeg_color_space == JCS_YCCK;
  coding.adobe = d.saw_Adobe_marker;
  if (known) {
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
      if (!d.quant_tbl_ptrs[t]) continue;
      std::array<uint16_t, 64> table;
      for (int k = 0; k < DCTSIZE2; ++k) table[size_t(k)] = d.quant_tbl_ptrs[t]->quantval[k];
      coding.tables[t] = table;
    }
    for (int c = 0; c < d.num_components; ++c)
      coding.components.push_back(
          {d.comp_info[c].h_samp_factor, d.comp_info[c].v_samp_factor, d.comp_info[c].quant_tbl_no});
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
void startDestination(j_compress_ptr c) {
  giveRoom(c, 0);
}
boolean moreDestination(j_compress_ptr c) {
  // Called with the whole room given so far filled.
  giveRoom(c, reinterpret_cast<StringDestination*>(c->dest)->file->size());
  return TRUE;
}
void endDestination(j_compress_ptr c) {
  auto* d = reinterpret_cast<StringDestination*>(c->dest);
  d->file->resize(d->file->size() - d->manager.free_in_buffer);
}

// What the coder codes: rows of 1 byte a pixel (grey) or 4 (RGBX, or inks
// as the file stores them), handed over one at a time.
struct Rows {
  int width = 0, height = 0;
  J_COLOR_SPACE given = JCS_GRAYSCALE;   // JCS_GRAYSCALE, JCS_EXT_RGBX or JCS_CMYK
  J_COLOR_SPACE stored = JCS_GRAYSCALE;  // JCS_GRAYSCALE, JCS_YCbCr, JCS_CMYK or JCS_YCCK
  const uint8_t* (*row)(void* context, int y) = nullptr;
  void* context = nullptr;
};

// Codes rows with coding's tables, sampling and scans, or without one at
// quality 95 with the coder's own sampling for the colour space.
bool encode(const Rows& rows, const JpegCoding* coding, const std::string& icc, std::string& file, char* why) {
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
  c.image_width = JDIMENSION(rows.width);
  c.image_height = JDIMENSION(rows.height);
  c.input_components = rows.given == JCS_GRAYSCALE ? 1 : 4;
  c.in_color_space = rows.given;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, rows.stored);
  c.optimize_coding = TRUE;
  if (!coding) {
    jpeg_set_quality(&c, 95, TRUE);
  } else {
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
      if (!coding->tables[t]) continue;
      unsigned int table[DCTSIZE2];
      for (int k = 0; k < DCTSIZE2; ++k) table[k] = (*coding->tables[t])[size_t(k)];
      // At 100 % the steps are taken as they are; steps above 255 make an
      // extended file, as they did in the read one.
      jpeg_add_quant_table(&c, t, table, 100, FALSE);
    }
    for (int k = 0; k < c.num_components; ++k) {
      const JpegCoding::Component& from = coding->components[size_t(k)];
      c.comp_info[k].h_samp_factor = from.h;
      c.comp_info[k].v_samp_factor = from.v;
      c.comp_info[k].quant_tbl_no = from.table;
    }
    if (coding->progressive) jpeg_simple_progression(&c);
    c.write_JFIF_header = coding->jfif ? TRUE : FALSE;
    c.density_unit = coding->densityUnit;
    c.X_density = coding->xDensity;
    c.Y_density = coding->yDensity;
  }
  jpeg_start_compress(&c, TRUE);
  if (!icc.empty()) jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(icc.data()), unsigned(icc.size()));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows.row(rows.context, int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return true;
}

// A warning of the decoder is damage in the file: the first is kept.
void noteDamage(j_common_ptr c, int level) {
  auto* e = reinterpret_cast<ErrorJump*>(c->err);
  if (level >= 0 || e->message[0] != '\0') return;
  (*c->err->format_message)(c, e->message);
}

// Decodes the inks of a CMYK or YCCK file into line, one row at a time, for
// take(y, row), once prepare(width, height) has agreed to the size; false
// with the decoder's words in why where it fails (or prepare's), and its
// first warning in damage.
struct InkSink {
  bool (*prepare)(void* context, int width, int height, char* why);
  void (*take)(void* context, int y, const uint8_t* row);
  void* context;
};

bool decodeInks(std::FILE* f, std::vector<uint8_t>& line, const InkSink& sink, char* why, char* damage) {
  jpeg_decompress_struct d;
  ErrorJump e;
  installJump(e);
  e.manager.emit_message = noteDamage;
  d.err = &e.manager;
  jpeg_create_decompress(&d);
  if (setjmp(e.back)) {
    std::memcpy(why, e.message, sizeof e.message);
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  if (!sink.prepare(sink.context, int(d.image_width), int(d.image_height), why)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  d.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&d);
  line.resize(size_t(d.output_width) * 4);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = line.data();
    const int y = int(d.output_scanline);
    if (jpeg_read_scanlines(&d, &row, 1) != 1) break;
    sink.take(sink.context, y, line.data());
  }
  jpeg_finish_decompress(&d);
  std::memcpy(damage, e.message, sizeof e.message);
  jpeg_destroy_decompress(&d);
  return true;
}

constexpr uint8_t kInks[4] = {HostCyan, HostMagenta, HostYellow, HostBlack};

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

bool codesComponents(const JpegCoding& coding, size_t count) {
  if (coding.components.size() != count) return false;
  for (const JpegCoding::Component& c : coding.components)
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.table < 0 || c.table >= 4 || !coding.tables[c.table])
      return false;
  return true;
}

bool codesPicture(const JpegCoding& coding, const QImage& picture) {
  const bool grey = picture.format() == QImage::Format_Grayscale8;
  if (!grey && picture.format() != QImage::Format_RGBX8888) return false;
  return !coding.inks && codesComponents(coding, grey ? 1 : 3);
}

bool encodeJpeg(const QImage& picture, const JpegCoding& coding, const std::string& icc, std::string& file,
                std::string& why) {
  if (!codesPicture(coding, picture)) {
    why = "a coding of other components";
    return false;
  }
  const bool grey = picture.format() == QImage::Format_Grayscale8;
  Rows rows;
  rows.width = picture.width();
  rows.height = picture.height();
  rows.given = grey ? JCS_GRAYSCALE : JCS_EXT_RGBX;
  rows.stored = grey ? JCS_GRAYSCALE : JCS_YCbCr;
  rows.row = [](void* context, int y) { return static_cast<const QImage*>(context)->constScanLine(y); };
  rows.context = const_cast<QImage*>(&picture);
  char message[JMSG_LENGTH_MAX] = {};
  file.clear();
  if (!encode(rows, &coding, icc, file, message)) {
    file.clear();
    why = message;
    return false;
  }
  return true;
}

std::string decodeInkJpeg(const std::string& path, const JpegCoding& coding, uint64_t maxPixels, HostImage& image) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::string("cannot read the image (") + std::strerror(errno) + ")";
  struct Take {
    HostImage* image;
    bool inverted;
    uint64_t maxPixels;
    bool tooLarge;
  } take{&image, coding.adobe, maxPixels, false};
  InkSink sink;
  sink.context = &take;
  sink.prepare = [](void* context, int width, int height, char* why) {
    Take& t = *static_cast<Take*>(context);
    if (uint64_t(width) * uint64_t(height) > t.maxPixels) {
      std::snprintf(why, JMSG_LENGTH_MAX, "image too large (%dx%d pixels; at most %llu are read)", width, height,
                    static_cast<unsigned long long>(t.maxPixels));
      t.tooLarge = true;
      return false;
    }
    t.image->width = width;
    t.image->height = height;
    t.image->colorMode = HostCMYK;
    t.image->bytesPerChannel = 1;
    t.image->hasAlpha = false;
    t.image->allocate();
    return true;
  };
  sink.take = [](void* context, int y, const uint8_t* row) {
    const Take& t = *static_cast<const Take*>(context);
    const int w = t.image->width;
    for (int k = 0; k < 4; ++k) {
      uint8_t* out = t.image->row(kInks[k], y);
      for (int x = 0; x < w; ++x) out[x] = t.inverted ? uint8_t(255 - row[4 * x + k]) : row[4 * x + k];
    }
  };
  std::vector<uint8_t> line;
  char why[JMSG_LENGTH_MAX] = {}, damage[JMSG_LENGTH_MAX] = {};
  const bool decoded = decodeInks(f, line, sink, why, damage);
  std::fclose(f);
  if (!decoded) return take.tooLarge ? std::string(why) : std::string("cannot read the image (") + why + ")";
  if (damage[0]) return std::string("the image data is damaged or incomplete (") + damage + ")";
  return {};
}

bool encodeInkJpeg(const HostImage& image, const JpegCoding* coding, const std::string& icc, std::string& file,
                   std::string& why) {
  if (coding && !(coding->inks && codesComponents(*coding, 4))) {
    why = "a coding of other components";
    return false;
  }
  struct Context {
    const HostImage* image;
    bool inverted;
    std::vector<uint8_t> line;
  } context{&image, !coding || coding->adobe, std::vector<uint8_t>(size_t(image.width) * 4)};
  Rows rows;
  rows.width = image.width;
  rows.height = image.height;
  rows.given = JCS_CMYK;
  rows.stored = coding && coding->ycck ? JCS_YCCK : JCS_CMYK;
  rows.row = [](void* c, int y) -> const uint8_t* {
    Context& t = *static_cast<Context*>(c);
    for (int k = 0; k < 4; ++k) t.image->eightBitRow(kInks[k], y, t.line.data() + k, 4);
    if (t.inverted)
      for (uint8_t& ink : t.line) ink = uint8_t(255 - ink);
    return t.line.data();
  };
  rows.context = &context;
  char message[JMSG_LENGTH_MAX] = {};
  file.clear();
  if (!encode(rows, coding, icc, file, message)) {
    file.clear();
    why = message;
    return false;
  }
  return true;
}

}  // namespace Tavro::Master
