// The one state of the page: which input and view it shows, what it knows
// of them, and what it waits for. Every module of the page reads it here;
// each part is changed only by the module that owns it (the input by
// main.js's submit, the reading by reading.js, the view, its history and
// the layout by drawing.js), and no module keeps a copy of any of it.

import { QUESTION_OF } from "../common/questions.js";

/** @typedef {import("../common/protocol.js").ConvertedReply} ConvertedReply */
/** @typedef {import("../common/protocol.js").OverviewReply} OverviewReply */
/** @typedef {import("../common/protocol.js").VerdictReply} VerdictReply */
/** @typedef {import("../common/protocol.js").ViewDotReply} ViewDotReply */
/** @typedef {import("../common/protocol.js").AnalysisReply} AnalysisReply */
/** @typedef {import("../common/protocol.js").CompareReply} CompareReply */

/**
 * The view settings the controls show: what to draw (`centre` as typed).
 * @typedef {{
 *   kind: "whole" | "neighbourhood" | "lasso" | "run" | "differences", centre: string, depth: number,
 *   direction: "forward" | "backward" | "both", cap: number, edgeCap: number, marks: boolean,
 *   labels: "readable" | "written", run?: "word" | "commonA",
 * }} ViewSettings
 */

export const state = {
  // The input shown: its generation number (every reply about it carries
  // it), the name its downloads take, and, for a file too large for the
  // text box, its bytes (for "Edit a copy").
  generation: 0,
  name: "automaton",
  // The name of the file the input came from, null when typed.
  /** @type {string | null} */
  fileName: null,
  /** @type {Uint8Array | null} */
  largeFile: null,
  // The text of a file opened into the closed text box's panel, not yet in
  // the box: it goes in when the panel is opened (setting a few hundred
  // kilobytes in a text box costs the page 5-13 ms, which opening a file
  // need not wait for), and is dropped by any newer input.
  /** @type {string | null} */
  unshownText: null,
  // A new automaton (opened, the example) rather than an edit: it gets a
  // first view of its own; and whether to draw without the typing pause.
  fresh: true,
  immediate: true,

  // What the analysis worker said about it, null until it has.
  /** @type {ConvertedReply | null} */
  converted: null,
  /** @type {OverviewReply | null} */
  facts: null,
  /** @type {VerdictReply | null} */
  verdict: null,

  // The view: the token of the latest request (every reply to it carries
  // it), its settings, the earlier settings for Back, the view's DOT
  // waiting for "Draw it", and the one laid out last.
  token: 0,
  /** @type {ViewSettings | null} */
  settings: null,
  /** @type {ViewSettings[]} */
  history: [],
  /** @type {ViewDotReply | null} */
  pending: null,
  /** @type {ViewDotReply | null} */
  drawing: null,
  // The user set the acceptance marks' checkbox: it is no longer set for
  // them.
  marksTouched: false,

  // The second automaton, B: its generation, its bytes, where its reading
  // stopped (null when it did not), and whether A's
  // and B's conversions are whole graphs from input without an error (the
  // questions about both need that), the file B came from; the runs the
  // page can draw: A's on the word, and A's on the common word.
  generationB: 0,
  /** @type {Uint8Array | null} */
  bBytes: null,
  /** @type {string | null} */
  fileNameB: null,
  // The generation of B whose conversion is shown (a comparison worker
  // started afresh converts B again, which says nothing new): B is being
  // read while it is not generationB.
  shownB: 0,
  /** @type {import("../common/protocol.js").Where | null} */
  whereB: null,
  usableA: false,
  usableB: false,
  /** @type {{ word: import("../common/protocol.js").Run | null, commonA: import("../common/protocol.js").Run | null }} */
  runs: { word: null, commonA: null },
  // The latest question of each kind asked of the comparison worker, by
  // id (every reply to it carries it); 0 for none.
  /** @type {Record<import("../common/protocol.js").CompareQuestion, number>} */
  latest: { word: 0, common: 0, diff: 0, "diff-view": 0 },
  // The differences view that came with the differences of the A and B
  // shown, and the settings it was drawn with; null until they are known.
  /** @type {{ settings: import("../common/protocol.js").DiffViewSettings, view: import("../common/protocol.js").DiffView } | null} */
  diffView: null,
};

// Whether a reply of either worker is about what is shown: of the analysis
// worker, about the input shown and, for a reply to a view request, the
// view last asked for; of the comparison worker, about the A and B shown
// and, for an answer, the latest question of its kind. The one check for
// every kind of reply.
export function isCurrent(/** @type {AnalysisReply | CompareReply} */ reply) {
  if (reply.type === "converted-b") return reply.generation === state.generationB;
  if ("generationA" in reply) {
    if (reply.generationA !== state.generation || reply.generationB !== state.generationB) return false;
    const question = reply.type === "progress" || reply.type === "compare-failed" ? reply.question : QUESTION_OF[reply.type];
    return question === null || reply.id === state.latest[question];
  }
  return reply.generation === state.generation && (!("token" in reply) || reply.token === undefined || reply.token === state.token);
}
