// Truth tables of labels over at most five propositions, read straight
// from their text: all 32 assignments at once in the bits of one integer.

// The bits of the first 2^k assignments of input j (bit i of the pattern is
// the value of input j in assignment i), as signed 32-bit integers.
export const PATTERNS = [0xaaaaaaaa | 0, 0xcccccccc | 0, 0xf0f0f0f0 | 0, 0xff00ff00 | 0, 0xffff0000 | 0];

// Thrown once made: a new error would cost a stack trace each time.
export class TooManyPropositions extends Error {}
const TOO_MANY = new TooManyPropositions();

// Truth tables of labels over at most five propositions, as the bits of one
// 32-bit integer: bit i is the value under assignment i, where proposition
// j (in order of first appearance) is bit j of i.
export class TableAlgebra {
  constructor() {
    this.TRUE = -1;
    this.FALSE = 0;
    this.numbers = [];
  }

  proposition(number) {
    let j = this.numbers.indexOf(number);
    if (j === -1) {
      if (this.numbers.length === PATTERNS.length) throw TOO_MANY;
      j = this.numbers.push(number) - 1;
    }
    return PATTERNS[j];
  }

  not(x) {
    return ~x;
  }

  combine(op, x, y) {
    switch (op) {
      case 38: return x & y;
      case 124: return x | y;
      case 105: return ~x | y;
      default: return ~(x ^ y);
    }
  }
}

// The bits of the 2^k assignments of k ≤ 5 propositions.
export const rowsOf = (k) => (k === 5 ? -1 : (1 << (1 << k)) - 1);
