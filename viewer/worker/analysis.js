// The page's analysis worker: converts the input with aut2dot's own
// converter (WebAssembly), builds the model from its exact DOT, and answers
// with the overview, the acceptance verdict and the DOT of each view asked
// for. Everything heavy the page does happens here, off the main thread.
// The messages, both ways, are typed in common/protocol.js; each reply
// carries the generation of the input it is about (and a view's, its
// request's token).
import { analyse, labelResults } from "./acceptance.js";
import { convertInput, loadConverter } from "./converter.js";
import { buildModel, overview } from "./model.js";
import { formatAssignment } from "./sat.js";
import { SET_COLOURS, setColour, viewDot } from "./view-dot.js";

/** @typedef {import("../common/protocol.js").AnalysisRequest} AnalysisRequest */
/** @typedef {import("../common/protocol.js").AnalysisReply} AnalysisReply */
/** @typedef {import("../common/protocol.js").InputMessage} InputMessage */
/** @typedef {import("../common/protocol.js").AskViewMessage} AskViewMessage */

/** @type {((input: Uint8Array) => import("./converter.js").Conversion) | null} */
let convert = null;
// The automaton of the latest input: { generation, model, reading }, the
// reading null until the verdict is made (and for input with an error).
/** @type {{ generation: number, model: any, reading: any } | null} */
let current = null;
/** @type {(InputMessage | AskViewMessage)[]} */
const jobs = [];
let pumping = false;

/** @param {AnalysisReply} reply @param {Transferable[]} [transfer] */
const reply = (reply, transfer = []) => self.postMessage(reply, transfer);

// Lets messages that have arrived meanwhile be read, so that a newer input
// can supersede the work on an older one.
const pause = () => new Promise((resolve) => setTimeout(resolve, 0));
const superseded = (generation) => jobs.some((job) => job.type === "input" && job.generation > generation);

/** @param {InputMessage} job */
async function read(job) {
  const { generation, bytes } = job;
  const start = performance.now();
  const result = convertInput(convert, bytes);
  const { output, complete } = result;
  const setCount = result.sets;
  const copy = output.slice();
  reply({
    type: "converted",
    generation,
    status: result.status,
    output: copy,
    messages: result.messages,
    where: result.where,
    complete,
    sets: setCount,
  }, [copy.buffer]);
  current = null;
  if (!complete) return;

  await pause();
  if (superseded(generation)) return;
  const model = buildModel(output, setCount);
  current = { generation, model, reading: null };
  reply({ type: "overview", generation, overview: overview(model), setCount, defaultCentre: defaultCentre(model) });
  if (result.status !== 0) return;

  await pause();
  if (superseded(generation)) return;
  current.reading = readAcceptance(model);
  reply({ type: "verdict", generation, ...describe(model, current.reading), elapsed: performance.now() - start });
}

// The first state a neighbourhood shows: the first filled (initial) state,
// or the first state.
function defaultCentre(model) {
  for (let i = 0; i < model.size; i++) if (model.filled[i]) return model.ids[i];
  return model.size === 0 ? null : model.ids[0];
}

// Satisfiability per transition and the acceptance analysis over the
// satisfiable transitions. Labels decided for an earlier input are kept, so
// that an edit decides only its new labels.
const decided = new Map();
function readAcceptance(model) {
  if (decided.size > 100000) decided.clear();
  const sat = labelResults(model, {}, decided);
  return { sat, ...analyse(model, sat) };
}

// The verdict as the page shows it: state numbers, not node indices.
function describe(model, reading) {
  let unsatisfiable = 0;
  let undecided = 0;
  for (const answer of reading.sat) {
    if (answer.status === "unsat") unsatisfiable++;
    else if (answer.status === "undecided") undecided++;
  }
  let lasso = null;
  if (reading.lasso !== null) {
    const states = [...reading.lasso.prefix, ...reading.lasso.cycle];
    lasso = {
      prefix: reading.lasso.prefix.map((v) => model.ids[v]),
      cycle: reading.lasso.cycle.map((v) => model.ids[v]),
      steps: reading.lasso.edges.map((e, i) => ({
        from: model.ids[states[i]],
        to: model.ids[model.edgeTarget[e]],
        label: model.labels[e],
        assignment: formatAssignment(reading.sat[e].assignment),
      })),
    };
  }
  return {
    verdict: reading.verdict,
    reason: reading.reason,
    lasso,
    warnings: reading.warnings,
    transitions: model.edgeCount,
    unsatisfiable,
    undecided,
    colours: Array.from({ length: Math.min(model.setCount, SET_COLOURS.length) }, (_, s) => setColour(s)),
  };
}

