/*
 * Checks the Unix time text against the system clock and the difference of two such texts,
 * including texts that are not numbers.
 */
#include "app/core/DateTimeExtensions.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace wobblo {
namespace {

// Rounds down to whole seconds, the same unit as the text under test.
long long NowSeconds() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(DateTimeExtensionsTest, CurrentUnixTimeIsWholeSecondsAsDecimalText) {
    // The clock is read before and after the call, so the test still passes when a second ticks
    // over in between.
    long long before = NowSeconds();
    std::string now = DateTimeExtensions::GetCurrentUnixTime();
    long long after = NowSeconds();
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
    EXPECT_GE(std::stoll(now), before);
    EXPECT_LE(std::stoll(now), after);
}

TEST(DateTimeExtensionsTest, DifferenceParsesBothTextsAsDecimals) {
    EXPECT_EQ(DateTimeExtensions::DifferenceBetweenTwoUnixTime("1700000100", "1700000000"), 100.0);
    // The result is the first value minus the second, 10.5 - 0.25 = 10.25. Blanks around a number
    // and a leading sign are accepted, and these fractions are exact in binary, so comparing with
    // equality works.
    EXPECT_EQ(DateTimeExtensions::DifferenceBetweenTwoUnixTime(" 10.5 ", "+0.25"), 10.25);
    EXPECT_EQ(DateTimeExtensions::DifferenceBetweenTwoUnixTime("5", "-5"), 10.0);
    // The whole text must be one number: trailing letters, an inner blank or a second sign are
    // refused rather than cut off.
    for (const char* bad : {"", "abc", "12x", "1 2", "+-1"}) {
        EXPECT_THROW(DateTimeExtensions::DifferenceBetweenTwoUnixTime(bad, "0"), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace wobblo
