// The conversion of a memory buffer, for programs that embed the converter
// (the viewer's WebAssembly module) rather than run the tool: no file
// descriptors; the output and the messages are collected in memory, and
// where reading stopped is reported too.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// A buffer of at least `size` bytes for the next input, valid until the
// next call (null only when memory runs out).
unsigned char* aut2dot_input(std::size_t size);

// Converts the `size` bytes at `input` as the tool converts its standard
// input and returns the exit status the tool would give. What it wrote
// stays readable through the functions below until the next conversion.
int aut2dot_convert(const unsigned char* input, std::size_t size);

// Standard output, byte for byte.
const char* aut2dot_output();
std::size_t aut2dot_output_size();

// Standard error, byte for byte.
const char* aut2dot_messages();
std::size_t aut2dot_messages_size();

// The header's second number (the number of acceptance sets, to the
// translators that write the format) when the last conversion read the
// header, which every successful one did; 0 when it did not.
std::uint32_t aut2dot_sets();

// After a failure, the offset of the byte at which reading stopped: an
// unknown character itself, the first non-blank byte of data after the
// graph, otherwise the first byte not consumed. SIZE_MAX after a clean run.
std::size_t aut2dot_stop();

}

namespace aut2dot {

// For tests, not exported to the viewer: the allocator the buffers above
// grow with, realloc's contract (null when it fails, the block left as it
// was, errno anything); null sets back the C library's. One that fails stands for memory
// running out.
using realloc_fn = void* (*)(void* data, std::size_t size);
void set_embed_allocator(realloc_fn realloc);

}  // namespace aut2dot
