// The raw system calls behind the reader and the writer. They are passed in
// as function pointers, so tests can feed memory through the same code and
// inject EINTR, short counts and failures at any call.
#pragma once

#include <cstddef>

namespace aut2dot {

// Same contract as read(2) / write(2); `ctx` is whatever the caller bound.
using read_fn = long (*)(void* ctx, void* buf, std::size_t n);
using write_fn = long (*)(void* ctx, const void* buf, std::size_t n);

// read(2) / write(2) on the file descriptor that `ctx` points to (an int).
long read_fd(void* ctx, void* buf, std::size_t n);
long write_fd(void* ctx, const void* buf, std::size_t n);

}  // namespace aut2dot
