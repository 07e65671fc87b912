// The drawing's controls: the view settings (kind, state, depth, direction,
// caps, marks), the first view of an automaton, the history and Back, the
// offer to draw a large view, the layout with its budget and Cancel, and
// the note that says what is drawn. The view's DOT comes from the analysis
// worker; Graphviz lays it out in the layout worker (layout.js).
import { plural } from "../common/words.js";
import { $, keepFocus, seconds } from "./dom.js";
import { ENGINES } from "./layout.js";
import { DRAW_AT_ONCE, drawsAtOnce, fieldValue, layoutBudget, tooDense } from "./limits.js";
import { askDifferenceView } from "./word-and-b.js";
import { showLegend } from "./reading.js";
import { state } from "./state.js";

/** @typedef {import("./state.js").ViewSettings} ViewSettings */
/** @typedef {import("../common/protocol.js").ViewDotReply} ViewDotReply */
/** @typedef {import("../common/protocol.js").AskViewMessage} AskViewMessage */

// A typed input is drawn once typing pauses for this long; an opened file
// at once.
const DRAW_DELAY_MS = 200;

// What the drawing works with, given once by main.js.
/** @type {{ post: (message: AskViewMessage) => void, layout: import("./layout.js").Layout, pane: import("./graph-pane.js").GraphPane }} */
let services;
let drawTimer = 0;

export function initDrawing(/** @type {typeof services} */ given) {
  services = given;
}

// The number in the field `id` (the view's `name` field, limits.js); a
// value outside its bounds, not whole or not a number is corrected in the
// field, and `notes` gets what says why.
function wholeNumber(/** @type {string} */ id, /** @type {keyof typeof import("./limits.js").FIELDS} */ name, /** @type {string[]} */ notes) {
  const field = $(id);
  const { used, note } = fieldValue(name, field.value);
  if (note !== null) {
    notes.push(note);
    field.value = String(used);
  }
  return used;
}

// The view settings the controls say, each corrected where it must be,
// visibly: #control-note says what was changed and why, until the user
// types in one of these fields again.
/** @returns {ViewSettings} */
function readControls() {
  const notes = [];
  const settings = {
    kind: $("view").value,
    centre: $("find").value.trim(),
    depth: wholeNumber("depth", "depth", notes),
    direction: $("direction").value,
    cap: wholeNumber("cap", "cap", notes),
    edgeCap: wholeNumber("edge-cap", "edgeCap", notes),
    marks: $("marks").checked,
    labels: $("labels").value,
  };
  if (notes.length > 0) $("control-note").textContent = notes.join(" ");
  return settings;
}

// The time each layout try gets, in ms, corrected like the view's numbers.
function budget() {
  const field = $("budget");
  const { ms, used, note } = layoutBudget(field.value);
  if (note !== null) {
    $("control-note").textContent = note;
    field.value = String(used);
  }
  return ms;
}

function setControls(/** @type {ViewSettings} */ settings) {
  $("view").value = settings.kind;
  $("find").value = settings.centre;
  $("depth").value = String(settings.depth);
  $("direction").value = settings.direction;
  $("cap").value = String(settings.cap);
  $("edge-cap").value = String(settings.edgeCap);
  $("marks").checked = settings.marks;
  $("labels").value = settings.labels;
}

// The acceptance marks are on by default for input that has sets, until
// the user says otherwise; input with an error, which has no reading,
// leaves them as they are.
export function defaultMarks() {
  if (!state.marksTouched && state.converted?.status === 0) $("marks").checked = state.facts.setCount > 0;
}

// The first view of an automaton: all of it when it fits the cap, else the
// neighbourhood of its first initial state. An edit keeps the view.
export function chooseView() {
  const o = state.facts.overview;
  const settings = readControls();
  const fits = o.states <= settings.cap && o.transitions <= settings.edgeCap;
  if (state.fresh || settings.kind === "lasso" || settings.kind === "run" || settings.kind === "differences" ||
      (settings.kind === "whole" && !fits) ||
      (settings.kind === "neighbourhood" && !/^\d+$/.test(settings.centre))) {
    settings.kind = fits || state.facts.defaultCentre === null ? "whole" : "neighbourhood";
    if (settings.kind === "neighbourhood") settings.centre = String(state.facts.defaultCentre);
  }
  setControls(settings);
  ask(settings, true);
}

