// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/json_allocator.h"
#include "common/json_read.h"

#include <QEventLoop>
#include <QTimer>

#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace lumedra;

namespace {

std::size_t kept()
{
    return json_pool::keptBytes();
}

// Runs @p body on a thread of its own, so it starts with empty lists and leaves none behind.
template<class Body> void onFreshThread(Body body)
{
    std::thread thread([&body] {
        ASSERT_EQ(kept(), 0u);
        body();
    });
    thread.join();
}

// Stands for the program's copy of the pool, as a module's copy would be pointed at it.
struct OtherCopy {
    static inline int allocations = 0;
    static inline int releases = 0;
    static void *allocate(std::size_t bytes)
    {
        ++allocations;
        return ::operator new(bytes);
    }
    static void release(void *block, std::size_t) noexcept
    {
        ++releases;
        ::operator delete(block);
    }
};

} // namespace

TEST(JsonAllocator, AForwardedCopyKeepsNothingAndHandsEveryBlockOnUntilUndone)
{
    onFreshThread([] {
        { Json warm = Json::array({ Json::object({ { "a", 1 } }) }); }
        ASSERT_GT(kept(), 0u);

        json_pool::forwardTo({ &OtherCopy::allocate, &OtherCopy::release });
        // What it kept goes back at once: it would never be asked for again.
        EXPECT_EQ(kept(), 0u);
        { Json value = Json::array({ Json::object({ { "a", 1 } }), "a text longer than fifteen" }); }
        EXPECT_GT(OtherCopy::allocations, 0);
        EXPECT_EQ(OtherCopy::allocations, OtherCopy::releases);
        EXPECT_EQ(kept(), 0u);

        // Pointed at itself it must not call itself forever: that undoes the forwarding.
        json_pool::forwardTo(json_pool::functions());
        const int before = OtherCopy::allocations;
        { Json value = Json::array({ 1, 2 }); }
        EXPECT_EQ(OtherCopy::allocations, before);
        EXPECT_GT(kept(), 0u);
    });
}

TEST(JsonAllocator, AThreadThatWaitsForEventsKeepsNoBlocks)
{
    json_pool::trimWhenIdle();
    { Json value = Json::array({ Json::object({ { "a", 1 } }), Json::object({ { "b", 2 } }) }); }
    ASSERT_GT(kept(), 0u);

    // A loop that has nothing to do until its timer waits, and trims before it does.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(kept(), 0u);
}

TEST(JsonAllocator, AFreedBlockComesBackForAnySizeOfItsClassOnly)
{
    struct Case {
        std::size_t freed, asked;
        bool same;
    };
    const Case cases[] = {
        { 32, 32, true },
        { 32, 17, true },
        { 17, 32, true },
        { 16, 17, false },
        { 48, 32, false },
        { 4096, 4081, true },
        { 4096, 4096, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed << " then " << c.asked);
        void *first = json_pool::allocate(c.freed);
        std::memset(first, 0xAB, c.freed); // the whole asked size is usable
        json_pool::release(first, c.freed);
        void *second = json_pool::allocate(c.asked);
        std::memset(second, 0xCD, c.asked);
        EXPECT_EQ(second == first, c.same);
        json_pool::release(second, c.asked);
        if (!c.same) {
            // Neither block may be lost or handed out twice.
            void *a = json_pool::allocate(c.freed);
            void *b = json_pool::allocate(c.asked);
            EXPECT_EQ(a, first);
            EXPECT_EQ(b, second);
            json_pool::release(a, c.freed);
            json_pool::release(b, c.asked);
        }
    }
}

TEST(JsonAllocator, LargeBlocksAndBlocksPastTheLimitGoBackToTheHeap)
{
    onFreshThread([] {
        const std::size_t before = kept();
        void *large = json_pool::allocate(json_pool::kLargestKept + 1);
        json_pool::release(large, json_pool::kLargestKept + 1);
        EXPECT_EQ(kept(), before);

        // Twice what a thread keeps, freed at once: it keeps no more than its limit.
        std::vector<void *> blocks(2 * json_pool::kKeptPerThread / 64);
        for (void *&b : blocks)
            b = json_pool::allocate(64);
        for (void *b : blocks)
            json_pool::release(b, 64);
        EXPECT_LE(kept(), json_pool::kKeptPerThread);
        EXPECT_GT(kept(), json_pool::kKeptPerThread - 64);

        // Drawing them again empties the lists down to what was kept before.
        const std::size_t full = kept();
        std::vector<void *> again((full - before) / 64);
        for (void *&b : again)
            b = json_pool::allocate(64);
        EXPECT_EQ(kept(), before);
        for (void *b : again)
            json_pool::release(b, 64);
    });
}

TEST(JsonAllocator, ValuesBuiltOnOneThreadAreFreedOnAnotherAfterItEnds)
{
    // The per-year read builds rows on a worker thread; the interface thread drops them later.
    onFreshThread([] {
        Json rows;
        std::thread worker([&rows] {
            Json built = Json::array();
            for (int i = 0; i < 500; ++i)
                built.push_back(
                    Json { { "id", "cliente-com-um-nome-longo-" + std::to_string(i) }, { "anos", { 2025, 2026 } } });
            rows = std::move(built);
        });
        worker.join();
        ASSERT_EQ(rows.size(), 500u);
        EXPECT_EQ(rows[499]["id"], "cliente-com-um-nome-longo-499");
        const std::size_t before = kept();
        rows = nullptr;
        EXPECT_GT(kept(), before); // this thread now keeps the worker's blocks

        // And hands them out again, intact as storage.
        Json again = Json::array();
        for (int i = 0; i < 500; ++i)
            again.push_back(Json { { "id", std::to_string(i) }, { "anos", { i } } });
        EXPECT_EQ(again[123]["anos"][0], 123);
        EXPECT_LT(kept(), json_pool::kKeptPerThread);
    });
}
