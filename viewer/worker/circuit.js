// Labels as circuits of two-input AND and XOR gates over their
// propositions, with constants folded and equal gates shared: what the
// decision diagram and the solver decide.

// Literals: variable v is 2v (true) or 2v+1 (false); variable 0 is the
// constant, so literal 0 is true and 1 is false, and negation is `^ 1`.
export const TRUE = 0;
export const FALSE = 1;

// A shared gate is found by the key x·2^LITERAL_BITS + y of its two input
// literals, exact in a double while both are below 2^LITERAL_BITS. A
// circuit has fewer than MAX_VARIABLES variables whatever limit it is
// given, so its literals are below 2^LITERAL_BITS; the check below holds
// the bound and the key together.
const LITERAL_BITS = 26;
export const MAX_VARIABLES = 2 ** (LITERAL_BITS - 1);
export const gateKey = (x, y) => x * 2 ** LITERAL_BITS + y;
export const circuitLimit = (gates) => Math.min(gates, MAX_VARIABLES - 1);
if (!Number.isSafeInteger(gateKey(2 * MAX_VARIABLES - 1, 2 * MAX_VARIABLES - 1))) {
  throw new Error("gate keys would not be exact");
}

export class TooLarge extends Error {}
const TOO_LARGE = new TooLarge();

// The circuit under construction. Gates only refer to smaller variables, so
// variable order is a topological order.
export class Circuit {
  constructor(maxGates) {
    this.TRUE = TRUE;
    this.FALSE = FALSE;
    this.maxGates = maxGates;
    this.kind = [0]; // per variable: 0 proposition (or the constant), 1 AND, 2 XOR
    this.a = [0];
    this.b = [0];
    this.propositions = new Map(); // proposition number -> variable
    this.ands = new Map();
    this.xors = new Map();
  }

  fresh(kind, a, b) {
    const v = this.kind.length;
    if (v > this.maxGates) throw TOO_LARGE;
    this.kind.push(kind);
    this.a.push(a);
    this.b.push(b);
    return v;
  }

  proposition(number) {
    let v = this.propositions.get(number);
    if (v === undefined) {
      v = this.fresh(0, 0, 0);
      this.propositions.set(number, v);
    }
    return 2 * v;
  }

  and(x, y) {
    if (x === FALSE || y === FALSE || x === (y ^ 1)) return FALSE;
    if (x === TRUE || x === y) return y;
    if (y === TRUE) return x;
    return this.shared(this.ands, 1, x, y);
  }

  // The gate of `kind` over x and y (either order), made once.
  shared(gates, kind, x, y) {
    if (x > y) [x, y] = [y, x];
    const key = gateKey(x, y);
    let v = gates.get(key);
    if (v === undefined) {
      v = this.fresh(kind, x, y);
      gates.set(key, v);
    }
    return 2 * v;
  }

  // Negations are taken out of the inputs, so x and ¬x share one gate.
  xor(x, y) {
    const sign = (x ^ y) & 1;
    x &= ~1;
    y &= ~1;
    if (x === y) return FALSE ^ sign;
    if (x === TRUE) return y ^ 1 ^ sign; // true ⊕ y is ¬y
    if (y === TRUE) return x ^ 1 ^ sign;
    return this.shared(this.xors, 2, x, y) ^ sign;
  }

  not(x) {
    return x ^ 1;
  }

  combine(op, x, y) {
    switch (op) {
      case 38: return this.and(x, y); // &
      case 124: return this.and(x ^ 1, y ^ 1) ^ 1; // |
      case 105: return this.and(x, y ^ 1) ^ 1; // i: x implies y
      default: return this.xor(x, y) ^ 1; // e: x is equivalent to y
    }
  }
}

// The variables the root depends on (children have smaller numbers).
export function cone(circuit, root) {
  const used = new Uint8Array(circuit.kind.length);
  used[root >> 1] = 1;
  for (let v = used.length - 1; v > 0; v--) {
    if (used[v] && circuit.kind[v] !== 0) {
      used[circuit.a[v] >> 1] = 1;
      used[circuit.b[v] >> 1] = 1;
    }
  }
  used[0] = 0;
  return used;
}
