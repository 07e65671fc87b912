// Two questions the page answers exactly with a product: does the
// automaton accept this word (the automaton with the word's positions),
// and do two automata accept a common word (the two automata together).
// A product state is a pair; a product transition is a pair of transitions
// whose labels (or label and letter) some assignment satisfies at once; it
// is accepted under both conditions, as generalized Büchi over the union of
// the sets. Only the part reachable from the initial pairs is explored, on
// the fly (emptiness.js), up to a budget of pairs and of time; when that
// search cannot decide, the reachable part is built whole and read as the
// page reads an automaton. Past the budget the answer is "undecided", with
// the number of pairs explored, never a guess.
import { agree, counted } from "../common/words.js";
import { analyse } from "./acceptance.js";
import { Clock } from "./budget.js";
import { MAX_SETS, searchOnTheFly } from "./emptiness.js";
import { groupEdges } from "./model.js";
import { Numbers, Pairs } from "./pairs.js";
import { satisfy } from "./sat.js";
import { assignmentLetter, writeWord } from "./word.js";

/** @typedef {import("./word.js").Word} Word */

// The budget bounds the memory as well as the time: 2 million pairs take
// about 150 MB on the fly, and with 20 million transitions about 400 MB
// when the product is built whole.
const DEFAULT_BUDGET = { pairs: 2_000_000, transitions: 20_000_000, ms: 10_000 };

// A model's labels as numbers, one per distinct text: { of (per edge),
// texts (per number) }.
const labelNumbers = new WeakMap();
function labelsOf(model) {
  let numbered = labelNumbers.get(model);
  if (numbered === undefined) {
    const index = new Map();
    const texts = [];
    const of = new Uint32Array(model.edgeCount);
    for (let e = 0; e < model.edgeCount; e++) {
      let n = index.get(model.labels[e]);
      if (n === undefined) {
        n = texts.push(model.labels[e]) - 1;
        index.set(model.labels[e], n);
      }
      of[e] = n;
    }
    numbered = { of, texts };
    labelNumbers.set(model, numbered);
  }
  return numbered;
}

// Whether some assignment satisfies two compact formulas at once: those
// numbered x among `xs` and y among `ys`, each pair decided once (kept in
// an array while the pairs are few enough, the product's inner loop).
export function jointly(xs, ys) {
  const decide = (/** @type {number} */ x, /** @type {number} */ y) => satisfy(`&${xs[x]}${ys[y]}`);
  if (xs.length * ys.length <= 1 << 22) {
    const table = new Array(xs.length * ys.length).fill(null);
    return (/** @type {number} */ x, /** @type {number} */ y) => {
      const key = x * ys.length + y;
      return table[key] ?? (table[key] = decide(x, y));
    };
  }
  const cache = new Map();
  return (/** @type {number} */ x, /** @type {number} */ y) => {
    const key = x * ys.length + y;
    let result = cache.get(key);
    if (result === undefined) {
      result = decide(x, y);
      cache.set(key, result);
    }
    return result;
  };
}

// Builds the product whole from `initial` (keys), each key's successors
// given as searchOnTheFly's are (emptiness.js): `candidate(key, n, add)`
// calls add(targetKey, result, x, y) for each product transition whose
// result (a satisfy() result) is not unsat, x and y saying which
// transitions or letter it pairs. Returns the pairs explored past the
// budget (`clock` ticked once per candidate), else the product as a model
// for analyse() with its keys and each transition's x and y.
function explore({ initial, candidates, candidate, setsOf, setCount, budget, clock, keySpace }) {
  const { pairs, transitions } = budget;
  // The pairs seen, numbered in breadth-first order; each transition's
  // source and target pair, and what it pairs.
  const seen = new Pairs(keySpace);
  const keys = seen.keys;
  const [source, target, xs, ys] = [new Numbers(Uint32Array), new Numbers(Uint32Array), new Numbers(Uint32Array), new Numbers(Uint32Array)];
  const results = [];
  const node = (key) => {
    const v = seen.indexOf(key);
    return v === -1 ? seen.add(key) : v;
  };
  for (const key of initial) node(key);
  const initials = keys.length;
  let from = 0;
  const add = (key, result, x, y) => {
    source.push(from);
    target.push(node(key));
    xs.push(x);
    ys.push(y);
    results.push(result);
  };
  for (; from < keys.length; from++) {
    if (keys.length > pairs) return { explored: keys.length, over: counted(pairs, "pair") };
    if (results.length > transitions) return { explored: keys.length, over: counted(transitions, "transition") };
    const key = keys[from];
    const n = candidates(key);
    for (let k = 0; k < n; k++) {
      if (clock.tick(keys.length)) return { explored: keys.length, over: clock.said };
      candidate(key, k, add);
    }
  }
  const size = keys.length;
  const edgeCount = results.length;
  const edgeSource = source.items.subarray(0, edgeCount);
  const edgeTarget = target.items.subarray(0, edgeCount);
  const out = groupEdges(size, edgeSource);
  const into = groupEdges(size, edgeTarget);
  const filled = new Uint8Array(size);
  filled.fill(1, 0, initials);
  const model = {
    setCount, size, filled, tags: keys.map(setsOf), edgeCount, edgeSource, edgeTarget,
    outStart: out.start, outEdges: out.edges, inStart: into.start, inEdges: into.edges,
  };
  return { model, keys, results, xs: xs.items, ys: ys.items, explored: size };
}

