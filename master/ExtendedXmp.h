#pragma once
// XMP too large for one JPEG segment: a JPEG holds it as a standard packet
// (at most one APP1 segment) that names, by the MD5 digest of its bytes
// (xmpNote:HasExtendedXMP), an extended packet cut into further APP1
// segments ("http://ns.adobe.com/xmp/extension/", the digest, the whole
// length, the piece's offset, the piece). The formats that hold XMP of any
// size take the two as one packet.

#include <cstddef>
#include <string>
#include <vector>

namespace Tavro::Master {

extern const std::string kExtendedXmpHeader;  // with its zero byte

// The standard packet with the extended packet's descriptions merged into
// its RDF (and the note that named it gone), from the payloads of a JPEG's
// extended XMP segments (each from the header on). Empty, with why in words
// that follow "the extended XMP ... is left out", where the standard packet
// names none, its pieces do not make it whole, its digest is not the one
// named, or either packet is no RDF.
std::string mergedXmp(const std::string& standard, const std::vector<std::string>& extendedPayloads, std::string& why);

// The APP1 payloads (each from its header on) that hold packet in a JPEG:
// the standard packet alone where it fits one segment, else a standard
// packet of the descriptions that fit with it and the rest as extended
// XMP. Empty where the packet is no RDF whose parts can be told apart.
std::vector<std::string> jpegXmpPayloads(const std::string& packet);

}  // namespace Tavro::Master
