// A word and a second automaton, B, beside the drawing of A: the word
// field and its verdicts for A and B, with the run listed and drawable;
// B's text box, file and swap, with B's conversion shown as A's is; whether
// A and B accept a common word (with progress, Cancel, the word and the
// runs), and what changed from A to B. The comparison worker answers them
// all (worker/compare.js); each reply is shown only when it is about the
// A and B shown and is the latest of its kind.
import { QUESTIONS } from "../common/questions.js";
import { commonText, progressText, runHeadText, runStepText, verdictText, wordErrorText } from "./answer-text.js";
import { Comparison } from "./comparison.js";
import { $, text, utf8 } from "./dom.js";
import { LARGE_FILE, openBytes, textBoxValue } from "./input.js";
import { fieldValue } from "./limits.js";
import { showStop } from "./reading.js";
import { isCurrent, state } from "./state.js";

/** @typedef {import("../common/protocol.js").CompareReply} CompareReply */
/** @typedef {import("../common/protocol.js").CompareRequest} CompareRequest */
/** @typedef {import("../common/protocol.js").Run} Run */

/** @type {Comparison} */
let comparison;
/** @type {{ changeView: (change: object) => void, viewAnswered: (reply: any) => void, drawnChanged: (what: "word" | "commonA" | "differences") => void }} */
let drawing;
const ask = (/** @type {Parameters<Comparison["ask"]>[0]} */ message) => comparison.ask(message);

// A's new input, sent on as the analysis worker gets it: what was said of
// the old one goes.
export function inputA(/** @type {Uint8Array} */ bytes) {
  comparison.input({ type: "input", slot: "a", generation: state.generation, bytes });
  state.usableA = false;
  forgetAnswers();
}

// A's conversion is shown: when it and B's are whole graphs from input
// without an error, the two questions about both are asked.
export function convertedA(/** @type {import("../common/protocol.js").ConvertedReply} */ reply) {
  state.usableA = reply.status === 0 && reply.complete;
  askAboutBoth();
}

function submitB(/** @type {Uint8Array} */ bytes) {
  state.generationB++;
  state.bBytes = bytes;
  state.usableB = false;
  $("result-b").classList.add("stale-text");
  comparison.input({ type: "input", slot: "b", generation: state.generationB, bytes: bytes.slice() });
  forgetAnswers();
}

// B's input from bytes, as a file named `name` (null: typed) opens: its
// text in the text box unless it is too large for it.
function openB(/** @type {Uint8Array} */ bytes, /** @type {string | null} */ name) {
  state.fileNameB = name;
  $("b-summary").textContent = name === null ? "" : `from ${name}`;
  const large = bytes.length > LARGE_FILE;
  $("input-b").value = large ? "" : text.decode(bytes);
  $("input-b").placeholder = large ? `${name ?? "B"} is too large for the text box: it is read as it is.` : "";
  submitB(bytes);
}

// Nothing said or drawn of an earlier A, B or word stays on screen.
function forgetAnswers() {
  for (const id of ["intersection", "diff"]) clearAnswer($(id));
  $("common-run").replaceChildren();
  $("cancel-compare").hidden = true;
  state.runs.commonA = null;
  state.diffView = null;
  forgetWord();
  $("view").querySelector("option[value=run]").disabled = true;
  $("view").querySelector("option[value=differences]").disabled = true;
  state.latest = { word: 0, common: 0, diff: 0, "diff-view": 0 };
  drawing.drawnChanged("commonA");
  drawing.drawnChanged("differences");
}

function askAboutBoth() {
  if (!state.usableA || !state.usableB) return;
  $("intersection").textContent = "Looking for a common word…";
  $("cancel-compare").hidden = false;
  // The differences first, with their view as the controls say now: they
  // take a linear pass, the common word up to its budget.
  const { cap, edgeCap, labels } = diffSettings();
  ask({ type: "diff", view: { cap, edgeCap, labels } });
  ask({ type: "common", budgetMs: QUESTIONS.common.budgetMs });
}

// The differences view's settings, as the view controls say (corrected
// as the drawing corrects them).
const diffSettings = () => ({
  cap: fieldValue("cap", $("cap").value).used,
  edgeCap: fieldValue("edgeCap", $("edge-cap").value).used,
  labels: /** @type {"readable" | "written"} */ ($("labels").value),
});

// An answer's element emptied: its text, class and data.
function clearAnswer(/** @type {HTMLElement} */ element) {
  element.replaceChildren();
  element.className = "";
  for (const key of Object.keys(element.dataset)) delete element.dataset[key];
}

