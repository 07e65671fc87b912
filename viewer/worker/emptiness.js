// An emptiness check on the fly for a product (see product.js): a
// depth-first search from the initial pairs that keeps, for each pair it
// has seen, its key and whether its component is finished, and no
// transitions. Components are found as cycles close (each open component's
// root on a stack, with the union of the sets its pairs are in), so the
// search stops at the first cycle that meets every set, however large the
// rest of the product. A pair's candidate transitions are asked for again
// when the accepted cycle is written out.
//
// It decides only over transitions whose pairing is certainly satisfiable.
// When it finds no accepted cycle but met a pairing it could not decide, or
// when there are more sets than a mask holds, it says so (null) and the
// caller builds the product whole and reads it as the page reads an
// automaton.

import { counted } from "../common/words.js";
import { cycleThrough } from "./lasso.js";
import { Numbers, Pairs } from "./pairs.js";

// Sets as bits of a small integer (see `maskOf`).
export const MAX_SETS = 30;

// Thrown when writing out the lasso passes the budget.
class PastBudget extends Error {}

// Searches the product given by `initial` (keys), `candidates(key)` (how
// many transitions from `key` might pair), `candidate(key, n, add)` (calls
// add(targetKey, result, x, y) when the n-th of them is a transition,
// result being a satisfy() result that is not unsat), `maskOf(key)` (the
// sets below `setCount` the pair is in, set s as bit s) and `keySpace`
// (keys are below it), within `budget.pairs` and the time `clock`
// (budget.js) allows, ticked once per candidate tried with the pairs seen.
// Returns null when it cannot decide (see above), else { explored (pairs
// seen), and one of: over (the budget passed, in words); none (a reason);
// lasso: { prefix, cycle (keys, the cycle's first equal to its last),
// steps: { x, y, result } per transition, prefix then cycle } }; `over`
// comes with `cycleFound` when the budget passed while an accepted cycle
// found was being written out.
export function searchOnTheFly({ initial, candidates, candidate, maskOf, setCount, keySpace, budget, clock }) {
  if (setCount > MAX_SETS) return null;
  const all = (1 << setCount) - 1;

  // The pairs seen, numbered in the search's order.
  const pairs = new Pairs(keySpace);
  const keys = pairs.keys;
  const indexOf = (key) => pairs.indexOf(key);
  const finished = new Numbers(Uint8Array);

  // The open components' roots, each with the sets met in it; the pairs of
  // open components, in the order seen; the search's path, each pair with
  // the next of its candidates to try and their number.
  const roots = new Numbers();
  const rootSets = new Numbers();
  const open = new Numbers();
  const path = new Numbers();
  const next = new Numbers();
  const end = new Numbers();
  let undecided = false;
  let cycles = false;

  // The target of the candidate just tried, or -1.
  let got = -1;
  const take = (key, result) => {
    if (result.status === "sat") got = key;
    else undecided = true;
  };
  const enter = (key) => {
    const v = pairs.add(key);
    finished.push(0);
    roots.push(v);
    rootSets.push(maskOf(key));
    open.push(v);
    path.push(v);
    next.push(0);
    end.push(candidates(key));
  };

  // Past the budget of pairs after the pair just seen: how, in words, else null.
  const past = () => (keys.length > budget.pairs ? counted(budget.pairs, "pair") : null);

  for (const first of initial) {
    if (indexOf(first) !== -1) continue;
    enter(first);
    let over = past();
    if (over !== null) return { explored: keys.length, over };
    while (path.length > 0) {
      const top = path.length - 1;
      if (next.items[top] < end.items[top]) {
        if (clock.tick(keys.length)) return { explored: keys.length, over: clock.said };
        got = -1;
        candidate(keys[path.items[top]], next.items[top]++, take);
        if (got === -1) continue;
        const key = got;
        const w = indexOf(key);
        if (w === -1) {
          enter(key);
          over = past();
          if (over !== null) return { explored: keys.length, over };
        } else if (finished.items[w] === 0) {
          // A cycle closes: the components from w's on are one.
          cycles = true;
          let sets = 0;
          while (roots.items[roots.length - 1] > w) {
            roots.length--;
            sets |= rootSets.items[--rootSets.length];
          }
          rootSets.items[rootSets.length - 1] |= sets;
          if (rootSets.items[rootSets.length - 1] === all) {
            const root = roots.items[roots.length - 1];
            const members = new Uint8Array(keys.length);
            for (let k = open.length - 1; k >= 0 && open.items[k] >= root; k--) members[open.items[k]] = 1;
            try {
              return { explored: keys.length, lasso: lassoIn({ pairs, initial, candidates, candidate, maskOf, all, clock }, members) };
            } catch (error) {
              if (!(error instanceof PastBudget)) throw error;
              return { explored: keys.length, over: clock.said, cycleFound: true };
            }
          }
        }
      } else {
        // v's successors are all tried: when v is its component's root, the
        // component is finished.
        const v = path.items[top];
        path.length--;
        next.length--;
        end.length--;
        if (roots.items[roots.length - 1] === v) {
          roots.length--;
          rootSets.length--;
          let u;
          do {
            u = open.items[--open.length];
            finished.items[u] = 1;
          } while (u !== v);
        }
      }
    }
  }
  if (undecided) return null;
  return { explored: keys.length, none: initial.length === 0 ? "no initial state"
    : cycles ? "no reachable cycle meets every set" : "no reachable cycle" };
}

