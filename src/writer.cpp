#include "writer.h"

#include <algorithm>
#include <cerrno>

namespace aut2dot {

void Writer::flush() {
    const char* p = begin_;
    std::size_t n = static_cast<std::size_t>(cur_ - begin_);
    cur_ = begin_;
    while (n != 0 && !failed_) {
        long r = write_(ctx_, p, n);
        if (r > 0) {
            p += r;
            n -= static_cast<std::size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            // write(2) returning 0 for a non-empty buffer would loop forever
            // if retried; it is as much a failure as an error.
            failed_ = true;
        }
    }
}

void Writer::put_long(std::string_view s) {
    while (!s.empty()) {
        if (cur_ == end_) flush();
        std::size_t n = std::min(s.size(), static_cast<std::size_t>(end_ - cur_));
        std::memcpy(cur_, s.data(), n);
        cur_ += n;
        s.remove_prefix(n);
    }
}

}  // namespace aut2dot