// A word's check is over (answered, refused or cancelled): its progress
// and Cancel go.
function endWordCheck() {
  $("word-progress").replaceChildren();
  $("cancel-word").hidden = true;
}

// The verdicts and run of the word checked before go as soon as another is
// asked about, or A or B changes: they do not belong to what is shown.
function forgetWord() {
  for (const id of ["word-verdict", "word-verdict-b"]) clearAnswer($(id));
  $("word-run").replaceChildren();
  endWordCheck();
  state.latest.word = 0;
  state.runs.word = null;
  $("view").querySelector("option[value=run]").disabled = state.runs.commonA === null;
  drawing.drawnChanged("word");
}

function checkWord() {
  forgetWord();
  $("word-error").textContent = "";
  if ($("word").value.trim() === "") return;
  $("word-progress").textContent = "Checking the word…";
  $("cancel-word").hidden = false;
  ask({ type: "word", text: $("word").value, budgetMs: QUESTIONS.word.budgetMs });
}

// A run's listing, each step with its letter and an assignment that
// satisfies both, and a button that draws it.
// `draw` is null for B's run, which is drawn once B is swapped to A.
function listRun(/** @type {Run} */ run, /** @type {string} */ title, /** @type {(() => void) | null} */ draw) {
  const head = document.createElement("p");
  head.append(runHeadText(run, title));
  if (draw !== null) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "Draw it";
    button.addEventListener("click", draw);
    head.append(button);
  } else {
    head.append("(Swap A and B to draw it.)");
  }
  const list = document.createElement("ol");
  run.steps.slice(0, 500).forEach((step, i) => {
    const item = document.createElement("li");
    const label = document.createElement("code");
    label.textContent = step.label;
    const [before, after] = runStepText(step, i, run.prefix.length);
    item.append(before, label, after);
    list.append(item);
  });
  return [head, list];
}

function showWord(element, answer, which) {
  element.className = answer.verdict === "accepted" ? "accepted" : "";
  delete element.dataset.prefix;
  delete element.dataset.cycle;
  const strong = document.createElement("strong");
  strong.textContent = answer.verdict;
  const [before, after] = verdictText(answer, which);
  element.replaceChildren(before, strong, after);
  if (answer.run) {
    element.dataset.prefix = answer.run.prefix.join(" ");
    element.dataset.cycle = answer.run.cycle.join(" ");
  }
}

// Each current reply shown, by its type (tsc checks that every type of
// reply has its entry); `request` is the question it answers, when still
// outstanding.
/** @type {{ [T in CompareReply["type"]]: (reply: Extract<CompareReply, { type: T }>, request: CompareRequest | undefined) => void }} */
const shows = {
  "converted-b"(reply) {
    // A worker started afresh converts B again: that was shown already.
    if (reply.generation === state.shownB) return;
    state.shownB = reply.generation;
    $("status-b").textContent = String(reply.status);
    $("messages-b").textContent = reply.messages;
    $("result-b").classList.remove("stale-text");
    $("result-b").classList.toggle("failed", reply.status !== 0);
    $("result-b").hidden = false;
    showStop($("where-b"), $("excerpt-b"), reply.where);
    // A file too large for the text box has no place to show.
    $("show-stop-b").hidden = reply.where === null || $("input-b").value === "";
    state.whereB = reply.where;
    state.usableB = reply.status === 0 && reply.complete;
    askAboutBoth();
    drawing.drawnChanged("differences");
  },
  "word-error"(reply) {
    endWordCheck();
    $("word-error").textContent = wordErrorText(reply.column, reply.expected);
  },
  word(reply) {
    $("word-run").replaceChildren();
    endWordCheck();
    if (reply.a !== null) showWord($("word-verdict"), reply.a, "A");
    if (reply.b !== null) showWord($("word-verdict-b"), reply.b, "B");
    state.runs.word = reply.a?.run ?? null;
    if (state.runs.word) {
      $("word-run").append(...listRun(state.runs.word, "A's run on the word", () => drawing.changeView({ kind: "run", run: "word" })));
      $("view").querySelector("option[value=run]").disabled = false;
      drawing.drawnChanged("word");
    }
  },
  progress(reply) {
    $(QUESTIONS[reply.question].progress).textContent = progressText(reply.question, reply.explored);
  },
  common(reply) {
    $("cancel-compare").hidden = true;
    $("intersection").textContent = commonText(reply);
    $("intersection").className = reply.verdict;
    // For the benchmark: the pairs the search explored, and its time in the worker.
    $("intersection").dataset.explored = String(reply.explored);
    $("intersection").dataset.searchMs = reply.elapsed.toFixed(1);
    if (reply.word !== null) {
      $("intersection").dataset.word = reply.word;
      state.runs.commonA = reply.runA;
      $("common-run").replaceChildren(
        ...listRun(reply.runA, "A's run on it", () => drawing.changeView({ kind: "run", run: "commonA" })),
        ...listRun(reply.runB, "B's run on it", null),
      );
      $("view").querySelector("option[value=run]").disabled = false;
      drawing.drawnChanged("commonA");
    }
  },
  diff(reply, request) {
    const element = $("diff");
    element.textContent = reply.sentence;
    // State numbers, and transitions as source->target:label, each list
    // separated by spaces.
    Object.assign(element.dataset, reply.lists);
    const button = document.createElement("button");
    button.type = "button";
    button.id = "show-diff";
    button.textContent = "Draw the differences";
    button.addEventListener("click", () => drawing.changeView({ kind: "differences" }));
    element.append(" ", button);
    $("view").querySelector("option[value=differences]").disabled = false;
    if (request?.type === "diff") state.diffView = { settings: request.view, view: reply.view };
    drawing.drawnChanged("differences");
  },
  "diff-view"(reply) {
    if (state.settings?.kind === "differences") drawing.viewAnswered(reply);
  },
  "compare-failed"(reply) {
    console.warn(reply.error);
    const why = reply.error.split("\n")[0];
    // A word's check that failed is over: it says so where its answer goes.
    if (reply.question === "word") {
      endWordCheck();
      $("word-error").textContent = `The page failed to check the word: ${why}`;
    } else {
      $("cancel-compare").hidden = true;
      $("intersection").textContent = `The page failed to compare A and B: ${why}`;
    }
  },
};

