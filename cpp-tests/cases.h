// Conversion cases: an input and everything the tool must answer to it.
#pragma once

#include <cstdint>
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

// The offset at which reading stops in `c`, or UINT64_MAX after a clean run.
std::uint64_t stop_offset(const conversion_case& c);

// Shows bytes as a C string literal, so a failing case prints its input.
std::string escaped(const std::string& bytes);
