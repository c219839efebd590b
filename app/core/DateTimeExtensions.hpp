#pragma once

#include <string>
#include <string_view>

namespace wobblo {

// Unix time as decimal text, the form the save record keeps it in.
class DateTimeExtensions {
public:
    // Whole seconds since 1970-01-01 00:00 UTC.
    static std::string GetCurrentUnixTime();

    // later - former in seconds. Each text is a decimal number (fraction, exponent, sign and
    // surrounding white space allowed); anything else throws std::invalid_argument.
    static double DifferenceBetweenTwoUnixTime(std::string_view laterUnixTime, std::string_view formerUnixTime);
};

}  // namespace wobblo
