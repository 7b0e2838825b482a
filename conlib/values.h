// Values that flow through templates, text files and prompted input: every number is a single.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace conlib {

// A number (single precision) or a text (CP437 bytes).
using Value = std::variant<float, std::string>;
using Values = std::vector<Value>;

// A variable that an input fills: a text or a number.
using Target = std::variant<std::string*, float*>;
using Targets = std::vector<Target>;

// How a print statement ends: a line end, nothing, or a move to the next 14-column print zone.
enum class Sep { EndLine, RunOn, NextZone };

}  // namespace conlib
