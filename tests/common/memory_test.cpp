#include "common/memory/memory.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "common/basics/owned.h"
#include "common/memory/kind_registry.h"
#include "common/memory/move_heap.h"
#include "qov/memory.h"
#include "support/files.h"

namespace qov {
namespace {

bool AllAre(const void* block, size_t size, uint8_t value) {
    return std::ranges::count(std::span(static_cast<const uint8_t*>(block), size), value) == static_cast<int>(size);
}

TEST(Memory, TheDllHandsOutZeroedBlocksBehindTheirKind) {
    const UniqueModule dll(LoadLibraryA(test::BuildPath("bin\\qov.dll").c_str()));
    const auto allocate = FindProcedure<decltype(QovMemoryAlloc)>(dll.get(), "QovMemoryAlloc");
    ASSERT_TRUE(allocate);
    auto* const block = static_cast<uint8_t*>(allocate(70000, QOV_MEMORY_RECORD));
    ASSERT_TRUE(block);
    EXPECT_TRUE(AllAre(block, 70000, 0));
    EXPECT_THAT(std::vector(block - 8, block), testing::ElementsAre(0, 0, 0, 0, 5, 0, 0, 0));
}

TEST(Memory, EveryKindIsZeroedKeepsItsDataWhenResizedAndClearsItsHolder) {
    for (const uint8_t number : {1, 2, 3, 4, 5, 62}) {
        const KJMemKind kind{number};
        void* block = QovAlloc(70000, kind);
        ASSERT_TRUE(block && AllAre(block, 70000, 0)) << +number;
        std::memset(block, 7, 70000);

        EXPECT_FALSE(KJMemRealloc(block, SIZE_MAX - 4));
        block = KJMemRealloc(block, 900000);
        ASSERT_TRUE(block && AllAre(block, 70000, 7)) << +number;
        EXPECT_EQ(*TagOf(block), kind);

        EXPECT_TRUE(KJMemFreeAndClear(&block));
        EXPECT_EQ(block, nullptr);
        EXPECT_FALSE(KJMemFreeAndClear(&block));
        EXPECT_TRUE(QovFree(&block));
    }
    EXPECT_EQ(*TagOf(QovPtr<void>(KJMemRealloc(nullptr, 0)).get()), KJMemKind::Resized);
}

TEST(Memory, RefusesUnknownKindsAndImpossibleSizes) {
    for (const uint8_t kind : {0, 6, 8, 9, 14, 21, 128, 134, 137, 142})
        EXPECT_FALSE(QovAlloc(1, KJMemKind{kind})) << +kind;
    EXPECT_FALSE(QovAlloc(SIZE_MAX - 7));
    EXPECT_FALSE(QovAlloc(SIZE_MAX - 20, KJMemKind::Layered));
    EXPECT_FALSE(QovAlloc(kMaxSegments + 1, SegmentedKind(KJMemKind::Record)));
}

TEST(Memory, MoveableBlocksSurviveCompactionAndSwapping) {
    for (const size_t segments : {1, 3}) {
        const QovPtr<void> heap(QovAlloc(segments, SegmentedKind(KJMemKind::Layered)));
        const uint32_t empty = KJMoveHeapFreeTotal(heap.get());
        ASSERT_EQ(empty, segments * (kSegmentSize - 4));

        struct {
            void* handle;
            uint16_t size;
            uint8_t filler;
        } blocks[40] = {};
        std::mt19937 random(1);
        for (int step = 0; step < 2000; ++step) {
            auto& block = blocks[random() % std::size(blocks)];
            auto& other = blocks[random() % std::size(blocks)];
            KJMoveHeapSwap(block.handle, other.handle);
            std::swap(block.size, other.size);
            std::swap(block.filler, other.filler);
            if (block.handle) {
                ASSERT_TRUE(AllAre(block.handle, block.size, block.filler));
                ASSERT_TRUE(KJMoveHeapFree(heap.get(), block.handle));
                ASSERT_EQ(block.handle, nullptr);
                continue;
            }
            block = {nullptr, static_cast<uint16_t>(1 + random() % 9000), static_cast<uint8_t>(step)};
            if (KJMoveHeapAlloc(heap.get(), block.size, block.handle))
                std::memset(block.handle, block.filler, block.size);
            else
                ASSERT_LE(KJMoveHeapFreeTotal(heap.get()) / segments, block.size + 15u);
        }
        for (const auto& block : blocks)
            KJMoveHeapFree(heap.get(), block.handle);
        EXPECT_EQ(KJMoveHeapFreeTotal(heap.get()), empty);
    }
}

}  // namespace
}  // namespace qov
