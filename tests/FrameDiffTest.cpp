#include "engine/DirtyRegion.h"
#include "engine/DrawList.h"
#include "engine/FrameDiff.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

// A list of plain copies whose x is the letter: equal letters are equal steps.
DrawList Letters(const std::vector<int>& letters, const std::vector<bool>& ambient = {})
{
    DrawList list;
    list.Reset(Color::White());
    for (size_t i = 0; i < letters.size(); ++i) {
        DrawList::Op op;
        op.x = float(letters[i] * 40);
        op.w = op.h = 20;
        op.ambient = i < ambient.size() && ambient[i];
        list.Add(op);
    }
    return list;
}

size_t LongestCommon(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<std::vector<size_t>> best(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            best[i][j] = a[i] == b[j] ? best[i + 1][j + 1] + 1 : std::max(best[i + 1][j], best[i][j + 1]);
    return best[0][0];
}

// The matched steps are equal, in the same order in both lists, as many as any common run
// could hold, and a shown step is kept exactly when some next step took it as its partner.
void ExpectBestMatch(const std::vector<int>& a, const std::vector<int>& b)
{
    const DrawList shown = Letters(a), next = Letters(b);
    FrameDiff diff;
    diff.Compare(shown, next);
    size_t kept = 0;
    int last = -1;
    std::vector<bool> taken(a.size(), false);
    for (size_t j = 0; j < b.size(); ++j) {
        const int partner = diff.PartnerOf(j);
        if (partner < 0)
            continue;
        ASSERT_GT(partner, last) << "matches cross";
        ASSERT_EQ(a[size_t(partner)], b[j]);
        taken[size_t(partner)] = true;
        last = partner;
        ++kept;
    }
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(diff.ShownKept(i), taken[i]) << "shown step " << i;
    EXPECT_EQ(kept, LongestCommon(a, b));
    EXPECT_EQ(diff.Unchanged(), kept == a.size() && kept == b.size());
}

TEST(FrameDiffTest, MatchesTheLongestRunOfEqualStepsBothListsShare)
{
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases{
        {{}, {}},
        {{1, 2, 3}, {}},
        {{}, {1, 2}},
        {{1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3}, {0, 1, 2, 3}},             // a step in front
        {{1, 2, 3, 4}, {1, 3, 4}},             // one gone from the middle
        {{1, 2, 3, 4, 5}, {1, 9, 3, 8, 5}},    // two changed in place
        {{1, 2, 3, 4}, {4, 3, 2, 1}},          // reversed
        {{1, 1, 2, 1}, {1, 2, 1, 1}},          // repeats
    };
    for (const auto& [a, b] : cases)
        ExpectBestMatch(a, b);
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> a(random() % 40), b;
        for (int& v : a)
            v = int(random() % 6);
        for (int v : a) { // an edit of a: some kept, some changed, some new
            const unsigned roll = random() % 10;
            if (roll > 1)
                b.push_back(v);
            if (roll == 1 || roll == 9)
                b.push_back(int(random() % 6));
        }
        ExpectBestMatch(a, b);
    }
}

TEST(FrameDiffTest, TellsWhenOnlyIdleMotionChanged)
{
    FrameDiff diff;
    diff.Compare(Letters({1, 2, 3}, {false, true, false}), Letters({1, 5, 3}, {false, true, false}));
    EXPECT_TRUE(diff.OnlyAmbient());
    diff.Compare(Letters({1, 2, 3}, {false, true, false}), Letters({1, 5, 4}, {false, true, false}));
    EXPECT_FALSE(diff.OnlyAmbient());
}

TEST(FrameDiffTest, ChangedBoundsBecomeDisjointBoxesWithinTheFrame)
{
    FrameDiff diff;
    const DrawList shown = Letters({1, 2, 3, 10}), next = Letters({1, 4, 3, 11});
    diff.Compare(shown, next);
    DirtyRegion region;
    region.Reset(300, 100);
    diff.AddChanged(region);
    // 2 and 4 at x = 80 and 160, each with its margin; 10 and 11 lie past the frame's edge.
    ASSERT_EQ(region.Boxes().size(), 2u);
    EXPECT_EQ(region.Area(), 2 * 26 * 23);
    EXPECT_TRUE(region.HoldsWhole({77, 0, 103, 23}));
    EXPECT_TRUE(region.HoldsWhole({157, 0, 183, 23}));

    region.Reset(640, 480);
    region.Add(10, 10, 50, 50);
    region.Add(200, 200, 260, 240);
    region.Add(45, 45, 60, 60); // overlaps the first
    region.Add(-100, 470, 20, 900);
    const auto& boxes = region.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].x0, 0);
        EXPECT_LE(boxes[i].y1, 480);
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].Overlaps(boxes[j]));
    }
    EXPECT_TRUE(region.HoldsWhole({10, 10, 60, 60}));
    EXPECT_FALSE(region.HoldsWhole({10, 10, 220, 220}));
}

} // namespace
