#include "platform/ScoreOutbox.h"

#include <gtest/gtest.h>

namespace {

using platform::ScoreOutbox;

ScoreOutbox::Entry Result(const std::string& game, long long score, const std::string& board = "best")
{
    ScoreOutbox::Entry e;
    e.game = game;
    e.board = board;
    e.score = score;
    e.moves = "[]";
    e.seconds = 1800000000;
    return e;
}

// The foot of the shared leaderboard shows one own result: a refusal (a tampered or expired
// game) never stands in front of a real score, however high it claimed to be.
TEST(ScoreOutboxOwnBest, TheBestVerifiedOrWaitingComesBeforeAnyRefused)
{
    ScoreOutbox outbox;
    EXPECT_FALSE(outbox.OwnBest("best").has_value());
    ASSERT_TRUE(outbox.Add(Result("forged", 9000)));
    ASSERT_TRUE(outbox.MarkRefused("forged", "score_differs"));
    EXPECT_EQ(outbox.OwnBest("best")->game, "forged") << "only refusals: the best of them";

    ASSERT_TRUE(outbox.Add(Result("real", 1200)));
    ASSERT_TRUE(outbox.MarkVerified("real", 1200, 12.5));
    ASSERT_TRUE(outbox.Add(Result("sending", 800)));
    EXPECT_EQ(outbox.OwnBest("best")->game, "real");
    ASSERT_TRUE(outbox.Add(Result("sending-higher", 1500)));
    EXPECT_EQ(outbox.OwnBest("best")->game, "sending-higher");
    EXPECT_FALSE(outbox.OwnBest("other").has_value()) << "each board has its own";
}

} // namespace
