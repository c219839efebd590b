/*
 * Checks that MoveUploadDatesToServingDay shifts the upload dates in a JSON text forward by one
 * common number of whole days, so that sample content looks recent. The first test compares
 * complete documents, which also fixes spacing and quoting; the second checks the bounds of the
 * moved date for several ages. The current time is passed in, so the results do not depend on the
 * clock.
 */
#include "app/content/SampleContentDates.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wobblo {
namespace {

constexpr long long kDay = 86400;
// Noon of a day long after the documents below were written.
constexpr long long kNow = 1900000000;

TEST(SampleContentDates, TheNewestDateFallsOnTheServingDayAndTheOthersKeepTheirDistance) {
    // The extra hour shows that the shift is whole days: the newest date lands on kNow - 3600, not
    // on kNow. The entry nine days older moves by the same 400 days.
    const long long newest = kNow - 400 * kDay - 3600;
    const long long shift = 400 * kDay;
    const struct {
        const char* name;
        std::string document;
        std::string served;
    } cases[] = {
        {"texts, as the catalogue writes them",
         R"({"a": {"UploadDate": ")" + std::to_string(newest) + R"(", "Name": "Cat"}, "b": {"UploadDate":")" +
             std::to_string(newest - 9 * kDay) + R"("}})",
         R"({"a": {"UploadDate": ")" + std::to_string(newest + shift) + R"(", "Name": "Cat"}, "b": {"UploadDate":")" +
             std::to_string(newest - 9 * kDay + shift) + R"("}})"},
        {"numbers", R"([{"UploadDate" : )" + std::to_string(newest) + "}]",
         R"([{"UploadDate" : )" + std::to_string(newest + shift) + "}]"},
        {"a date from the serving day", R"({"UploadDate": ")" + std::to_string(kNow - 60) + R"("})",
         R"({"UploadDate": ")" + std::to_string(kNow - 60) + R"("})"},
        {"a date still to come", R"({"UploadDate": ")" + std::to_string(kNow + kDay) + R"("})",
         R"({"UploadDate": ")" + std::to_string(kNow + kDay) + R"("})"},
        {"no dates at all", R"({"Name": "UploadDate", "ver": 3})", R"({"Name": "UploadDate", "ver": 3})"},
        {"a date that is not whole seconds stays and counts for nothing",
         R"({"UploadDate": "soon", "b": {"UploadDate": ")" + std::to_string(newest) + R"("}})",
         R"({"UploadDate": "soon", "b": {"UploadDate": ")" + std::to_string(newest + shift) + R"("}})"},
    };
    // Comparing text, not parsed values, means the space before a colon and the choice of number
    // or quoted text must survive.
    for (const auto& c : cases) EXPECT_EQ(MoveUploadDatesToServingDay(c.document, kNow), c.served) << c.name;
}

// The ages sit around day borders: exactly one day moves to kNow itself, while 3000 days less a
// second moves by 2999 days and ends up 86399 seconds old.
TEST(SampleContentDates, TheNewestMovedDateIsLessThanADayOld) {
    for (long long age : {kDay, kDay + 1, 7 * kDay + 5, 3000 * kDay - 1}) {
        const std::string served = MoveUploadDatesToServingDay(R"({"UploadDate":")" + std::to_string(kNow - age) + "\"}", kNow);
        // The text before the digits is 15 characters long and the closing quote and brace are 2
        // more, hence 17.
        const long long date = std::stoll(served.substr(15, served.size() - 17));
        EXPECT_GT(date, kNow - kDay) << age;
        EXPECT_LE(date, kNow) << age;
        EXPECT_EQ((kNow - age - date) % kDay, 0) << age;
    }
}

}  // namespace
}  // namespace wobblo