// Asks the analysis worker for the view `settings`; with `fallback`, a
// neighbourhood of a state that is gone becomes the first state's.
function ask(/** @type {ViewSettings} */ settings, fallback = false) {
  state.settings = settings;
  clearTimeout(drawTimer);
  state.pending = null;
  $("draw").hidden = true;
  stopLayout();
  state.token++;
  $("dense").replaceChildren();
  if (state.converted === null || !state.converted.complete) return;
  services.pane.busy();
  showLegend();
  if (settings.kind === "neighbourhood" && !/^\d+$/.test(settings.centre)) {
    clearPane(settings.centre === "" ? "Type the number of a state to see its neighbourhood." : `"${settings.centre}" is not a state number.`);
    return;
  }
  if (settings.kind === "differences") {
    if (state.usableA && state.usableB) askDifferenceView(settings);
    else if (state.shownB !== state.generationB) clearPane("Reading B: the differences from A to B are drawn once it is read.");
    else clearPane("Open a second automaton, B, without an error to see what changed from A to B.");
    return;
  }
  const run = settings.kind === "run" ? state.runs[settings.run ?? "word"] : null;
  if (settings.kind === "run" && run === null) {
    clearPane(settings.run === "commonA"
      ? "A's run on a common word is drawn once B is open and shares a word with A."
      : "A's run on the word is drawn once a word A accepts is checked.");
    return;
  }
  services.post({ type: "ask-view", generation: state.generation, token: state.token, request: {
    ...settings, fallback, centre: settings.kind === "neighbourhood" ? Number(settings.centre) : null,
    run: run && { prefix: run.prefix, cycle: run.cycle, steps: run.steps.map((s) => [s.from, s.to, s.label]) } } });
}

// What the view shown draws has changed (A's run on another word or on
// the common word with another B, the differences from another B): in
// the same task the drawing goes, and the view is asked again, which
// draws the new run or differences, or says why there are none.
export function drawnChanged(/** @type {"word" | "commonA" | "differences"} */ what) {
  const settings = state.settings;
  if (state.facts === null || settings === null) return;
  if (settings.kind !== "differences" && settings.kind !== "run") return;
  if ((settings.kind === "differences" ? "differences" : settings.run ?? "word") !== what) return;
  clearPane("");
  ask(settings);
}

// A change of view by the user: the view shown before is kept for Back.
export function changeView(/** @type {Partial<ViewSettings>} */ change) {
  if (state.facts === null) return;
  const before = state.settings;
  const settings = { ...readControls(), ...change };
  // A control left after an edit says "change" again: the view stays.
  if (JSON.stringify(before) === JSON.stringify(settings)) return;
  if (before !== null) {
    state.history.push(before);
    $("back").disabled = false;
  }
  state.immediate = true;
  setControls(settings);
  ask(settings);
}

// The same view again, drawn with what the controls now say (the marks,
// the engine).
function redraw() {
  if (state.facts !== null) ask(readControls());
}

export function back() {
  const settings = state.history.pop();
  $("back").disabled = state.history.length === 0;
  if (settings === undefined || state.facts === null) return;
  state.immediate = true;
  setControls(settings);
  ask(settings);
}

// Forgets the views of the input shown: a new one is being read.
export function forgetViews() {
  state.history = [];
  $("back").disabled = true;
  clearTimeout(drawTimer);
  state.pending = null;
  $("draw").hidden = true;
  state.token++;
  stopLayout();
  services.pane.busy();
  $("drawn-by").textContent = "";
}

function viewName(/** @type {ViewSettings} */ settings) {
  if (settings.kind === "neighbourhood") return `state-${settings.centre}-${settings.direction}-depth-${settings.depth}`;
  return settings.kind;
}

// A view the worker cannot draw (a state that is not there): the drawing
// shown stays, with the view it shows, and the note says why.
export function viewRefused(/** @type {import("../common/protocol.js").ViewRefusedReply} */ reply) {
  if (!services.pane.restore(state.generation)) {
    clearPane(reply.error);
    return;
  }
  const shown = state.history.pop();
  $("back").disabled = state.history.length === 0;
  if (shown !== undefined) {
    state.settings = shown;
    setControls(shown);
  }
  $("graph-note").textContent = `${reply.error} The drawing is still the view before.`;
}

