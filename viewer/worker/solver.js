// A small CDCL solver (conflict-driven clause learning with watched
// literals, activity-ordered decisions and Luby restarts, no clause
// deletion) on a circuit's Tseitin clauses, bounded by conflicts and by
// the clauses it visits.

// What the solver has done since the module was loaded: the searches, their
// conflicts, restarts and activity rescalings (for the tests and the
// measurements, which need to know that a path was taken).
export const solverStats = { searches: 0, conflicts: 0, restarts: 0, rescales: 0 };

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
export function decideBySearch(circuit, root, used, { conflicts, visits, restartBase, activityLimit }) {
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
