// The automaton read as translators read it: the header's second number is
// the number of acceptance sets n (sets 0..n-1), a filled state is initial,
// a state's tags are the sets it belongs to (a tag >= n belongs to none),
// and a run is accepted when it visits every set infinitely often
// (state-based generalized Büchi; with n = 0 every infinite run is). Only
// transitions with a satisfiable label can be taken. None of this is part of
// the conversion; the page shows it beside the drawing.

import { components } from "./model.js";
import { satisfy } from "./sat.js";

// The satisfiability of every transition's label, decided once per distinct
// label text: `cache` (label -> result) may be kept across models.
export function labelResults(model, limits = {}, cache = new Map()) {
  const results = new Array(model.edgeCount);
  for (let e = 0; e < model.edgeCount; e++) {
    const label = model.labels[e];
    let result = cache.get(label);
    if (result === undefined) {
      result = satisfy(label, limits);
      cache.set(label, result);
    }
    results[e] = result;
  }
  return results;
}

// Breadth-first search over the `usable` edges that stay inside component
// `within` (all edges when it is -1), from the nodes `from`. Stops at the
// first edge that reaches a node for which `goal` holds (a start node counts
// too when reached again by an edge) and returns the edges of that path, or
// null. `scratch` holds per-node arrays that every search reuses: a node
// is visited when its mark equals the search's stamp.
function shortestPath(model, usable, of, within, from, goal, scratch) {
  const { outStart, outEdges, edgeTarget, edgeSource } = model;
  const stamp = ++scratch.stamp;
  const { mark, parent, queue } = scratch;
  let tail = 0;
  for (const v of from) {
    mark[v] = stamp;
    parent[v] = -1;
    queue[tail++] = v;
  }
  for (let head = 0; head < tail; head++) {
    const v = queue[head];
    for (let k = outStart[v]; k < outStart[v + 1]; k++) {
      const e = outEdges[k];
      if (!usable[e]) continue;
      const w = edgeTarget[e];
      if (within !== -1 && of[w] !== within) continue;
      if (goal(w)) {
        const path = [e];
        for (let u = v; parent[u] !== -1; u = edgeSource[parent[u]]) path.push(parent[u]);
        return path.reverse();
      }
      if (mark[w] !== stamp) {
        mark[w] = stamp;
        parent[w] = e;
        queue[tail++] = w;
      }
    }
  }
  return null;
}

// One reading over the edges with usable[e] = 1: the accepting components
// and, when there is one, a lasso into the nearest of them.
function read(model, usable, initial) {
  const n = model.size;
  const sets = model.setCount;
  const sccs = components(model, usable);
  const scratch = { stamp: 0, mark: new Float64Array(n), parent: new Int32Array(n), queue: new Int32Array(n) };

  // The states reachable from an initial state, in breadth-first order.
  const reachable = new Uint8Array(n);
  const order = [];
  for (const v of initial) {
    reachable[v] = 1;
    order.push(v);
  }
  for (let head = 0; head < order.length; head++) {
    const v = order[head];
    for (let k = model.outStart[v]; k < model.outStart[v + 1]; k++) {
      const e = model.outEdges[k];
      const w = model.edgeTarget[e];
      if (usable[e] && !reachable[w]) {
        reachable[w] = 1;
        order.push(w);
      }
    }
  }

  // Which reachable cycles meet every set: the distinct sets among each
  // live component's states, one component at a time (its reachable
  // states grouped by a counting sort), so that no key has to combine a
  // component and a set.
  const live = new Uint8Array(sccs.count);
  for (const v of order) if (sccs.cyclic[sccs.of[v]]) live[sccs.of[v]] = 1;
  const first = new Uint32Array(sccs.count + 1);
  for (const v of order) if (live[sccs.of[v]]) first[sccs.of[v] + 1]++;
  for (let c = 0; c < sccs.count; c++) first[c + 1] += first[c];
  const members = new Uint32Array(first[sccs.count]);
  const next = first.slice(0, sccs.count);
  for (const v of order) if (live[sccs.of[v]]) members[next[sccs.of[v]]++] = v;
  const met = new Uint32Array(sccs.count);
  const seen = new Set();
  for (let c = 0; c < sccs.count; c++) {
    for (let k = first[c]; k < first[c + 1]; k++) {
      for (const t of model.tags[members[k]]) if (t < sets) seen.add(t);
    }
    met[c] = seen.size;
    seen.clear();
  }
  const accepts = new Uint8Array(sccs.count);
  let anyLive = false;
  for (let c = 0; c < sccs.count; c++) {
    anyLive ||= live[c] === 1;
    accepts[c] = live[c] && met[c] === sets ? 1 : 0;
  }
  const accepting = new Uint8Array(n);
  let entry = -1;
  for (let v = 0; v < n; v++) accepting[v] = accepts[sccs.of[v]];
  // The first in breadth-first order is the nearest to an initial state.
  for (let k = 0; k < order.length && entry === -1; k++) if (accepting[order[k]]) entry = order[k];

  let lasso = null;
  if (entry !== -1) {
    const prefixEdges = model.filled[entry] ? [] : shortestPath(model, usable, sccs.of, -1, initial, (w) => w === entry, scratch);
    // The cycle: from the entry to the nearest state of a set not yet met,
    // and so on, then back to the entry. The component meets all n sets, so
    // n is at most the number of its tags.
    const c = sccs.of[entry];
    const missing = new Set();
    for (let s = 0; s < sets; s++) missing.add(s);
    const meet = (v) => {
      for (const t of model.tags[v]) missing.delete(t);
    };
    meet(entry);
    const cycleEdges = [];
    let at = entry;
    while (missing.size > 0) {
      const step = shortestPath(model, usable, sccs.of, c, [at], (w) => model.tags[w].some((t) => missing.has(t)), scratch);
      for (const e of step) cycleEdges.push(e);
      at = model.edgeTarget[step[step.length - 1]];
      meet(at);
    }
    for (const e of shortestPath(model, usable, sccs.of, c, [at], (w) => w === entry, scratch)) cycleEdges.push(e);
    const prefix = prefixEdges.map((e) => model.edgeSource[e]);
    const cycle = [entry, ...cycleEdges.map((e) => model.edgeTarget[e])];
    lasso = { prefix, cycle, edges: [...prefixEdges, ...cycleEdges] };
  }
  return { sccs, reachable, accepting, lasso, anyLive };
}

