#include "master/JpegCoding.h"

#include <QImage>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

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

// The header of the file f, or of the bytes in memory where f is null.
bool readHeader(std::FILE* f, const std::string* bytes, JpegCoding& coding, std::string* icc) {
  jpeg_decompress_struct d;
  ErrorJump e;
  installJump(e);
  d.err = &e.manager;
  jpeg_create_decompress(&d);
  if (setjmp(e.back)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  if (f)
    jpeg_stdio_src(&d, f);
  else
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<unsigned long>(bytes->size()));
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
// quality 95 with the coder's own sampling for the colour space and no
// JFIF segment.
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
    c.write_JFIF_header = FALSE;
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

// What the decoder warned of while it read a file's data: how often, its
// first words, and where the picture stopped being whole (the first scan
// and its first iMCU row that the damage reached), or, for a file that
// ends between two scans, after which scan it ends.
struct DamageWatch {
  int warnings = 0;
  char first[JMSG_LENGTH_MAX] = {};
  std::vector<std::string> others;  // warnings that are not of damage
  bool cut = false;                 // the data ends before the end marker
  bool damaged = false;             // damage that is not the end of the data
  bool reached = false;             // the picture is not whole from (scan, row) on
  int scan = 0;
  JDIMENSION row = 0;
  int endsAfterScan = 0;  // a cut between scans: the last scan read
  // The components the scans read so far hold (one bit each), for a file
  // of several sequential scans.
  unsigned scanned = 0;
};

struct DecodeJump {
  ErrorJump jump;
  DamageWatch watch;
};

bool warnsOfDamage(int code) {
  switch (code) {
  case JWRN_JPEG_EOF:
  case JWRN_HIT_MARKER:
  case JWRN_EXTRANEOUS_DATA:
  case JWRN_HUFF_BAD_CODE:
  case JWRN_ARITH_BAD_CODE:
  case JWRN_MUST_RESYNC:
  case JWRN_NOT_SEQUENTIAL:
  case JWRN_BOGUS_PROGRESSION: return true;
  default: return false;
  }
}

// A warning of the decoder is damage in the file (or a word to pass on):
// each is counted, the first kept, and the place the picture stops being
// whole noted the first time a warning comes inside a scan's data.
void noteDamage(j_common_ptr c, int level) {
  if (level >= 0) return;  // trace messages
  auto* e = reinterpret_cast<DecodeJump*>(c->err);
  DamageWatch& w = e->watch;
  char text[JMSG_LENGTH_MAX];
  (*c->err->format_message)(c, text);
  const int code = c->err->msg_code;
  if (!warnsOfDamage(code)) {
    if (w.others.size() < 4) w.others.emplace_back(text);
    return;
  }
  if (!c->is_decompressor) return;
  const auto* d = reinterpret_cast<j_decompress_ptr>(c);
  // The Huffman decoder reads ahead of the codes it needs: the end of the
  // file met there is no damage yet, and the marker it then meets in the
  // data says where codes are missing, as the end of the data. The
  // arithmetic decoder says nothing where its data runs out, and it reads
  // into the end marker at the end of a scan's last row of blocks as a
  // matter of course: the end of the file met in that row is taken for the
  // missing marker, any earlier for the end of the data.
  const bool endOfData = code == JWRN_HIT_MARKER && w.cut;
  if (!endOfData && w.warnings++ == 0) std::memcpy(w.first, text, sizeof text);
  if (code == JWRN_JPEG_EOF)
    w.cut = true;
  else if (!endOfData)
    w.damaged = true;
  if (w.reached) return;
  // A scan's rows count from 0 to the image's iMCU rows; after its last
  // they stay there until the next scan begins.
  const bool inScan = d->input_scan_number >= 1 && d->input_iMCU_row < d->total_iMCU_rows;
  // A progression that does not fit what came before spoils the scan that
  // brings it, from its top.
  const bool spoilsScan = code == JWRN_BOGUS_PROGRESSION || code == JWRN_NOT_SEQUENTIAL;
  const bool readAhead = code == JWRN_JPEG_EOF && inScan &&
                         (!d->arith_code || d->input_iMCU_row + 1 == d->total_iMCU_rows);
  if ((inScan && !readAhead) || spoilsScan) {
    w.reached = true;
    w.scan = d->input_scan_number;
    w.row = inScan ? d->input_iMCU_row : 0;
  } else if (code == JWRN_JPEG_EOF) {
    w.endsAfterScan = d->input_scan_number;
  }
}

// Called before each step of reading the data: which components the
// scans read hold.
void watchScans(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  auto* e = reinterpret_cast<DecodeJump*>(c->err);
  for (int i = 0; i < d->comps_in_scan && d->input_scan_number >= 1; ++i)
    e->watch.scanned |= 1u << d->cur_comp_info[i]->component_index;
}

// Whether the scans read give every coefficient of every component its
// whole precision.
bool everyCoefficientWhole(const jpeg_decompress_struct& d, const DamageWatch& w) {
  if (!d.progressive_mode) return w.scanned == (1u << d.num_components) - 1;
  if (!d.coef_bits) return false;
  for (int c = 0; c < d.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (d.coef_bits[c][k] != 0) return false;
  return true;
}

// Rows first to height of the picture, counted from 1.
std::string rowsNamed(int first, int height) {
  if (first == height) return "row " + std::to_string(height);
  return "rows " + std::to_string(first) + " to " + std::to_string(height);
}

// What the watch saw, in the words of the warnings: what of the picture
// is not decoded, or the damage that cost it nothing.
// What the description of damage needs of a file, taken before the
// decoder lets go of its state.
struct DecodedForm {
  bool severalScans = false;
  bool everyCoefficientWhole = false;
  int height = 0;
  uint64_t rowsOfIMcu = 0;
};

JpegDamage describeDamage(const DecodedForm& d, const DamageWatch& w) {
  JpegDamage out;
  for (const std::string& other : w.others) out.said.push_back("the JPEG decoder warns: " + other);
  if (w.warnings == 0) return out;
  const std::string more = w.warnings == 1   ? std::string()
                           : w.warnings == 2 ? std::string(", and 1 more warning")
                                             : ", and " + std::to_string(w.warnings - 1) + " more warnings";
  const bool onlyCut = w.cut && !w.damaged;
  const std::string what = std::string(onlyCut ? "the image data ends early (" : "the image data is damaged (") +
                           w.first + more + ")";
  const bool severalScans = d.severalScans;
  const int height = d.height;
  const uint64_t rowsOfIMcu = d.rowsOfIMcu;
  const int first = int(std::min<uint64_t>(uint64_t(w.row) * rowsOfIMcu, uint64_t(height))) + 1;
  if (w.reached && !severalScans && first <= height) {
    out.undecoded.push_back(what + ": " + rowsNamed(first, height) + (first == height ? " is" : " are") +
                            " not decoded");
    return out;
  }
  if (w.reached && severalScans) {
    const std::string scan = "scan " + std::to_string(w.scan);
    if (first == 1 || first > height)
      out.undecoded.push_back(what + ": " + scan + (w.cut ? " and any after it are" : " is") + " not decoded");
    else
      out.undecoded.push_back(what + ": " + rowsNamed(first, height) + " of " + scan +
                              (w.cut             ? " and any scans after it are"
                               : first == height ? " is"
                                                 : " are") +
                              " not decoded");
    return out;
  }
  if (!w.reached && w.cut && severalScans && w.endsAfterScan >= 1 && !d.everyCoefficientWhole) {
    out.undecoded.push_back(what + ": the scans after scan " + std::to_string(w.endsAfterScan) + " are not decoded");
    return out;
  }
  out.said.push_back(onlyCut ? "the image data ends without its end marker (" + std::string(w.first) + more +
                                   "); all of the picture is decoded"
                             : what + ", but all of the picture is decoded");
  return out;
}

// Decodes a file row by row for take(y, row), once prepare has agreed to
// the size and set the colour space to decode to; false with the decoder's
// words in why where it fails (or prepare's), else what it met in damage.
struct RowSink {
  bool (*prepare)(void* context, jpeg_decompress_struct& d, char* why);
  void (*take)(void* context, int y, const uint8_t* row);
  void* context;
};

bool decodeRows(std::FILE* f, std::vector<uint8_t>& line, const RowSink& sink, char* why, JpegDamage& damage) {
  jpeg_decompress_struct d;
  DecodeJump e;
  installJump(e.jump);
  e.jump.manager.emit_message = noteDamage;
  d.err = &e.jump.manager;
  jpeg_create_decompress(&d);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = watchScans;
  d.progress = &progress;
  if (setjmp(e.jump.back)) {
    std::memcpy(why, e.jump.message, sizeof e.jump.message);
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  if (!sink.prepare(sink.context, d, why)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_start_decompress(&d);
  line.resize(size_t(d.output_width) * size_t(d.output_components));
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = line.data();
    const int y = int(d.output_scanline);
    if (jpeg_read_scanlines(&d, &row, 1) != 1) break;
    sink.take(sink.context, y, line.data());
  }
  // A file of several scans is read whole before its first row comes out.
  DecodedForm form;
  form.severalScans = jpeg_has_multiple_scans(&d);
  form.everyCoefficientWhole = everyCoefficientWhole(d, e.watch);
  form.height = int(d.image_height);
  form.rowsOfIMcu = uint64_t(d.max_v_samp_factor) * DCTSIZE;
  jpeg_finish_decompress(&d);
  damage = describeDamage(form, e.watch);
  jpeg_destroy_decompress(&d);
  return true;
}

constexpr uint8_t kInks[4] = {HostCyan, HostMagenta, HostYellow, HostBlack};

}  // namespace

std::optional<JpegCoding> readJpegCoding(const std::string& path, std::string* icc) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  JpegCoding coding;
  const bool read = readHeader(f, nullptr, coding, icc);
  std::fclose(f);
  if (!read) return std::nullopt;
  return coding;
}

std::optional<JpegCoding> readJpegCodingOf(const std::string& file, std::string* icc) {
  JpegCoding coding;
  if (!readHeader(nullptr, &file, coding, icc)) return std::nullopt;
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

bool encodeJpeg(const QImage& picture, const JpegCoding* coding, const std::string& icc, std::string& file,
                std::string& why) {
  if (coding && !codesPicture(*coding, picture)) {
    why = "a coding of other components";
    return false;
  }
  if (!coding && picture.format() != QImage::Format_Grayscale8 && picture.format() != QImage::Format_RGBX8888) {
    why = "a picture neither grey nor RGBX";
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
  if (!encode(rows, coding, icc, file, message)) {
    file.clear();
    why = message;
    return false;
  }
  return true;
}

std::string decodeJpeg(const std::string& path, const JpegCoding* coding, uint64_t maxPixels, HostImage& image,
                       JpegDamage& damage) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::string("cannot read the image (") + std::strerror(errno) + ")";
  struct Take {
    HostImage* image;
    bool inks, inverted;
    uint64_t maxPixels;
    bool refused;
  } take{&image, coding && coding->inks, coding && coding->inks && coding->adobe, maxPixels, false};
  RowSink sink;
  sink.context = &take;
  sink.prepare = [](void* context, jpeg_decompress_struct& d, char* why) {
    Take& t = *static_cast<Take*>(context);
    const int width = int(d.image_width), height = int(d.image_height);
    if (uint64_t(width) * uint64_t(height) > t.maxPixels) {
      std::snprintf(why, JMSG_LENGTH_MAX, "image too large (%dx%d pixels; at most %llu are read)", width, height,
                    static_cast<unsigned long long>(t.maxPixels));
      t.refused = true;
      return false;
    }
    // The inks as stored (libjpeg turns YCCK into them); grey as grey, any
    // three components (YCbCr or RGB) as RGB.
    const bool grey = d.jpeg_color_space == JCS_GRAYSCALE && d.num_components == 1;
    if (!t.inks && !grey && d.num_components != 3) {
      std::snprintf(why, JMSG_LENGTH_MAX,
                    "cannot read the image (a JPEG of %d components in no colour space read here)", d.num_components);
      t.refused = true;
      return false;
    }
    d.out_color_space = t.inks ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    t.image->width = width;
    t.image->height = height;
    t.image->colorMode = t.inks ? HostCMYK : grey ? HostGrey : HostRGB;
    t.image->bytesPerChannel = 1;
    t.image->hasAlpha = false;
    t.image->allocate();
    return true;
  };
  sink.take = [](void* context, int y, const uint8_t* row) {
    const Take& t = *static_cast<const Take*>(context);
    const int w = t.image->width;
    if (t.image->colorMode == HostGrey) {
      std::memcpy(t.image->row(HostGreyChannel, y), row, size_t(w));
      return;
    }
    if (t.image->colorMode == HostRGB) {
      for (int k = 0; k < 3; ++k) {
        uint8_t* out = t.image->row(uint8_t(HostRed + k), y);
        for (int x = 0; x < w; ++x) out[x] = row[3 * x + k];
      }
      return;
    }
    for (int k = 0; k < 4; ++k) {
      uint8_t* out = t.image->row(kInks[k], y);
      for (int x = 0; x < w; ++x) out[x] = t.inverted ? uint8_t(255 - row[4 * x + k]) : row[4 * x + k];
    }
  };
  std::vector<uint8_t> line;
  char why[JMSG_LENGTH_MAX] = {};
  const bool decoded = decodeRows(f, line, sink, why, damage);
  std::fclose(f);
  if (!decoded) return take.refused ? std::string(why) : std::string("cannot read the image (") + why + ")";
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
