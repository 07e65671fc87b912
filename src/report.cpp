/*
 * Settles the converted output first, then lets the failure states of reader and writer decide
 * which message follows.
 */
#include "report.h"

#include "messages.h"

namespace aut2dot {

namespace {

void send_output(Reader& in, Writer& out) {
    if (in.failed())
        out.discard();
    else
        out.flush();
}

}  // namespace

int report(Reader& in, Writer& out, Writer& err, std::string_view message) {
    in.mark_stop(in.offset());
    send_output(in, out);
    // Tested after send_output(), since its flush may be what fails.
    if (!out.failed() && !in.failed()) {
        err.put(message);
        err.flush();
    }
    return 1;
}

int finish(Reader& in, Writer& out, Writer& err, int status) {
    send_output(in, out);
    std::string_view message;
    // Comes first: after a failed flush, refill() ends the input without setting failed_.
    if (out.failed()) {
        message = messages::write_failed;
    } else if (in.failed()) {
        message = messages::read_failed;
    } else {
        return status;
    }
    in.mark_stop(in.offset());
    err.put(message);
    err.flush();
    return 1;
}

}  // namespace aut2dot