// The DOT of the view asked for: drawn at once, after the typing pause, or,
// when it is larger than the page lays out by itself, offered (the drawing
// shown stays meanwhile).
export function viewAnswered(/** @type {ViewDotReply} */ reply) {
  if (state.settings.kind === "neighbourhood" && String(reply.centre) !== state.settings.centre) {
    state.settings = { ...state.settings, centre: String(reply.centre) };
    $("find").value = state.settings.centre;
  }
  if (!drawsAtOnce(reply.states.length, reply.transitions)) {
    state.pending = reply;
    const offer = `This view has ${plural(reply.states.length, "state")} and ${plural(reply.transitions, "transition")}, ` +
      `more than the page lays out by itself (${DRAW_AT_ONCE.nodes} states and ${DRAW_AT_ONCE.edges} transitions): ` +
      "\"Draw it\" lays it out, which may take a while (Cancel stops it).";
    if (services.pane.restore(state.generation)) $("graph-note").textContent = `${offer} The drawing is still the view before.`;
    else clearPane(offer);
    $("draw").hidden = false;
    return;
  }
  if (state.immediate) draw(reply);
  else drawTimer = setTimeout(() => draw(reply), DRAW_DELAY_MS);
}

// Lays out `reply`, the view's DOT, with the engine and budget the
// controls say.
function draw(/** @type {ViewDotReply} */ reply) {
  state.drawing = reply;
  state.pending = null;
  $("cancel").disabled = false;
  keepFocus($("draw"), $("cancel"));
  $("draw").hidden = true;
  services.pane.busy();
  $("drawn-by").textContent = "";
  $("graph-note").textContent = "Drawing…";
  const settings = state.settings;
  const drawnToken = state.token;
  const generation = state.generation;
  services.layout.run({
    drawing: reply,
    engine: $("engine").value,
    budget: budget(),
    progress: (ms, engine) => {
      $("elapsed").textContent = `Laying out with ${ENGINES[engine].says}: ${seconds(ms)}`;
    },
    overBudget: (engine, faster) => {
      if (drawnToken !== state.token) return;
      $("graph-note").textContent = `${ENGINES[engine].says} has taken longer than its ${seconds(budget())} and goes on: ` +
        (faster ? "\"Move on\" tries a faster layout, Cancel stops it." : "Cancel stops it.");
      $("move-on").hidden = !faster;
    },
    done: async (svg, engine, notes, ms) => {
      showLayoutIdle();
      if (drawnToken !== state.token) return;
      $("elapsed").textContent = `Laid out in ${seconds(ms)}.`;
      $("drawn-by").textContent = `Drawn by ${ENGINES[engine].says}${notes.length ? ` (${notes.join("; ")})` : ""}.`;
      const names = new Map(reply.states.map((number, i) => [String(number), reply.names[i]]));
      if (!await services.pane.show(svg, `${state.name}-${viewName(settings)}`, describeView(settings, reply), generation, names)) return;
      if (settings.kind === "whole") offerNeighbourhood(reply);
      document.documentElement.dataset.drawings = String(Number(document.documentElement.dataset.drawings || 0) + 1);
    },
    failed: (why) => {
      showLayoutIdle();
      if (drawnToken === state.token) clearPane(why);
    },
  });
}

// A whole view too dense to read is said to be, with the offer of a
// neighbourhood instead.
function offerNeighbourhood(/** @type {ViewDotReply} */ reply) {
  if (!tooDense(reply.states.length, reply.transitions)) return;
  const dense = $("dense");
  const offer = (number, why) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = `the neighbourhood of state ${number}${why}`;
    button.addEventListener("click", () => changeView({ kind: "neighbourhood", centre: String(number) }));
    return button;
  };
  /** @type {(string | HTMLElement)[]} */
  const parts = [`This drawing of ${plural(reply.states.length, "state")} and ${plural(reply.transitions, "transition")} ` +
                 "is too dense to read. Draw instead "];
  const centre = state.facts?.defaultCentre;
  if (centre !== null && centre !== undefined) parts.push(offer(centre, state.facts.overview.filled > 0 ? " (the first initial state)" : ""));
  const typed = $("find").value.trim();
  if (/^\d+$/.test(typed) && Number(typed) !== centre) parts.push(" or ", offer(typed, " (the state typed)"));
  parts.push(".");
  dense.replaceChildren(...parts);
}

