// Memory in place of file descriptors, for driving a conversion in-process
// (tests, fuzzing, benchmarks) through the same reader and writer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "automaton.h"
#include "reader.h"
#include "writer.h"

namespace aut2dot {

// read_fn over the unread rest of a string (ctx points to a std::string_view).
inline long read_memory(void* ctx, void* buf, std::size_t n) {
    auto& rest = *static_cast<std::string_view*>(ctx);
    n = std::min(n, rest.size());
    if (n == 0) return 0;  // an empty view's data() may be null, which memcpy must not see
    std::memcpy(buf, rest.data(), n);
    rest.remove_prefix(n);
    return static_cast<long>(n);
}

// write_fn appending to a string (ctx points to a std::string).
inline long write_memory(void* ctx, const void* buf, std::size_t n) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(buf), n);
    return static_cast<long>(n);
}

// What one conversion wrote and returned, and where reading stopped.
struct memory_run {
    std::string out;
    std::string err;
    int status;
    std::uint64_t stop;  // Reader::no_stop after a clean run
};

// Converts what `read` gives (ctx is bound to it) as the tool would, through
// an input block of `block_size` bytes and an output block of `out_block`.
inline memory_run run_reading(read_fn read, void* ctx, std::size_t block_size, std::size_t out_block = 4096) {
    memory_run r{{}, {}, -1, Reader::no_stop};
    std::vector<unsigned char> in_buf(block_size + Reader::padding);
    std::vector<char> out_buf(std::max(out_block, Writer::min_block));
    char err_buf[256];
    Writer err(write_memory, &r.err, err_buf);
    Writer out(write_memory, &r.out, out_buf);
    Reader in(read, ctx, in_buf, &out);
    r.status = run(in, out, err);
    r.stop = in.stop();
    return r;
}

// Converts `input` as the tool would, reading it in blocks of `block_size`
// bytes and writing through an output block of `out_block` bytes.
inline memory_run run_in_memory(std::string_view input, std::size_t block_size,
                                std::size_t out_block = 4096) {
    return run_reading(read_memory, &input, block_size, out_block);
}

}  // namespace aut2dot
