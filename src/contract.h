// The caller's side of a contract, checked where it can be broken: a broken
// one stops the process at once, in every build, rather than letting a
// buffer's arithmetic wrap.
#pragma once

namespace aut2dot {

inline void expects(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace aut2dot
