// A decision diagram of limited size over a circuit's inputs: quick on the
// sums of products translators write, and on chains of `e`.

// Reduced ordered binary decision diagrams over the circuit's inputs, in
// the order they first appear in the label, up to a number of nodes. Node 0
// is false, 1 is true. The recursion of apply() is at most one level per
// input deep, so the diagrams are only tried for few enough inputs.
export const BDD_MAX_INPUTS = 1000;
// A node is found by the key of its level and its two children, an AND or
// XOR's result by the key of the operation and its two operands, each node
// number in BDD_NODE_BITS bits: a diagram has at most BDD_MAX_NODES nodes
// whatever limit it is given, and the check below holds the bound and the
// keys together.
const BDD_NODE_BITS = 21;
export const BDD_MAX_NODES = 2 ** BDD_NODE_BITS - 1;
export const nodeKey = (level, lo, hi) => (level * 2 ** BDD_NODE_BITS + lo) * 2 ** BDD_NODE_BITS + hi;
export const applyKey = (op, x, y) => (x * 2 ** BDD_NODE_BITS + y) * 2 + op;
if (!Number.isSafeInteger(nodeKey(BDD_MAX_INPUTS - 1, BDD_MAX_NODES, BDD_MAX_NODES)) ||
    !Number.isSafeInteger(applyKey(1, BDD_MAX_NODES, BDD_MAX_NODES))) {
  throw new Error("diagram keys would not be exact");
}
export class BddFull extends Error {}
export const BDD_FULL = new BddFull();

class Bdd {
  constructor(maxNodes) {
    this.maxNodes = Math.min(maxNodes, BDD_MAX_NODES);
    this.level = [Infinity, Infinity];
    this.lo = [0, 1];
    this.hi = [0, 1];
    this.unique = new Map();
    this.computed = new Map();
  }

  node(level, lo, hi) {
    if (lo === hi) return lo;
    const key = nodeKey(level, lo, hi);
    let u = this.unique.get(key);
    if (u === undefined) {
      u = this.level.length;
      if (u > this.maxNodes) throw BDD_FULL;
      this.level.push(level);
      this.lo.push(lo);
      this.hi.push(hi);
      this.unique.set(key, u);
    }
    return u;
  }

  // x AND y (op 0) or x XOR y (op 1).
  apply(op, x, y) {
    if (op === 0) {
      if (x === 0 || y === 0) return 0;
      if (x === 1 || x === y) return y;
      if (y === 1) return x;
    } else {
      if (x === y) return 0;
      if (x === 0) return y;
      if (y === 0) return x;
    }
    if (x > y) [x, y] = [y, x];
    const key = applyKey(op, x, y);
    let u = this.computed.get(key);
    if (u !== undefined) return u;
    const { level, lo, hi } = this;
    const top = Math.min(level[x], level[y]);
    const [x0, x1] = level[x] === top ? [lo[x], hi[x]] : [x, x];
    const [y0, y1] = level[y] === top ? [lo[y], hi[y]] : [y, y];
    u = this.node(top, this.apply(op, x0, y0), this.apply(op, x1, y1));
    this.computed.set(key, u);
    return u;
  }
}

// The circuit's diagram: null when unsatisfiable, else the values of the
// inputs (by index into `inputs`) on one path to true; inputs off the path
// are free. Throws BDD_FULL past the node limit.
export function decideByDiagram(circuit, root, used, inputs, maxNodes) {
  const bdd = new Bdd(maxNodes);
  const f = new Int32Array(circuit.kind.length);
  inputs.forEach((v, j) => (f[v] = bdd.node(j, 0, 1)));
  const lit = (l) => (l & 1 ? bdd.apply(1, 1, f[l >> 1]) : f[l >> 1]);
  for (let v = 1; v < f.length; v++) {
    if (!used[v] || circuit.kind[v] === 0) continue;
    f[v] = bdd.apply(circuit.kind[v] - 1, lit(circuit.a[v]), lit(circuit.b[v]));
  }
  let u = lit(root);
  if (u === 0) return null;
  const values = new Map();
  while (u > 1) {
    const taken = bdd.lo[u] === 0;
    values.set(bdd.level[u], taken);
    u = taken ? bdd.hi[u] : bdd.lo[u];
  }
  return values;
}
