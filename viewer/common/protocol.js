// Every message between the page and its workers, typed once. The analysis
// worker (worker/analysis.js) answers about one input at a time: every
// reply carries the generation of the input it is about, and a reply to a
// view request also its token, so that the page can tell a current reply
// from one about input or a view it no longer shows (isCurrent() in
// page/state.js, for the comparison worker's replies too). The
// layout worker (worker/graphviz.js) numbers its replies by the request's
// id (page/layout.js).
//
// `tsc --checkJs` checks both sides against these (ctest's viewer_types.page and viewer_types.worker).
export {};

// ---- the page to the analysis worker ----

/** @typedef {{ type: "init", converter: WebAssembly.Module }} InitMessage */

/**
 * A new input: every reply about it carries its generation.
 * @typedef {{ type: "input", generation: number, bytes: Uint8Array }} InputMessage
 */

/**
 * What a view draws. `centre` is a state number (neighbourhoods only);
 * `fallback`: a neighbourhood of a state that is gone becomes the first
 * initial state's.
 * A run view (`kind` "run") draws `run` as the lasso view draws the lasso:
 * its states' numbers and its steps' transitions, [from, to, label].
 * @typedef {{
 *   kind: "whole" | "neighbourhood" | "lasso" | "run" | "differences",
 *   run?: "word" | "commonA" | { prefix: number[], cycle: number[], steps: [number, number, string][] } | null,
 *   centre: number | null,
 *   depth: number,
 *   direction: "forward" | "backward" | "both",
 *   cap: number,
 *   edgeCap: number,
 *   marks: boolean,
 *   labels: "readable" | "written",
 *   fallback: boolean,
 * }} ViewRequest
 */

/**
 * @typedef {{ type: "ask-view", generation: number, token: number, request: ViewRequest }} AskViewMessage
 */

/** @typedef {InitMessage | InputMessage | AskViewMessage} AnalysisRequest */

// ---- the analysis worker to the page ----

/**
 * Where reading stopped: line and column (both from 1, the column in
 * characters), the offset in the decoded text, and the line cut into
 * before, at and after that place.
 * @typedef {{ line: number, column: number, offset: number, excerpt: [string, string, string] }} Where
 */

/**
 * The converter's answer: what the tool would write and exit with.
 * `complete`: the output is a whole graph (it ends with "}\n").
 * `sets`: the header's second number (0 unless the conversion succeeded).
 * @typedef {{
 *   type: "converted", generation: number, status: number, output: Uint8Array, messages: string,
 *   where: Where | null, complete: boolean, sets: number,
 * }} ConvertedReply
 */

/**
 * @typedef {{
 *   states: number, transitions: number, filled: number,
 *   sccs: { count: number, largest: number, cyclic: number },
 *   tags: number[], maxIn: number, maxOut: number,
 * }} Overview
 */

/**
 * The counts shown before any drawing, and the state a first
 * neighbourhood is centred on (null for an empty automaton).
 * @typedef {{ type: "overview", generation: number, overview: Overview, setCount: number, defaultCentre: number | null }} OverviewReply
 */

/**
 * One transition of a lasso: its states' numbers, its label as the
 * converter writes it, and an assignment that satisfies it, as text.
 * @typedef {{ from: number, to: number, label: string, assignment: string }} LassoStep
 */

/** @typedef {{ prefix: number[], cycle: number[], steps: LassoStep[] }} Lasso */

/**
 * The acceptance reading of an input the converter accepted; `elapsed`:
 * the worker's own time for the input, from converting it to this reply,
 * in ms (for the benchmark).
 * @typedef {{
 *   type: "verdict", generation: number,
 *   verdict: "some" | "none" | "undecided", reason: string, lasso: Lasso | null, warnings: string[],
 *   transitions: number, unsatisfiable: number, undecided: number, colours: string[], elapsed: number,
 * }} VerdictReply
 */

/**
 * A view's DOT, and what it draws: the states' numbers, the transitions
 * drawn and left out (on "+N more" stubs), the states beyond the cap, and
 * Graphviz's counts (helper nodes included); `names`: what a screen reader
 * says of each state drawn, in the order of `states`. `centre`: the state number
 * the view is centred on (a fallback may have moved it), or null.
 * @typedef {{
 *   type: "view-dot", generation: number, token: number, request: ViewRequest,
 *   dot: string, xlabelDot: string, states: number[], names: string[], transitions: number, leftOut: number, cut: number,
 *   nodes: number, edges: number, centre: number | null,
 * }} ViewDotReply
 */

