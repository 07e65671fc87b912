#include "embed.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "automaton.h"
#include "memory_io.h"
#include "reader.h"
#include "vector.h"
#include "writer.h"

namespace {

// Bytes collected in a buffer that grows by doubling.
struct growing {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
};

void* system_realloc(void* data, std::size_t size) { return std::realloc(data, size); }

aut2dot::realloc_fn grow = system_realloc;

// Room for n more bytes; false when memory runs out, the buffer left as it
// was. No object is larger than PTRDIFF_MAX, so a larger total fails before
// the doubling (which would overflow) and without asking the allocator.
bool make_room(growing& g, std::size_t n) {
    if (g.capacity - g.size >= n) return true;
    if (n > static_cast<std::size_t>(PTRDIFF_MAX) - g.size) return false;
    std::size_t capacity = g.capacity == 0 ? 65536 : g.capacity;
    while (capacity - g.size < n) capacity *= 2;
    void* grown = grow(g.data, capacity);
    if (grown == nullptr) return false;
    g.data = static_cast<char*>(grown);
    g.capacity = capacity;
    return true;
}

long append(void* ctx, const void* buf, std::size_t n) {
    auto& g = *static_cast<growing*>(ctx);
    if (!make_room(g, n)) {
        // write(2)'s contract: the writer retries a failure with EINTR.
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(g.data + g.size, buf, n);
    g.size += n;
    return static_cast<long>(n);
}

constexpr std::size_t block_size = 64 * 1024;
unsigned char input_block[block_size + aut2dot::Reader::padding];
char output_block[block_size];
static_assert(block_size >= aut2dot::vector_state_room, "room for the vector path");
char error_block[256];

growing input, output, messages;
std::size_t stop = SIZE_MAX;
std::uint32_t sets = 0;

}  // namespace

unsigned char* aut2dot_input(std::size_t size) {
    // At least one byte, so that null always means out of memory.
    if (!make_room(input, size == 0 ? 1 : size)) return nullptr;
    return reinterpret_cast<unsigned char*>(input.data);
}

int aut2dot_convert(const unsigned char* data, std::size_t size) {
    using namespace aut2dot;
    output.size = 0;
    messages.size = 0;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    Writer err(append, &messages, error_block);
    Writer out(append, &output, output_block);
    Reader in(read_memory, &rest, input_block, &out);
    sets = 0;
    int status = run(in, out, err, &sets);
    stop = in.stop() == Reader::no_stop ? SIZE_MAX : static_cast<std::size_t>(in.stop());
    return status;
}

const char* aut2dot_output() { return output.data; }
std::size_t aut2dot_output_size() { return output.size; }
const char* aut2dot_messages() { return messages.data; }
std::size_t aut2dot_messages_size() { return messages.size; }
std::size_t aut2dot_stop() { return stop; }
std::uint32_t aut2dot_sets() { return sets; }

void aut2dot::set_embed_allocator(realloc_fn realloc) { grow = realloc != nullptr ? realloc : system_realloc; }