// The sets of each state, `shift` added, as a product state carries them;
// one array for all the states that are in none.
function setsOf(model, shift = 0) {
  const none = [];
  return model.tags.map((tags) => {
    const sets = tags.filter((t) => t < model.setCount).map((t) => t + shift);
    return sets.length === 0 ? none : sets;
  });
}

// The same as bits, set s as bit s, for the search on the fly (which takes
// no more than MAX_SETS sets).
function masksOf(sets, setCount) {
  const masks = new Uint32Array(sets.length);
  if (setCount <= MAX_SETS) sets.forEach((list, v) => { for (const s of list) masks[v] |= 1 << s; });
  return masks;
}

// A run found, as the page shows it: the lasso's pairs and steps (see
// decide) mapped by `state(key)` and `step(x, y, result)`.
function runOf(lasso, state, step) {
  return {
    prefix: lasso.prefix.map(state),
    cycle: lasso.cycle.map(state),
    steps: lasso.steps.map((s) => step(s.x, s.y, s.result)),
  };
}

// Decides the product `question` (see explore): on the fly, and when that
// cannot decide (or `whole`), built whole and read, both within one
// budget: its pairs and transitions, and its time from now, or up to
// `deadline` (a performance.now() time) when one is given. Returns {
// answer } when it accepts nothing (`rejected`: the verdict for that) or
// cannot say, else { lasso: { prefix, cycle (keys; the cycle's first equal
// to its last), steps: { x, y, result } per transition, prefix then cycle
// }, explored }; `acyclic` with a rejection by the search on the fly that
// met no cycle. `clock`: a Clock (budget.js) of the caller's, for tests.
function decide(question, rejected, whole) {
  const budget = { ...DEFAULT_BUDGET, ...question.budget };
  const clock = question.clock ?? new Clock(budget.ms, question.progress, question.deadline);
  question = { ...question, budget, clock };
  const fast = whole ? null : searchOnTheFly(question);
  if (fast !== null) {
    if (fast.over !== undefined) return { answer: undecidedBy(fast) };
    if (fast.none !== undefined) {
      return { answer: { verdict: rejected, reason: fast.none, explored: fast.explored }, acyclic: fast.none === "no reachable cycle" };
    }
    return { lasso: fast.lasso, explored: fast.explored };
  }
  const product = explore(question);
  if (product.model === undefined) return { answer: undecidedBy(product) };
  const { verdict, reason, lasso } = analyse(product.model, product.results);
  const explored = product.explored;
  if (verdict === "none") return { answer: { verdict: rejected, reason, explored }, acyclic: reason === "no reachable cycle" };
  if (verdict === "undecided") return { answer: { verdict, reason, explored } };
  const { keys, results, xs, ys } = product;
  return {
    explored,
    lasso: {
      prefix: lasso.prefix.map((v) => keys[v]),
      cycle: lasso.cycle.map((v) => keys[v]),
      steps: lasso.edges.map((e) => ({ x: xs[e], y: ys[e], result: results[e] })),
    },
  };
}

const undecidedBy = (product) => ({
  verdict: "undecided",
  reason: `undecided: ${counted(product.explored, "pair")} explored, past the budget of ${product.over}` +
    (product.cycleFound ? " while the accepted cycle found was written out" : ""),
  explored: product.explored,
});