// The verdict on `model` given `results`, one satisfy() result per edge
// (see labelResults): {
//   verdict: "some" | "none" | "undecided",
//   reason: why, in a few words,
//   lasso: null, or { prefix: node indices from an initial state up to the
//     cycle (empty when the cycle starts at an initial state), cycle: node
//     indices, first == last, edges: the edge indices of prefix then cycle,
//     assignments: per edge of `edges`, an assignment (Map) satisfying its
//     label },
//   accepting: per node, 1 in an accepting component (a reachable cycle
//     meeting every set) over the satisfiable transitions,
//   reachable: per node, 1 when reachable from an initial state that way,
//   components: those components (see model.js), componentOf: their `of`,
//   unusable: per edge, 1 when its label is unsatisfiable,
//   undecided: per edge, 1 when its label was not decided,
//   warnings: English sentences (tags that belong to no set, undecided labels) }
// With undecided labels, "some" needs a lasso without them and "none" no
// accepted cycle even with them; in between the verdict is "undecided".
export function analyse(model, results) {
  const m = model.edgeCount;
  const unusable = new Uint8Array(m);
  const undecided = new Uint8Array(m);
  const sure = new Uint8Array(m);
  let undecidedCount = 0;
  for (let e = 0; e < m; e++) {
    const status = results[e].status;
    sure[e] = status === "sat" ? 1 : 0;
    unusable[e] = status === "unsat" ? 1 : 0;
    undecided[e] = status === "undecided" ? 1 : 0;
    undecidedCount += undecided[e];
  }
  const initial = [];
  for (let v = 0; v < model.size; v++) if (model.filled[v]) initial.push(v);

  const warnings = [];
  const outside = new Set();
  for (const tags of model.tags) for (const t of tags) if (t >= model.setCount) outside.add(t);
  if (outside.size > 0) {
    const listed = [...outside].sort((a, b) => a - b);
    const shown = listed.slice(0, 10).join(", ") + (listed.length > 10 ? ` and ${listed.length - 10} more` : "");
    const sets = model.setCount === 1 ? "1 acceptance set" : `${model.setCount} acceptance sets`;
    warnings.push(`${listed.length === 1 ? "tag" : "tags"} ${shown} ${listed.length === 1 ? "belongs" : "belong"} to no set: the header gives ${sets}`);
  }
  // Undecided labels, counted by the reason satisfy() gives.
  const reasons = new Map();
  for (let e = 0; e < m; e++) {
    if (undecided[e]) reasons.set(results[e].reason, (reasons.get(results[e].reason) ?? 0) + 1);
  }
  for (const [why, count] of reasons) {
    warnings.push(`${count} ${count === 1 ? "transition's label" : "transitions' labels"} could not be decided (${why}); ` +
                  `${count === 1 ? "it counts" : "they count"} as unknown`);
  }

  const surely = read(model, sure, initial);
  let verdict;
  let reason;
  if (initial.length === 0) {
    verdict = "none";
    reason = "no initial state";
  } else if (surely.lasso !== null) {
    verdict = "some";
    reason = "an accepted lasso";
  } else {
    // Would the undecided transitions help? Only if they give an accepted cycle.
    const maybe = undecidedCount === 0 ? surely : read(model, Uint8Array.from(sure, (s, e) => s | undecided[e]), initial);
    if (maybe.lasso !== null) {
      verdict = "undecided";
      reason = "every accepted cycle found needs a transition whose label is undecided";
    } else {
      verdict = "none";
      reason = maybe.anyLive ? "no reachable cycle meets every set" : "no reachable cycle";
    }
  }
  let lasso = null;
  if (verdict === "some") {
    lasso = { ...surely.lasso, assignments: surely.lasso.edges.map((e) => results[e].assignment) };
  }
  return {
    verdict,
    reason,
    lasso,
    accepting: surely.accepting,
    reachable: surely.reachable,
    components: surely.sccs,
    componentOf: surely.sccs.of,
    unusable,
    undecided,
    warnings,
  };
}
