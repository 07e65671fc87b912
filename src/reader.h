// Buffered input: a caller-provided block is filled by the read function and
// scanned through a pointer pair. The byte after the data always holds a
// sentinel, neither blank nor digit, so scanning loops stop at the end of the
// block without testing the position; only then do they check for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "chars.h"
#include "contract.h"
#include "sys_io.h"
#include "vocabulary.h"

namespace aut2dot {

class Writer;

inline constexpr int end_of_input = -1;

class Reader {
public:
    // The block's last `padding` bytes are never filled: the first holds the
    // sentinel, and all of them keep a fixed-size read that starts inside the
    // data in bounds.
    static constexpr std::size_t padding = padded_width;
    static constexpr unsigned char sentinel = 0;
    static_assert(!is_space(sentinel) && !is_digit(sentinel));

    // Contract: the block holds at least padding + 1 bytes (room for one
    // byte of data; a smaller one would make the capacity wrap), and is used,
    // never owned. `out`, if given, is flushed before every read, so
    // whatever has been converted is on its way before the reader waits for
    // more input.
    Reader(read_fn read, void* ctx, std::span<unsigned char> block, Writer* out)
        : read_(read), ctx_(ctx), begin_(block.data()), cap_(block.size() - padding),
          cur_(block.data()), end_(block.data()), out_(out) {
        expects(block.size() >= padding + 1);
        *end_ = sentinel;
    }

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The next byte, or end_of_input, left unread.
    int peek() {
        if (cur_ != end_ || refill()) return *cur_;
        return end_of_input;
    }

    // Consumes the byte peek() or peek_non_blank() has just returned (never
    // end_of_input).
    void skip() { ++cur_; }

    // Discards blanks and returns the next other byte, or end_of_input,
    // left unread.
    int peek_non_blank() {
        for (;;) {
            while (is_space(*cur_)) ++cur_;  // stops at the sentinel at the latest
            if (cur_ != end_) return *cur_;
            if (!refill()) return end_of_input;
        }
    }

    // True once a read has failed; the input then ends there.
    bool failed() const { return failed_; }

    // Where the next unread byte stands, counted from the start of the input.
    std::uint64_t offset() const { return before_ + static_cast<std::uint64_t>(cur_ - begin_); }

    // Where reading stopped at the first error, for embedders that show it:
    // the first mark wins, so the messages that follow it do not move it.
    static constexpr std::uint64_t no_stop = UINT64_MAX;
    void mark_stop(std::uint64_t at) {
        if (stop_ == no_stop) stop_ = at;
    }
    std::uint64_t stop() const { return stop_; }

    // Scanning interface for the number conversions: the unread bytes are
    // [pos(), limit()), followed by the sentinel.
    const unsigned char* pos() const { return cur_; }
    const unsigned char* limit() const { return end_; }
    void set_pos(const unsigned char* p) { cur_ = p; }

    // Called when pos() == limit(): reads the next block. False at the end
    // of input, which is sticky.
    bool refill();

private:
    read_fn read_;
    void* ctx_;
    unsigned char* begin_;
    std::size_t cap_;
    const unsigned char* cur_;
    unsigned char* end_;
    Writer* out_;
    std::uint64_t before_ = 0;  // bytes of the blocks before this one
    std::uint64_t stop_ = no_stop;
    bool at_end_ = false;
    bool failed_ = false;
};

}  // namespace aut2dot
