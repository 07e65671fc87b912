import { test } from "node:test";
import assert from "node:assert/strict";

import { circuitLimit, gateKey, MAX_VARIABLES } from "../worker/circuit.js";
import { applyKey, BDD_MAX_INPUTS, BDD_MAX_NODES, nodeKey } from "../worker/diagram.js";
import { formatAssignment, satisfy } from "../worker/sat.js";
import { solverStats } from "../worker/solver.js";
import { compile, evaluate, pigeonhole, propositions, randomLabel } from "./formulas.mjs";
import { seeded } from "./random.mjs";

// The counts before any label of this file is decided: those since the
// module was loaded.
const statsAtLoad = { ...solverStats };

// Every way of deciding: the truth table where it applies, the decision
// diagram, and the solver on every label.
const WAYS = [{}, { methods: ["diagram", "search"] }, { methods: ["search"] }];

// `result` is "sat" with an assignment that satisfies `label` whatever the
// propositions it leaves free are.
function assertSatisfies(label, result, random) {
  assert.equal(result.status, "sat", label);
  const occurring = new Set(propositions(label));
  for (const n of result.assignment.keys()) assert.ok(occurring.has(n), `${label}: p${n} does not occur`);
  for (let round = 0; round < 4; round++) {
    const free = new Map();
    const value = (n) => {
      if (result.assignment.has(n)) return result.assignment.get(n);
      if (!free.has(n)) free.set(n, random.chance(0.5));
      return free.get(n);
    };
    assert.ok(evaluate(label, value), `${label} under ${formatAssignment(result.assignment)}`);
  }
}

test("satisfy decides a table of labels", () => {
  const deep = 100000;
  const cases = [
    ["t", "sat"],
    ["f", "unsat"],
    ["p0", "sat", [[0, true]]],
    ["!p0", "sat", [[0, false]]],
    ["&p0!p0", "unsat"],
    ["& p0 ! p0", "unsat"],
    ["e p1 ! p1", "unsat"],
    ["ep1p1", "sat"],
    ["|p0!p0", "sat"],
    ["ip0p0", "sat"],
    ["!ip0p0", "unsat"],
    ["!i p3 e p3 p3", "unsat"],
    ["&ip1p2&p1!p2", "unsat"],
    ["&ep1p2&p1!p2", "unsat"],
    ["&!ep1p2&p1!p2", "sat", [[1, true], [2, false]]],
    ["!|&p0p1|!p0!p1", "unsat"],
    ["&&&&&&p0p1p2p3p4p5!p6", "sat", [[0, true], [1, true], [2, true], [3, true], [4, true], [5, true], [6, false]]],
    ["&&&&&&p0p1p2p3p4p5!p3", "unsat"],
    // Five propositions, satisfied by the first assignment alone (all false).
    ["&&&&!p0!p1!p2!p3!p4", "sat", [[0, false], [1, false], [2, false], [3, false], [4, false]]],
    ["&p-0!p0", "unsat"],
    ["&p+007!p7", "unsat"],
    ["& p\n+007 p 7", "sat", [[7, true]]],
    ["&p-2147483648!p2147483647", "sat", [[-2147483648, true], [2147483647, false]]],
    ["&p-2147483648!p-2147483648", "unsat"],
    ["&p-1!p1", "sat", [[-1, true], [1, false]]],
    ["&f p0", "unsat"],
    // Seven propositions, six of them under a `t` that folds them away: the
    // assignment names only what the label depends on.
    ["&p0|t&&&&&p1p2p3p4p5p6", "sat", [[0, true]]],
    // Blanks, as the input has them, anywhere between tokens and around the label.
    ["p0 ", "sat", [[0, true]]],
    [" \t\n\v\f\r!p0", "sat", [[0, false]]],
    ["& p\t1\n!\vp\f2\r", "sat", [[1, true], [2, false]]],
    ["e p1 \n ! p1 ", "unsat"],
    ["|t p0", "sat"],
    ["!!!!!!t", "sat", []],
    // Satisfiable only with both p3 and p4 decided: a search that left
    // two propositions open would read them false and break |p3p4.
    ["&&&&|p3!p3|p3p4|p4!p0|p4p3|!p0!p4", "sat"],
    [pigeonhole(5, 4), "unsat"],
    [pigeonhole(5, 5), "sat"],
    [`${"!".repeat(deep)}p0`, "sat", [[0, true]]],
    [`${"!".repeat(deep + 1)}p0`, "sat", [[0, false]]],
    [`${"&".repeat(deep)}${"p0".repeat(deep + 1)}`, "sat", [[0, true]]],
    [`${"&".repeat(deep)}${"p0".repeat(deep)}!p0`, "unsat"],
    [`${"&p0".repeat(deep)}!p0`, "unsat"],
    [`${"e".repeat(deep)}${Array.from({ length: deep + 1 }, (_, i) => `p${i}`).join("")}`, "sat"],
    [`${"|".repeat(deep)}${Array.from({ length: deep + 1 }, (_, i) => `&p${i}!p${i}`).join("")}`, "unsat"],
    [`${"i".repeat(deep)}${"p1".repeat(deep)}f`, "unsat"], // odd depths are t, even ones p1
  ];
  const random = seeded(3);
  for (const method of WAYS) {
    for (const [label, status, assignment] of cases) {
      const name = label.length > 40 ? `${label.slice(0, 40)}… (${label.length})` : label;
      const result = satisfy(label, method);
      assert.equal(result.status, status, `${name} ${JSON.stringify(method)}`);
      if (assignment !== undefined) assert.deepEqual([...result.assignment].sort((a, b) => a[0] - b[0]), assignment, name);
      if (status === "sat" && label.length < 2000) assertSatisfies(label, result, random);
    }
  }
});

