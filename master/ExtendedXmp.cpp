/*
 * Joins an XMP packet that a JPEG carries as a standard and an extended part back into one, and
 * splits a packet too long for one segment into such parts. Both ways rest on a small text scanner
 * that finds where tags and elements end, from which xmpRdfOf gets the RDF's bounds and children.
 * Joining checks the pieces against the digest in the standard packet's note, then adds their RDF
 * children to that packet. Splitting moves whole children out and writes a new note, so both ways
 * must agree on the layout of header, digest, length and offset.
 */
#include "master/ExtendedXmp.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

namespace Tavro::Master {

// The length is given because the closing zero byte is part of the header; built from the literal
// alone, the string would stop before it and hold 34 bytes.
const std::string kExtendedXmpHeader("http://ns.adobe.com/xmp/extension/\0", 35);

namespace {

const std::string kXmpStandardHeader("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr size_t kXmpMostPayload = 65533;  // a segment's length counts itself
// The 29 bytes are kXmpStandardHeader's, which leaves 65504 for the packet itself.
constexpr size_t kXmpMostStandard = kXmpMostPayload - 29;
constexpr size_t kXmpGuidDigits = 32;
// The header, the digest, the whole length and the offset.
constexpr size_t kXmpExtendedHead = 35 + kXmpGuidDigits + 8;
const std::string kXmpNoteTag = "xmpNote:HasExtendedXMP";

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the tag that starts at at ends (one past its '>'), quotes heeded;
// npos where it does not end.
size_t xmlTagEnd(const std::string& s, size_t at) {
  // The quote that opened the current attribute value, or 0 outside one. Only the same character
  // closes it, so a '>' or the other kind of quote inside a value is passed over.
  char quote = 0;
  for (size_t i = at + 1; i < s.size(); ++i) {
    if (quote) {
      if (s[i] == quote) quote = 0;
    } else if (s[i] == '"' || s[i] == '\'') {
      quote = s[i];
    } else if (s[i] == '>') {
      return i + 1;
    }
  }
  return std::string::npos;
}

// Where the markup that starts at at ('<') ends: a comment, a processing
// instruction, a CDATA section, or an element with all it holds; npos
// where it does not end.
size_t xmlMarkupEnd(const std::string& s, size_t at) {
  auto past = [&](const char* close, size_t from) {
    const size_t e = s.find(close, from);
    return e == std::string::npos ? e : e + std::char_traits<char>::length(close);
  };
  if (s.compare(at, 4, "<!--") == 0) return past("-->", at + 4);
  if (s.compare(at, 2, "<?") == 0) return past("?>", at + 2);
  if (s.compare(at, 9, "<![CDATA[") == 0) return past("]]>", at + 9);
  // Open elements so far. For an element that holds one empty element, depth goes to 1, stays 1 at
  // the self-closed tag and returns to 0 at the end tag, where the search stops. A self-closed tag
  // at the start ends it at once with depth still 0.
  size_t depth = 0;
  for (size_t i = at; i < s.size();) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    if (s.compare(i, 4, "<!--") == 0 || s.compare(i, 2, "<?") == 0 || s.compare(i, 9, "<![CDATA[") == 0) {
      // Comments, instructions and CDATA are skipped whole, as a '<' or '>' inside them is no tag.
      // The call returns from one of the three checks at the top, so it goes one level deep.
      i = xmlMarkupEnd(s, i);
      if (i == std::string::npos) return i;
      continue;
    }
    const size_t end = xmlTagEnd(s, i);
    if (end == std::string::npos) return end;
    if (s[i + 1] == '/') {
      if (depth == 0) return std::string::npos;
      --depth;
    } else if (s[end - 2] != '/') {
      ++depth;
    }
    i = end;
    if (depth == 0) return end;
  }
  return std::string::npos;
}

// The start of the first element named name at or after from.
size_t findXmlElement(const std::string& s, const std::string& name, size_t from = 0) {
  for (size_t at = s.find("<" + name, from); at != std::string::npos; at = s.find("<" + name, at + 1)) {
    const size_t after = at + 1 + name.size();
    // The name must end here, so that a longer name with the same beginning is not taken for it.
    if (after < s.size() && (isXmlSpace(s[after]) || s[after] == '>' || s[after] == '/')) return at;
  }
  return std::string::npos;
}

// A packet's RDF: where its start tag ends, where its content ends (at
// its end tag), and the whole content's elements.
struct XmpRdf {
  // The start of the x:xmpmeta element that opens before the RDF; npos without one.
  size_t xmpmetaStart = std::string::npos;
  size_t start = 0, contentBegin = 0, contentEnd = 0;
  std::vector<std::pair<size_t, size_t>> children;  // [begin, end) of each element it holds
};

std::optional<XmpRdf> xmpRdfOf(const std::string& s) {
  XmpRdf r;
  r.start = findXmlElement(s, "rdf:RDF");
  if (r.start == std::string::npos) return std::nullopt;
  r.xmpmetaStart = findXmlElement(s, "x:xmpmeta");
  // An x:xmpmeta found after the RDF's start does not wrap it, so its declarations must not count
  // as the RDF's.
  if (r.xmpmetaStart > r.start) r.xmpmetaStart = std::string::npos;
  r.contentBegin = xmlTagEnd(s, r.start);
  const size_t end = xmlMarkupEnd(s, r.start);
  // A self-closed RDF element has no content and no end tag to insert before, so it counts as
  // unreadable.
  if (r.contentBegin == std::string::npos || end == std::string::npos || s[r.contentBegin - 2] == '/')
    return std::nullopt;
  // The last "</" before the element's end is the RDF's own end tag; those of its children lie
  // before it.
  r.contentEnd = s.rfind("</", end - 1);
  if (r.contentEnd == std::string::npos || r.contentEnd < r.contentBegin) return std::nullopt;
  for (size_t at = r.contentBegin; at < r.contentEnd;) {
    if (s[at] != '<') {
      ++at;
      continue;
    }
    const size_t e = xmlMarkupEnd(s, at);
    if (e == std::string::npos || e > r.contentEnd) return std::nullopt;
    // Comments and instructions between the elements are stepped over but not recorded, so neither
    // joining nor splitting carries them along as children.
    if (s[at + 1] != '!' && s[at + 1] != '?') r.children.emplace_back(at, e);
    at = e;
  }
  return r;
}

// The namespace xmlnsDeclarations (prefix to the whole attribute) of the start
// tag at at.
std::map<std::string, std::string> xmlnsDeclarations(const std::string& s, size_t at) {
  std::map<std::string, std::string> out;
  const size_t end = xmlTagEnd(s, at);
  if (end == std::string::npos) return out;
  const std::string tag = s.substr(at, end - at);
  for (size_t i = tag.find("xmlns:"); i != std::string::npos; i = tag.find("xmlns:", i + 1)) {
    // An attribute follows whitespace; this passes over the same text as the tail of another name
    // or straight after a quote.
    if (i == 0 || !isXmlSpace(tag[i - 1])) continue;
    const size_t eq = tag.find('=', i);
    if (eq == std::string::npos || eq + 1 >= tag.size()) break;
    const char quote = tag[eq + 1];
    const size_t close = tag.find(quote, eq + 2);
    if ((quote != '"' && quote != '\'') || close == std::string::npos) break;
    out[tag.substr(i + 6, eq - i - 6)] = tag.substr(i, close + 1 - i);
  }
  return out;
}

// The digest the note names, as its digits; empty where it names none.
std::string namedXmpGuid(const std::string& s) {
  for (size_t at = s.find(kXmpNoteTag); at != std::string::npos; at = s.find(kXmpNoteTag, at + 1)) {
    size_t v = at + kXmpNoteTag.size();
    // Two forms are accepted: the element, whose digits follow its '>', and the attribute, whose
    // digits follow '=' and a quote. Other places where the name occurs, such as an end tag, are
    // passed over.
    if (at > 0 && s[at - 1] == '<' && v < s.size() && s[v] == '>') {
      ++v;
    } else if (v + 1 < s.size() && s[v] == '=' && (s[v + 1] == '"' || s[v + 1] == '\'')) {
      v += 2;
    } else {
      continue;
    }
    const std::string guid = s.substr(v, kXmpGuidDigits);
    if (guid.size() == kXmpGuidDigits &&
        std::all_of(guid.begin(), guid.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
      return guid;
  }
  return {};
}

// The packet without the note that names the extended packet, as an
// attribute or as an element.
std::string withoutXmpNote(std::string s) {
  const std::string open = "<" + kXmpNoteTag + ">", close = "</" + kXmpNoteTag + ">";
  for (size_t at = s.find(open); at != std::string::npos; at = s.find(open, at)) {
    const size_t end = s.find(close, at);
    if (end == std::string::npos) break;
    s.erase(at, end + close.size() - at);
  }
  for (size_t at = s.find(kXmpNoteTag); at != std::string::npos; at = s.find(kXmpNoteTag, at)) {
    const size_t v = at + kXmpNoteTag.size();
    if (at == 0 || !isXmlSpace(s[at - 1]) || v + 1 >= s.size() || s[v] != '=' ||
        (s[v + 1] != '"' && s[v + 1] != '\'')) {
      // Not the attribute form, so the text stays and the search goes on behind it; without this
      // step the same place would be found again without end.
      at = v;
      continue;
    }
    const size_t close = s.find(s[v + 1], v + 2);
    if (close == std::string::npos) break;
    // The whitespace before the attribute goes with it, and the search resumes at the cut, since
    // the positions after it have moved.
    size_t from = at;
    while (from > 0 && isXmlSpace(s[from - 1])) --from;
    s.erase(from, close + 1 - from);
    at = from;
  }
  return s;
}

// The MD5 as 32 upper-case hex digits, the form the note and the extended pieces hold; mergedXmp
// compares it with the note's digits as text.
std::string xmpMd5Digits(const std::string& bytes) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray(bytes.data(), int(bytes.size())), QCryptographicHash::Md5);
  return digest.toHex().toUpper().toStdString();
}

// Reads four bytes, highest first; the caller must have checked that they are there. The casts to
// uint8_t keep a byte above 0x7F from being sign-extended where char is signed.
uint32_t xmpBig32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

// The counterpart of xmpBig32, for the low 32 bits of v: 65458 becomes 00 00 FF B2.
std::string xmpBig32Bytes(size_t v) {
  return {char(v >> 24 & 0xFF), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

// The packet without its xpacket wrapper's padding: the whitespace before
// its closing instruction, which is only there for editing in place.
std::string withoutXmpPadding(const std::string& s, size_t from, size_t to) {
  while (to > from && isXmlSpace(s[to - 1])) --to;
  return s.substr(from, to - from);
}

}  // namespace

// On failure the result is empty and why holds the end of a sentence whose subject the caller
// supplies; on success why is left alone. The payloads must still have their 35-byte header in
// front, as the digest, length and offset are read at fixed places behind it.
std::string mergedXmp(const std::string& standard, const std::vector<std::string>& extendedPayloads, std::string& why) {
  const std::string guid = namedXmpGuid(standard);
  if (guid.empty()) {
    why = "is named by none of the read file's XMP";
    return {};
  }
  std::string whole;
  std::vector<bool> got;
  size_t length = 0, pieces = 0;
  for (const std::string& p : extendedPayloads) {
    // Pieces of another extended packet, or too short to hold the head, are ignored rather than
    // making the join fail.
    if (p.size() < kXmpExtendedHead || p.compare(kExtendedXmpHeader.size(), kXmpGuidDigits, guid) != 0) continue;
    const size_t full = xmpBig32(p, 35 + kXmpGuidDigits), offset = xmpBig32(p, 35 + kXmpGuidDigits + 4);
    const size_t size = p.size() - kXmpExtendedHead;
    if (pieces == 0) {
      length = full;
      // A whole no larger than the pieces that make it.
      size_t held = 0;
      // The sum counts the heads too, so it is an upper bound. It keeps a damaged length from
      // asking for a huge buffer: with two payloads of 65533 bytes, a length above 131066 ends the
      // loop with pieces still 0, which is reported as not whole.
      for (const std::string& q : extendedPayloads) held += q.size();
      if (length > held) break;
      whole.assign(length, '\0');
      got.assign(length, false);
    }
    ++pieces;
    // The order of the tests matters: offset is known to be at most length before the subtraction,
    // which could otherwise wrap around.
    if (full != length || offset > length || size > length - offset) {
      why = "has a piece that lies outside its length";
      return {};
    }
    // Pieces are placed by their offset, so they may come in any order; got records the bytes
    // covered, which shows a gap that the zero fill would hide.
    whole.replace(offset, size, p, kXmpExtendedHead, size);
    std::fill(got.begin() + long(offset), got.begin() + long(offset + size), true);
  }
  if (pieces == 0 || length == 0 || std::find(got.begin(), got.end(), false) != got.end()) {
    why = "is not whole in the read file";
    return {};
  }
  if (xmpMd5Digits(whole) != guid) {
    why = "is not the one the read file's XMP names (its digest differs)";
    return {};
  }
  const std::optional<XmpRdf> in = xmpRdfOf(standard), more = xmpRdfOf(whole);
  if (!in || !more) {
    why = "or the XMP it goes with cannot be read as RDF";
    return {};
  }
  // The extended packet's namespaces that its outer elements declare, on
  // the standard packet's RDF where it has them not.
  std::map<std::string, std::string> known = xmlnsDeclarations(standard, in->start);
  // insert leaves a prefix that is already there, so a declaration on the RDF element wins over
  // one on the x:xmpmeta around it, as XML scoping has it.
  if (in->xmpmetaStart != std::string::npos)
    for (const auto& d : xmlnsDeclarations(standard, in->xmpmetaStart)) known.insert(d);
  std::map<std::string, std::string> wanted = xmlnsDeclarations(whole, more->start);
  if (more->xmpmetaStart != std::string::npos)
    for (const auto& d : xmlnsDeclarations(whole, more->xmpmetaStart)) wanted.insert(d);
  std::string added;
  for (const auto& [prefix, attribute] : wanted)
    if (!known.count(prefix)) added += " " + attribute;
  // contentBegin is one past the start tag's '>', so this is the '>' itself, and the added
  // declarations land inside the tag.
  const size_t rdfTagClose = in->contentBegin - 1;
  std::string merged = standard.substr(0, rdfTagClose) + added +
                       standard.substr(rdfTagClose, in->contentEnd - rdfTagClose);
  for (const auto& [b, e] : more->children) merged += whole.substr(b, e - b) + "\n";
  merged += standard.substr(in->contentEnd);
  // The joined packet is complete, so a note left in it would name an extended packet that no
  // longer belongs to it.
  return withoutXmpNote(merged);
}

// The standard payload comes first, then the extended pieces by rising offset. Empty when the
// packet is too long and cannot be read as RDF, or when its parts outside the children already
// fill a segment.
std::vector<std::string> jpegXmpPayloads(const std::string& packet) {
  if (packet.size() <= kXmpMostStandard) return {kXmpStandardHeader + packet};
  const std::optional<XmpRdf> rdf = xmpRdfOf(packet);
  if (!rdf) return {};
  // The wrapper's instructions, where the packet has them.
  size_t bodyBegin = 0, bodyEnd = packet.size();
  const size_t begin = packet.find("<?xpacket begin");
  if (begin != std::string::npos && begin < rdf->start) bodyBegin = packet.find("?>", begin) + 2;
  const size_t end = packet.rfind("<?xpacket end");
  if (end != std::string::npos && end > rdf->contentEnd) bodyEnd = end;
  const std::string head = packet.substr(0, bodyBegin), tail = packet.substr(bodyEnd);
  const std::string after = withoutXmpPadding(packet, rdf->contentEnd, bodyEnd) + "\n";
  const std::string before = packet.substr(bodyBegin, rdf->contentBegin - bodyBegin);
  const std::string unpadded = head + before + packet.substr(rdf->contentBegin, rdf->contentEnd - rdf->contentBegin) +
                               after + tail;
  // Dropping the padding may be enough: a packet of 66000 bytes with 2048 of padding comes to
  // 63953 with the newline added, and needs no split.
  if (unpadded.size() <= kXmpMostStandard) return {kXmpStandardHeader + unpadded};

  // The note goes on a description of the same resource as the packet's.
  std::string about;
  if (!rdf->children.empty()) {
    const std::string first = packet.substr(rdf->children[0].first, rdf->children[0].second - rdf->children[0].first);
    const size_t a = first.find("rdf:about=");
    if (a != std::string::npos && a + 10 < first.size()) {
      const size_t close = first.find(first[a + 10], a + 11);
      if (close != std::string::npos) about = first.substr(a + 11, close - a - 11);
    }
  }
  const std::string notePrefix = "<rdf:Description rdf:about=\"" + about +
                                 "\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" " + kXmpNoteTag + "=\"";
  const std::string noteSuffix = "\"/>\n";
  // Everything but the children is counted first. The digest can be counted before it is known, as
  // its length is fixed.
  size_t standardSize = head.size() + before.size() + notePrefix.size() + kXmpGuidDigits + noteSuffix.size() +
                        after.size() + tail.size();
  std::string kept, moved;
  for (const auto& [b, e] : rdf->children) {
    const std::string child = packet.substr(b, e - b) + "\n";
    // Children are taken in order while they fit, and a later, smaller one may still stay after a
    // larger one has moved. With 1000 bytes counted and children of 40000, 30000 and 20000, the
    // second moves and the third stays, for 61000 in all.
    if (standardSize + child.size() <= kXmpMostStandard) {
      kept += child;
      standardSize += child.size();
    } else {
      moved += child;
    }
  }
  if (standardSize > kXmpMostStandard) return {};
  // The extended packet repeats the outer start and end tags but not the xpacket wrapper, so it
  // can be read as RDF by itself with its prefixes declared.
  const std::string extended = withoutXmpPadding(before, 0, before.size()) + "\n" + moved + after;
  // The digest covers the finished extended packet, so nothing may change in it from here on.
  const std::string guid = xmpMd5Digits(extended);
  std::vector<std::string> payloads = {kXmpStandardHeader + head + before + kept + notePrefix + guid + noteSuffix +
                                       after + tail};
  constexpr size_t piece = kXmpMostPayload - kXmpExtendedHead;
  // Every piece repeats the digest and the whole length and gives its own offset. An extended
  // packet of 150000 bytes makes pieces at 0, 65458 and 130916, the last one 19084 bytes long.
  for (size_t at = 0; at < extended.size(); at += piece)
    payloads.push_back(kExtendedXmpHeader + guid + xmpBig32Bytes(extended.size()) + xmpBig32Bytes(at) +
                       extended.substr(at, piece));
  return payloads;
}

}  // namespace Tavro::Master
