// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <cstddef>
#include <new>

namespace lumedra {

namespace json_pool {
/// Blocks up to this size are kept for reuse; larger ones come from and go to the heap.
inline constexpr std::size_t kLargestKept = 4096;
/// What one thread keeps at most; blocks freed past it go back to the heap.
inline constexpr std::size_t kKeptPerThread = 1024 * 1024;

void *allocate(std::size_t bytes);
void release(void *block, std::size_t bytes) noexcept;
/// What the calling thread keeps now, in bytes.
std::size_t keptBytes() noexcept;
/// Hands every block the calling thread keeps back to the heap.
void trim() noexcept;
/**
 * Trims the calling thread's blocks whenever its event loop is about to wait. A burst of work
 * (a table answer read row by row, one load after another) reuses its blocks; an idle thread
 * holds none.
 */
void trimWhenIdle();

/// One copy of the pool's functions. A back-end module carries its own copy of this code.
struct Functions {
    void *(*allocate)(std::size_t) = nullptr;
    void (*release)(void *, std::size_t) noexcept = nullptr;
};
/// This copy's functions.
Functions functions() noexcept;
/**
 * Sends every later block of this copy to @p target: a module's copy is pointed at the
 * program's, so a value built on one side and dropped on the other is reused, not kept by a
 * copy that never asks for it again. Empty functions (or this copy's own) undo it.
 */
void forwardTo(Functions target) noexcept;
} // namespace json_pool

/**
 * The allocator of the JSON type's nodes: member lists, arrays and text holders. A table answer
 * builds and drops thousands of these small blocks at a time; kept on per-thread lists by size,
 * they come back without a trip through malloc, whose small per-size caches overflow at that
 * count and then make each block cost a search of its bins.
 */
template<class T> struct JsonAllocator {
    using value_type = T;

    JsonAllocator() noexcept = default;
    template<class U> JsonAllocator(const JsonAllocator<U> &) noexcept { }

    T *allocate(std::size_t n)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T *>(json_pool::allocate(n * sizeof(T)));
    }
    void deallocate(T *block, std::size_t n) noexcept { json_pool::release(block, n * sizeof(T)); }

    friend bool operator==(const JsonAllocator &, const JsonAllocator &) noexcept { return true; }
};

} // namespace lumedra
