// aut2dot: reads an automaton on standard input, writes its Graphviz DOT
// graph on standard output. Arguments are ignored.
#include "automaton.h"
#include "reader.h"
#include "sys_io.h"
#include "vector.h"
#include "writer.h"

namespace {

// Static blocks: zero pages until touched, no allocation, nothing to run at
// start-up.
constexpr std::size_t block_size = 128 * 1024;
unsigned char input_block[block_size + aut2dot::Reader::padding];
char output_block[block_size];
static_assert(block_size >= aut2dot::vector_state_room, "room for the vector path");
char error_block[256];
int stdin_fd = 0;
int stdout_fd = 1;
int stderr_fd = 2;

}  // namespace

int main() {
    using namespace aut2dot;
    Writer err(write_fd, &stderr_fd, error_block);
    Writer out(write_fd, &stdout_fd, output_block);
    Reader in(read_fd, &stdin_fd, input_block, &out);
    return run(in, out, err);
}
