import { test } from "node:test";
import assert from "node:assert/strict";

import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { analyse, labelResults } from "../worker/acceptance.js";
import { buildModel, components, overview } from "../worker/model.js";
import { satisfy } from "../worker/sat.js";
import { evaluate, pigeonhole } from "./formulas.mjs";
import { randomRecords, seeded, writeDot } from "./random.mjs";

const digraph = (...lines) => `digraph g {\n${lines.map((l) => l + "\n").join("")}}\n`;

// Reachability over the edges with a satisfiable label, by transitive
// closure: step[u][v] when v can follow u in one or more steps.
function closure(m, results) {
  const step = Array.from({ length: m.size }, () => new Array(m.size).fill(false));
  for (let e = 0; e < m.edgeCount; e++) if (results[e].status === "sat") step[m.edgeSource[e]][m.edgeTarget[e]] = true;
  for (let k = 0; k < m.size; k++)
    for (let u = 0; u < m.size; u++) if (step[u][k]) for (let v = 0; v < m.size; v++) if (step[k][v]) step[u][v] = true;
  return step;
}

// Brute force: the states from which an accepted run can go on forever,
// reached from an initial state: on a cycle whose strongly connected
// component holds a state of every set 0..n-1.
function bruteAccepting(m, results) {
  const step = closure(m, results);
  const initial = [...Array(m.size).keys()].filter((v) => m.filled[v]);
  const reached = (v) => initial.some((i) => i === v || step[i][v]);
  const mutual = (u, v) => u === v || (step[u][v] && step[v][u]);
  const accepting = [...Array(m.size).keys()].map((v) => {
    if (!reached(v) || !step[v][v]) return 0;
    for (let s = 0; s < m.setCount; s++) {
      if (![...Array(m.size).keys()].some((u) => mutual(u, v) && m.tags[u].includes(s))) return 0;
    }
    return 1;
  });
  return { accepting, step };
}

// Every property of an accepted lasso, checked without the code under test.
function checkLasso(m, results, result, step) {
  const { prefix, cycle, edges } = result.lasso;
  const path = [...prefix, ...cycle];
  assert.ok(m.filled[path[0]], "starts at an initial state");
  assert.ok(cycle.length >= 2 && cycle[0] === cycle[cycle.length - 1], "the cycle closes");
  assert.equal(edges.length, path.length - 1);
  edges.forEach((e, k) => {
    assert.equal(m.edgeSource[e], path[k]);
    assert.equal(m.edgeTarget[e], path[k + 1]);
    assert.equal(results[e].status, "sat");
    assert.ok(evaluate(m.labels[e], (n) => results[e].assignment.get(n) ?? false), `${m.labels[e]} under its assignment`);
  });
  for (const v of cycle) assert.ok(v === cycle[0] || (step[v][cycle[0]] && step[cycle[0]][v]), "one component");
  for (let s = 0; s < m.setCount; s++) assert.ok(cycle.some((v) => m.tags[v].includes(s)), `meets set ${s}`);
}

const numbers = (m, nodes) => nodes.map((v) => m.ids[v]);

