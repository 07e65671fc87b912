import { test } from "node:test";
import assert from "node:assert/strict";

import { KeyIndex, Numbers, Pairs } from "../worker/pairs.js";
import { buildModel } from "../worker/model.js";
import { acceptsWord, commonWord, jointly } from "../worker/product.js";
import { assignmentLetter, readWord, WordError } from "../worker/word.js";
import { compile, pigeonhole, randomLabel } from "./formulas.mjs";
import { randomRecords, seeded, writeDot } from "./random.mjs";

const digraph = (...lines) => `digraph g {\n${lines.map((l) => l + "\n").join("")}}\n`;

test("readWord reads letters by precedence, and says where a word goes wrong and what it expected", () => {
  const words = [
    ["cycle{p0}", [], ["p0"]],
    ["p0 & !p1; p1 | p2; cycle{true; false}", ["&p0!p1", "|p1p2"], ["t", "f"]],
    [" p0 ;cycle { 1 ; 0 } ", ["p0"], ["t", "f"]],
    // ! before & before ^ before | before -> (to the right) before <->.
    ["cycle{!p0 & p1}", [], ["&!p0p1"]],
    ["cycle{p0 | p1 & p2}", [], ["|p0&p1p2"]],
    ["cycle{p0 ^ p1 & p2}", [], ["!ep0&p1p2"]],
    ["cycle{p0 | p1 ^ p2}", [], ["|p0!ep1p2"]],
    ["cycle{p0 -> p1 -> p2}", [], ["ip0ip1p2"]],
    ["cycle{p0 | p1 -> p2}", [], ["i|p0p1p2"]],
    ["cycle{p0 <-> p1 -> p2}", [], ["ep0ip1p2"]],
    ["cycle{p0 <-> p1 <-> p2}", [], ["eep0p1p2"]],
    ["cycle{!(p0 | p1) & p2}", [], ["&!|p0p1p2"]],
    ["cycle{p-1 & p2147483647}", [], ["&p-1p2147483647"]],
    ["cycle{p-2147483648}", [], ["p-2147483648"]],
    // Operators of one level group to the left, -> to the right.
    ["cycle{p0 | p1 | p2}", [], ["||p0p1p2"]],
    ["cycle{p0 & p1 & p2}", [], ["&&p0p1p2"]],
    ["cycle{p0 ^ p1 ^ p2}", [], ["!e!ep0p1p2"]],
  ];
  for (const [text, prefix, cycle] of words) {
    const word = readWord(text);
    assert.deepEqual([word.prefix, word.cycle], [prefix, cycle], text);
  }
  assert.deepEqual(readWord("p0 &  p1 ; cycle{ p2 }").written, { prefix: ["p0 &  p1"], cycle: ["p2"] });
  // A common word's letter: the assignment's literals in ascending order.
  assert.equal(assignmentLetter(new Map([[12, true], [-1, false], [3, true]])), "!p-1 & p3 & p12");
  assert.equal(assignmentLetter(new Map()), "true");
  // Letters of any depth, read without recursion, and decided.
  const n = 100_000;
  const deep = [
    [`cycle{${"!".repeat(n)}p0}`, `${"!".repeat(n)}p0`, "accepted"],
    [`cycle{${"!".repeat(n + 1)}p0}`, `${"!".repeat(n + 1)}p0`, "not accepted"],
    [`cycle{${"p0 -> ".repeat(n)}p1}`, `${"ip0".repeat(n)}p1`, "accepted"],
    [`cycle{${"(".repeat(n)}p0 & !p0${")".repeat(n)}}`, "&p0!p0", "not accepted"],
    [`cycle{${"!(".repeat(n)}true${")".repeat(n)}}`, `${"!".repeat(n)}t`, "accepted"],
  ];
  const loop = buildModel(digraph('0[style=filled,label="0\\n0"];', '0->0[label="p0"];'), 1);
  for (const [text, compact, verdict] of deep) {
    const word = readWord(text);
    assert.equal(word.cycle[0], compact, text.slice(0, 20));
    assert.equal(acceptsWord(loop, word).verdict, verdict, text.slice(0, 20));
  }
  const errors = [
    ["p0 &; cycle{p1}", 5, "a letter: a proposition (p0, p1, …), true, false, 1, 0, ! or (, not ';'"],
    ["p0; p1", 7, "an operator or ';' after the letter, not the end of the word"],
    ["p0;", 4, "the next letter, or cycle{…} for the word's cycle, not the end of the word"],
    ["", 1, "a letter, or cycle{…} for the word's cycle, not the end of the word"],
    ["cycle{}", 7, "a letter: a proposition (p0, p1, …), true, false, 1, 0, ! or (, not '}'"],
    ["cycle{p0 ++ p1}", 10, "an operator, ';' or '}', not '+'"],
    ["q7; cycle{p0}", 1, "a proposition p0, p1, …, not the unknown name q7"],
    ["cycle{p0 & q7}", 12, "a proposition p0, p1, …, not the unknown name q7"],
    ["cycle p0", 7, "'{' after cycle, not 'p0'"],
    ["cycle{p0};", 10, "the end of the word after the cycle's '}', not ';'"],
    ["cycle{(p0 | p1}", 15, "an operator or ')', not '}'"],
    ["cycle{p2147483648}", 7, "a proposition number in the 32-bit signed range"],
    ["cycle{p-2147483649}", 7, "a proposition number in the 32-bit signed range"],
    ["é; cycle{p0}", 1, "a letter: a proposition (p0, p1, …), true, false, 1, 0, ! or (, not 'é'"],
    ["p0 é; cycle{p0}", 4, "an operator or ';' after the letter, not 'é'"],
    ["cycle{p0 x}", 10, "an operator, ';' or '}', not 'x'"],
    ["cycle{p0} x", 11, "the end of the word after the cycle's '}', not 'x'"],
    ["cycle{p0 & (p1 | x)}", 18, "a proposition p0, p1, …, not the unknown name x"],
    ["cycle{p0 p1}", 10, "an operator, ';' or '}', not 'p1'"],
    ["cycle{!}", 8, "a letter: a proposition (p0, p1, …), true, false, 1, 0, ! or (, not '}'"],
    ["cycle{(p0))}", 11, "an operator, ';' or '}', not ')'"],
    ["cycle{p0 -> }", 13, "a letter: a proposition (p0, p1, …), true, false, 1, 0, ! or (, not '}'"],
  ];
  for (const [text, column, expected] of errors) {
    assert.throws(() => readWord(text), (error) => error instanceof WordError && error.column === column && error.expected === expected,
                  `${text}: ${(() => { try { readWord(text); return "read"; } catch (e) { return e.message; } })()}`);
  }
});