// A run given by state numbers and transitions ([from, to, label]) as
// node and edge indices, as the lasso view draws a lasso; null when some
// state or transition is not in the model.
function runLasso(model, run) {
  const prefix = run.prefix.map((n) => model.indexOf(n));
  const cycle = run.cycle.map((n) => model.indexOf(n));
  const edges = [];
  for (const [from, to, label] of run.steps) {
    const v = model.indexOf(from);
    const w = model.indexOf(to);
    if (v < 0 || w < 0) return null;
    let found = -1;
    for (let k = model.outStart[v]; k < model.outStart[v + 1] && found < 0; k++) {
      const e = model.outEdges[k];
      if (model.edgeTarget[e] === w && model.labels[e] === label) found = e;
    }
    if (found < 0) return null;
    edges.push(found);
  }
  return [...prefix, ...cycle].includes(-1) ? null : { prefix, cycle, edges };
}

// The DOT of the view a request asks for, or why it cannot be drawn.
/** @param {AskViewMessage} job */
function drawView(job) {
  const { generation, token, request } = job;
  if (current === null || current.generation !== generation) return;
  const refuse = (error) => reply({ type: "view-refused", generation, token, request, error });
  const { model, reading } = current;
  let centre = null;
  if (request.kind === "neighbourhood") {
    centre = model.indexOf(request.centre);
    // A view kept across an edit moves to the first state when its own is gone.
    if (centre < 0 && request.fallback && model.size > 0) centre = model.indexOf(defaultCentre(model));
    if (centre < 0) {
      refuse(`There is no state ${request.centre} in this automaton.`);
      return;
    }
  }
  if (request.kind === "lasso" && reading?.lasso == null) {
    refuse("This automaton has no accepted lasso to draw.");
    return;
  }
  let shown = reading && { setCount: model.setCount, ...reading };
  if (request.kind === "run") {
    const lasso = runLasso(model, request.run);
    if (lasso === null) {
      refuse("This run is not one of this automaton's.");
      return;
    }
    // Drawn as the lasso is, with the reading's marks when there is one.
    shown = { setCount: model.setCount, ...(reading ?? { accepting: new Uint8Array(model.size), unusable: new Uint8Array(model.edgeCount) }), lasso };
  }
  const drawing = viewDot(model, { ...request, centre, kind: request.kind === "run" ? "lasso" : request.kind,
                                   marks: request.marks && reading !== null }, shown);
  reply({ type: "view-dot", generation, token, request, ...drawing, centre: centre === null ? null : model.ids[centre] });
}

async function pump() {
  if (pumping) return;
  pumping = true;
  while (jobs.length > 0) {
    // Only the newest input matters: drop older inputs and their views.
    let newest = -1;
    for (let i = 0; i < jobs.length; i++) if (jobs[i].type === "input") newest = i;
    if (newest > 0) jobs.splice(0, newest);
    const job = jobs.shift();
    try {
      if (job.type === "input") await read(job);
      else drawView(job);
    } catch (error) {
      reply({ type: "failed", generation: job.generation, ...(job.type === "ask-view" ? { token: job.token } : {}),
              error: String(error?.stack || error) });
    }
    await pause();
  }
  pumping = false;
}

self.onmessage = async (/** @type {MessageEvent<AnalysisRequest>} */ event) => {
  const message = event.data;
  if (message.type === "init") {
    convert = await loadConverter(message.converter);
    pump();
    return;
  }
  jobs.push(message);
  if (convert !== null) pump();
};