test("analyse reads a table of small automata", () => {
  const cases = [
    { name: "no initial state", sets: 0, dot: digraph('0[label="0"];', '0->0[label="t"];'), verdict: "none", reason: "no initial state" },
    { name: "n = 0: any reachable cycle", sets: 0, dot: digraph('0[style=filled,label="0"];', '0->1[label="p0"];', '1[label="1"];', '1->0[label="!p1"];'), verdict: "some", prefix: [], cycle: [0, 1, 0] },
    { name: "n = 0 without a cycle", sets: 0, dot: digraph('0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1"];'), verdict: "none", reason: "no reachable cycle" },
    { name: "an unreachable cycle", sets: 0, dot: digraph('0[style=filled,label="0"];', '1[label="1"];', '1->1[label="t"];'), verdict: "none", reason: "no reachable cycle" },
    { name: "a self-loop on a state of the only set", sets: 1, dot: digraph('0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1\\n0"];', '1->1[label="t"];'), verdict: "some", prefix: [0], cycle: [1, 1] },
    {
      name: "a cycle through one set of two",
      sets: 2,
      dot: digraph('0[style=filled,label="0\\n0"];', '0->1[label="t"];', '1[label="1"];', '1->0[label="t"];'),
      verdict: "none",
      reason: "no reachable cycle meets every set",
    },
    {
      name: "two sets on one cycle, entered after a prefix",
      sets: 2,
      dot: digraph('5[style=filled,label="5"];', '5->0[label="t"];', '0[label="0\\n0"];', '0->1[label="t"];', '1[label="1"];', '1->2[label="t"];', '2[label="2\\n1"];', '2->0[label="t"];'),
      verdict: "some",
      prefix: [5],
      cycle: [0, 1, 2, 0],
    },
    {
      name: "the cycle only through an unsatisfiable edge",
      sets: 0,
      dot: digraph('0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1"];', '1->0[label="&p0!p0"];', '1->1[label="e p1 ! p1"];'),
      verdict: "none",
      reason: "no reachable cycle",
      unusable: [0, 1, 1],
    },
    {
      name: "duplicate records: the second makes it initial and adds the set",
      sets: 1,
      dot: digraph('3[label="3"];', '3->3[label="p2"];', '3[style=filled,label="3\\n0"];'),
      verdict: "some",
      prefix: [],
      cycle: [3, 3],
    },
    {
      name: "a tag >= n belongs to no set",
      sets: 1,
      dot: digraph('0[style=filled,label="0\\n1,7"];', '0->0[label="t"];'),
      verdict: "none",
      reason: "no reachable cycle meets every set",
      warning: /tags 1, 7 belong to no set: the header gives 1 acceptance set/,
    },
    {
      name: "the nearest accepting component, reached through an unsatisfiable edge only from afar",
      sets: 1,
      dot: digraph('0[style=filled,label="0"];', '0->1[label="f"];', '0->2[label="t"];', '1[label="1\\n0"];', '1->1[label="t"];', '2[label="2"];', '2->1[label="t"];'),
      verdict: "some",
      prefix: [0, 2],
      cycle: [1, 1],
    },
    { name: "an empty automaton", sets: 0, dot: digraph(), verdict: "none", reason: "no initial state" },
  ];
  for (const c of cases) {
    const m = buildModel(c.dot, c.sets);
    const results = labelResults(m);
    const result = analyse(m, results);
    assert.equal(result.verdict, c.verdict, c.name);
    if (c.reason) assert.equal(result.reason, c.reason, c.name);
    if (c.verdict === "some") {
      assert.equal(result.reason, "an accepted lasso", c.name);
      assert.deepEqual(numbers(m, result.lasso.prefix), c.prefix, c.name);
      assert.deepEqual(numbers(m, result.lasso.cycle), c.cycle, c.name);
      checkLasso(m, results, result, bruteAccepting(m, results).step);
    } else {
      assert.equal(result.lasso, null, c.name);
    }
    if (c.unusable) assert.deepEqual([...result.unusable], c.unusable, c.name);
    if (c.warning) assert.match(result.warnings.join("\n"), c.warning, c.name);
    else assert.deepEqual(result.warnings, [], c.name);
  }
});

test("analyse keeps undecided labels apart from decided ones", () => {
  const undecided = { status: "undecided", assignment: new Map(), reason: "label too large" };
  const m = buildModel(digraph('0[style=filled,label="0\\n0"];', '0->0[label="p0"];', '0->1[label="t"];', '1[label="1\\n0"];', '1->1[label="p1"];'), 1);
  const results = labelResults(m);
  // Only through undecided labels: not known.
  let r = analyse(m, [undecided, results[1], undecided]);
  assert.equal(r.verdict, "undecided");
  assert.equal(r.lasso, null);
  assert.deepEqual(r.warnings, ["2 transitions' labels could not be decided (label too large); they count as unknown"]);
  // An accepted cycle without them: accepted.
  r = analyse(m, [undecided, results[1], results[2]]);
  assert.equal(r.verdict, "some");
  assert.deepEqual(numbers(m, r.lasso.cycle), [1, 1]);
  // No accepted cycle even with them: not accepted.
  const n = buildModel(digraph('0[style=filled,label="0"];', '0->0[label="p0"];'), 1);
  assert.equal(analyse(n, [undecided]).verdict, "none");
});

