/*
 * Checks that Signal calls its listeners in the order they connected, and that a Connection ends
 * its listener's turn when it is disconnected, destroyed or overwritten by a move. Listeners
 * append to a vector or add to a counter, so each expectation compares what was really called. The
 * Lifetime test does the same for callbacks bound to an owner, which fall silent once the owner
 * ends.
 */
#include "engine/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::Connection;
using engine::Lifetime;
using engine::Signal;

TEST(Signal, ListenersHearInTheOrderTheyConnectedUntilTheirConnectionGoes)
{
    Signal<int> signal;
    std::vector<std::string> heard;
    Connection a = signal.Connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
    std::optional<Connection> b = signal.Connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
    Connection c = signal.Connect([&](int v) { heard.push_back("c" + std::to_string(v)); });
    signal.Emit(1);
    b.reset(); // destroyed: disconnected
    c.Disconnect();
    signal.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "a2"}));
    EXPECT_TRUE(a.Connected());
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(signal.HasListeners());
    a = Connection(); // a move onto a connection ends the old hold
    EXPECT_FALSE(signal.HasListeners());
}

TEST(Signal, ListenersMayConnectDisconnectAndEmitWhileBeingCalled)
{
    Signal<> signal;
    std::vector<std::string> heard;
    std::optional<Connection> second;
    std::vector<Connection> late;
    int depth = 0;
    Connection first = signal.Connect([&] {
        heard.push_back("first");
        second.reset(); // not heard in this emission any more
        late.push_back(signal.Connect([&] { heard.push_back("late"); })); // heard from the next one
        // depth is 0 only in the first call, so there is one nested emission. It hears first and
        // the first late listener; the second late one, added during it, is skipped, and the outer
        // emission then skips both, which gives first, first, late.
        if (depth++ == 0)
            signal.Emit(); // a nested emission walks the slots as they stand
    });
    second = signal.Connect([&] { heard.push_back("second"); });
    signal.Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "late"}));
    heard.clear();
    signal.Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late", "late"})) << "the third late one waits for the next";
}

TEST(Signal, AConnectionMayOutliveItsSignal)
{
    Connection kept;
    {
        Signal<> signal;
        kept = signal.Connect([] {});
    }
    kept.Disconnect(); // nothing left to reach: no crash
    EXPECT_FALSE(kept.Connected());
}

TEST(Lifetime, BoundCallbacksDoNothingOnceTheOwnerIsGone)
{
    int calls = 0;
    std::function<void(int)> callback;
    {
        Lifetime owner;
        callback = owner.Bind<int>([&](int v) { calls += v; });
        callback(2);
    }
    callback(5);
    EXPECT_EQ(calls, 2);

    // End() silences a bound callback as destruction does, while the owner object still exists.
    Lifetime ended;
    std::function<void()> early = ended.Bind<>([&] { ++calls; });
    ended.End();
    early();
    EXPECT_EQ(calls, 2);
}
