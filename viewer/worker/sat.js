// Exact satisfiability of a transition label, with one satisfying
// assignment, for the acceptance reading: a transition whose label no
// assignment satisfies can never be taken.
//
// Labels are read without recursion, so nesting of any depth costs memory,
// not stack. A label over at most five propositions (most of them) is
// decided by evaluating all 32 assignments at once in the bits of one
// integer, straight from its text. Any other is read into a circuit of
// two-input AND and XOR gates, with constants folded and equal gates shared,
// and a decision diagram of limited size decides it (quick on the sums of
// products translators write, and on chains of `e`), or,
// past its limit a small CDCL solver (conflict-driven clause learning with
// watched literals, activity-ordered decisions and restarts) decides the
// circuit's Tseitin clauses. Past a limit on the gates or on the solver's
// work the answer is "undecided", never a guess.

import { isDigit, isSpace } from "../common/chars.js";

// Literals: variable v is 2v (true) or 2v+1 (false); variable 0 is the
// constant, so literal 0 is true and 1 is false, and negation is `^ 1`.
const TRUE = 0;
const FALSE = 1;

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

// The ways of deciding a label, tried in this order; a label goes on to the
// next when one cannot decide it (docs/hacking.md says what each decides
// that the others do not).
export const METHODS = Object.freeze([
  "text table", // all 32 assignments at once, straight from the text: at most five propositions
  "diagram", // a decision diagram of limited size
  "search", // the CDCL solver on the circuit's clauses
]);

const DEFAULT_LIMITS = {
  methods: METHODS, // those to try, in METHODS' order
  gates: 2_000_000, // variables of the circuit: beyond this, "label too large"
  bddNodes: 100_000, // decision diagram nodes: beyond this, the next method
  conflicts: 100_000, // the solver's conflicts: beyond this, "search too long"
  visits: 30_000_000, // clauses the solver looks at (about a second's work): beyond this, too
  // The solver's tuning, which changes its path but never its answer: the
  // conflicts before the first restart (later ones follow the Luby
  // sequence), and the activity at which all activities are scaled down.
  restartBase: 100,
  activityLimit: 1e100,
};

// What the solver has done since the module was loaded: the searches, their
// conflicts, restarts and activity rescalings (for the tests and the
// measurements, which need to know that a path was taken).
export const solverStats = { searches: 0, conflicts: 0, restarts: 0, rescales: 0 };

// The bits of the first 2^k assignments of input j (bit i of the pattern is
// the value of input j in assignment i), as signed 32-bit integers.
const PATTERNS = [0xaaaaaaaa | 0, 0xcccccccc | 0, 0xf0f0f0f0 | 0, 0xff00ff00 | 0, 0xffff0000 | 0];


class TooLarge extends Error {}
const TOO_LARGE = new TooLarge();

