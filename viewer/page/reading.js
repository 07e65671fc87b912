// The reading of the input shown, in words: the conversion's result (exit
// status, messages, where reading stopped), the overview, the acceptance
// verdict with its warnings and lasso, and the legend of the drawing's
// marks. Nothing said about an older input stays on screen.
import { DIFF_COLOURS } from "../common/colours.js";
import { plural } from "../common/words.js";
import { $ } from "./dom.js";
import { state } from "./state.js";

/** @typedef {import("../common/protocol.js").ConvertedReply} ConvertedReply */
/** @typedef {import("../common/protocol.js").OverviewReply} OverviewReply */
/** @typedef {import("../common/protocol.js").VerdictReply} VerdictReply */
/** @typedef {import("../common/protocol.js").Lasso} Lasso */

// Clears the overview, the verdict and what goes with it: a new input is
// being read.
export function forgetReading() {
  $("overview").textContent = "";
  $("verdict").textContent = "";
  $("verdict").className = "";
  $("warnings").textContent = "";
  showLasso(null, () => {});
  $("legend").replaceChildren();
}

// The prompt for an empty text box, in place of the converter's answer to
// empty input (which the command-line tool still gives).
const PROMPT = "Paste, type, open or drop an automaton…";
export function showPrompt() {
  $("messages").textContent = "";
  $("status").textContent = "";
  $("result").classList.remove("failed", "stale-text");
  $("result").classList.add("waiting");
  $("where").textContent = PROMPT;
  $("show-stop").hidden = true;
  $("excerpt").replaceChildren();
}

// The converter's exit status and messages, and where reading stopped
// (with the place marked in an excerpt of its line).
export function showResult(/** @type {ConvertedReply} */ reply) {
  $("messages").textContent = reply.messages;
  $("status").textContent = String(reply.status);
  $("result").classList.remove("waiting");
  $("result").classList.toggle("failed", reply.status !== 0);
  $("show-stop").hidden = reply.where === null || state.largeFile !== null;
  showStop($("where"), $("excerpt"), reply.where);
  $("result").classList.remove("stale-text");
}

// Where reading stopped, in words and marked in an excerpt of its line;
// nothing when it did not stop.
export function showStop(/** @type {HTMLElement} */ words, /** @type {HTMLElement} */ excerpt,
                         /** @type {import("../common/protocol.js").Where | null} */ where) {
  if (where === null) {
    words.textContent = "";
    excerpt.replaceChildren();
    return;
  }
  const { line, column } = where;
  words.textContent = `Reading stopped at line ${line}, column ${column} (${line}:${column}).`;
  const mark = document.createElement("mark");
  mark.textContent = where.excerpt[1];
  excerpt.replaceChildren(where.excerpt[0], mark, where.excerpt[2]);
}

export function showOverview(/** @type {OverviewReply} */ reply) {
  const o = reply.overview;
  const tags = o.tags.length === 0 ? "no tags"
    : `tags in use: ${o.tags.slice(0, 24).join(", ")}${o.tags.length > 24 ? `, … (${o.tags.length} in all)` : ""}`;
  $("overview").textContent = `${plural(o.states, "state")}, ${plural(o.transitions, "transition")}, ${o.filled} filled; ` +
    `${plural(o.sccs.count, "SCC")} (the largest of ${plural(o.sccs.largest, "state")}, ${o.sccs.cyclic} with a cycle), ` +
    `counted over all transitions; ${tags}; the most transitions into one state ${o.maxIn}, out of one ${o.maxOut}.`;
}

const SAID = {
  some: ["accepts some infinite word", "some"],
  none: ["accepts no infinite word", "none"],
  undecided: ["may or may not accept an infinite word", "undecided"],
};