function answered(/** @type {CompareReply} */ reply, /** @type {CompareRequest | undefined} */ request) {
  if (isCurrent(reply)) shows[reply.type](/** @type {any} */ (reply), request);
}

// The differences view's DOT: the one that came with the differences when
// it has these settings, else asked of the comparison worker (where it may
// wait for a search). Before the differences are known, they bring it.
export function askDifferenceView(/** @type {import("../common/protocol.js").DiffViewSettings} */ settings) {
  const { cap, edgeCap, labels } = settings;
  const known = state.diffView;
  if (known !== null && known.settings.cap === cap && known.settings.edgeCap === edgeCap && known.settings.labels === labels) {
    drawing.viewAnswered(known.view);
  } else if (known === null && state.latest.diff !== 0) {
    $("graph-note").textContent = "Working out the differences from A to B…";
  } else {
    ask({ type: "diff-view", cap, edgeCap, labels });
  }
}

export function wireCompare(/** @type {WebAssembly.Module} */ module, /** @type {typeof drawing} */ given) {
  drawing = given;
  state.runs = { word: null, commonA: null };
  comparison = new Comparison(module, answered);
  $("check-word").addEventListener("click", checkWord);
  $("word").addEventListener("keydown", (/** @type {KeyboardEvent} */ event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      checkWord();
    }
  });
  $("input-b").addEventListener("input", () => {
    $("b-summary").textContent = "";
    $("input-b").placeholder = "";
    state.fileNameB = null;
    submitB(utf8.encode($("input-b").value));
  });
  $("file-b").addEventListener("change", async (/** @type {Event} */ event) => {
    const chooser = /** @type {HTMLInputElement} */ (event.target);
    const file = chooser.files[0];
    chooser.value = "";
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    // As for A: the text box's panel closed costs nothing to fill.
    $("b-details").open = false;
    openB(bytes, file.name);
  });
  $("cancel-compare").addEventListener("click", () => {
    comparison.cancel("common");
    $("cancel-compare").hidden = true;
    $("intersection").textContent = "The search for a common word was cancelled.";
  });
  $("cancel-word").addEventListener("click", () => {
    comparison.cancel("word");
    $("cancel-word").hidden = true;
    $("word-progress").textContent = "The check of the word was cancelled.";
  });
  $("show-stop-b").addEventListener("click", () => {
    const where = state.whereB;
    if (where === null || $("input-b").value === "") return;
    $("b-details").open = true;
    $("input-b").focus();
    $("input-b").setSelectionRange(where.offset, where.offset + 1);
  });
  // A's bytes and file name go to B and B's to A, each opened as its file
  // was (one too large for a text box is read without it).
  $("swap").addEventListener("click", () => {
    const [bytesA, nameA] = [state.largeFile ?? utf8.encode(textBoxValue()), state.fileName];
    const [bytesB, nameB] = [state.bBytes ?? new Uint8Array(0), state.fileNameB];
    openB(bytesA, nameA);
    openBytes(bytesB, nameB);
  });
}
