// The automaton read as translators read it: the header's second number is
// the number of acceptance sets n (sets 0..n-1), a filled state is initial,
// a state's tags are the sets it belongs to (a tag >= n belongs to none),
// and a run is accepted when it visits every set infinitely often
// (state-based generalized Büchi; with n = 0 every infinite run is). Only
// transitions with a satisfiable label can be taken. None of this is part of
// the conversion; the page shows it beside the drawing.

import { agree, plural } from "../common/words.js";
import { components, search } from "./model.js";
import { cycleThrough } from "./lasso.js";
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

// One reading over the edges with usable[e] = 1: the accepting components
// and, when there is one, a lasso into the nearest of them.
function read(model, usable, initial) {
  const sccs = components(model, usable);
  const sets = model.setCount;
  const follow = (e) => usable[e] === 1;
  // The shortest path from the nodes `from` to a node for which `goal`
  // holds, inside the component `within`.
  const shortestPath = (from, within, goal) =>
    search(model, from, { follow: (e) => usable[e] === 1 && sccs.of[model.edgeTarget[e]] === within, goal }).path;

  // The states reachable from an initial state, in breadth-first order.
  const order = search(model, initial, { follow }).nodes;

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
  const accepting = new Uint8Array(model.size);
  let entry = -1;
  for (let v = 0; v < model.size; v++) accepting[v] = accepts[sccs.of[v]];
  // The first in breadth-first order is the nearest to an initial state.
  for (let k = 0; k < order.length && entry === -1; k++) if (accepting[order[k]]) entry = order[k];

  let lasso = null;
  if (entry !== -1) {
    const prefixEdges = model.filled[entry] ? [] : search(model, initial, { follow, goal: (w) => w === entry }).path;
    // The cycle: from the entry to the nearest state of a set not yet met,
    // and so on, then back to the entry. The component meets all n sets, so
    // n is at most the number of its tags.
    const c = sccs.of[entry];
    const missing = new Set();
    for (let s = 0; s < sets; s++) missing.add(s);
    const met = {
      meet: (v) => { for (const t of model.tags[v]) missing.delete(t); },
      done: () => missing.size === 0,
      wanted: (w) => model.tags[w].some((t) => missing.has(t)),
    };
    const parts = cycleThrough(entry, met, (from, goal) => shortestPath([from], c, goal), (step) => model.edgeTarget[step[step.length - 1]]);
    const cycleEdges = parts.flat();
    const prefix = prefixEdges.map((e) => model.edgeSource[e]);
    const cycle = [entry, ...cycleEdges.map((e) => model.edgeTarget[e])];
    lasso = { prefix, cycle, edges: [...prefixEdges, ...cycleEdges] };
  }
  return { accepting, lasso, anyLive };
}

// The verdict on `model` given `results`, one satisfy() result per edge
// (see labelResults): {
//   verdict: "some" | "none" | "undecided",
//   reason: why, in a few words,
//   lasso: null, or { prefix: node indices from an initial state up to the
//     cycle (empty when the cycle starts at an initial state), cycle: node
//     indices, first == last, edges: the edge indices of prefix then cycle },
//   accepting: per node, 1 in an accepting component (a reachable cycle
//     meeting every set) over the satisfiable transitions,
//   unusable: per edge, 1 when its label is unsatisfiable,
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
    warnings.push(`${agree(listed.length, "tag")} ${shown} ${agree(listed.length, "belongs", "belong")} to no set: ` +
                  `the header gives ${plural(model.setCount, "acceptance set")}`);
  }
  // Undecided labels, counted by the reason satisfy() gives.
  const reasons = new Map();
  for (let e = 0; e < m; e++) {
    if (undecided[e]) reasons.set(results[e].reason, (reasons.get(results[e].reason) ?? 0) + 1);
  }
  for (const [why, count] of reasons) {
    warnings.push(`${plural(count, "transition's label", "transitions' labels")} could not be decided (${why}); ` +
                  `${agree(count, "it counts", "they count")} as unknown`);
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
  return {
    verdict,
    reason,
    lasso: verdict === "some" ? surely.lasso : null,
    accepting: surely.accepting,
    unusable,
    warnings,
  };
}