test("satisfy says undecided at its limits and rejects what is not a formula", () => {
  assert.deepEqual(satisfy("&&p0p1&p2p3", { gates: 4, methods: ["search"] }), { status: "undecided", assignment: new Map(), reason: "label too large" });
  assert.equal(satisfy("&&p0p1&p2p3", { gates: 7, methods: ["search"] }).status, "sat");
  // The truth table builds no circuit: a label of at most five
  // propositions is decided whatever the gate limit.
  assert.equal(satisfy("&&p0p1&p2p3", { gates: 4 }).status, "sat");
  assert.deepEqual(satisfy(pigeonhole(6, 5), { conflicts: 3, methods: ["search"] }), { status: "undecided", assignment: new Map(), reason: "search too long" });
  // A chain of equivalences against a reordering of it: easy for the
  // diagram, exponential for resolution.
  const ps = Array.from({ length: 60 }, (_, i) => `p${i}`);
  const chain = (items) => items.slice(1).reduce((f, p) => `e${f}${p}`, items[0]);
  const parity = `!e${chain(ps)}${chain([...ps.filter((_, i) => i % 2 === 0), ...ps.filter((_, i) => i % 2 === 1)])}`;
  assert.equal(satisfy(parity).status, "unsat");
  // The diagram comes before the solver and needs none of its budget;
  // alone, it gives up at its own node limit.
  assert.equal(satisfy(parity, { visits: 100000 }).status, "unsat");
  assert.deepEqual(satisfy(parity, { methods: ["diagram"], bddNodes: 100 }), { status: "undecided", assignment: new Map(), reason: "no method given decides it" });
  assert.deepEqual(satisfy(parity, { methods: ["search"], visits: 100000 }), { status: "undecided", assignment: new Map(), reason: "search too long" });
  // Each method alone, and none that can decide: the text table holds at
  // most five propositions, the diagram its node limit.
  const none = { status: "undecided", assignment: new Map(), reason: "no method given decides it" };
  const six = "&&&&&p0p1p2p3p4!p5";
  const sixAssignment = new Map([[0, true], [1, true], [2, true], [3, true], [4, true], [5, false]]);
  assert.deepEqual(satisfy("&p0!p1", { methods: ["text table"] }), { status: "sat", assignment: new Map([[0, true], [1, false]]) });
  assert.deepEqual(satisfy(six, { methods: ["text table"] }), none);
  assert.deepEqual(satisfy(six, { methods: ["diagram"] }), { status: "sat", assignment: sixAssignment });
  assert.deepEqual(satisfy(six, { methods: ["diagram"], bddNodes: 2 }), none);
  assert.deepEqual(satisfy(six, { methods: [] }), none);
  for (const label of ["", " ", "&p0", "p", "p-", "p 1x", "x", "T", "tt", "!", "p2147483648", "p-2147483649", '"']) {
    assert.throws(() => satisfy(label), SyntaxError, JSON.stringify(label));
  }
  // The message quotes the label's first 40 characters and says where
  // reading stopped.
  for (const [label, message] of [
    ["", 'not a formula: "" at 0'],
    ["&p0", 'not a formula: "&p0" at 3'],
    ["&p0x", 'not a formula: "&p0x" at 3'],
    ["p 1x", 'not a formula: "p 1x" at 3'],
    ["p -", 'not a formula: "p -" at 3'],
    [`${"&".repeat(44)}p0x`, `not a formula: "${"&".repeat(40)}" at 46`],
  ]) {
    assert.throws(() => satisfy(label), { name: "SyntaxError", message }, JSON.stringify(label));
  }
});

