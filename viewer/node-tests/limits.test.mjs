import { test } from "node:test";
import assert from "node:assert/strict";

import { drawsAtOnce, fieldValue, layoutBudget, tooDense, wholeNumber } from "../page/limits.js";
import { isCurrent, state } from "../page/state.js";

test("a field's whole number: kept as typed, or corrected with the reason", () => {
  // [given, fallback, least, most] -> [used, why]
  const rows = [
    [["2", 2, 1, 5], [2, null]],
    [["1", 2, 1, 5], [1, null]],
    [["5", 2, 1, 5], [5, null]],
    [[" 3 ", 2, 1, 5], [3, null]],
    [["0", 2, 1, 5], [1, "is below 1"]],
    [["6", 2, 1, 5], [5, "is above 5"]],
    [["2.5", 2, 1, 5], [3, "is not a whole number"]],
    [["2.4", 2, 1, 5], [2, "is not a whole number"]],
    [["1.0", 2, 1, 5], [1, "is not a whole number"]],
    [["5.0", 2, 1, 5], [5, "is not a whole number"]],
    [["02", 2, 1, 5], [2, "is not a whole number"]],
    [["", 150, 1, 1e9], [150, "is empty"]],
    [["  ", 150, 1, 1e9], [150, "is empty"]],
    [["lots", 400, 0, 1e9], [400, "is not a number"]],
    [["Infinity", 400, 0, 1e9], [400, "is not a number"]],
    [["0", 400, 0, 1e9], [0, null]],
    [["-1", 400, 0, 1e9], [0, "is below 0"]],
    [["1000000001", 400, 0, 1e9], [1e9, "is above 1000000000"]],
  ];
  for (const [[given, fallback, least, most], [used, why]] of rows) {
    assert.deepEqual(wholeNumber(given, fallback, least, most), { used, why }, JSON.stringify(given));
  }
});

test("the layout's budget: at least 0.05 s, 3 s for what is not a number, said when corrected", () => {
  const rows = [
    ["3", 3000, 3, null],
    ["0.05", 50, 0.05, null],
    [" 12 ", 12000, 12, null],
    ["0.04", 50, 0.05, "A budget of 0.04 s is too short, so each try gets 0.05 s."],
    ["0", 50, 0.05, "A budget of 0 s is too short, so each try gets 0.05 s."],
    ["-2", 50, 0.05, "A budget of -2 s is too short, so each try gets 0.05 s."],
    ["", 3000, 3, "A budget of nothing s is not a number, so each try gets 3 s."],
    ["soon", 3000, 3, "A budget of soon s is not a number, so each try gets 3 s."],
  ];
  for (const [given, ms, used, note] of rows) assert.deepEqual(layoutBudget(given), { ms, used, note }, JSON.stringify(given));
});

test("views drawn without asking, and whole views too dense to read, at their bounds", () => {
  // [states, transitions] -> [drawn at once, too dense]
  const rows = [
    [[150, 400], [true, true]],
    [[151, 400], [false, true]],
    [[150, 401], [false, true]],
    [[150, 299], [true, false]],
    [[40, 80], [true, false]],
    [[41, 82], [true, true]],
    [[41, 81], [true, false]],
    [[100, 300], [true, true]],
    [[0, 0], [true, false]],
  ];
  for (const [[states, transitions], expected] of rows) {
    assert.deepEqual([drawsAtOnce(states, transitions), tooDense(states, transitions)], expected, `${states}, ${transitions}`);
  }
});

test("the view's fields: their defaults, bounds and notes", () => {
  const rows = [
    ["depth", "3", 3, null],
    ["depth", "", 2, "Depth is empty, so the depth is 2."],
    ["depth", "0", 1, "Depth 0 is below 1, so the depth is 1."],
    ["depth", "6", 5, "Depth 6 is above 5, so the depth is 5."],
    ["cap", "", 150, "A cap of nothing states is empty, so it is 150 states."],
    ["cap", "0", 1, "A cap of 0 states is below 1, so it is 1 state."],
    ["cap", "1", 1, null],
    ["cap", "many", 150, "A cap of many states is not a number, so it is 150 states."],
    ["edgeCap", "0", 0, null],
    ["edgeCap", "", 400, "A cap of nothing transitions is empty, so it is 400 transitions."],
    ["edgeCap", "-1", 0, "A cap of -1 transitions is below 0, so it is 0 transitions."],
    ["edgeCap", "1.5", 2, "A cap of 1.5 transitions is not a whole number, so it is 2 transitions."],
  ];
  for (const [name, given, used, note] of rows) assert.deepEqual(fieldValue(name, given), { used, note }, `${name} ${JSON.stringify(given)}`);
});

test("a reply counts only when it is about what is shown", () => {
  Object.assign(state, { generation: 4, token: 9, generationB: 2, latest: { word: 7, common: 8, diff: 0, "diff-view": 3 } });
  const both = { generationA: 4, generationB: 2 };
  const rows = [
    // The analysis worker's: the input shown, and the view last asked for.
    [{ type: "converted", generation: 4 }, true],
    [{ type: "converted", generation: 3 }, false],
    [{ type: "view-dot", generation: 4, token: 9 }, true],
    [{ type: "view-dot", generation: 4, token: 8 }, false],
    [{ type: "failed", generation: 4 }, true],
    [{ type: "failed", generation: 4, token: 8 }, false],
    [{ type: "failed", generation: 4, token: 9 }, true],
    // B's conversion: B's generation.
    [{ type: "converted-b", generation: 2 }, true],
    [{ type: "converted-b", generation: 4 }, false],
    // The comparison worker's: the A and B shown, the latest of its kind.
    [{ type: "word", id: 7, ...both }, true],
    [{ type: "word", id: 6, ...both }, false],
    [{ type: "word-error", id: 7, ...both }, true],
    [{ type: "word", id: 7, generationA: 3, generationB: 2 }, false],
    [{ type: "word", id: 7, generationA: 4, generationB: 1 }, false],
    [{ type: "progress", id: 8, question: "common", ...both }, true],
    [{ type: "progress", id: 8, question: "word", ...both }, false],
    [{ type: "common", id: 8, ...both }, true],
    [{ type: "diff", id: 5, ...both }, false],
    [{ type: "diff-view", id: 3, ...both }, true],
    [{ type: "compare-failed", id: 7, question: "word", ...both }, true],
    [{ type: "compare-failed", id: 7, question: "common", ...both }, false],
    [{ type: "compare-failed", id: 0, question: null, ...both }, true],
  ];
  for (const [reply, current] of rows) assert.equal(isCurrent(reply), current, JSON.stringify(reply));
});
