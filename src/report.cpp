#include "report.h"

namespace aut2dot {

int report(Reader& in, Writer& out, Writer& err, std::string_view message) {
    out.flush();
    if (!out.failed() && !in.failed()) {
        err.put(message);
        err.flush();
    }
    return 1;
}

int finish(Reader& in, Writer& out, Writer& err, int status) {
    out.flush();
    std::string_view message;
    if (out.failed()) {
        message = "error writing output\n";
    } else if (in.failed()) {
        message = "error reading input\n";
    } else {
        return status;
    }
    err.put(message);
    err.flush();
    return 1;
}

}  // namespace aut2dot