// 0 --p0--> 1, 1 --t--> 1 with 1 in set 0; 0 --!p0--> 2, 2 --p1--> 2 with 2 in no set.
const SMALL = buildModel(digraph(
  '0[style=filled,label="0"];', '0->1[label="p0"];', '0->2[label="!p0"];',
  '1[label="1\\n0"];', '1->1[label="t"];', '2[label="2"];', '2->2[label="p1"];',
), 1);

test("acceptsWord decides a table of words on a small automaton", () => {
  const rows = [
    ["p0; cycle{true}", "accepted", [0], [1, 1]],
    ["cycle{p0}", "accepted", [0], [1, 1]],
    ["!p0; cycle{p1}", "not accepted"],
    ["p0 & !p0; cycle{true}", "not accepted"],
    ["cycle{!p0}", "not accepted"],
    ["p0 | p1; p1; cycle{p2; !p2}", "accepted", [0, 1], [1, 1, 1]],
  ];
  for (const [text, verdict, prefix, cycle] of rows) {
    const result = acceptsWord(SMALL, readWord(text));
    assert.equal(result.verdict, verdict, text);
    if (verdict === "accepted") assert.deepEqual([result.run.prefix, result.run.cycle], [prefix, cycle], text);
  }
  // The run's cycle starts where the word's does, and spans whole cycles of it.
  const two = acceptsWord(SMALL, readWord("p0 | p1; p1; cycle{p2; !p2}"));
  assert.deepEqual(two.run.steps.map((s) => s.letter), [0, 1, 2, 3]);
  // Past the budget: undecided, with the pairs explored, on the fly and
  // built whole.
  const over = acceptsWord(SMALL, readWord("cycle{true}"), { budget: { pairs: 1 } });
  assert.deepEqual([over.verdict, over.reason], ["undecided", "undecided: 2 pairs explored, past the budget of 1 pair"]);
  const overWhole = acceptsWord(SMALL, readWord("cycle{true}"), { budget: { pairs: 1 }, whole: true });
  assert.deepEqual([overWhole.verdict, overWhole.reason], ["undecided", "undecided: 3 pairs explored, past the budget of 1 pair"]);
});