test("satisfy agrees with all assignments on seeded random labels", () => {
  const random = seeded(29);
  const extremes = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 2147483647, -2147483648, 1000];
  for (let round = 0; round < 4000; round++) {
    const count = 1 + random.below(10);
    const numbers = [...extremes].sort(() => random.next() - 0.5).slice(0, count);
    const label = randomLabel(random, numbers, 1 + random.below(24), random.chance(0.3));
    const occurring = propositions(label);
    let satisfiable = false;
    for (let row = 0; row < 2 ** occurring.length && !satisfiable; row++) {
      const values = new Map(occurring.map((n, j) => [n, ((row >> j) & 1) === 1]));
      satisfiable = evaluate(label, (n) => values.get(n));
    }
    for (const method of WAYS) {
      const result = satisfy(label, method);
      if (satisfiable) assertSatisfies(label, result, random);
      else assert.equal(result.status, "unsat", label);
    }
  }
});

test("the solver agrees with all assignments on larger random labels, through restarts and rescalings", () => {
  // Restarts after every conflict or so, and activities rescaled at 2:
  // paths that labels this small would not take at the default tuning.
  const tuning = { methods: ["search"], restartBase: 1, activityLimit: 2 };
  const random = seeded(31);
  const before = { ...solverStats };
  // Random three-literal clauses near the threshold where half are
  // satisfiable, which take the solver the most conflicts, and formula trees.
  const clauses = (count, variables) => {
    const literal = () => `${random.chance(0.5) ? "!" : ""}p${random.below(variables)}`;
    const clause = () => `||${literal()}${literal()}${literal()}`;
    return "&".repeat(count - 1) + Array.from({ length: count }, clause).join("");
  };
  for (let round = 0; round < 300; round++) {
    const variables = 11 + random.below(6);
    const numbers = Array.from({ length: variables }, (_, i) => i);
    const label = round % 2 ? clauses(Math.round(variables * (3.8 + random.next())), variables)
      : randomLabel(random, numbers, 60 + random.below(141), random.chance(0.2));
    const occurring = propositions(label);
    const value = compile(label);
    let satisfiable = false;
    for (let row = 0; row < 2 ** occurring.length && !satisfiable; row++) {
      const values = new Map(occurring.map((n, j) => [n, ((row >> j) & 1) === 1]));
      satisfiable = value((n) => values.get(n));
    }
    for (const limits of [tuning, { methods: ["search"] }]) {
      const result = satisfy(label, limits);
      if (satisfiable) assertSatisfies(label, result, random);
      else assert.equal(result.status, "unsat", label);
    }
  }
  assert.ok(solverStats.searches >= before.searches + 500, `${solverStats.searches - before.searches} searches`);
  assert.ok(solverStats.conflicts >= before.conflicts + 500, `${solverStats.conflicts - before.conflicts} conflicts`);
  assert.ok(solverStats.restarts >= before.restarts + 100, `${solverStats.restarts - before.restarts} restarts`);
  assert.ok(solverStats.rescales >= before.rescales + 100, `${solverStats.rescales - before.rescales} rescalings`);
});

test("solverStats counts from the module's loading", () => {
  assert.deepEqual(statsAtLoad, { searches: 0, conflicts: 0, restarts: 0, rescales: 0 });
});

test("shared gates' keys stay exact up to the circuit's largest literal", () => {
  assert.equal(circuitLimit(2 ** 40), MAX_VARIABLES - 1);
  assert.equal(circuitLimit(10), 10);
  // The largest literals a circuit can have: those of its last variable.
  const top = 2 * circuitLimit(Infinity) + 1;
  const keys = [[top, top], [top - 1, top], [top, top - 1], [top - 1, top - 1], [0, top], [top, 0]].map(([x, y]) => gateKey(x, y));
  for (const key of keys) assert.ok(Number.isSafeInteger(key), String(key));
  assert.equal(new Set(keys).size, keys.length);
});

test("the decision diagram's keys stay exact and distinct up to its largest node and level", () => {
  // Each part at 0, 1, 2, half its largest and one below, its largest and
  // one below: every key a safe integer, and two keys equal only for the
  // same parts.
  const top = BDD_MAX_NODES;
  const half = (top + 1) / 2;
  const nodes = [0, 1, 2, half - 1, half, top - 1, top];
  const levels = [0, 1, 2, BDD_MAX_INPUTS - 2, BDD_MAX_INPUTS - 1];
  const seen = new Map();
  const distinct = (key, parts) => {
    assert.ok(Number.isSafeInteger(key), `${parts}: ${key}`);
    assert.ok(!seen.has(key), `${parts} and ${seen.get(key)} share the key ${key}`);
    seen.set(key, parts);
  };
  for (const level of levels) for (const lo of nodes) for (const hi of nodes) distinct(nodeKey(level, lo, hi), `node ${level} ${lo} ${hi}`);
  seen.clear();
  for (const op of [0, 1]) for (const x of nodes) for (const y of nodes) distinct(applyKey(op, x, y), `apply ${op} ${x} ${y}`);
});

test("formatAssignment lists the literals in ascending order", () => {
  assert.equal(formatAssignment(new Map()), "true");
  assert.equal(formatAssignment(new Map([[3, false], [0, true], [-2, false]])), "¬p-2 ∧ p0 ∧ ¬p3");
});
