// Buffered output: bytes collect in a caller-provided block and leave through
// the write function only when the block is full or on flush().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "contract.h"
#include "decimal.h"
#include "sys_io.h"

namespace aut2dot {

class Writer {
public:
    static constexpr std::size_t min_block = 64;

    // Contract: the block holds at least min_block bytes, the room the
    // fixed-size moves of the grammar reserve (a smaller one would put the
    // formula loop's stop before the block), and is used, never owned.
    Writer(write_fn write, void* ctx, std::span<char> block)
        : write_(write), ctx_(ctx), begin_(block.data()), cur_(block.data()),
          end_(block.data() + block.size()) {
        expects(block.size() >= min_block);
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void put(char c) {
        if (cur_ == end_) flush();
        *cur_++ = c;
    }

    void put(std::string_view s) {
        if (static_cast<std::size_t>(end_ - cur_) < s.size()) return put_long(s);
        std::memcpy(cur_, s.data(), s.size());
        cur_ += s.size();
    }

    void put_u32(std::uint32_t v) { cur_ = format_u32(reserve(max_u32_digits), v); }

    // Sends everything buffered. After the first failed write the writer
    // discards its output; failed() tells.
    void flush();

    bool failed() const { return failed_; }

    // Drops what is buffered.
    void discard() { cur_ = begin_; }

    // Cursor interface for copying loops that keep the write position in a
    // register (a char store may alias any member, so the compiler would
    // otherwise reload it after every byte): the free bytes are
    // [pos(), limit()).
    char* pos() const { return cur_; }
    char* limit() const { return end_; }
    void set_pos(char* p) { cur_ = p; }

    // Returns the write position with at least n free bytes (n <= min_block),
    // for a piece written through the cursor interface.
    char* reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - cur_) < n) flush();
        return cur_;
    }

private:
    void put_long(std::string_view s);

    write_fn write_;
    void* ctx_;
    char* begin_;
    char* cur_;
    char* end_;
    bool failed_ = false;
};

}  // namespace aut2dot
