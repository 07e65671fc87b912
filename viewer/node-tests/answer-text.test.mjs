import { test } from "node:test";
import assert from "node:assert/strict";

import { commonText, progressText, runHeadText, runStepText, verdictText, wordErrorText } from "../page/answer-text.js";

test("the comparison's answers in words: the common word, progress, a word's verdict and error", () => {
  const common = (verdict, reason, word = null) => commonText({ type: "common", id: 1, generationA: 1, generationB: 1, verdict, reason,
                                                                explored: 3, elapsed: 1, word, runA: null, runB: null });
  const rows = [
    [common("common", "a common accepted word", "cycle{p0}"), "A and B accept a common word: cycle{p0}."],
    [common("none", "no reachable cycle"), "A and B accept no common word (no reachable cycle)."],
    [common("undecided", "undecided: 2,000,000 pairs explored, past the budget of 10 s"),
     "A and B: undecided: 2,000,000 pairs explored, past the budget of 10 s."],
    [progressText("common", 1), "Looking for a common word: 1 pair explored…"],
    [progressText("common", 16384), "Looking for a common word: 16,384 pairs explored…"],
    [progressText("word", 0), "Checking the word: 0 pairs explored…"],
    [wordErrorText(11, "the end of the word after the cycle's '}', not 'x'"),
     "The word cannot be read at column 11: expected the end of the word after the cycle's '}', not 'x'."],
    [verdictText({ verdict: "accepted", reason: "an accepted run" }, "A").join("|"), "A: |"],
    [verdictText({ verdict: "not accepted", reason: "runs read the whole word, but none meets every set" }, "B").join("|"),
     "B: | (runs read the whole word, but none meets every set)"],
    [verdictText({ verdict: "undecided", reason: "undecided: 5 pairs explored, past the budget of 10 s" }, "A").join("|"),
     "A: | (undecided: 5 pairs explored, past the budget of 10 s)"],
  ];
  for (const [got, expected] of rows) assert.equal(got, expected);
});

test("a run listed: its states, the cycle marked where it starts, each step's letter and assignment", () => {
  const step = (from, to) => ({ from, to, label: "t", letter: "p0", assignment: "p0" });
  const lasso = { prefix: [0, 1], cycle: [2, 3, 2], steps: [step(0, 1), step(1, 2), step(2, 3), step(3, 2)] };
  assert.equal(runHeadText(lasso, "A's run on the word"), "A's run on the word: 0 → 1 → 2 → 3 → 2, then round the cycle. ");
  const loop = { prefix: [], cycle: [5, 5], steps: [step(5, 5)] };
  assert.equal(runHeadText(loop, "B's run on it"), "B's run on it: 5 → 5, then round the cycle. ");
  assert.deepEqual(lasso.steps.map((s, i) => runStepText(s, i, lasso.prefix.length).join("|")), [
    "0 → 1 on | reading p0, taking p0",
    "1 → 2 on | reading p0, taking p0",
    "cycle: 2 → 3 on | reading p0, taking p0",
    "3 → 2 on | reading p0, taking p0",
  ]);
  assert.equal(runStepText(step(5, 5), 0, 0).join("|"), "cycle: 5 → 5 on | reading p0, taking p0");
});
