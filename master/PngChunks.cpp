#include "master/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace Tavro::Master {

namespace {

constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // the format's own limit
constexpr size_t kSignatureBytes = 8;
constexpr size_t kCrcBytes = 4;
constexpr size_t kPiece = 16384;

// Bytes the zlib stream in data inflates to, counted without keeping them;
// stops once past cap.
uint64_t inflatedSize(const unsigned char* data, size_t size, uint64_t cap) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return 0;
  std::vector<unsigned char> output(kPiece);
  z.next_in = const_cast<unsigned char*>(data);
  z.avail_in = uInt(size);
  uint64_t produced = 0;
  int status = Z_OK;
  while (status == Z_OK && produced <= cap) {
    z.next_out = output.data();
    z.avail_out = uInt(output.size());
    status = inflate(&z, Z_NO_FLUSH);
    produced += output.size() - z.avail_out;
    if (z.avail_out != 0 && status == Z_OK) break;  // input used up
  }
  inflateEnd(&z);
  return produced;
}

// Bytes before the compressed text of a zTXt or iTXt chunk, or 0 when its
// text is not compressed.
size_t compressedTextStart(const std::string& type, const std::string& head) {
  if (type != "zTXt" && type != "iTXt") return 0;
  const size_t keywordEnd = head.find('\0');
  if (keywordEnd == std::string::npos) return 0;
  if (type == "zTXt") return keywordEnd + 2 <= head.size() ? keywordEnd + 2 : 0;  // compression method
  // iTXt: compression flag and method, language, translated keyword.
  if (keywordEnd + 2 >= head.size() || head[keywordEnd + 1] != 1) return 0;
  const size_t languageEnd = head.find('\0', keywordEnd + 3);
  if (languageEnd == std::string::npos) return 0;
  const size_t translatedEnd = head.find('\0', languageEnd + 1);
  return translatedEnd == std::string::npos ? 0 : translatedEnd + 1;
}

// The case of a chunk type's letters says what a reader that does not know
// the chunk may do with it: an ancillary chunk (first letter lower case)
// may be left out, and one that is safe to copy (last letter lower case)
// stays true of the image whatever is done to its pixels.
bool ancillary(const std::string& type) {
  return (uint8_t(type[0]) & 0x20) != 0;
}
bool safeToCopy(const std::string& type) {
  return (uint8_t(type[3]) & 0x20) != 0;
}

// The chunks the file's layout is made of: the writer makes them anew.
bool structural(const std::string& type) {
  return type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND";
}

bool describesTheImage(const std::string& type) {
  static const char* const kTypes[] = {"gAMA", "cHRM", "sRGB", "iCCP", "pHYs", "bKGD",
                                       "eXIf", "tEXt", "zTXt", "iTXt", "tIME"};
  for (const char* t : kTypes)
    if (type == t) return true;
  return false;
}

// An animated PNG's chunks: its control, then a frame control before each
// frame (the image data itself, where one comes before it) and the frames'
// data. The reader takes the image data alone.
bool isAnimation(const std::string& type) {
  return type == "acTL" || type == "fcTL" || type == "fdAT";
}

class Animation {
public:
  void take(const std::string& type, bool afterImage) {
    m_seen = true;
    if (type != "fcTL") return;
    ++m_frames;
    if (!afterImage) m_imageIsAFrame = true;
  }
  // What the read image goes without; empty where it is all there is.
  std::string leftOut() const {
    if (!m_seen) return {};
    const std::string frames = std::to_string(m_frames);
    if (!m_imageIsAFrame)
      return m_frames == 0 ? std::string()
                           : "the PNG is animated: its " + frames + (m_frames == 1 ? " frame" : " frames") +
                                 " beside the still image " + (m_frames == 1 ? "is" : "are") +
                                 " left out; only the still image is read";
    if (m_frames < 2) return {};
    return "the PNG is animated: " +
           (m_frames == 2 ? std::string("its frame 2 is") : "its frames 2-" + frames + " are") +
           " left out; only the first of its " + frames + " frames is read";
  }

private:
  bool m_seen = false, m_imageIsAFrame = false;
  uint32_t m_frames = 0;
};

// The background colour as the written file holds it: the read image
// comes back 8 or 16 bits deep, a palette one as RGB, so a palette index
// becomes its colour and a grey of fewer than 8 bits is scaled to 8. False
// where the chunk says nothing that can be kept (an index past the
// palette, a size that fits no colour type).
bool backgroundAsWritten(std::string& data, int colourType, int depth, const std::string& palette) {
  auto two = [](unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
  switch (colourType) {
  case 3: {
    if (data.size() != 1) return false;
    const size_t at = size_t(uint8_t(data[0])) * 3;
    if (at + 3 > palette.size()) return false;
    data = two(uint8_t(palette[at])) + two(uint8_t(palette[at + 1])) + two(uint8_t(palette[at + 2]));
    return true;
  }
  case 0:
  case 4: {
    if (data.size() != 2) return false;
    if (depth < 8) {
      const unsigned most = (1u << depth) - 1, v = unsigned(uint8_t(data[0])) << 8 | uint8_t(data[1]);
      if (v > most) return false;
      data = two((v * 255 + most / 2) / most);
    }
    return true;
  }
  case 2:
  case 6: return data.size() == 6;
  default: return false;
  }
}

// A colour key as the written file holds it (the read image comes back 8
// or 16 bits deep, so a grey of fewer than 8 bits is scaled to 8); false
// for a palette's alphas, which the image keeps as an alpha channel, or a
// key that fits no colour type.
bool colourKeyAsWritten(std::string& data, int colourType, int depth) {
  if (colourType == 2) return data.size() == 6;
  if (colourType != 0 || data.size() != 2) return false;
  return backgroundAsWritten(data, 0, depth, std::string());
}

}  // namespace

