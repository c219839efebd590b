/*
 * Holds two read-only lookup tables: the capital letters by position from 0, and the English words
 * for single digits.
 */
#pragma once

#include <array>
#include <map>
#include <string>

namespace wobblo {

// Small fixed tables.
struct Constant {
    static constexpr std::array<char, 26> ALPHABETS = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                                       'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};
    // There is no entry for 0. The map is const, so read it with find or at; at throws for a
    // missing key.
    static inline const std::map<int, std::string> SingleDigits = {{1, "One"},   {2, "Two"},   {3, "Three"},
                                                                   {4, "Four"},  {5, "Five"},  {6, "Six"},
                                                                   {7, "Seven"}, {8, "Eight"}, {9, "Nine"}};
};

}  // namespace wobblo
