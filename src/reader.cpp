/*
 * Replaces the whole block with one read's bytes, so pointers into the old block must not be used
 * afterwards.
 */
#include "reader.h"

#include <cerrno>

#include "writer.h"

namespace aut2dot {

bool Reader::refill() {
    if (at_end_) return false;
    if (out_ != nullptr) {
        out_->flush();
        // Once output is failing, nothing more is worth reading.
        if (out_->failed()) {
            at_end_ = true;
            return false;
        }
    }
    for (;;) {
        long n = read_(ctx_, begin_, cap_);
        if (n > 0) {
            // Runs before end_ moves, so offset() keeps counting: with reads of 10 and 4 bytes,
            // the second makes before_ 10.
            before_ += static_cast<std::uint64_t>(end_ - begin_);
            cur_ = begin_;
            end_ = begin_ + n;
            *end_ = sentinel;
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        failed_ = n < 0;
        at_end_ = true;
        return false;
    }
}

}  // namespace aut2dot