test("the search's index of pairs finds every key it was given, below its key space, and no other", () => {
  const random = seeded(61);
  // Per key space (the table holds 32-bit keys up to 2^31, else doubles):
  // keys that share their low or their high 32 bits, the largest, and
  // random ones, enough to grow the table many times.
  const cases = [
    [2 ** 53, [0, 1, 2 ** 31, 2 ** 32 - 1, 2 ** 32, 2 ** 32 + 1, 2 ** 33 + 1, 2 ** 53 - 1, 2 ** 53 - 2 ** 32, 2 ** 52 + 1],
     () => random.below(2 ** 20) * 2 ** 32 + random.below(2 ** 32), [2, 2 ** 32 + 2, 2 ** 53 - 3]],
    [2 ** 32, [0, 2 ** 31 - 1, 2 ** 31, 2 ** 32 - 1], () => random.below(2 ** 32), [2 ** 31 + 1, 2 ** 32 - 2]],
    [2 ** 31, [0, 1, 2 ** 31 - 1, 2 ** 30], () => random.below(2 ** 31), [2 ** 31 - 2, 5]],
  ];
  for (const [keySpace, special, randomKey, absent] of cases) {
    const index = new KeyIndex(keySpace);
    const given = new Map();
    const keys = [...special];
    for (let k = 0; k < 50000; k++) keys.push(randomKey(), random.below(1 << 16));
    for (const key of keys) {
      if (given.has(key)) continue;
      assert.equal(index.get(key), -1, `${key} before it was added (key space ${keySpace})`);
      index.add(key, given.size);
      given.set(key, given.size);
    }
    for (const [key, value] of given) assert.equal(index.get(key), value, `${key} (key space ${keySpace})`);
    for (const key of absent) if (!given.has(key)) assert.equal(index.get(key), -1, `${key} (key space ${keySpace})`);
  }
});

test("the search on the fly stops at the first accepted cycle, and hands a pairing it cannot decide to the product built whole", () => {
  // 0 loops in set 0, and leads into a chain of 2,000 states.
  const chain = ['0[style=filled,label="0\\n0"];', '0->0[label="t"];', '0->1[label="t"];'];
  for (let v = 1; v <= 2000; v++) chain.push(`${v}[label="${v}"];`, `${v}->${Math.min(v + 1, 2000)}[label="t"];`);
  const long = buildModel(digraph(...chain), 1);
  const fast = acceptsWord(long, readWord("cycle{true}"));
  assert.deepEqual([fast.verdict, fast.explored, fast.run.cycle], ["accepted", 1, [0, 0]]);
  assert.equal(acceptsWord(long, readWord("cycle{true}"), { whole: true }).explored, 2001);
  // Accepting nothing, on the fly and built whole, with the reason the
  // word gives: a letter no assignment satisfies, the step past which no
  // run reads it (from which states, on which letter), or runs that read
  // it all and meet no set.
  const rows = [
    ["cycle{p0}", "no run reads the word past step 1: no transition from state 1 takes the letter at step 2, p0"],
    ["!p0; !p0; p0 & p1; cycle{p0}", "no run reads the word past step 3: no transition from state 1 takes the letter at step 4, p0"],
    ["cycle{p0 & !p0}", "the letter at step 1, p0 & !p0, is satisfied by no assignment"],
    ["!p0; cycle{!p0; p0 & !p0}", "the letter at step 3, p0 & !p0, is satisfied by no assignment"],
    ["!p0; cycle{!p0; !p0; p0; true}", "no run reads the word past step 4: no transition from state 1 takes the letter at step 5, true"],
    ["cycle{!p0}", "runs read the whole word, but none meets every set"],
  ];
  const small = buildModel(digraph('0[style=filled,label="0"];', '0->1[label="p0"];', '0->0[label="!p0"];', '1[label="1\\n0"];'), 1);
  for (const [text, reason] of rows) {
    for (const whole of [false, true]) {
      const got = acceptsWord(small, readWord(text), { whole });
      assert.deepEqual([got.verdict, got.reason], ["not accepted", reason], `${text}${whole ? ", built whole" : ""}`);
    }
  }
  // The states the runs stop in, listed; the first letter read by none.
  const fan = buildModel(digraph('0[style=filled,label="0"];', '3[style=filled,label="3"];',
                                 ...Array.from({ length: 12 }, (_, i) => `0->${i + 10}[label="t"];`)), 0);
  assert.equal(acceptsWord(fan, readWord("true; cycle{true}")).reason,
               "no run reads the word past step 1: no transition from states 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 and 2 more " +
               "takes the letter at step 2, true");
  // Ten, reached in descending order: all listed, ascending.
  const ten = buildModel(digraph('0[style=filled,label="0"];', ...Array.from({ length: 10 }, (_, i) => `0->${19 - i}[label="t"];`)), 0);
  assert.equal(acceptsWord(ten, readWord("true; cycle{true}")).reason,
               "no run reads the word past step 1: no transition from states 10, 11, 12, 13, 14, 15, 16, 17, 18 and 19 " +
               "takes the letter at step 2, true");
  assert.equal(acceptsWord(buildModel(digraph('0[style=filled,label="0"];', '0->0[label="p1"];')), readWord("cycle{!p1}")).reason,
               "no run reads the first letter: no transition from state 0 takes the letter at step 1, !p1");
  assert.equal(acceptsWord(buildModel(digraph('0[label="0"];', '0->0[label="t"];')), readWord("cycle{true}")).reason, "no initial state");
  // A label the solver gives up on: only the product built whole can say
  // that every accepted cycle needs it.
  const hard = buildModel(digraph('0[style=filled,label="0"];', `0->0[label="${pigeonhole(11, 10)}"];`));
  const got = acceptsWord(hard, readWord("cycle{true}"));
  assert.deepEqual([got.verdict, got.reason], ["undecided", "every accepted cycle found needs a transition whose label is undecided"]);
});

