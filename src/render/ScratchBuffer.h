#pragma once

#include <cstddef>
#include <vector>

namespace korvel {

// Scratch a rasterizer's thread keeps between draws, so that a small
// element's draw allocates nothing, up to this many entries: a buffer grown
// past it by one huge shape is let go.
constexpr std::size_t kKeptScratch = std::size_t(1) << 16;

template <class T>
void releaseScratch(std::vector<T>& scratch, std::size_t kept = kKeptScratch)
{
    if (scratch.capacity() > kept)
        std::vector<T>().swap(scratch);
}

} // namespace korvel
