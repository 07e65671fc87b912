// Messages on standard error, and the exit status.
#pragma once

#include <string_view>

#include "reader.h"
#include "writer.h"

namespace aut2dot {

// Marks where reading stopped (unless an earlier message has), sends the
// converted output on its way, then writes one message, unless the
// input or output has failed: that failure is the run's only message, and
// finish() writes it. Returns 1, the status of a failed run.
//
// After a failed read nothing more is written: the output converted from the
// input before it left when the reader flushed before that read, and what
// has been written since came from a truncated input.
int report(Reader& in, Writer& out, Writer& err, std::string_view message);

// Ends the run: sends the output on its way as report() does and returns
// `status`, or writes the message of a failed read or write and returns 1.
int finish(Reader& in, Writer& out, Writer& err, int status);

}  // namespace aut2dot
