/*
 * Calls SafeInvoke with present and missing callbacks and events, and records each call to show
 * which ones ran.
 */
#include "app/core/DelegatesExtensions.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wobblo {
namespace {

TEST(DelegatesExtensionsTest, InvokesAPresentCallbackWithItsArgumentsAndSkipsAMissingOne) {
    // The lambdas append to one string, so it shows the order and the arguments of the calls: the
    // last adds 1 + 2 + 3 and writes "6;".
    std::string calls;
    std::function<void()> none = [&] { calls += "0;"; };
    std::function<void(int)> one = [&](int a) { calls += std::to_string(a) + ";"; };
    std::function<void(int, const std::string&)> two = [&](int a, const std::string& b) {
        calls += std::to_string(a) + b + ";";
    };
    std::function<void(int, int, int)> three = [&](int a, int b, int c) { calls += std::to_string(a + b + c) + ";"; };
    DelegatesExtensions::SafeInvoke(none);
    DelegatesExtensions::SafeInvoke(one, 1);
    DelegatesExtensions::SafeInvoke(two, 2, "b");
    DelegatesExtensions::SafeInvoke(three, 1, 2, 3);
    EXPECT_EQ(calls, "0;1;2b;6;");

    // Calling an empty std::function directly throws std::bad_function_call; here it is skipped
    // and the record stays as it was.
    DelegatesExtensions::SafeInvoke(std::function<void()>());
    DelegatesExtensions::SafeInvoke(std::function<void(int, int, int)>(), 1, 2, 3);
    EXPECT_EQ(calls, "0;1;2b;6;");
}

TEST(DelegatesExtensionsTest, InvokesAPresentEvent) {
    int total = 0;
    engine::Event<int> event;
    event.AddListener([&](int value) { total += value; });
    DelegatesExtensions::SafeInvoke(&event, 5);
    // An event can be passed by pointer or by reference, and both reach the listener: 5 + 2 = 7.
    // The null pointer adds nothing, or the total would be 107.
    DelegatesExtensions::SafeInvoke(event, 2);
    DelegatesExtensions::SafeInvoke(static_cast<engine::Event<int>*>(nullptr), 100);
    EXPECT_EQ(total, 7);
}

}  // namespace
}  // namespace wobblo
