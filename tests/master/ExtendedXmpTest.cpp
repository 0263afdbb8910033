// XMP too large for one JPEG segment, through the real launcher: a JPEG's
// extended XMP becomes part of the one packet a PNG or TIFF holds, and a
// PNG's large packet goes into a JPEG as standard and extended XMP (the
// standard packet naming the extended one by its MD5 digest) and comes back
// whole. Packets are laid out as text, the digest made with the toolkit's
// MD5, outputs read with libjpeg, libpng and libtiff and parsed with the
// toolkit's XML reader.

#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/LibpngRead.h"
#include "tests/master/PngBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QXmlStreamReader>

#include <png.h>
#include <tiffio.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Tavro::Test;

namespace {

const std::string kStandardHeader("http://ns.adobe.com/xap/1.0/\0", 29);
const std::string kExtensionHeader("http://ns.adobe.com/xmp/extension/\0", 35);
const std::string kRdfOpen =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
const std::string kRdfClose = "</rdf:RDF></x:xmpmeta>";

std::string upperMd5(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray(bytes.data(), int(bytes.size())), QCryptographicHash::Md5)
      .toHex()
      .toUpper()
      .toStdString();
}

std::string xmpBig32(size_t v) {
  return {char(v >> 24 & 0xFF), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

// A text of n bytes that no two runs of share a line: the packet's bulk.
std::string logText(const std::string& name, size_t n) {
  std::string s;
  for (size_t i = 0; s.size() < n; ++i) s += name + " step " + std::to_string(i) + "; ";
  return s.substr(0, n);
}

std::string description(const std::string& ns, const std::string& prefix, const std::string& body) {
  return "<rdf:Description rdf:about=\"\" xmlns:" + prefix + "=\"" + ns + "\">" + body + "</rdf:Description>\n";
}

// Every property of a packet (element name to its text), read by the
// toolkit's XML reader; with well false where it is no well-formed XML.
std::map<std::string, std::string> propertiesOf(const std::string& packet, bool& well) {
  std::map<std::string, std::string> out;
  QXmlStreamReader xml(QByteArray(packet.data(), int(packet.size())));
  std::string name;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      name = xml.qualifiedName().toString().toStdString();
      for (const QXmlStreamAttribute& a : xml.attributes())
        out[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
    } else if (xml.isCharacters() && !xml.isWhitespace()) {
      out[name] += xml.text().toString().toStdString();
    }
  }
  well = !xml.hasError();
  return out;
}

// The XMP of a PNG (its iTXt "XML:com.adobe.xmp") or TIFF (field 700).
std::string packetOfPng(const std::string& path) {
  std::string packet;
  readWithLibpng(path, PNG_TRANSFORM_IDENTITY, [&](png_structp png, png_infop info) {
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i)
      if (std::string(texts[i].key) == "XML:com.adobe.xmp") packet.assign(texts[i].text, texts[i].itxt_length);
  });
  return packet;
}

std::string packetOfTiff(const std::string& path) {
  std::string packet;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return packet;
  uint32_t size = 0;
  const void* data = nullptr;
  if (TIFFGetField(t, TIFFTAG_XMLPACKET, &size, &data) && data) packet.assign(static_cast<const char*>(data), size);
  TIFFClose(t);
  return packet;
}

QImage xmpPicture() {
  QImage picture(8, 8, QImage::Format_RGB888);
  picture.fill(qRgb(120, 90, 60));
  return picture;
}

}  // namespace

// A JPEG's standard packet and its extended XMP (100 kB in two segments, as
// its writers cut it) are one packet in a PNG and in a TIFF: well formed,
// with every property of both, without the note that named the extended
// part. Where the pieces do not make the part whole, it is named as left
// out.
TEST(ExtendedXmp, JpegsExtendedXmpIsMergedIntoOnePacket) {
  const std::string log = logText("retouch", 100000);
  const std::string extended =
      kRdfOpen + description("http://ns.example.com/log/1.0/", "log", "<log:History>" + log + "</log:History>") +
      kRdfClose;
  const std::string guid = upperMd5(extended);
  const std::string standard = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" + kRdfOpen +
                               "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                               "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmpNote:HasExtendedXMP=\"" +
                               guid + "\"><dc:format>image/jpeg</dc:format></rdf:Description>\n" + kRdfClose +
                               "\n<?xpacket end=\"w\"?>";
  std::vector<std::pair<int, std::string>> pieces;
  for (size_t at = 0; at < extended.size(); at += 65400)
    pieces.emplace_back(
        JPEG_APP0 + 1, kExtensionHeader + guid + xmpBig32(extended.size()) + xmpBig32(at) + extended.substr(at, 65400));
  ASSERT_EQ(pieces.size(), 2u);
  struct Row {
    const char* what;
    std::vector<std::pair<int, std::string>> pieces;
    const char* ending;
    bool merged;
  };
  const Row rows[] = {
      {"to PNG", pieces, ".png", true},
      {"to TIFF", pieces, ".tif", true},
      {"to PNG, pieces in the other order", {pieces[1], pieces[0]}, ".png", true},
      {"to PNG, the second piece missing", {pieces[0]}, ".png", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file("in.jpg"), out = dir.file(std::string("out") + row.ending);
    JpegForm form;
    form.markers = {{JPEG_APP0 + 1, kStandardHeader + standard}};
    form.markers.insert(form.markers.end(), row.pieces.begin(), row.pieces.end());
    writeJpeg(in, xmpPicture(), form);
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string packet = std::string(row.ending) == ".png" ? packetOfPng(out) : packetOfTiff(out);
    bool well = false;
    const std::map<std::string, std::string> said = propertiesOf(packet, well);
    EXPECT_TRUE(well) << packet.substr(0, 2000);
    EXPECT_EQ(said.count("dc:format") ? said.at("dc:format") : "", "image/jpeg");
    if (row.merged) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(said.count("log:History") ? said.at("log:History") : "", log);
      EXPECT_EQ(packet.find("HasExtendedXMP"), std::string::npos);
    } else {
      EXPECT_EQ(r.err, "brisel: warning: " + out +
                           ": the extended XMP (the XMP that goes on in further segments) is not whole in the read "
                           "file; it is left out\n");
      EXPECT_EQ(said.count("log:History"), 0u);
    }
  }
}

