#pragma once
// The samples of a TIFF file's rows, between the file's forms and the
// host's: CIE Lab's signed a and b, ICC Lab's lightness scale, white-is-zero
// grey, interleaved pixels and the image's planes, associated alpha. Bytes
// in, bytes out, in the machine's byte order; nothing here knows the file.

#include <cstddef>
#include <cstdint>

namespace Tavro::Master::TiffSamples {

// CIE Lab TIFF stores a and b as signed samples; the host keeps them with an
// offset of half the range, which is the same bits with the top one
// flipped. count samples of bytes (1 or 2) each, every stride-th one.
void flipSignBit(uint8_t* p, size_t count, int bytes, size_t stride = 1);

// A 16-bit ICC Lab file puts L* = 100 at 0xFF00 where the host's form (and
// CIE Lab's) has it at 0xFFFF. Both ways round to the nearest step; going up
// the steps spread apart, so going back down gives every sample of the
// file's range its own value again. Samples above 0xFF00 name an L* above
// 100 that the host's form does not hold: they become 100. count packed
// samples; answers how many were above.
uint64_t iccLightnessToHost(uint8_t* p, size_t count);
// The way back, for count samples strideBytes apart.
void hostLightnessToIcc(uint8_t* p, size_t count, size_t strideBytes);

// White-is-zero grey to black-is-zero and back: count samples of bytes (1,
// 2, or 4 for float) each, every stride-th one.
void invert(uint8_t* p, size_t count, int bytes, size_t stride = 1);

// Sample `first` of each of count pixels of `stride` samples of bytes (1, 2
// or 4) each into a packed plane row, and back.
void gather(const uint8_t* in, size_t first, size_t stride, size_t count, int bytes, uint8_t* out);
void scatter(const uint8_t* in, size_t first, size_t stride, size_t count, int bytes, uint8_t* out);

// count pixels of three samples of unit (1 or 2) bytes into three plane
// rows, and back; a block of 16 bytes a lane step where the lanes have byte
// shuffles.
void splitThree(const uint8_t* in, size_t count, int unit, uint8_t* const out[3]);
void joinThree(const uint8_t* const in[3], size_t count, int unit, uint8_t* out);

// Associated alpha: the file's colours multiplied by their alpha, in the
// file's own sample values (isSigned for CIE Lab's a and b). One colour
// sample and its alpha for each of count pixels, each pair step bytes after
// the last, of bytes (1, 2, or 4 for float) each. Integers round to the
// nearest, halves away from zero, so that premultiplying what
// unpremultiplying gave returns the file's sample for every colour within
// its alpha: a run that changes nothing writes the file's bytes back. A
// colour under an alpha of 0 unpremultiplies to 0.
void unpremultiply(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, int bytes, bool isSigned);
void premultiply(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, int bytes, bool isSigned);

}  // namespace Tavro::Master::TiffSamples
