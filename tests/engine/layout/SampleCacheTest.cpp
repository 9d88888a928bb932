// The file's cache of sampled track values: rows found by their exact frame whatever the hint,
// kept once sampled, and none handed out once the cache is full.
#include "engine/layout/internal/SampleCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::layout::SampleCache;

TEST(SampleCache, RowsAreFoundByTheirExactFrameWhateverTheHint) {
    SampleCache cache;
    std::size_t hint = 0;
    // Added out of order, as timelines started at other frames reach them.
    for (float frame : {2.0f, 1.0f, 3.0f, 1.0000001f}) {
        SampleCache::Value* row = cache.row(frame, 2, hint);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row[0].sampled) << frame;
        row[0].sampled = true;
        row[0].value[0] = frame;
    }
    for (float frame : {3.0f, 1.0f, 1.0000001f, 2.0f}) {
        for (std::size_t start : {std::size_t(0), std::size_t(3), std::size_t(99)}) {
            hint = start;
            SampleCache::Value* row = cache.row(frame, 2, hint);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row[0].sampled) << frame;
            EXPECT_EQ(row[0].value[0], frame);
            EXPECT_FALSE(row[1].sampled) << frame;  // a track no timeline moved there yet
        }
    }
}

TEST(SampleCache, NothingToKeepANaNOrAFullCacheGiveNoRow) {
    SampleCache cache;
    std::size_t hint = 0;
    EXPECT_EQ(cache.row(1, 0, hint), nullptr);
    EXPECT_EQ(cache.row(std::nanf(""), 4, hint), nullptr);
    const std::size_t tracks = 100;
    std::size_t kept = 0;
    while (cache.row(static_cast<float>(kept), tracks, hint)) ++kept;
    EXPECT_EQ(kept, SampleCache::kMaxValues / tracks);
    // Full: the rows it has are still there, new frames get none.
    SampleCache::Value* first = cache.row(0, tracks, hint);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.row(0.5f, tracks, hint), nullptr);
}

}  // namespace
