// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/json_allocator.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <array>

namespace lumedra::json_pool {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = kLargestKept;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kKeptBytes = kKeptPerThread;

struct FreeBlock {
    FreeBlock *next;
};

// Plain data, so it stays usable while other thread-local objects are torn down.
struct Lists {
    std::array<FreeBlock *, kClasses> heads {};
    std::size_t keptBytes = 0;
    bool closed = false;
};

thread_local Lists lists;

// Set once, when a module is loaded and before any of its code runs.
Functions forwarded;

void giveBack(Lists &l) noexcept
{
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (FreeBlock *b = l.heads[c]) {
            l.heads[c] = b->next;
            ::operator delete(b);
        }
    }
    l.keptBytes = 0;
}

// Hands the kept blocks back to the heap when the thread ends; later releases on this thread
// (from objects destroyed after it) go straight to the heap.
struct Closer {
    Closer() = default;
    Closer(const Closer &) = delete;
    Closer &operator=(const Closer &) = delete;
    ~Closer()
    {
        lists.closed = true;
        giveBack(lists);
    }
};

thread_local Closer closer;

constexpr std::size_t classOf(std::size_t bytes)
{
    return (bytes + kGrain - 1) / kGrain - 1;
}

} // namespace

void *allocate(std::size_t bytes)
{
    if (forwarded.allocate)
        return forwarded.allocate(bytes);
    if (bytes == 0 || bytes > kLargest)
        return ::operator new(bytes);
    const std::size_t c = classOf(bytes);
    if (FreeBlock *b = lists.heads[c]) {
        lists.heads[c] = b->next;
        lists.keptBytes -= (c + 1) * kGrain;
        return b;
    }
    (void)&closer; // makes sure this thread's lists are handed back when it ends
    return ::operator new((c + 1) * kGrain);
}

void release(void *block, std::size_t bytes) noexcept
{
    if (forwarded.release) {
        forwarded.release(block, bytes);
        return;
    }
    if (!block)
        return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(bytes);
    const std::size_t size = (c + 1) * kGrain;
    if (lists.closed || lists.keptBytes + size > kKeptBytes) {
        ::operator delete(block);
        return;
    }
    (void)&closer;
    auto *b = static_cast<FreeBlock *>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    lists.keptBytes += size;
}

std::size_t keptBytes() noexcept
{
    return lists.keptBytes;
}

void trim() noexcept
{
    if (lists.keptBytes)
        giveBack(lists);
}

void trimWhenIdle()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &trim);
}

Functions functions() noexcept
{
    return {&allocate, &release};
}

void forwardTo(Functions target) noexcept
{
    if (target.allocate == &allocate || !target.allocate || !target.release)
        target = {};
    // What this copy kept so far goes back first: once forwarding, it would never be asked for.
    trim();
    forwarded = target;
}

} // namespace lumedra::json_pool
