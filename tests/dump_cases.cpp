// Writes the conversion table as JSON, for the viewer's browser tests:
// each case's name, input (base64) and, after a failure, the offset where
// reading stopped. The expected output and messages are not written: the
// browser tests take those from the built tool.
#include <cstdio>
#include <string>

#include "cases.h"

namespace {

std::string base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) s += digits[v >> shift & 63];
    }
    if (i + 1 == bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        s += {digits[v >> 18 & 63], digits[v >> 12 & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        s += {digits[v >> 18 & 63], digits[v >> 12 & 63], digits[v >> 6 & 63], '='};
    }
    return s;
}

}  // namespace

int main() {
    std::printf("[\n");
    const auto& cases = conversion_cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        std::string stop = c.status == 0 ? "null" : std::to_string(c.input.size() - c.rest.size());
        std::printf("  {\"name\": %s, \"input\": \"%s\", \"stop\": %s}%s\n", escaped(c.name).c_str(),
                    base64(c.input).c_str(), stop.c_str(), i + 1 < cases.size() ? "," : "");
    }
    std::printf("]\n");
}