test("commonWord decides a table of pairs, and its word is accepted by both", () => {
  const always = (p) => buildModel(digraph('0[style=filled,label="0\\n0"];', `0->0[label="${p}"];`), 1);
  const rows = [
    [always("p0"), always("!p0"), "none", "no reachable cycle"],
    [always("p0"), always("p1"), "common", "cycle{p0 & p1}"],
    [always("p0"), always("t"), "common", "cycle{p0}"],
    // Labels that name no proposition: a letter all the same.
    [always("t"), always("t"), "common", "cycle{true}"],
    [always("p0"), SMALL, "common", "p0; cycle{p0}"],
    [always("!p0"), SMALL, "none", "no reachable cycle meets every set"],
    // No initial state in one of them.
    [always("p0"), buildModel(digraph('0[label="0"];', '0->0[label="t"];')), "none", "no initial state"],
  ];
  for (const [a, b, verdict, word] of rows) {
    const result = commonWord(a, b);
    assert.equal(result.verdict, verdict, word);
    if (verdict === "none") assert.equal(result.reason, word);
    if (verdict === "common") {
      assert.equal(result.word, word);
      for (const model of [a, b]) assert.equal(acceptsWord(model, readWord(result.word)).verdict, "accepted", word);
    }
  }
});

// Brute force: the product's transitions by trying all assignments of
// p0..p2 (the tests' labels and letters use no others), its accepting
// nodes by transitive closure.
function bruteAccepts(nodes, initial, successors, sets, setCount) {
  const index = new Map(nodes.map((n, i) => [n, i]));
  const n = nodes.length;
  const step = Array.from({ length: n }, () => new Array(n).fill(false));
  nodes.forEach((node, i) => { for (const to of successors(node)) step[i][index.get(to)] = true; });
  for (let k = 0; k < n; k++) for (let u = 0; u < n; u++) if (step[u][k]) for (let v = 0; v < n; v++) if (step[k][v]) step[u][v] = true;
  const starts = initial.map((node) => index.get(node));
  for (let v = 0; v < n; v++) {
    if (!starts.some((s) => s === v || step[s][v]) || !step[v][v]) continue;
    const component = [...Array(n).keys()].filter((u) => u === v || (step[u][v] && step[v][u]));
    let all = true;
    for (let s = 0; s < setCount && all; s++) all = component.some((u) => sets(nodes[u]).includes(s));
    if (all) return true;
  }
  return false;
}

const ASSIGNMENTS = Array.from({ length: 8 }, (_, row) => (p) => ((row >> p) & 1) === 1);
const together = (x, y) => ASSIGNMENTS.some((value) => compile(x)(value) && compile(y)(value));

function randomModel(random) {
  const label = (r) => randomLabel(r, [0, 1, 2], 1 + r.below(4));
  const records = randomRecords(random, { maxStates: 4, maxTags: 2, label, edgeChance: 0.25 + random.next() * 0.3 });
  return buildModel(writeDot(records), random.below(3));
}

