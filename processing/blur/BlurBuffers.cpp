#include "processing/blur/BlurBuffers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tavro::DataStorage::Detail {
namespace {

float* allocateFloats(std::size_t count)
{
    // aligned_alloc wants a size that is a multiple of the alignment; 64
    // columns of floats always are.
    void* p = std::aligned_alloc(16, count * sizeof(float));
    if (!p)
        throw std::bad_alloc();
    std::memset(p, 0, count * sizeof(float));
    return static_cast<float*>(p);
}

} // namespace

void sBlurBuffers::resize(int length)
{
    length = std::max(length, 0);
    const std::size_t count =
        static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(paddedLength(std::max(length, 1)));
    m_first.reset(allocateFloats(count));
    m_second.reset(allocateFloats(count));
    first = m_first.get();
    second = m_second.get();
    m_length = length;
    m_capacity = count;
}

} // namespace Tavro::DataStorage::Detail