/**
 * A view that cannot be drawn, in words for the page.
 * @typedef {{ type: "view-refused", generation: number, token: number, request: ViewRequest, error: string }} ViewRefusedReply
 */

/**
 * The worker's own failure on a job (a fault, not the input's): `token`
 * when the job was a view request.
 * @typedef {{ type: "failed", generation: number, token?: number, error: string }} FailedReply
 */

/** @typedef {ConvertedReply | OverviewReply | VerdictReply | ViewDotReply | ViewRefusedReply | FailedReply} AnalysisReply */

// ---- the page and the layout worker ----

/** @typedef {{ id: number, dot: string, engine: string, graphAttributes: Record<string, string> }} LayoutRequest */

/**
 * `started` when the layout begins (the page times it from then), then the
 * SVG or Graphviz's error.
 * @typedef {{ id: number, started: true } | { id: number, svg: string } | { id: number, error: string }} LayoutReply
 */

// ---- the page and the comparison worker ----

/**
 * A's or B's input, as the page sends it to the analysis worker (A's) or
 * shows it (B's): every reply carries the generations of both.
 * @typedef {{ type: "input", slot: "a" | "b", generation: number, bytes: Uint8Array }} CompareInputMessage
 */

/**
 * What the differences view is drawn with.
 * @typedef {{ cap: number, edgeCap: number, labels: "readable" | "written" }} DiffViewSettings
 */

/**
 * The differences view's DOT, as a view's (ViewDotReply) without what
 * only the analysis worker's views have.
 * @typedef {Omit<ViewDotReply, "type" | "generation" | "token" | "request">} DiffView
 */

/**
 * The questions, each with an id its replies carry: a word for A and B
 * (both within `budgetMs`), a common word (within `budgetMs`), the
 * differences with their view drawn with `view`, and that view with other
 * settings.
 * @typedef {InitMessage | CompareInputMessage
 *   | { type: "word", id: number, text: string, budgetMs: number }
 *   | { type: "common", id: number, budgetMs: number }
 *   | { type: "diff", id: number, view: DiffViewSettings }
 *   | ({ type: "diff-view", id: number } & DiffViewSettings)} CompareRequest
 */

/**
 * One step of a run on a word: the transition (state numbers, its label
 * as the converter writes it), the word's letter as written, and an
 * assignment satisfying both, as text.
 * @typedef {{ from: number, to: number, label: string, letter: string, assignment: string }} RunStep
 */

/** @typedef {{ prefix: number[], cycle: number[], steps: RunStep[] }} Run */

/**
 * @typedef {{ verdict: "accepted" | "not accepted" | "undecided", reason: string, run?: Run }} WordAnswer
 */

/**
 * @typedef {{ generationA: number, generationB: number }} Generations
 */

/**
 * The kinds of question the comparison worker answers; a failure names
 * the one it failed on (null: an input's conversion).
 * @typedef {"word" | "common" | "diff" | "diff-view"} CompareQuestion
 */

/**
 * @typedef {({ type: "converted-b", generation: number, status: number, messages: string, where: Where | null, complete: boolean })
 *   | (Generations & { type: "word", id: number, a: WordAnswer | null, b: WordAnswer | null })
 *   | (Generations & { type: "word-error", id: number, column: number, expected: string })
 *   | (Generations & { type: "progress", id: number, question: "word" | "common", explored: number })
 *   | (Generations & { type: "common", id: number, verdict: "common" | "none" | "undecided", reason: string, explored: number,
 *       elapsed: number, word: string | null, runA: Run | null, runB: Run | null })
 *   | (Generations & { type: "diff", id: number, sentence: string, lists: { sets: string, statesAdded: string, statesRemoved: string,
 *       statesChanged: string, transitionsAdded: string, transitionsRemoved: string }, view: DiffView })
 *   | (Generations & DiffView & { type: "diff-view", id: number })
 *   | (Generations & { type: "compare-failed", id: number, question: CompareQuestion | null, error: string })} CompareReply
 */
