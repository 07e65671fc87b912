// The reader of the labels' prefix text, the one every reading of a label
// shares: `readLabel(label, algebra)` computes the label's value in an
// algebra (a circuit's literals, a truth table's bits, its infix text),
// without recursion, so that nesting of any depth costs memory, not stack.
// An algebra has TRUE, FALSE, proposition(number), not(x) and combine(op,
// x, y), op the operator's character code (& | i e), its values integers.

import { isDigit, isSpace } from "../common/chars.js";

// readLabel's stack, kept between calls: a fresh one costs more than
// reading a short label.
const stack = { ops: new Uint8Array(64), firsts: new Int32Array(64) };

// Reads `label` (the compact text of the DOT, or the input's form with
// blanks and signed numbers) and computes its value in `algebra`: a
// circuit's literals, or the truth-table bits of TableAlgebra. Returns the
// value of the whole label.
export function readLabel(label, algebra) {
  const n = label.length;
  const fail = (at) => {
    throw new SyntaxError(`not a formula: ${JSON.stringify(label.slice(0, 40))} at ${at}`);
  };
  // The operators still waiting for operands; a binary one whose first
  // operand is known has WAITING added and that operand in `firsts`.
  const WAITING = 128;
  let { ops, firsts } = stack;
  let depth = 0;
  let at = 0;
  for (;;) {
    while (at < n && isSpace(label.charCodeAt(at))) at++;
    if (at >= n) fail(at);
    const c = label.charCodeAt(at++);
    let value;
    if (c === 116) value = algebra.TRUE; // t
    else if (c === 102) value = algebra.FALSE; // f
    else if (c === 112) { // p and a signed 32-bit number, as "%d" reads it
      while (at < n && isSpace(label.charCodeAt(at))) at++;
      const sign = label.charCodeAt(at);
      const negative = sign === 45;
      if (negative || sign === 43) at++;
      const start = at;
      let number = 0;
      while (at < n && isDigit(label.charCodeAt(at))) {
        number = number * 10 + (label.charCodeAt(at++) - 48);
        if (number > 2147483648) fail(start);
      }
      if (at === start || (!negative && number > 2147483647)) fail(start);
      value = algebra.proposition(negative ? -number || 0 : number);
    } else if (c === 33 || c === 38 || c === 124 || c === 105 || c === 101) {
      if (depth === ops.length) {
        const grownOps = new Uint8Array(2 * depth);
        grownOps.set(ops);
        const grownFirsts = new Int32Array(2 * depth);
        grownFirsts.set(firsts);
        ops = grownOps;
        firsts = grownFirsts;
        // A deep label's stack is not kept for the next one.
        if (2 * depth <= 4096) Object.assign(stack, { ops, firsts });
      }
      ops[depth++] = c;
      continue;
    } else {
      fail(at - 1);
    }
    // A complete operand: it finishes every operator it completes.
    for (;;) {
      if (depth === 0) {
        while (at < n && isSpace(label.charCodeAt(at))) at++;
        if (at < n) fail(at);
        return value;
      }
      const op = ops[depth - 1];
      if (op === 33) {
        depth--;
        value = algebra.not(value);
      } else if (op < WAITING) {
        ops[depth - 1] = op + WAITING;
        firsts[depth - 1] = value;
        break;
      } else {
        depth--;
        value = algebra.combine(op - WAITING, firsts[depth], value);
      }
    }
  }
}
