import { test } from "node:test";
import assert from "node:assert/strict";

import { analyse, labelResults } from "../acceptance.js";
import { buildModel } from "../model.js";
import { evaluate } from "./formulas.mjs";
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
  const { prefix, cycle, edges, assignments } = result.lasso;
  const path = [...prefix, ...cycle];
  assert.ok(m.filled[path[0]], "starts at an initial state");
  assert.ok(cycle.length >= 2 && cycle[0] === cycle[cycle.length - 1], "the cycle closes");
  assert.equal(edges.length, path.length - 1);
  assert.equal(assignments.length, edges.length);
  edges.forEach((e, k) => {
    assert.equal(m.edgeSource[e], path[k]);
    assert.equal(m.edgeTarget[e], path[k + 1]);
    assert.equal(results[e].status, "sat");
    assert.ok(evaluate(m.labels[e], (n) => assignments[k].get(n) ?? false), `${m.labels[e]} under its assignment`);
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
  assert.deepEqual([...r.undecided], [1, 0, 1]);
  assert.match(r.warnings.join("\n"), /2 transitions' labels are too large to decide/);
  // An accepted cycle without them: accepted.
  r = analyse(m, [undecided, results[1], results[2]]);
  assert.equal(r.verdict, "some");
  assert.deepEqual(numbers(m, r.lasso.cycle), [1, 1]);
  // No accepted cycle even with them: not accepted.
  const n = buildModel(digraph('0[style=filled,label="0"];', '0->0[label="p0"];'), 1);
  assert.equal(analyse(n, [undecided]).verdict, "none");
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