function randomWord(random) {
  const letter = () => {
    const l = randomLabel(random, [0, 1, 2], 1 + random.below(3)).replace(/i/g, "&").replace(/e/g, "|");
    return compileText(l);
  };
  const prefix = Array.from({ length: random.below(3) }, letter);
  const cycle = Array.from({ length: 1 + random.below(3) }, letter);
  return `${prefix.map((l) => `${l}; `).join("")}cycle{${cycle.join("; ")}}`;
}

// A compact formula of t, f, p, !, &, | written in the word syntax.
function compileText(compact) {
  let at = 0;
  const read = () => {
    const c = compact[at++];
    if (c === "t") return "true";
    if (c === "f") return "false";
    if (c === "p") {
      const m = /^-?\d+/.exec(compact.slice(at));
      at += m[0].length;
      return `p${m[0]}`;
    }
    if (c === "!") return `!(${read()})`;
    const x = read();
    const y = read();
    return `(${x} ${c} ${y})`;
  };
  return read();
}

const setsOf = (m, v, shift = 0) => m.tags[v].filter((t) => t < m.setCount).map((t) => t + shift);

// Every property of a word's run, checked without the code under test.
function checkRun(m, word, run) {
  const letters = [...word.prefix, ...word.cycle];
  const states = [...run.prefix, ...run.cycle];
  assert.ok(m.filled[m.indexOf(states[0])], "starts at an initial state");
  assert.equal(run.cycle[0], run.cycle.at(-1), "the cycle closes");
  assert.equal(run.steps.length, states.length - 1);
  run.steps.forEach((s, k) => {
    assert.deepEqual([s.from, s.to], [states[k], states[k + 1]]);
    const value = (p) => s.assignment.get(p) ?? false;
    assert.ok(compile(s.label)(value) && compile(letters[s.letter])(value), `step ${k}: label and letter under its assignment`);
    const expected = k < word.prefix.length ? k : word.prefix.length + ((k - word.prefix.length) % word.cycle.length);
    assert.equal(s.letter, expected, `step ${k} reads the word's letter ${expected}`);
  });
  const cycleSteps = run.cycle.length - 1;
  assert.ok(run.prefix.length >= word.prefix.length, "the cycle starts in the word's cycle");
  assert.equal(cycleSteps % word.cycle.length, 0, "the cycle spans whole cycles of the word");
  const met = new Set(run.cycle.flatMap((q) => setsOf(m, m.indexOf(q))));
  for (let s = 0; s < m.setCount; s++) assert.ok(met.has(s), `the cycle meets set ${s}`);
}

test("acceptsWord agrees with brute force on seeded random automata and words, and every run holds", () => {
  const random = seeded(53);
  let accepted = 0;
  for (let round = 0; round < 1500; round++) {
    const m = randomModel(random);
    const text = randomWord(random);
    const word = readWord(text);
    const letters = [...word.prefix, ...word.cycle];
    const length = letters.length;
    const next = (i) => (i + 1 < length ? i + 1 : word.prefix.length);
    const nodes = [];
    for (let v = 0; v < m.size; v++) for (let i = 0; i < length; i++) nodes.push(v * length + i);
    const successors = (node) => {
      const v = Math.floor(node / length);
      const i = node % length;
      const out = [];
      for (let e = 0; e < m.edgeCount; e++) {
        if (m.edgeSource[e] === v && together(m.labels[e], letters[i])) out.push(m.edgeTarget[e] * length + next(i));
      }
      return out;
    };
    const initial = [...Array(m.size).keys()].filter((v) => m.filled[v]).map((v) => v * length);
    const expected = bruteAccepts(nodes, initial, successors, (node) => setsOf(m, Math.floor(node / length)), m.setCount);
    for (const whole of [false, true]) {
      const result = acceptsWord(m, word, { whole });
      assert.equal(result.verdict, expected ? "accepted" : "not accepted", `${text}, built whole: ${whole}`);
      if (expected) checkRun(m, word, result.run);
    }
    if (expected) accepted++;
  }
  assert.ok(accepted > 150 && accepted < 1350, `${accepted} accepted`);
});

