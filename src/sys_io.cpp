/*
 * Forwards to the system calls without retrying, so short counts and EINTR reach the caller.
 */
#include "sys_io.h"

#include <unistd.h>

namespace aut2dot {

long read_fd(void* ctx, void* buf, std::size_t n) {
    return ::read(*static_cast<const int*>(ctx), buf, n);
}

long write_fd(void* ctx, const void* buf, std::size_t n) {
    return ::write(*static_cast<const int*>(ctx), buf, n);
}

}  // namespace aut2dot
