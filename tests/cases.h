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
    // After a failure, the input from where reading stopped on: from an
    // unknown character, from the first non-blank byte of data after the
    // graph, otherwise from the first byte not consumed.
    std::string rest;
};

// Every message, every intended quirk of the format and the number limits.
const std::vector<conversion_case>& conversion_cases();

// Shows bytes as a C string literal, so a failing case prints its input.
std::string escaped(const std::string& bytes);