test("commonWord agrees with brute force on seeded random pairs, and every common word is accepted by both", () => {
  const random = seeded(59);
  let common = 0;
  for (let round = 0; round < 1000; round++) {
    const a = randomModel(random);
    const b = randomModel(random);
    const width = b.size;
    const nodes = [];
    for (let v = 0; v < a.size; v++) for (let w = 0; w < b.size; w++) nodes.push(v * width + w);
    const successors = (node) => {
      const v = Math.floor(node / width);
      const w = node % width;
      const out = [];
      for (let e = 0; e < a.edgeCount; e++) {
        if (a.edgeSource[e] !== v) continue;
        for (let f = 0; f < b.edgeCount; f++) {
          if (b.edgeSource[f] === w && together(a.labels[e], b.labels[f])) out.push(a.edgeTarget[e] * width + b.edgeTarget[f]);
        }
      }
      return out;
    };
    const initial = nodes.filter((node) => a.filled[Math.floor(node / width)] && b.filled[node % width]);
    const sets = (node) => [...setsOf(a, Math.floor(node / width)), ...setsOf(b, node % width, a.setCount)];
    const expected = bruteAccepts(nodes, initial, successors, sets, a.setCount + b.setCount);
    for (const whole of [false, true]) {
      const result = commonWord(a, b, { whole });
      assert.equal(result.verdict, expected ? "common" : "none", `built whole: ${whole}`);
      if (!expected) continue;
      const word = readWord(result.word);
      for (const [model, run] of [[a, result.runA], [b, result.runB]]) {
        const accepted = acceptsWord(model, word);
        assert.equal(accepted.verdict, "accepted", result.word);
        checkRun(model, word, accepted.run);
        // The run listed is the automaton's own: from an initial state,
        // along its transitions, round a cycle.
        assert.equal(run.cycle[0], run.cycle.at(-1));
        assert.ok(model.filled[model.indexOf([...run.prefix, ...run.cycle][0])], "starts at an initial state");
        const along = [...run.prefix, ...run.cycle];
        const letters = [...word.written.prefix, ...word.written.cycle];
        assert.equal(run.steps.length, along.length - 1);
        run.steps.forEach((step, k) => {
          assert.deepEqual([step.from, step.to], [along[k], along[k + 1]], `step ${k}`);
          const [from, to] = [model.indexOf(step.from), model.indexOf(step.to)];
          assert.ok(Array.from(model.edgeSource).some((v, e) => v === from && model.edgeTarget[e] === to && model.labels[e] === step.label),
                    `${step.from} -> ${step.to} on ${step.label}`);
          assert.deepEqual([step.letter, step.assignment], [letters[k], letters[k]], `step ${k}'s letter`);
        });
      }
    }
    if (expected) common++;
  }
  assert.ok(common > 25 && common < 900, `${common} common`);
});

// A ring of `ring` states, 0 -> 1 -> ... -> 0 on `label(i)`, inside
// `size` states; state 0 initial, and in set 0 when `accepting`, of
// `sets` sets.
function ringModel(size, ring, { label = () => "t", accepting = true, sets = 1 } = {}) {
  const lines = [];
  for (let v = 0; v < size; v++) {
    lines.push(`${v}[${v === 0 ? "style=filled," : ""}label="${v}${v === 0 && accepting ? "\\n0" : ""}"];`);
    if (v < ring) lines.push(`${v}->${(v + 1) % ring}[label="${label(v)}"];`);
  }
  return buildModel(digraph(...lines), sets);
}

