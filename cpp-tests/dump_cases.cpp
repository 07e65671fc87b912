// Writes the conversion table as JSON, for the viewer's browser tests:
// each case's name, input (base64) and, after a failure, the offset where
// reading stopped. The expected output and messages are not written: the
// browser tests take those from the built tool.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cases.h"

namespace {

std::string base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) : 0u; };
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        std::size_t present = std::min<std::size_t>(bytes.size() - i, 3);  // 1 to 3 bytes make 2 to 4 digits
        for (std::size_t k = 0; k < 4; ++k) s += k <= present ? digits[v >> (18 - 6 * k) & 63] : '=';
    }
    return s;
}

}  // namespace

int main() {
    std::printf("[\n");
    const auto& cases = conversion_cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        std::string stop = c.status == 0 ? "null" : std::to_string(stop_offset(c));
        std::printf("  {\"name\": %s, \"input\": \"%s\", \"stop\": %s}%s\n", escaped(c.name).c_str(),
                    base64(c.input).c_str(), stop.c_str(), i + 1 < cases.size() ? "," : "");
    }
    std::printf("]\n");
}