std::vector<PngChunk> readDescribingPngChunks(const std::string& path, std::vector<std::string>* leftOut) {
  std::vector<PngChunk> chunks;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return chunks;
  const uint64_t fileSize = uint64_t(in.tellg());
  bool afterImage = false;
  int colourType = -1, depth = 8;
  std::string palette;
  Animation animation;
  auto say = [&](const std::string& why) {
    if (leftOut && std::find(leftOut->begin(), leftOut->end(), why) == leftOut->end()) leftOut->push_back(why);
  };
  for (uint64_t at = kSignatureBytes; at + 8 <= fileSize;) {
    in.seekg(std::streamoff(at));
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    const uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (length > kMaxChunkLength || at + 8 + length + kCrcBytes > fileSize || type == "IEND") break;
    if (type == "IDAT") afterImage = true;
    // Chunks no one here knows go as their names say: kept where they came
    // when safe to copy, else left out with a word.
    const bool unknownSafe = !describesTheImage(type) && !structural(type) && type != "tRNS" && ancillary(type) &&
                             safeToCopy(type);
    if (isAnimation(type)) {
      animation.take(type, afterImage);
    } else if (describesTheImage(type) || unknownSafe || type == "IHDR" || type == "PLTE" || type == "tRNS") {
      PngChunk chunk{type, std::string(length, '\0'), afterImage};
      if (!in.read(chunk.data.data(), std::streamsize(length))) break;
      if (type == "IHDR" && length >= 10) {
        depth = uint8_t(chunk.data[8]);
        colourType = uint8_t(chunk.data[9]);
      } else if (type == "PLTE") {
        palette = std::move(chunk.data);
      } else if (type == "tRNS") {
        if (!afterImage && colourKeyAsWritten(chunk.data, colourType, depth)) chunks.push_back(std::move(chunk));
      } else if (const size_t skip = compressedTextStart(type, chunk.data);
                 skip && inflatedSize(reinterpret_cast<const unsigned char*>(chunk.data.data()) + skip,
                                      chunk.data.size() - skip, kMaxPngTextBytes) > kMaxPngTextBytes) {
        // A few compressed bytes can claim any size: the text is dropped,
        // the image is read.
        say("the PNG text chunk \"" + shownPngName(chunk.data.substr(0, chunk.data.find('\0'))) +
            "\" inflates beyond " + std::to_string(kMaxPngTextBytes) + " bytes and is left out");
      } else if (type != "IHDR" &&
                 (type != "bKGD" || (!afterImage && backgroundAsWritten(chunk.data, colourType, depth, palette)))) {
        chunks.push_back(std::move(chunk));
      }
    } else if (!structural(type) && ancillary(type)) {
      say("the PNG chunk " + shownPngName(type) + " is left out: it is marked unsafe to copy once the image changes");
    }
    at += 8 + uint64_t(length) + kCrcBytes;
  }
  if (const std::string why = animation.leftOut(); !why.empty()) say(why);
  return chunks;
}

std::string inflateChunkData(const char* data, size_t size, size_t cap, std::string* why) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  int status = inflateInit(&z);
  if (status != Z_OK) {
    if (why) *why = "there is not memory enough to inflate it";
    return {};
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = uInt(size);
  std::string out;
  char piece[kPiece];
  // A few compressed bytes can inflate to any size: past the cap the data
  // is dropped like data that does not inflate.
  while (status == Z_OK && out.size() <= cap) {
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(piece, sizeof piece - z.avail_out);
  }
  if (why) {
    if (out.size() > cap)
      *why = "it inflates beyond " + std::to_string(cap) + " bytes";
    else if (status == Z_DATA_ERROR)
      *why = std::string("its zlib stream is damaged (") + (z.msg ? z.msg : "no reason given") + ")";
    else if (status == Z_NEED_DICT)
      *why = "its zlib stream asks for a preset dictionary, which no PNG has";
    else if (status == Z_MEM_ERROR)
      *why = "there is not memory enough to inflate it";
    else if (status != Z_STREAM_END)
      *why = "its zlib stream is cut short";
  }
  inflateEnd(&z);
  return status == Z_STREAM_END && out.size() <= cap ? out : std::string();
}