// The verdict, its warnings and its lasso; `drawLasso` draws the lasso's
// view.
export function showVerdict(/** @type {VerdictReply} */ reply, /** @type {() => void} */ drawLasso) {
  const sets = state.facts?.setCount ?? 0;
  const reading = `Read as the translators do: ${plural(sets, "acceptance set")} (the header's second number), ` +
    "the filled states initial, each state in the sets its tags name, an infinite run accepted when it visits every " +
    "set infinitely often; over the transitions whose labels are satisfiable " +
    `(${reply.transitions - reply.unsatisfiable - reply.undecided} of ${reply.transitions}` +
    `${reply.undecided ? `, ${reply.undecided} undecided` : ""}).`;
  const [words, kind] = SAID[reply.verdict];
  const strong = document.createElement("strong");
  strong.textContent = `It ${words}`;
  const note = document.createElement("span");
  note.className = "note";
  note.textContent = reading;
  $("verdict").replaceChildren(strong, `: ${reply.reason}. `, note);
  $("verdict").className = kind;
  // For the benchmark: the analysis worker's own time for this input.
  $("verdict").dataset.workerMs = reply.elapsed.toFixed(1);
  $("warnings").textContent = reply.warnings.join(" ");
  showLasso(reply.lasso, drawLasso);
  showLegend();
}

// The lasso's listing, each transition with an assignment satisfying its
// label, and the view's option; its states in data-prefix and data-cycle.
function showLasso(/** @type {Lasso | null} */ lasso, /** @type {() => void} */ drawLasso) {
  const element = $("lasso");
  element.replaceChildren();
  delete element.dataset.prefix;
  delete element.dataset.cycle;
  $("view").querySelector("option[value=lasso]").disabled = lasso === null;
  if (lasso === null) return;
  element.dataset.prefix = lasso.prefix.join(" ");
  element.dataset.cycle = lasso.cycle.join(" ");
  const head = document.createElement("p");
  const draw = document.createElement("button");
  draw.type = "button";
  draw.id = "show-lasso";
  draw.textContent = "Draw the lasso";
  draw.addEventListener("click", drawLasso);
  head.append(`An accepted lasso: from ${lasso.prefix.length ? lasso.prefix.join(" → ") + " → " : "the initial state "}` +
              `${lasso.cycle.join(" → ")}, then round the cycle again and again. `, draw);
  const list = document.createElement("ol");
  const shown = lasso.steps.slice(0, 500);
  shown.forEach((step, i) => {
    const item = document.createElement("li");
    const label = document.createElement("code");
    label.textContent = step.label;
    item.append(`${i === lasso.prefix.length ? "cycle: " : ""}${step.from} → ${step.to} on `, label, `, taking ${step.assignment}`);
    list.append(item);
  });
  const steps = document.createElement("details");
  const summary = document.createElement("summary");
  summary.textContent = `Its ${plural(lasso.steps.length, "transition")}, each with an assignment that satisfies its label`;
  steps.append(summary, list);
  if (lasso.steps.length > shown.length) steps.append(`… and ${plural(lasso.steps.length - shown.length, "more step")}.`);
  element.append(head, steps);
}

// The legend of the marks, when the view shown draws them, or of the
// differences view's colours.
export function showLegend() {
  const legend = $("legend");
  legend.replaceChildren();
  const verdict = state.verdict;
  const item = (swatch, words) => {
    const span = document.createElement("span");
    if (swatch) {
      const dot = document.createElement("span");
      dot.className = "swatch";
      dot.style.background = swatch;
      span.append(dot);
    }
    span.append(words);
    legend.append(span);
  };
  if (state.settings?.kind === "differences") {
    item(DIFF_COLOURS.added, "added in B (bold)");
    item(DIFF_COLOURS.removed, "removed from A (dashed)");
    item(DIFF_COLOURS.changed, "fill or tags changed (double ring)");
    item(null, "black: in both");
    item(null, "+N more: transitions left out");
    return;
  }
  if (!state.settings?.marks || verdict === null) return;
  const sets = state.facts?.setCount ?? 0;
  verdict.colours.forEach((colour, s) => item(colour, `set ${s}`));
  if (sets > verdict.colours.length) item(null, `(the other sets reuse these colours in turn; ${sets} in all)`);
  item(null, "→ from nowhere: initial state");
  item(null, "double ring: in an accepting SCC");
  item(null, "dashed grey: label unsatisfiable");
  item(null, "+N more: transitions left out");
}