// The accepted lasso through the component `members` (by pair number) of
// the pairs a search has seen: the shortest path from an initial pair to
// it, then from where it enters to the nearest pair of a set not met yet,
// and so on, and back, over the pairs seen. Throws PastBudget when the
// clock says so.
function lassoIn({ pairs, initial, candidates, candidate, maskOf, all, clock }, /** @type {Uint8Array} */ members) {
  const keys = pairs.keys;
  const indexOf = (key) => pairs.indexOf(key);
  const parent = new Int32Array(keys.length);
  const stamp = new Int32Array(keys.length);
  const steps = new Array(keys.length);
  let round = 0;
  // The shortest path from one of `from` (pair indices) to a pair for
  // which `goal` holds, through pairs for which `within` holds: { start,
  // pairs (those after the start), steps }.
  const shortest = (from, within, goal) => {
    round++;
    const queue = [...from];
    for (const v of from) {
      stamp[v] = round;
      parent[v] = -1;
    }
    let hit = null;
    const add = (key, result, x, y) => {
      const w = indexOf(key);
      if (w === -1 || result.status !== "sat" || !within(w)) return;
      if (goal(w)) {
        hit = { w, step: { x, y, result } };
      } else if (stamp[w] !== round) {
        stamp[w] = round;
        parent[w] = queue[head];
        steps[w] = { x, y, result };
        queue.push(w);
      }
    };
    let head = 0;
    for (; head < queue.length; head++) {
      const v = queue[head];
      const n = candidates(keys[v]);
      for (let k = 0; k < n && hit === null; k++) {
        if (clock.tick(keys.length)) throw new PastBudget();
        candidate(keys[v], k, add);
      }
      const found = /** @type {{ w: number, step: object } | null} */ (hit);
      if (found !== null) {
        const path = [found.w];
        const taken = [found.step];
        let u = v;
        for (; parent[u] !== -1; u = parent[u]) {
          path.push(u);
          taken.push(steps[u]);
        }
        return { start: u, pairs: path.reverse(), steps: taken.reverse() };
      }
    }
    throw new Error("no path inside a component");
  };

  const initials = initial.map(indexOf).filter((v) => v !== -1);
  const inside = (w) => members[w] === 1;
  let entry = initials.find(inside);
  let prefix = [];
  let prefixSteps = [];
  if (entry === undefined) {
    const part = shortest(initials, () => true, inside);
    entry = part.pairs.at(-1);
    prefix = [part.start, ...part.pairs.slice(0, -1)];
    prefixSteps = part.steps;
  }
  const cycle = [entry];
  const cycleSteps = [];
  let missing = all;
  const sets = {
    meet: (w) => { missing &= ~maskOf(keys[w]); },
    done: () => missing === 0,
    wanted: (w) => (maskOf(keys[w]) & missing) !== 0,
  };
  const parts = cycleThrough(entry, sets, (from, goal) => shortest([from], inside, goal), (part) => part.pairs.at(-1));
  for (const part of parts) {
    cycle.push(...part.pairs);
    cycleSteps.push(...part.steps);
  }
  return { prefix: prefix.map((v) => keys[v]), cycle: cycle.map((v) => keys[v]), steps: [...prefixSteps, ...cycleSteps] };
}
