/*
 * Pins how a fixed-size callable holder behaves when empty, copied, moved and assigned, with
 * std::function as the model for emptiness. Captured state makes the results visible: a counter
 * shows whether copies are independent, and a shared_ptr's use count shows how many captures are
 * alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/InlineFunction.h"

namespace pawpath {
namespace {

using Fn = InlineFunction<int(int), 48>;

int Twice(int x) { return 2 * x; }

TEST(InlineFunction, IsEmptyWhenMadeFromNothingAsStdFunctionIs) {
    int (*none)(int) = nullptr;
    const std::function<int(int)> emptyStd;
    const Fn empty;
    // A null function pointer and an empty std::function or Fn must be recognised as nothing;
    // wrapped as ordinary callables they would test true.
    for (const Fn& f : {Fn(), Fn(nullptr), Fn(none), Fn(emptyStd), Fn(empty)}) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(1), std::bad_function_call);
    }
    EXPECT_EQ(Fn(&Twice)(4), 8);
    EXPECT_EQ(Fn(std::function<int(int)>(&Twice))(5), 10);
}

TEST(InlineFunction, CopiesHaveTheirOwnStateAndTheCallSeesItsLvalue) {
    Fn counter = [n = 0](int step) mutable { return n += step; };
    EXPECT_EQ(counter(1), 1);
    // The copy starts from n = 1, so 10 more gives 11 whatever counter does later, and the moved
    // function goes on to 12.
    Fn copy = counter;
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(copy(10), 11) << "the copy took the state as it was";
    Fn moved = std::move(copy);
    EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from function is empty
    EXPECT_EQ(moved(1), 12);
}

TEST(InlineFunction, HoldsEachCaptureOnceAndLetsItGoWithTheLastHolder) {
    auto token = std::make_shared<int>(7);
    {
        Fn a = [token](int x) { return *token + x; };
        EXPECT_EQ(token.use_count(), 2);
        Fn b = a;
        Fn c;
        c = b;
        // The four owners are token, a, b and c. Moving b into c drops c's old capture and empties
        // b, which leaves three.
        EXPECT_EQ(token.use_count(), 4);
        c = std::move(b);
        EXPECT_EQ(token.use_count(), 3);
        a = nullptr;
        EXPECT_EQ(token.use_count(), 2);
        c = [](int x) { return x; };  // the assignment lets the old callable go
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_EQ(c(3), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunction, AssigningAFunctionItselfHoldsLeavesItWhole) {
    Fn f = [s = std::string(40, 'x')](int x) { return static_cast<int>(s.size()) + x; };
    f = f;  // NOLINT: self-assignment on purpose
    EXPECT_EQ(f(2), 42);
    InlineFunction<int(int), 96> wider = f;  // a smaller holder fits inside a larger one
    f = nullptr;
    EXPECT_EQ(wider(0), 40);
}

}  // namespace
}  // namespace pawpath