test("the search's arrays and index past their first sizes, with the answers that depend on them", () => {
  // The growable arrays keep their contents as they grow.
  for (const Type of [Int32Array, Uint8Array, Float64Array]) {
    const numbers = new Numbers(Type);
    for (let k = 0; k < 5000; k++) numbers.push(k % 251);
    assert.equal(numbers.length, 5000);
    assert.ok(numbers.items.subarray(0, 5000).every((x, k) => x === k % 251), Type.name);
  }
  // The pairs seen, in a table up to 2^24 keys and in the index past it.
  for (const keySpace of [2 ** 24, 2 ** 24 + 1]) {
    const pairs = new Pairs(keySpace);
    assert.equal(pairs.dense !== null, keySpace <= 2 ** 24);
    const keys = [0, keySpace - 1, ...Array.from({ length: 3000 }, (_, k) => (k * 7919) % keySpace)];
    for (const key of keys) if (pairs.indexOf(key) === -1) pairs.add(key);
    for (const [v, key] of pairs.keys.entries()) assert.equal(pairs.indexOf(key), v);
    assert.equal(pairs.indexOf(1), -1);
  }
  // A cycle of 1,100 states read by cycle{true}: past the arrays' first
  // 1,024 items, on the fly and built whole.
  const cycle = ringModel(1100, 1100);
  const word = readWord("cycle{true}");
  for (const whole of [false, true]) {
    const got = acceptsWord(cycle, word, { whole });
    assert.equal(got.verdict, "accepted", `built whole: ${whole}`);
    checkRun(cycle, word, got.run);
    assert.equal(got.run.cycle.length, 1101);
  }
  // A = B = a ring of 2,000 states inside more: products whose key spaces
  // sit at and past the table's bound (4,096^2 = 2^24) and past 2^31
  // (46,341^2), 2,000 pairs each, with a common word or none.
  for (const size of [4096, 4097, 46341]) {
    for (const accepting of [true, false]) {
      const ring = ringModel(size, 2000, { accepting });
      for (const whole of [false, true]) {
        const got = commonWord(ring, ring, { whole });
        const where = `${size} states, accepting: ${accepting}, built whole: ${whole}`;
        assert.deepEqual([got.verdict, got.explored], [accepting ? "common" : "none", 2000], where);
        if (accepting) assert.equal(acceptsWord(ring, readWord(got.word)).verdict, "accepted", where);
      }
    }
  }
  // Pairs of labels past the 2^22 an array of decided pairs holds, kept in
  // a map: each pair decided as itself, with more of one side than of the
  // other (3,000 and 1,500: pairs (1,500, 0) and (0, 1) must not meet).
  const many = Array.from({ length: 3000 }, (_, i) => (i === 1500 ? "!p0" : `p${i}`));
  const fewer = Array.from({ length: 1500 }, (_, i) => (i === 0 ? "p0" : `p${i + 5000}`));
  const joint = jointly(many, fewer);
  assert.deepEqual([[0, 1], [1500, 0], [1500, 1], [0, 0]].map(([x, y]) => joint(x, y).status), ["sat", "unsat", "sat", "sat"]);
  // Labels of 2,100 kinds on each side: 2,100^2 pairs of labels, past the
  // 2^22 the array of decided pairs holds, so kept in a map.
  const varied = ringModel(2100, 2100, { label: (v) => `|p${v}p${v + 1}` });
  const common = commonWord(varied, varied);
  assert.equal(common.verdict, "common");
  assert.equal(acceptsWord(varied, readWord(common.word)).verdict, "accepted");
});

test("an accepted lasso stays inside its component, when a state outside it is in one of its sets", () => {
  // 0 loops in set 1; 1 -> 2 -> 3 -> 1 meets sets 0 and 1, and 2 -> 0
  // leaves, tried before or after 2 -> 3.
  for (const out of [['2->3[label="t"];', '2->0[label="t"];'], ['2->0[label="t"];', '2->3[label="t"];']]) {
    const model = buildModel(digraph('0[style=filled,label="0\\n1"];', '0->0[label="t"];', '1[style=filled,label="1\\n0"];',
                                     '1->2[label="t"];', '2[label="2"];', ...out, '3[label="3\\n1"];', '3->1[label="t"];'), 2);
    const word = readWord("cycle{true}");
    for (const whole of [false, true]) {
      const got = acceptsWord(model, word, { whole });
      assert.equal(got.verdict, "accepted");
      checkRun(model, word, got.run);
      assert.ok(got.run.cycle.every((v) => v !== 0), `${out[0]} first, built whole: ${whole}: ${got.run.cycle}`);
    }
  }
});

test("the search tries every initial state, and takes as many sets as a mask holds", () => {
  // 0 leads to 1, also initial, which leads nowhere; 2 loops in the set.
  const three = buildModel(digraph('0[style=filled,label="0"];', '0->1[label="t"];', '1[style=filled,label="1"];',
                                   '2[style=filled,label="2\\n0"];', '2->2[label="t"];'), 1);
  for (const whole of [false, true]) assert.equal(acceptsWord(three, readWord("cycle{true}"), { whole }).verdict, "accepted");
  // One state in every set, 29 to 31 of them: on the fly up to 30, built
  // whole past that, accepted either way; and not accepted when the last
  // set has no state.
  for (const sets of [29, 30, 31]) {
    const all = Array.from({ length: sets }, (_, s) => s).join(",");
    const inAll = buildModel(digraph(`0[style=filled,label="0\\n${all}"];`, '0->0[label="t"];'), sets);
    const inAllButLast = buildModel(digraph(`0[style=filled,label="0\\n${all}"];`, '0->0[label="t"];'), sets + 1);
    for (const whole of [false, true]) {
      assert.equal(acceptsWord(inAll, readWord("cycle{true}"), { whole }).verdict, "accepted", `${sets} sets, built whole: ${whole}`);
      assert.equal(acceptsWord(inAllButLast, readWord("cycle{true}"), { whole }).verdict, "not accepted", `${sets} + 1 sets`);
      assert.equal(commonWord(inAll, inAll, { whole }).verdict, "common", `${sets} sets twice`);
    }
  }
  // A common word is searched on the fly unless asked otherwise.
  const chain = ['0[style=filled,label="0\\n0"];', '0->0[label="t"];', '0->1[label="t"];'];
  for (let v = 1; v <= 200; v++) chain.push(`${v}[label="${v}"];`, `${v}->${Math.min(v + 1, 200)}[label="t"];`);
  const long = buildModel(digraph(...chain), 1);
  assert.deepEqual([commonWord(long, long).explored, commonWord(long, long, { whole: true }).explored], [1, 201 * 201]);
});

