#pragma once
// A rule that reaches for a parser: only the standard library is allowed here.
#include <vector>
#include <nlohmann/json.hpp>