// Whether `model` accepts `word` (see word.js): some run reads, at each step,
// an assignment satisfying both the letter and the transition's label, and
// is accepted as the acceptance reading accepts runs. Returns { verdict:
// "accepted" | "not accepted" | "undecided", reason, explored, run: for
// "accepted", { prefix, cycle (state numbers; the cycle starts and ends at
// one state, at or after the word's cycle begins, and spans a whole number
// of its cycles), steps: { from, to, letter (its index in the word,
// prefix then cycle), label, assignment (a Map satisfying both) } } }.
// "not accepted" says why: the first letter no assignment satisfies, or
// the step past which no run reads the word, or that runs read it and none
// meets every set. `deadline`: a budget's end shared with other searches
// (see decide).
export function acceptsWord(model, /** @type {Word} */ word, { budget = {}, progress = null, whole = false, deadline = null, clock = null } = {}) {
  const letters = [...word.prefix, ...word.cycle];
  const length = letters.length;
  const next = (i) => (i + 1 < length ? i + 1 : word.prefix.length);
  const labels = labelsOf(model);
  const joint = jointly(letters, labels.texts);
  const sets = setsOf(model);
  const masks = masksOf(sets, model.setCount);
  const initial = [];
  for (let v = 0; v < model.size; v++) if (model.filled[v]) initial.push(v * length);
  const found = decide({
    initial,
    keySpace: model.size * length,
    setCount: model.setCount,
    setsOf: (key) => sets[Math.floor(key / length)],
    maskOf: (key) => masks[Math.floor(key / length)],
    budget,
    progress,
    deadline,
    clock,
    candidates: (key) => {
      const v = Math.floor(key / length);
      return model.outStart[v + 1] - model.outStart[v];
    },
    candidate: (key, n, add) => {
      const v = Math.floor(key / length);
      const i = key % length;
      const e = model.outEdges[model.outStart[v] + n];
      const result = joint(i, labels.of[e]);
      if (result.status !== "unsat") add(model.edgeTarget[e] * length + next(i), result, e, i);
    },
  }, "not accepted", whole);
  if (found.answer?.verdict === "not accepted" && found.answer.reason !== "no initial state") {
    const stopClock = clock ?? new Clock(DEFAULT_BUDGET.ms, null, deadline);
    const reason = found.acyclic ? whereRunsStop(model, word, letters, next, joint, labels, stopClock)
      : "runs read the whole word, but none meets every set";
    return { ...found.answer, reason };
  }
  if (found.answer) return found.answer;
  const lasso = found.lasso;
  const run = runOf(lasso, (key) => model.ids[Math.floor(key / length)], (e, i, result) => ({
    from: model.ids[model.edgeSource[e]], to: model.ids[model.edgeTarget[e]], letter: i, label: model.labels[e],
    assignment: result.assignment,
  }));
  return { verdict: "accepted", reason: "an accepted run", explored: found.explored, run };
}

// Where every run of `model` on `word` stops, when they all do (the
// product has no cycle), in words: the states the runs are in after the
// last step some run reads, and the letter no transition from them takes,
// or that no assignment satisfies. The step is found by reading the word
// with the set of states runs are in, step by step, which ends within as
// many steps as the product has pairs; past the budget, it is not said.
// `letters` and `next` are acceptsWord's: the word's letters, prefix then
// cycle, and the position after each.
function whereRunsStop(model, /** @type {Word} */ word, /** @type {string[]} */ letters, /** @type {(i: number) => number} */ next,
                       joint, labels, /** @type {Clock} */ clock) {
  const written = [...word.written.prefix, ...word.written.cycle];
  let states = [];
  for (let v = 0; v < model.size; v++) if (model.filled[v]) states.push(v);
  const seen = new Int32Array(model.size).fill(-1);
  for (let step = 0, i = 0; ; step++, i = next(i)) {
    const reached = [];
    for (const v of states) {
      for (let k = model.outStart[v]; k < model.outStart[v + 1]; k++) {
        if (clock.tick(step)) return "no run reads the whole word";
        const e = model.outEdges[k];
        const t = model.edgeTarget[e];
        if (seen[t] !== step && joint(i, labels.of[e]).status !== "unsat") {
          seen[t] = step;
          reached.push(t);
        }
      }
    }
    if (reached.length > 0) {
      states = reached;
      continue;
    }
    const letter = `the letter at step ${step + 1}, ${written[i]}`;
    if (satisfy(letters[i]).status === "unsat") return `${letter}, is satisfied by no assignment`;
    const from = `${agree(states.length, "state")} ${listed(states.map((v) => model.ids[v]).sort((x, y) => x - y))}`;
    return `${step === 0 ? "no run reads the first letter" : `no run reads the word past step ${step}`}: ` +
      `no transition from ${from} takes ${letter}`;
  }
}

