#pragma once
// One zlib stream deflated on several threads: the data comes in pieces,
// each deflated on its own by libdeflate into a whole deflate stream, whose
// final block is then marked not final and followed by an empty stored
// block (what a sync flush writes), so that it ends open on a byte boundary
// and the pieces join into one stream. Their Adler-32 sums combine into the
// one the stream ends with.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tavro::Master {

// Fills bytes with piece k. Called on any thread, for every piece once.
using DeflatePieceSource = std::function<void(uint32_t piece, std::string& bytes)>;
// Takes the stream in order, piece by piece: the zlib header comes with the
// first piece and the Adler-32 trailer with the last. Called on the
// caller's thread; may throw, which ends the stream there.
using DeflateSink = std::function<void(const std::string& bytes, uint32_t piece)>;

struct DeflateSettings {
  // libdeflate's level. 1 makes a photograph's filtered 8-bit rows as small
  // as zlib's default level does (the sample portrait's 441 KB against 445
  // KB, and 442 KB at level 5) in under half the time of level 5; 16-bit
  // rows, whose low bytes are mostly noise, come out about an eighth larger
  // than at 5, in under half the time again. The file is written while the
  // machine has other work, where the time of a large 16-bit image counts
  // for more than its last eighth of bytes.
  int level = 1;
};

// Deflates `pieces` pieces of source over the job pool into sink, a few
// pieces per thread ahead of the sink at most. Rethrows, after the threads
// are done, what the sink threw, or a std::runtime_error for a piece that
// could not be made.
void deflateInPieces(uint32_t pieces, const DeflatePieceSource& source, const DeflateSink& sink,
                     const DeflateSettings& settings = {});

// Makes the whole raw deflate stream in stream[from, end) one that goes on:
// its final block marked not final, the bits after its end cleared, and an
// empty stored block appended, which leaves it on a byte boundary. Bytes
// after the stream's end are dropped. Throws std::runtime_error for bytes
// that are not a whole deflate stream.
void leaveDeflateStreamOpen(std::string& stream, size_t from = 0);

}  // namespace Tavro::Master
