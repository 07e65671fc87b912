// The bounds the page keeps its controls and views within, and what it
// says when it corrects a value: plain functions of numbers and text, so
// that node's tests reach them without a page (node-tests/limits.test.mjs).

import { plural } from "../common/words.js";

// Views up to the default caps are drawn without asking: the automatic
// layout always finishes them within a few budgets.
export const DRAW_AT_ONCE = { nodes: 150, edges: 400 };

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

// The view's number fields: what each is when empty or not a number, its
// bounds, and what the note says when it is corrected (`given` trimmed, the
// number used, and why).
/** @type {Record<"depth" | "cap" | "edgeCap", { fallback: number, least: number, most: number, say: (given: string, used: number, why: string) => string }>} */
export const FIELDS = {
  depth: { fallback: 2, least: 1, most: 5, say: (given, used, why) => `Depth ${given === "" ? "" : `${given} `}${why}, so the depth is ${used}.` },
  cap: {
    fallback: DRAW_AT_ONCE.nodes, least: 1, most: 1e9,
    say: (given, used, why) => `A cap of ${given === "" ? "nothing" : given} states ${why}, so it is ${plural(used, "state")}.`,
  },
  edgeCap: {
    fallback: DRAW_AT_ONCE.edges, least: 0, most: 1e9,
    say: (given, used, why) => `A cap of ${given === "" ? "nothing" : given} transitions ${why}, so it is ${plural(used, "transition")}.`,
  },
};

// The number the text of the field `name` stands for, and the note that
// says why it was corrected (null when it stands as typed).
export function fieldValue(/** @type {keyof typeof FIELDS} */ name, /** @type {string} */ given) {
  const field = FIELDS[name];
  const { used, why } = wholeNumber(given, field.fallback, field.least, field.most);
  return { used, note: why === null ? null : field.say(given.trim(), used, why) };
}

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