// Numbers listed in words: "1, 4 and 7", the first ten and how many more.
function listed(/** @type {number[]} */ numbers) {
  const shown = numbers.slice(0, 10).map(String);
  if (numbers.length > 10) shown.push(`${(numbers.length - 10).toLocaleString("en")} more`);
  return shown.length === 1 ? shown[0] : `${shown.slice(0, -1).join(", ")} and ${shown.at(-1)}`;
}

// Whether `a` and `b` accept a common word. Returns { verdict: "common" |
// "none" | "undecided", reason, explored, and for "common": word (in the
// syntax word.js reads, each letter an assignment written as a conjunction
// of literals), runA and runB (each { prefix, cycle } of state numbers and
// steps: { from, to, label, letter, assignment }, the letter and the
// assignment the same text) }.
export function commonWord(a, b, { budget = {}, progress = null, whole = false } = {}) {
  const width = b.size;
  const [labelsA, labelsB] = [labelsOf(a), labelsOf(b)];
  const joint = jointly(labelsA.texts, labelsB.texts);
  const [setsA, setsB] = [setsOf(a), setsOf(b, a.setCount)];
  const setCount = a.setCount + b.setCount;
  const [masksA, masksB] = [masksOf(setsA, setCount), masksOf(setsB, setCount)];
  const initial = [];
  for (let v = 0; v < a.size; v++) {
    if (!a.filled[v]) continue;
    for (let w = 0; w < b.size; w++) if (b.filled[w]) initial.push(v * width + w);
  }
  const found = decide({
    initial,
    keySpace: a.size * b.size,
    setCount,
    setsOf: (key) => {
      const x = setsA[Math.floor(key / width)];
      const y = setsB[key % width];
      return y.length === 0 ? x : x.length === 0 ? y : [...x, ...y];
    },
    maskOf: (key) => masksA[Math.floor(key / width)] | masksB[key % width],
    budget,
    progress,
    // The pairs of A's transitions from v with B's from w, B's varying
    // fastest.
    candidates: (key) => {
      const v = Math.floor(key / width);
      const w = key % width;
      return (a.outStart[v + 1] - a.outStart[v]) * (b.outStart[w + 1] - b.outStart[w]);
    },
    candidate: (key, n, add) => {
      const v = Math.floor(key / width);
      const w = key % width;
      const fromB = b.outStart[w + 1] - b.outStart[w];
      const e = a.outEdges[a.outStart[v] + Math.floor(n / fromB)];
      const f = b.outEdges[b.outStart[w] + (n % fromB)];
      const result = joint(labelsA.of[e], labelsB.of[f]);
      if (result.status !== "unsat") add(a.edgeTarget[e] * width + b.edgeTarget[f], result, e, f);
    },
  }, "none", whole);
  if (found.answer) return found.answer;
  const lasso = found.lasso;
  const pair = (key) => [a.ids[Math.floor(key / width)], b.ids[key % width]];
  const run = runOf(lasso, pair, (e, f, result) => ({
    a: [a.ids[a.edgeSource[e]], a.ids[a.edgeTarget[e]], a.labels[e]],
    b: [b.ids[b.edgeSource[f]], b.ids[b.edgeTarget[f]], b.labels[f]],
    letter: assignmentLetter(result.assignment),
  }));
  const letters = run.steps.map((s) => s.letter);
  const cut = lasso.prefix.length;
  // Each automaton's run as the page lists it: its states, and each step's
  // transition with the letter read, which is the assignment taken.
  const runIn = (/** @type {0 | 1} */ side) => ({
    prefix: run.prefix.map((p) => p[side]),
    cycle: run.cycle.map((p) => p[side]),
    steps: run.steps.map((s) => {
      const [from, to, label] = side === 0 ? s.a : s.b;
      return { from, to, label, letter: s.letter, assignment: s.letter };
    }),
  });
  return {
    verdict: "common", reason: "a common accepted word", explored: found.explored,
    word: writeWord(letters.slice(0, cut), letters.slice(cut)),
    runA: runIn(0),
    runB: runIn(1),
  };
}