// A PNG's 150 kB packet goes into a JPEG as a standard packet of at most
// one segment, with what fits of it, naming by its MD5 digest the extended
// XMP that holds the rest in pieces that make it whole; written back as
// PNG the two are one packet again, with every property the first had.
TEST(ExtendedXmp, LargePacketGoesIntoAJpegAsExtendedXmpAndBack) {
  const std::string first = logText("first", 80000), second = logText("second", 70000);
  const std::string packet =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" + kRdfOpen +
      description("http://purl.org/dc/elements/1.1/", "dc", "<dc:format>image/png</dc:format>") +
      description("http://ns.example.com/log/1.0/", "log", "<log:First>" + first + "</log:First>") +
      description("http://ns.example.com/log/1.0/", "log", "<log:Second>" + second + "</log:Second>") + kRdfClose +
      "\n" + std::string(2000, ' ') + "\n<?xpacket end=\"w\"?>";
  TempDir dir;
  const std::string in = dir.file("in.png"), jpg = dir.file("out.jpg"), back = dir.file("back.png");
  std::ofstream(in, std::ios::binary) << PngBytes::pngFromFilteredRows(
      2, 2, 0, 8, std::string("\0\x10\x50\0\x90\xD0", 6),
      {{"iTXt", "XML:com.adobe.xmp" + std::string(5, '\0') + packet}}, {});
  LaunchResult r = neutralBatchRun(dir, in, jpg);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  std::string standard, guid, whole;
  size_t length = 0, covered = 0;
  for (const auto& [marker, data] : readJpegHeader(jpg).markers) {
    if (marker != JPEG_APP0 + 1) continue;
    if (data.compare(0, kStandardHeader.size(), kStandardHeader) == 0) {
      EXPECT_TRUE(standard.empty()) << "one standard packet";
      standard = data.substr(kStandardHeader.size());
    } else if (data.compare(0, kExtensionHeader.size(), kExtensionHeader) == 0) {
      ASSERT_GE(data.size(), 75u);
      const std::string g = data.substr(35, 32);
      auto big = [&](size_t at) {
        return size_t(uint8_t(data[at])) << 24 | size_t(uint8_t(data[at + 1])) << 16 |
               size_t(uint8_t(data[at + 2])) << 8 | uint8_t(data[at + 3]);
      };
      if (guid.empty()) {
        guid = g;
        length = big(67);
        whole.assign(length, '\0');
      }
      EXPECT_EQ(g, guid);
      EXPECT_EQ(big(67), length);
      const size_t offset = big(71);
      ASSERT_LE(offset + data.size() - 75, length);
      whole.replace(offset, data.size() - 75, data.substr(75));
      covered += data.size() - 75;
    }
  }
  ASSERT_FALSE(standard.empty());
  EXPECT_LE(standard.size(), 65504u);
  ASSERT_FALSE(guid.empty());
  EXPECT_EQ(covered, length);
  EXPECT_EQ(upperMd5(whole), guid);
  bool well = false;
  const std::map<std::string, std::string> inStandard = propertiesOf(standard, well);
  EXPECT_TRUE(well);
  EXPECT_EQ(inStandard.count("xmpNote:HasExtendedXMP") ? inStandard.at("xmpNote:HasExtendedXMP") : "", guid);
  EXPECT_EQ(inStandard.count("dc:format") ? inStandard.at("dc:format") : "", "image/png");
  const std::map<std::string, std::string> inExtended = propertiesOf(whole, well);
  EXPECT_TRUE(well);
  EXPECT_EQ(inExtended.count("log:First") ? inExtended.at("log:First") : "", first);
  EXPECT_EQ(inExtended.count("log:Second") ? inExtended.at("log:Second") : "", second);

  r = neutralBatchRun(dir, jpg, back);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::map<std::string, std::string> again = propertiesOf(packetOfPng(back), well);
  EXPECT_TRUE(well);
  EXPECT_EQ(again.count("dc:format") ? again.at("dc:format") : "", "image/png");
  EXPECT_EQ(again.count("log:First") ? again.at("log:First") : "", first);
  EXPECT_EQ(again.count("log:Second") ? again.at("log:Second") : "", second);
  EXPECT_EQ(again.count("xmpNote:HasExtendedXMP"), 0u);
}