// A clock whose budget passes at its tick `n` (0: the first).
const ticks = (n) => ({ left: n, said: "a test's budget", tick() { return this.left-- <= 0; } });

test("a budget that passes while an accepted cycle is written out, or while a rejection is explained, says so", () => {
  // A ring of 40 states, one in the set: found, then written out.
  const ring = ringModel(40, 40);
  const word = readWord("cycle{true}");
  const outcomes = new Set();
  for (let n = 0; n < 200; n++) {
    const got = acceptsWord(ring, word, { clock: ticks(n) });
    outcomes.add(got.verdict === "accepted" ? "accepted" : got.reason.replace(/^undecided: \d+ pairs? explored, /, ""));
  }
  assert.deepEqual([...outcomes], ["past the budget of a test's budget", "past the budget of a test's budget while the accepted cycle " +
    "found was written out", "accepted"]);
  // A chain of 40 states read by a word of 60 letters: rejected once the
  // product is explored, then read again to say where the runs stop.
  const lines = ['0[style=filled,label="0"];'];
  for (let v = 0; v < 40; v++) lines.push(`${v}->${v + 1}[label="t"];`, `${v + 1}[label="${v + 1}"];`);
  const chain = buildModel(digraph(...lines), 1);
  const long = readWord(`${"true; ".repeat(60)}cycle{true}`);
  const reasons = new Set();
  for (let n = 0; n < 400; n++) {
    const got = acceptsWord(chain, long, { clock: ticks(n) });
    reasons.add(got.verdict === "undecided" ? "undecided" : got.reason);
  }
  assert.deepEqual([...reasons], ["undecided", "no run reads the whole word",
    "no run reads the word past step 40: no transition from state 40 takes the letter at step 41, true"]);
});

test("the product built whole keeps to its budget of transitions", () => {
  const got = acceptsWord(SMALL, readWord("cycle{true}"), { budget: { transitions: 0 }, whole: true });
  assert.deepEqual([got.verdict, got.reason], ["undecided", "undecided: 3 pairs explored, past the budget of 0 transitions"]);
});

test("every search ends within its time budget, reports progress as it goes, and says how far it got", () => {
  // A = B = 100 states, each with 300 transitions on t and in no set of
  // the one there is: 10,000 pairs of 90,000 candidate transitions each,
  // minutes of work.
  const lines = [];
  for (let v = 0; v < 100; v++) {
    lines.push(`${v}[${v === 0 ? "style=filled," : ""}label="${v}"];`);
    for (let k = 0; k < 300; k++) lines.push(`${v}->${(v + k) % 100}[label="t"];`);
  }
  const dense = buildModel(digraph(...lines), 1);
  for (const whole of [false, true]) {
    const reports = [];
    const got = commonWord(dense, dense, { budget: { ms: 600 }, progress: (n) => reports.push(n), whole });
    assert.equal(got.verdict, "undecided", `built whole: ${whole}`);
    assert.match(got.reason, /^undecided: [\d,]+ pairs? explored, past the budget of 0\.6 s$/, `built whole: ${whole}`);
    assert.ok(reports.length >= 1 && reports.every((n) => n >= 1 && n <= got.explored), `built whole: ${whole}: ${reports}`);
  }
  // A word's check shares one budget between A and B: the deadline.
  const over = acceptsWord(dense, readWord("cycle{true}"), { budget: { ms: 600 }, deadline: performance.now() - 1 });
  assert.deepEqual([over.verdict, over.reason], ["undecided", "undecided: 1 pair explored, past the budget of 0.6 s"]);
});
