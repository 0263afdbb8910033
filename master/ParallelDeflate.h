#pragma once
// One zlib stream deflated on several threads: the data comes in pieces,
// each deflated on its own, primed with the 32 KB that come before it (so
// that it loses almost nothing to the cut), and ended by a sync flush, the
// empty stored block that leaves it on a byte boundary and open, so that the
// pieces join into one stream. Their Adler-32 sums combine into the one the
// stream ends with.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tavro::Master {

// What deflate looks back over: the most of the bytes before a piece that
// can prime it.
constexpr size_t kDeflateWindow = size_t(1) << 15;

// Fills bytes with piece k: first up to kDeflateWindow bytes that come just
// before the piece in the stream (they prime the piece and are not written
// again), then the piece's own; returns how many lead. Called on any thread,
// for every piece once.
using DeflatePieceSource = std::function<size_t(uint32_t piece, std::string& bytes)>;
// Takes the stream in order, piece by piece: the zlib header comes with the
// first piece and the Adler-32 trailer with the last. Called on the
// caller's thread; may throw, which ends the stream there.
using DeflateSink = std::function<void(const std::string& bytes, uint32_t piece)>;

struct DeflateSettings {
  int level = 6;     // zlib's default, the one libpng takes
  int strategy = 1;  // Z_FILTERED: what libpng takes for filtered rows
};

// Deflates `pieces` pieces of source over the job pool into sink, a few
// pieces per thread ahead of the sink at most. Rethrows, after the threads
// are done, what the sink threw, or a std::runtime_error for a piece that
// could not be made.
void deflateInPieces(uint32_t pieces, const DeflatePieceSource& source, const DeflateSink& sink,
                     const DeflateSettings& settings = {});

}  // namespace Tavro::Master
