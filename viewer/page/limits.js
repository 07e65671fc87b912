// The bounds the page keeps its controls and views within, and what it
// says when it corrects a value: plain functions of numbers and text, so
// that node's tests reach them without a page (node-tests/limits.test.mjs).

// Views up to the default caps are drawn without asking: the automatic
// layout always finishes them within a few budgets.
export const DRAW_AT_ONCE = { nodes: 150, edges: 400 };
// What the caps may be: at least one state, and any number of transitions.
export const CAPS = { states: { least: 1, most: 1e9 }, transitions: { least: 0, most: 1e9 } };

// Whether a view of `states` and `transitions` (counted as the caps count,
// without the "+N more" stubs and the initial arrows' points, which cost
// Graphviz little) is laid out without asking.
export const drawsAtOnce = (/** @type {number} */ states, /** @type {number} */ transitions) =>
  states <= DRAW_AT_ONCE.nodes && transitions <= DRAW_AT_ONCE.edges;

// A whole view is too dense to read past 40 states with two or more
// transitions each, as measured (docs/hacking.md).
const DENSE = { states: 40, perState: 2 };
export const tooDense = (/** @type {number} */ states, /** @type {number} */ transitions) =>
  states > DENSE.states && transitions >= DENSE.perState * states;

// The whole number a field's text `given` stands for, from `least` to
// `most` (`fallback` for nothing or not a number): { used, why }, `why`
// saying what was wrong with `given` ("is empty", "is below 1", ...), or
// null when `given` is `used` as it stands.
export function wholeNumber(/** @type {string} */ given, /** @type {number} */ fallback, /** @type {number} */ least,
                            /** @type {number} */ most) {
  const text = given.trim();
  const number = Number(text);
  const used = text === "" || !Number.isFinite(number) ? fallback : Math.min(Math.max(Math.round(number), least), most);
  if (String(used) === text) return { used, why: null };
  const why = text === "" ? "is empty" : !Number.isFinite(number) ? "is not a number"
    : number < least ? `is below ${least}` : number > most ? `is above ${most}` : "is not a whole number";
  return { used, why };
}

// The time each layout try gets, from the budget field's text in seconds:
// { ms, used (seconds, as the field then shows), note (why it was
// corrected, or null) }. At least 0.05 s; 3 s for what is not a number.
export function layoutBudget(/** @type {string} */ given) {
  const text = given.trim();
  const seconds = Number(text);
  if (text !== "" && Number.isFinite(seconds) && seconds >= 0.05) return { ms: seconds * 1000, used: seconds, note: null };
  const used = Number.isFinite(seconds) && text !== "" ? 0.05 : 3;
  return {
    ms: used * 1000, used,
    note: `A budget of ${text || "nothing"} s ${used === 3 ? "is not a number" : "is too short"}, so each try gets ${used} s.`,
  };
}
