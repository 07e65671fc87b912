// Conversion cases: an input and everything the tool must answer to it.
#pragma once

#include <string>
#include <vector>

struct conversion_case {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Every message, every intended quirk of the format and the number limits.
const std::vector<conversion_case>& conversion_cases();

// Shows bytes as a C string literal, so a failing case prints its input.
std::string escaped(const std::string& bytes);