function describeView(/** @type {ViewSettings} */ settings, /** @type {ViewDotReply} */ reply) {
  const what = {
    whole: "The whole automaton",
    neighbourhood: `The states within ${plural(settings.depth, "step")} of state ${settings.centre} (ringed in blue)` +
      (settings.direction === "both" ? ", either way" : settings.direction === "backward" ? ", backwards" : ""),
    lasso: "The accepted lasso, and the states near it",
    run: settings.run === "commonA" ? "A's run on the common word, and the states near it" : "A's run on the word, and the states near it",
    differences: "The differences from A to B (added in green, removed in red and dashed, changed in orange)",
  }[settings.kind];
  const parts = [`${what}: ${plural(reply.states.length, "state")}, ${plural(reply.transitions, "transition")}`];
  if (reply.cut > 0) parts.push(`${plural(reply.cut, "more state")} beyond the cap of ${settings.cap}`);
  if (reply.leftOut > 0) parts.push(`${plural(reply.leftOut, "transition")} left out, on the dashed "+N more" stubs`);
  return `${parts.join("; ")}. Click a state to centre on it.`;
}

// No drawing, and nothing said about one: only `note`.
export function clearPane(/** @type {string} */ note) {
  services.pane.clear(note);
  $("drawn-by").textContent = "";
  $("elapsed").textContent = "";
}

function showLayoutIdle() {
  keepFocus($("cancel"), $("graph"));
  keepFocus($("move-on"), $("graph"));
  $("cancel").disabled = true;
  $("move-on").hidden = true;
}

// Stops the layout in progress, which is no longer wanted.
function stopLayout() {
  if (services.layout.stop()) $("elapsed").textContent = "";
  showLayoutIdle();
}

function cancel() {
  if (!services.layout.stop()) return;
  state.pending = state.drawing;
  $("draw").hidden = false;
  keepFocus($("cancel"), $("draw"));
  showLayoutIdle();
  state.token++;
  clearPane("The layout was cancelled. A smaller depth or cap, or a faster layout, draws sooner; " +
            "\"Draw it\" tries again.");
  $("elapsed").textContent = "Cancelled.";
}

// The drawing's controls, wired.
export function wireDrawing() {
  $("view").addEventListener("change", () => changeView({}));
  // Enter shows the state typed; so does leaving the field, unless Enter
  // already showed it (the view may have changed since).
  let found = null;
  $("find").addEventListener("keydown", (/** @type {KeyboardEvent} */ event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      found = $("find").value;
      changeView({ kind: "neighbourhood" });
    }
  });
  $("find").addEventListener("change", () => {
    if ($("find").value !== found) changeView({ kind: "neighbourhood" });
    found = null;
  });
  for (const id of ["depth", "direction", "cap", "edge-cap"]) $(id).addEventListener("change", () => changeView({}));
  for (const id of ["depth", "cap", "edge-cap", "budget"]) {
    $(id).addEventListener("input", () => { $("control-note").textContent = ""; });
  }
  $("marks").addEventListener("change", () => {
    state.marksTouched = true;
    redraw();
  });
  $("labels").addEventListener("change", redraw);
  $("engine").addEventListener("change", redraw);
  $("move-on").addEventListener("click", () => {
    keepFocus($("move-on"), $("cancel"));
    $("move-on").hidden = true;
    if (services.layout.moveOn()) $("graph-note").textContent = "Drawing…";
  });
  $("back").addEventListener("click", back);
  $("draw").addEventListener("click", () => {
    if (state.pending !== null) draw(state.pending);
  });
  $("cancel").addEventListener("click", cancel);
  const pane = services.pane;
  $("zoom-in").addEventListener("click", () => pane.zoomBy(1.25));
  $("zoom-out").addEventListener("click", () => pane.zoomBy(0.8));
  $("fit").addEventListener("click", () => pane.fit());
  pane.onstate = (number) => changeView({ kind: "neighbourhood", centre: number });
}