std::string pngChunkProblem(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "cannot open";
  const uint64_t fileSize = uint64_t(in.tellg());
  uint64_t at = kSignatureBytes;
  while (at + 8 <= fileSize) {
    in.seekg(std::streamoff(at));
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return "damaged PNG (cannot read a chunk)";
    const uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    const uint64_t body = at + 8;
    if (length > kMaxChunkLength || body + length + kCrcBytes > fileSize)
      return "damaged PNG (chunk " + std::to_string(length) + " bytes long past the end of the file)";
    if (type == "IEND") return {};
    at = body + length + kCrcBytes;
  }
  return {};
}

std::string shownPngName(const std::string& name) {
  std::string shown;
  for (const char ch : name) {
    const uint8_t c = uint8_t(ch);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      shown += '?';
    } else if (c < 0x80) {
      shown += ch;
    } else {
      shown += char(0xC0 | c >> 6);
      shown += char(0x80 | (c & 0x3F));
    }
  }
  return shown;
}

std::optional<PngText> pngText(const PngChunk& chunk) {
  const std::string& d = chunk.data;
  const size_t keywordEnd = d.find('\0');
  if (keywordEnd == std::string::npos || keywordEnd == 0) return std::nullopt;
  PngText t;
  t.keyword = d.substr(0, keywordEnd);
  if (chunk.type == "tEXt") {
    t.text = d.substr(keywordEnd + 1);
    return t;
  }
  if (chunk.type != "zTXt" && chunk.type != "iTXt") return std::nullopt;
  size_t textAt = compressedTextStart(chunk.type, d);
  const bool compressed = textAt != 0;
  if (chunk.type == "iTXt") {
    t.utf8 = true;
    if (!compressed) {
      // Uncompressed: flag 0, method, language, translated keyword.
      if (keywordEnd + 3 > d.size() || d[keywordEnd + 1] != 0) return std::nullopt;
      const size_t languageEnd = d.find('\0', keywordEnd + 3);
      const size_t translatedEnd = languageEnd == std::string::npos ? languageEnd : d.find('\0', languageEnd + 1);
      if (translatedEnd == std::string::npos) return std::nullopt;
      textAt = translatedEnd + 1;
    }
  }
  if (!compressed) {
    t.text = d.substr(textAt);
    return t;
  }
  // zlib is the one method there is (0).
  if (d[keywordEnd + (chunk.type == "zTXt" ? 1 : 2)] != 0) return std::nullopt;
  t.text = inflateChunkData(d.data() + textAt, d.size() - textAt, kMaxPngTextBytes);
  if (t.text.empty() && textAt < d.size()) return std::nullopt;
  return t;
}

PngChunk pngTextChunk(const std::string& keyword, const std::string& utf8) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uint8_t(c) < 0x80; });
  if (ascii) return {"tEXt", keyword + '\0' + utf8, false};
  // Uncompressed, no language, no translated keyword.
  return {"iTXt", keyword + std::string("\0\0\0\0\0", 5) + utf8, false};
}

const std::string kRawProfileKeyword("Raw profile type ");

std::optional<std::string> rawProfileBytes(const std::string& text) {
  // "\n", a name, "\n", the count after spaces, "\n".
  if (text.empty() || text[0] != '\n') return std::nullopt;
  const size_t nameEnd = text.find('\n', 1);
  if (nameEnd == std::string::npos) return std::nullopt;
  size_t at = nameEnd + 1;
  while (at < text.size() && text[at] == ' ') ++at;
  uint64_t count = 0;
  const size_t digitsAt = at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    count = count * 10 + uint64_t(text[at] - '0');
    if (count > text.size()) return std::nullopt;  // two digits a byte: more than the text holds
  }
  if (at == digitsAt || at >= text.size() || text[at] != '\n') return std::nullopt;
  auto nibble = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  std::string bytes;
  bytes.reserve(size_t(count));
  int high = -1;
  for (++at; at < text.size() && bytes.size() < count; ++at) {
    const char c = text[at];
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    const int v = nibble(c);
    if (v < 0) return std::nullopt;
    if (high < 0) {
      high = v;
    } else {
      bytes += char(high << 4 | v);
      high = -1;
    }
  }
  if (bytes.size() != count) return std::nullopt;
  return bytes;
}

PngChunk rawProfileChunk(const std::string& kind, const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  constexpr size_t kBytesALine = 36;
  char count[16];
  std::snprintf(count, sizeof count, "%8zu", bytes.size());
  std::string text = "\n" + kind + "\n" + count + "\n";
  text.reserve(text.size() + bytes.size() * 2 + bytes.size() / kBytesALine + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += kDigits[uint8_t(bytes[i]) >> 4];
    text += kDigits[uint8_t(bytes[i]) & 0xF];
    if (i % kBytesALine == kBytesALine - 1 || i + 1 == bytes.size()) text += '\n';
  }
  uLongf size = compressBound(uLong(text.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            uLong(text.size()), Z_BEST_COMPRESSION);
  packed.resize(size);
  // The keyword, compression method 0, the zlib stream.
  return {"zTXt", kRawProfileKeyword + kind + std::string(2, '\0') + packed, false};
}

}  // namespace Tavro::Master