test("analyse says which labels it could not decide, and why, and what that leaves of the verdict", () => {
  // One label the solver gives up on, on the only cycle: a self-loop on the
  // initial state, with no sets.
  const hard = pigeonhole(11, 10);
  const m = buildModel(digraph('0[style=filled,label="0"];', `0->0[label="${hard}"];`), 0);
  const results = labelResults(m);
  assert.deepEqual(results[0], satisfy(hard));
  assert.equal(results[0].reason, "search too long");
  const r = analyse(m, results);
  assert.deepEqual([r.verdict, r.reason], ["undecided", "every accepted cycle found needs a transition whose label is undecided"]);
  assert.deepEqual(r.warnings, ["1 transition's label could not be decided (search too long); it counts as unknown"]);
  // Two reasons, counted apart.
  const two = buildModel(digraph('0[style=filled,label="0"];', '0->0[label="p0"];', '0->0[label="p1"];', '0->0[label="p2"];'), 0);
  const tooLarge = { status: "undecided", assignment: new Map(), reason: "label too large" };
  const tooLong = { status: "undecided", assignment: new Map(), reason: "search too long" };
  assert.deepEqual(analyse(two, [tooLong, tooLarge, tooLong]).warnings, [
    "2 transitions' labels could not be decided (search too long); they count as unknown",
    "1 transition's label could not be decided (label too large); it counts as unknown",
  ]);
});

test("analyse warns word for word about tags that belong to no set", () => {
  const state = (tags) => `0[style=filled,label="0${tags.length ? `\\n${tags.join(",")}` : ""}"];`;
  const rows = [
    [1, [0, 5], "tag 5 belongs to no set: the header gives 1 acceptance set"],
    [0, [5], "tag 5 belongs to no set: the header gives 0 acceptance sets"],
    [2, [0, 1, 2], "tag 2 belongs to no set: the header gives 2 acceptance sets"],
    [0, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], "tags 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 belong to no set: the header gives 0 acceptance sets"],
    [1, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11],
     "tags 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 1 more belong to no set: the header gives 1 acceptance set"],
    [3, [0, 1, 2], null],
  ];
  // Listed in ascending order, whatever order the states give them in.
  const unordered = buildModel(digraph('0[style=filled,label="0\\n7"];', '0->1[label="t"];', '1[label="1\\n3"];'), 1);
  assert.deepEqual(analyse(unordered, labelResults(unordered)).warnings,
                   ["tags 3, 7 belong to no set: the header gives 1 acceptance set"]);
  for (const [sets, tags, warning] of rows) {
    const m = buildModel(digraph(state(tags), '0->0[label="t"];'), sets);
    assert.deepEqual(analyse(m, labelResults(m)).warnings, warning === null ? [] : [warning], `${sets} sets, tags ${tags}`);
  }
});

