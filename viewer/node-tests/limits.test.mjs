import { test } from "node:test";
import assert from "node:assert/strict";

import { drawsAtOnce, layoutBudget, tooDense, wholeNumber } from "../page/limits.js";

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
