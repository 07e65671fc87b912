// What the page says of the comparison worker's answers, as text: plain
// functions of a reply, so that node's tests reach every sentence without a
// page (node-tests/answer-text.test.mjs); page/word-and-b.js puts them on screen.
import { counted } from "../common/words.js";

/** @typedef {import("../common/protocol.js").CompareReply} CompareReply */
/** @typedef {import("../common/protocol.js").Run} Run */
/** @typedef {import("../common/protocol.js").RunStep} RunStep */

// A search's progress: a word's check or the common word's.
export const progressText = (/** @type {"word" | "common"} */ question, /** @type {number} */ explored) =>
  question === "word" ? `Checking the word: ${counted(explored, "pair")} explored…`
    : `Looking for a common word: ${counted(explored, "pair")} explored…`;

// A word that cannot be read.
export const wordErrorText = (/** @type {number} */ column, /** @type {string} */ expected) =>
  `The word cannot be read at column ${column}: expected ${expected}.`;

// The common word's answer, in one sentence.
export function commonText(/** @type {Extract<CompareReply, { type: "common" }>} */ reply) {
  const said = { common: "A and B accept a common word", none: "A and B accept no common word", undecided: `A and B: ${reply.reason}` };
  return `${said[reply.verdict]}${reply.verdict === "none" ? ` (${reply.reason})` : ""}${reply.word ? `: ${reply.word}` : ""}.`;
}

// A run's first line: its states, the cycle's repeated.
export const runHeadText = (/** @type {Run} */ run, /** @type {string} */ title) =>
  `${title}: ${run.prefix.length ? `${run.prefix.join(" → ")} → ` : ""}${run.cycle.join(" → ")}, then round the cycle. `;

// A run's step `i`, around its label (shown as code): [before, after].
export const runStepText = (/** @type {RunStep} */ step, /** @type {number} */ i, /** @type {number} */ prefixLength) =>
  [`${i === prefixLength ? "cycle: " : ""}${step.from} → ${step.to} on `, ` reading ${step.letter}, taking ${step.assignment}`];

// A word's verdict for A or B (`which`) around the verdict (shown strong):
// [before, after].
export const verdictText = (/** @type {import("../common/protocol.js").WordAnswer} */ answer, /** @type {string} */ which) =>
  [`${which}: `, answer.verdict === "accepted" ? "" : ` (${answer.reason})`];
