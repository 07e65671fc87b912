// A seam for fault injection: read and write functions that follow a script
// of results, one entry per call (-errno to fail with that error, or the most
// bytes to move), and behave normally once the script runs out.
#pragma once

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "memory_io.h"

struct scripted_source {
    std::string_view rest;
    std::vector<long> script;
    std::size_t calls = 0;
    const std::string* watched = nullptr;   // if set, its contents are
    std::vector<std::string> seen_at_call;  // recorded at every call
};

struct scripted_sink {
    std::string written;
    std::vector<long> script;
    std::size_t calls = 0;
};

// The step for this call, or `n` once the script has run out.
inline long next_step(const std::vector<long>& script, std::size_t& calls, std::size_t n) {
    long step = calls < script.size() ? script[calls] : static_cast<long>(n);
    ++calls;
    return step;
}

inline long scripted_read(void* ctx, void* buf, std::size_t n) {
    auto& s = *static_cast<scripted_source*>(ctx);
    if (s.watched != nullptr) s.seen_at_call.push_back(*s.watched);
    long step = next_step(s.script, s.calls, n);
    if (step < 0) {
        errno = static_cast<int>(-step);
        return -1;
    }
    return aut2dot::read_memory(&s.rest, buf, std::min(n, static_cast<std::size_t>(step)));
}

inline long scripted_write(void* ctx, const void* buf, std::size_t n) {
    auto& s = *static_cast<scripted_sink*>(ctx);
    long step = next_step(s.script, s.calls, n);
    if (step < 0) {
        errno = static_cast<int>(-step);
        return -1;
    }
    n = std::min(n, static_cast<std::size_t>(step));
    s.written.append(static_cast<const char*>(buf), n);
    return static_cast<long>(n);
}