// The circuit under construction. Gates only refer to smaller variables, so
// variable order is a topological order.
class Circuit {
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

// readLabel's stack, kept between calls: a fresh one costs more than
// reading a short label.
const stack = { ops: new Uint8Array(64), firsts: new Int32Array(64) };

// Reads `label` (the compact text of the DOT, or the input's form with
// blanks and signed numbers) and computes its value in `algebra`: a
// circuit's literals, or the truth-table bits of TableAlgebra. Returns the
// value of the whole label.
function readLabel(label, algebra) {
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

// Thrown once made: a new error would cost a stack trace each time.
class TooManyPropositions extends Error {}
const TOO_MANY = new TooManyPropositions();

// Truth tables of labels over at most five propositions, as the bits of one
// 32-bit integer: bit i is the value under assignment i, where proposition
// j (in order of first appearance) is bit j of i.
class TableAlgebra {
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

// The variables the root depends on (children have smaller numbers).
function cone(circuit, root) {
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


// The bits of the 2^k assignments of k ≤ 5 propositions.
const rowsOf = (k) => (k === 5 ? -1 : (1 << (1 << k)) - 1);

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
class BddFull extends Error {}
const BDD_FULL = new BddFull();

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
function decideByDiagram(circuit, root, used, inputs, maxNodes) {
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

// A CDCL solver over clauses of literals on variables 1..count-1. What it
// keeps true between its steps:
// - The trail holds the literals assigned true, in the order they were
//   assigned; levelStarts[d] is where the literals of decision level d + 1
//   begin (level 0, before any decision, is what the unit clauses imply).
//   Every literal before `head` has been propagated: each clause it could
//   make unit or false has been looked at.
// - Watched literals: every clause of two or more literals watches its
//   first two (lits[start] and lits[start + 1]), and is in the watch lists
//   of both. Unless a watched literal is false with every literal after
//   the head propagated, the clause has a watch that is true or open; once
//   one watch becomes false, propagate() moves the watch to a literal that
//   is not false, or, finding none, assigns the other watch (the clause is
//   unit: its reason) or reports the clause false (a conflict).
// - A variable assigned by propagation has its clause as its reason; its
//   other literals were all false before it, at its level or below.
// - A learnt clause (analyse) is implied by the clauses, so adding it
//   changes no answer. Its first literal is the first unique implication
//   point's negation, the only one of the conflict's level; its second is
//   the one of the highest level among the rest, where the search goes
//   back to, and there the clause is unit and assigns its first literal.
class Solver {
  constructor(count, restartBase, activityLimit) {
    this.restartBase = restartBase;
    this.activityLimit = activityLimit;
    this.count = count;
    this.value = new Int8Array(2 * count); // per literal: 1 true, -1 false, 0 open
    this.level = new Int32Array(count);
    this.reason = new Int32Array(count).fill(-1);
    this.trail = new Int32Array(count);
    this.trailSize = 0;
    this.head = 0; // the next trail literal to propagate
    this.levelStarts = [];
    this.lits = []; // every clause's literals, one after another
    this.starts = [];
    this.sizes = [];
    this.watches = Array.from({ length: 2 * count }, () => []);
    this.activity = new Float64Array(count);
    this.increment = 1;
    this.phase = new Uint8Array(count); // the last value of each variable
    this.heap = [];
    this.heapIndex = new Int32Array(count).fill(-1);
    this.seen = new Uint8Array(count);
    this.empty = false; // a clause was false at level 0
    this.visits = 0;
  }

  assign(lit, reason) {
    const v = lit >> 1;
    this.value[lit] = 1;
    this.value[lit ^ 1] = -1;
    this.level[v] = this.levelStarts.length;
    this.reason[v] = reason;
    this.trail[this.trailSize++] = lit;
  }

  // At level 0, before the search.
  addClause(clause) {
    if (clause.length === 1) {
      if (this.value[clause[0]] === -1) this.empty = true;
      else if (this.value[clause[0]] === 0) this.assign(clause[0], -1);
      return;
    }
    this.attach(clause);
  }

  attach(clause) {
    const c = this.starts.length;
    this.starts.push(this.lits.length);
    this.sizes.push(clause.length);
    for (const l of clause) this.lits.push(l);
    this.watches[clause[0]].push(c);
    this.watches[clause[1]].push(c);
    return c;
  }

  // Unit propagation; the index of a false clause, or -1.
  propagate() {
    const { lits, value, starts, sizes, watches } = this;
    while (this.head < this.trailSize) {
      const falseLit = this.trail[this.head++] ^ 1;
      const list = watches[falseLit];
      this.visits += list.length;
      let kept = 0;
      let i = 0;
      while (i < list.length) {
        const c = list[i++];
        const s = starts[c];
        if (lits[s] === falseLit) {
          lits[s] = lits[s + 1];
          lits[s + 1] = falseLit;
        }
        const first = lits[s];
        if (value[first] === 1) {
          list[kept++] = c;
          continue;
        }
        let moved = false;
        for (let k = s + 2, end = s + sizes[c]; k < end; k++) {
          if (value[lits[k]] !== -1) {
            lits[s + 1] = lits[k];
            lits[k] = falseLit;
            watches[lits[s + 1]].push(c);
            moved = true;
            break;
          }
        }
        if (moved) continue;
        list[kept++] = c;
        if (value[first] === -1) {
          while (i < list.length) list[kept++] = list[i++];
          list.length = kept;
          this.head = this.trailSize;
          return c;
        }
        this.assign(first, c);
      }
      list.length = kept;
    }
    return -1;
  }

  // The first-UIP clause learnt from the false clause `conflict`: its
  // asserting literal first, a literal of the level to go back to second.
  analyse(conflict) {
    const { lits, starts, sizes, level, seen } = this;
    const current = this.levelStarts.length;
    const learnt = [0];
    let pending = 0;
    let p = -1;
    let index = this.trailSize - 1;
    let c = conflict;
    do {
      for (let k = p === -1 ? 0 : 1; k < sizes[c]; k++) {
        const q = lits[starts[c] + k];
        const v = q >> 1;
        if (seen[v] || level[v] === 0) continue;
        seen[v] = 1;
        this.bump(v);
        if (level[v] === current) pending++;
        else learnt.push(q);
      }
      while (!seen[this.trail[index] >> 1]) index--;
      p = this.trail[index--];
      c = this.reason[p >> 1];
      seen[p >> 1] = 0;
      pending--;
    } while (pending > 0);
    learnt[0] = p ^ 1;
    let back = 0;
    for (let k = 1; k < learnt.length; k++) {
      seen[learnt[k] >> 1] = 0;
      if (level[learnt[k] >> 1] > level[learnt[1] >> 1]) [learnt[1], learnt[k]] = [learnt[k], learnt[1]];
    }
    if (learnt.length > 1) back = level[learnt[1] >> 1];
    return { learnt, back };
  }

  backtrack(to) {
    if (this.levelStarts.length <= to) return;
    const keep = this.levelStarts[to];
    for (let i = this.trailSize - 1; i >= keep; i--) {
      const lit = this.trail[i];
      const v = lit >> 1;
      this.value[lit] = this.value[lit ^ 1] = 0;
      this.reason[v] = -1;
      this.phase[v] = lit & 1;
      if (this.heapIndex[v] === -1) this.heapInsert(v);
    }
    this.trailSize = this.head = keep;
    this.levelStarts.length = to;
  }

  // Raises v's activity by the increment, which grows by 1/0.95 with each
  // conflict so that recent conflicts weigh more; past the limit every
  // activity and the increment are scaled down together, which keeps
  // their order.
  bump(v) {
    if ((this.activity[v] += this.increment) > this.activityLimit) {
      const scale = 1 / this.activityLimit;
      for (let u = 0; u < this.count; u++) this.activity[u] *= scale;
      this.increment *= scale;
      solverStats.rescales++;
    }
    if (this.heapIndex[v] !== -1) this.heapUp(this.heapIndex[v]);
  }

  // A binary max-heap of the open variables by activity.
  heapInsert(v) {
    this.heapIndex[v] = this.heap.length;
    this.heap.push(v);
    this.heapUp(this.heap.length - 1);
  }

  heapUp(i) {
    const { heap, heapIndex, activity } = this;
    const v = heap[i];
    while (i > 0) {
      const parent = (i - 1) >> 1;
      if (activity[heap[parent]] >= activity[v]) break;
      heap[i] = heap[parent];
      heapIndex[heap[i]] = i;
      i = parent;
    }
    heap[i] = v;
    heapIndex[v] = i;
  }

  heapPop() {
    const { heap, heapIndex, activity } = this;
    const top = heap[0];
    heapIndex[top] = -1;
    const last = heap.pop();
    if (heap.length > 0) {
      let i = 0;
      for (;;) {
        let child = 2 * i + 1;
        if (child >= heap.length) break;
        if (child + 1 < heap.length && activity[heap[child + 1]] > activity[heap[child]]) child++;
        if (activity[heap[child]] <= activity[last]) break;
        heap[i] = heap[child];
        heapIndex[heap[i]] = i;
        i = child;
      }
      heap[i] = last;
      heapIndex[last] = i;
    }
    return top;
  }

  // "sat", "unsat" or "undecided" (after `maxConflicts` conflicts or
  // `maxVisits` clause visits).
  solve(variables, maxConflicts, maxVisits) {
    solverStats.searches++;
    if (this.empty || this.propagate() !== -1) return "unsat";
    for (const v of variables) if (this.value[2 * v] === 0) this.heapInsert(v);
    let conflicts = 0;
    let restart = 1;
    let untilRestart = this.restartBase * luby(restart);
    for (;;) {
      const conflict = this.propagate();
      if (conflict !== -1) {
        if (this.levelStarts.length === 0) return "unsat";
        solverStats.conflicts++;
        if (++conflicts > maxConflicts || this.visits > maxVisits) return "undecided";
        untilRestart--;
        const { learnt, back } = this.analyse(conflict);
        this.backtrack(back);
        this.assign(learnt[0], learnt.length === 1 ? -1 : this.attach(learnt));
        this.increment /= 0.95;
        continue;
      }
      if (untilRestart <= 0) {
        untilRestart = this.restartBase * luby(++restart);
        this.backtrack(0);
        solverStats.restarts++;
      }
      let v = -1;
      while (this.heap.length > 0) {
        const u = this.heapPop();
        if (this.value[2 * u] === 0) {
          v = u;
          break;
        }
      }
      if (v === -1) return "sat";
      this.levelStarts.push(this.trailSize);
      this.assign(2 * v + this.phase[v], -1);
    }
  }
}

// The Luby sequence 1 1 2 1 1 2 4 ..., for restart intervals.
function luby(i) {
  let size = 1;
  let power = 0;
  while (size < i + 1) {
    size = 2 * size + 1;
    power++;
  }
  let x = i;
  while (size - 1 !== x) {
    size = (size - 1) >> 1;
    power--;
    x %= size;
  }
  return 2 ** power;
}

// The circuit's Tseitin clauses (each gate variable equals its gate) and
// the root, solved.
function decideBySearch(circuit, root, used, { conflicts, visits, restartBase, activityLimit }) {
  const solver = new Solver(circuit.kind.length, restartBase, activityLimit);
  const variables = [];
  for (let v = 1; v < used.length; v++) {
    if (!used[v]) continue;
    variables.push(v);
    if (circuit.kind[v] === 0) continue;
    const g = 2 * v;
    const x = circuit.a[v];
    const y = circuit.b[v];
    if (circuit.kind[v] === 1) {
      solver.addClause([g ^ 1, x]);
      solver.addClause([g ^ 1, y]);
      solver.addClause([g, x ^ 1, y ^ 1]);
    } else {
      solver.addClause([g ^ 1, x, y]);
      solver.addClause([g ^ 1, x ^ 1, y ^ 1]);
      solver.addClause([g, x ^ 1, y]);
      solver.addClause([g, x, y ^ 1]);
    }
  }
  solver.addClause([root]);
  const status = solver.solve(variables, conflicts, visits);
  return { status, value: (v) => solver.value[2 * v] === 1 };
}

// Whether some assignment of the propositions satisfies `label`:
// { status: "sat" | "unsat" | "undecided", assignment: a Map from
// proposition number to boolean for "sat" (the propositions the label
// depends on, and, when its own truth table decides a label of at most
// five, every one it names; any other is free), reason: why, for
// "undecided" }.
// `limits` overrides DEFAULT_LIMITS. Throws a SyntaxError for text that is
// not a formula. Blanks may stand between tokens and around the label, as
// in the input (the converter's DOT has none).
export function satisfy(label, limits = {}) {
  const options = { ...DEFAULT_LIMITS, ...limits };
  const { methods, gates, bddNodes } = options;
  if (methods.includes("text table")) {
    // Most labels are small: their truth table, read straight from the text.
    const table = new TableAlgebra();
    try {
      const bits = readLabel(label, table) & rowsOf(table.numbers.length);
      const assignment = new Map();
      if (bits === 0) return { status: "unsat", assignment };
      const row = 31 - Math.clz32(bits & -bits);
      table.numbers.forEach((number, j) => assignment.set(number, ((row >>> j) & 1) === 1));
      return { status: "sat", assignment };
    } catch (error) {
      if (!(error instanceof TooManyPropositions)) throw error;
    }
  }
  const circuit = new Circuit(circuitLimit(gates));
  let root;
  try {
    root = readLabel(label, circuit);
  } catch (error) {
    if (!(error instanceof TooLarge)) throw error;
    return { status: "undecided", assignment: new Map(), reason: "label too large" };
  }
  if (root === TRUE) return { status: "sat", assignment: new Map() };
  if (root === FALSE) return { status: "unsat", assignment: new Map() };
  const used = cone(circuit, root);
  const inputs = [];
  const numbers = [];
  for (const [number, v] of circuit.propositions) {
    if (used[v]) {
      inputs.push(v);
      numbers.push(number);
    }
  }
  const assignment = new Map();
  if (methods.includes("diagram") && inputs.length <= BDD_MAX_INPUTS) {
    try {
      const path = decideByDiagram(circuit, root, used, inputs, bddNodes);
      if (path === null) return { status: "unsat", assignment };
      for (const [j, value] of path) assignment.set(numbers[j], value);
      return { status: "sat", assignment };
    } catch (error) {
      if (error !== BDD_FULL) throw error;
    }
  }
  if (!methods.includes("search")) return { status: "undecided", assignment, reason: "no method given decides it" };
  const { status, value } = decideBySearch(circuit, root, used, options);
  if (status === "undecided") return { status, assignment, reason: "search too long" };
  if (status === "sat") numbers.forEach((number, j) => assignment.set(number, value(inputs[j])));
  return { status, assignment };
}

// An assignment as text, propositions in ascending order: "p0 ∧ ¬p3", or
// "true" when it constrains nothing.
export function formatAssignment(assignment) {
  const numbers = [...assignment.keys()].sort((a, b) => a - b);
  if (numbers.length === 0) return "true";
  return numbers.map((n) => (assignment.get(n) ? `p${n}` : `¬p${n}`)).join(" ∧ ");
}
