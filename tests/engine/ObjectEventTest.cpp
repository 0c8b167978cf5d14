/*
 * Checks how references and events behave when the objects behind them go away. A Ref turns false
 * once its object is destroyed, and an Event stores pairs of object and member function, skipping
 * those whose object is gone. The listeners share one list of strings, so its order shows who was
 * called, when and with what value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace pawpath {
namespace {

// Two handlers on one object let a test remove one pair and see that the other stays; the list
// must outlive the listener.
struct Listener : Object {
    std::vector<std::string>* calls;
    std::string name;
    Listener(std::vector<std::string>& c, std::string n) : calls(&c), name(std::move(n)) {}
    void OnA(int v) { calls->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { calls->push_back(name + ".B" + std::to_string(v)); }
};

TEST(Ref, TurnsFalseWhenItsObjectIsDestroyedAndCopiesLiveOnTheirOwn) {
    auto original = std::make_unique<Object>();
    Ref<Object> ref(original.get());
    // If copying an object also copied its life token, resetting the original below would turn
    // copyRef false too.
    auto copy = std::make_unique<Object>(*original);
    Ref<Object> copyRef(copy.get());
    EXPECT_TRUE(ref);
    original.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(copyRef) << "a copy has a life token of its own";
    EXPECT_FALSE(Ref<Object>());
}

TEST(Event, RaisesInAddOrderAndRemoveTakesExactlyThatPair) {
    std::vector<std::string> calls;
    Listener a(calls, "a"), b(calls, "b");
    Event<int> event;
    event.Add(&a, &Listener::OnA);
    event.Add(&b, &Listener::OnA);
    event.Add(&a, &Listener::OnB);
    event.Remove(&a, &Listener::OnA);
    event.Raise(1);
    // Only the pair a.OnA was removed, so a is still called through OnB, in the place where that
    // was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.A1", "a.B1"}));
    EXPECT_FALSE(event.Contains(&a, &Listener::OnA));
    EXPECT_TRUE(event.Contains(&a, &Listener::OnB));
}

TEST(Event, DestroyedSubscriberIsSkippedAndDropped) {
    std::vector<std::string> calls;
    Listener kept(calls, "kept");
    auto gone = std::make_unique<Listener>(calls, "gone");
    Event<int> event;
    event.Add(gone.get(), &Listener::OnA);
    event.Add(&kept, &Listener::OnA);
    gone.reset();
    // The dead subscriber is left out of the count even before a raise has had a chance to drop
    // it.
    EXPECT_EQ(event.Count(), 1);
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept.A7"}));
}

// Changes the event from inside its own handler, then goes on using its members, so removal must
// not disturb the call in progress.
struct SelfRemover : Object {
    Event<int>* event;
    std::vector<std::string>* calls;
    Listener* late;
    void Handle(int v) {
        event->Remove(this, &SelfRemover::Handle);  // first step, as the screens do
        event->Add(late, &Listener::OnA);
        calls->push_back("remover" + std::to_string(v));
    }
};

TEST(Event, ChangesDuringARaiseTakeEffectOnTheNextRaise) {
    std::vector<std::string> calls;
    Event<int> event;
    Listener after(calls, "after"), late(calls, "late");
    SelfRemover remover;
    remover.event = &event;
    remover.calls = &calls;
    remover.late = &late;
    event.Add(&remover, &SelfRemover::Handle);
    event.Add(&after, &Listener::OnA);
    event.Raise(1);
    event.Raise(2);
    // In the first raise the remover's exit does not make "after" lose its turn, and "late" is not
    // called yet. The second raise reaches "after" and then "late", which was added last.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover1", "after.A1", "after.A2", "late.A2"}));
}

// A plain function has no object to carry state, hence the global, which the test clears before
// use.
std::vector<int> g_plain;
void Plain(int v) { g_plain.push_back(v); }

TEST(Event, PlainFunctionsLiveAsLongAsTheEvent) {
    g_plain.clear();
    Event<int> event;
    event.Add(&Plain);
    event.Raise(3);
    event.Remove(&Plain);
    event.Raise(4);
    EXPECT_EQ(g_plain, std::vector<int>{3});
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace pawpath