test("analyse counts the sets of a component numbered beyond 2^21 exactly", () => {
  // 2^21 states without transitions, each a component of its own, then an
  // initial state in both sets with a self-loop: its component is the
  // 2^21st, whose sets a key c·2^32 + t would have merged.
  const n = 2 ** 21 + 1;
  const last = n - 1;
  const model = {
    setCount: 2,
    size: n,
    ids: Float64Array.from({ length: n }, (_, i) => i),
    filled: new Uint8Array(n),
    tags: new Array(n).fill([]),
    edgeCount: 1,
    edgeSource: Uint32Array.of(last),
    edgeTarget: Uint32Array.of(last),
    labels: ["t"],
    outStart: new Uint32Array(n + 1),
    outEdges: Uint32Array.of(0),
    inStart: new Uint32Array(n + 1),
    inEdges: Uint32Array.of(0),
  };
  model.filled[last] = 1;
  model.tags[last] = [0, 1];
  model.outStart[n] = 1;
  model.inStart[n] = 1;
  assert.equal(components(model).of[last], 2 ** 21);
  const r = analyse(model, labelResults(model));
  assert.equal(r.verdict, "some");
  assert.deepEqual([r.lasso.prefix, r.lasso.cycle], [[], [last, last]]);
});

test("labelResults decides each distinct label once", () => {
  const m = buildModel(digraph('0[label="0"];', '0->0[label="&p0p1"];', '0->0[label="&p0p1"];', '0->0[label="f"];'));
  const cache = new Map();
  const results = labelResults(m, {}, cache);
  assert.equal(results[0], results[1]);
  assert.equal(cache.size, 2);
  assert.equal(labelResults(m, {}, cache)[0], results[0]);
});

test("seeded random automata agree with brute force", () => {
  const random = seeded(41);
  const labels = ["t", "f", "p0", "!p0", "&p0!p0", "&p0p1", "|p1!p1", "e p1 ! p1", "i p0 & p0 ! p0", "&!p1p2"];
  let accepted = 0;
  for (let round = 0; round < 4000; round++) {
    const records = randomRecords(random, { maxStates: 8, maxTags: 3, label: (r) => labels[r.below(labels.length)], edgeChance: random.next() * 0.5 });
    const m = buildModel(writeDot(records), random.below(4));
    const results = labelResults(m);
    const result = analyse(m, results);
    const brute = bruteAccepting(m, results);
    assert.deepEqual([...result.accepting], brute.accepting);
    assert.equal(result.verdict, brute.accepting.includes(1) ? "some" : "none");
    if (result.verdict === "some") {
      accepted++;
      checkLasso(m, results, result, brute.step);
    } else {
      assert.equal(result.lasso, null);
    }
    for (let e = 0; e < m.edgeCount; e++) assert.equal(result.unusable[e], results[e].status === "unsat" ? 1 : 0);
  }
  // Both verdicts are well represented.
  assert.ok(accepted > 400 && accepted < 3600, `${accepted} accepted`);
});

// The converter's own output for the real automata of cpp-tests/corpus (their
// golden graphs), with the header's set count from each input.
test("the model and the reading of every real automaton agree with brute force", () => {
  const corpus = fileURLToPath(new URL("../../cpp-tests/corpus", import.meta.url));
  const names = readdirSync(corpus).filter((f) => f.endsWith(".dot"));
  assert.ok(names.length >= 5, `${names.length} automata in ${corpus}`);
  for (const name of names) {
    const dot = readFileSync(join(corpus, name), "utf8");
    const header = /^\s*(\d+)\s+(\d+)/.exec(readFileSync(join(corpus, name.replace(/\.dot$/, ".txt")), "utf8"));
    const m = buildModel(dot, Number(header[2]));
    const nodes = dot.split("\n").filter((line) => /^\d+\[/.test(line));
    const o = overview(m);
    assert.equal(o.states, new Set(nodes.map((line) => line.split("[")[0])).size, name);
    assert.equal(o.states, Number(header[1]), name);
    assert.equal(o.transitions, dot.split("\n").filter((line) => line.includes("->")).length, name);
    assert.equal(o.filled, nodes.filter((line) => line.includes("style=filled")).length, name);
    const results = labelResults(m);
    const result = analyse(m, results);
    const brute = bruteAccepting(m, results);
    assert.deepEqual([...result.accepting], brute.accepting, name);
    // Each is a translator's automaton for a satisfiable formula.
    assert.equal(result.verdict, "some", name);
    checkLasso(m, results, result, brute.step);
    assert.deepEqual(result.warnings, [], name);
  }
});
