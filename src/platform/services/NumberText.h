#pragma once
// Numbers written for people and logs.
#include <string>

namespace pawpath {

// The shortest decimal in fixed notation that reads back as the same value: "12.4", not
// "12.399999618530273", and "0.0001", not "1e-04". Infinities and NaN as std::to_string writes them.
std::string ShortestFixed(float value);
std::string ShortestFixed(double value);

// The same found by printing with more and more decimals, for libraries without floating-point
// std::to_chars (the browser's); ShortestFixed uses it there.
std::string ShortestFixedByPrinting(float value);
std::string ShortestFixedByPrinting(double value);

}  // namespace pawpath
