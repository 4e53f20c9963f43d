#include "engine/TextureCache.h"

#include <gtest/gtest.h>

namespace {

using Cache = engine::TextureCache<int>;

// The entries carry no texture: the bookkeeping is what is looked at.
Cache::Entry Sized(long long pixels)
{
    Cache::Entry entry;
    entry.pixels = pixels;
    return entry;
}

TEST(TextureCache, PastTheBudgetTheLeastRecentlyDrawnGoFirst)
{
    Cache cache(100, 600);
    cache.Put(1, Sized(40));
    cache.EndFrame();
    cache.Put(2, Sized(40));
    cache.EndFrame();
    ASSERT_NE(cache.Find(1), nullptr); // drawn again: now the newer of the two
    cache.Put(3, Sized(40));
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    cache.Put(4, Sized(200)); // larger than the budget: everything else makes way
    EXPECT_EQ(cache.Count(), 1u);
}

TEST(TextureCache, WhatIsNotDrawnForAWhileIsFreed)
{
    Cache cache(1000, 120);
    cache.Put(1, Sized(10));
    cache.Put(2, Sized(10));
    for (int frame = 0; frame < 240; ++frame) {
        cache.Find(2);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(2), nullptr);
    EXPECT_TRUE(cache.Stale(0));
    EXPECT_FALSE(cache.Stale(cache.Frame()));
}

} // namespace
