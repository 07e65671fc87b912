// The page's analysis worker: converts the input with aut2dot's own
// converter (WebAssembly), builds the model from its exact DOT, and answers
// with the overview, the acceptance verdict and the DOT of each view asked
// for. Everything heavy the page does happens here, off the main thread.
//
// Messages in: { type: "init", converter: WebAssembly.Module },
// { type: "input", generation, bytes }, { type: "view", generation, token,
// request }. Messages out carry the generation of the input they belong to,
// so that the page can drop answers about input it no longer shows.
import { buildModel, overview, readSetCount } from "./model.js";
import { formatAssignment } from "./sat.js";
import { analyse, labelResults } from "./acceptance.js";
import { setColour, SET_COLOURS, viewDot } from "./view.js";

const text = new TextDecoder("utf-8");
let convert = null;
// The automaton of the latest input: { generation, model, reading, verdict }.
let current = null;
const jobs = [];
let pumping = false;

// The converter's exports: see src/embed.h.
async function loadConverter(module) {
  const instance = await WebAssembly.instantiate(module, {});
  const c = instance.exports;
  c._initialize();
  const view = (pointer, size) => new Uint8Array(c.memory.buffer, pointer, size).slice();
  return (input) => {
    const pointer = c.aut2dot_input(Math.max(input.length, 1));
    if (pointer === 0) throw new Error("out of memory for the input");
    new Uint8Array(c.memory.buffer, pointer, input.length).set(input);
    const status = c.aut2dot_convert(pointer, input.length);
    const stop = c.aut2dot_stop() >>> 0;
    return {
      status,
      output: view(c.aut2dot_output(), c.aut2dot_output_size() >>> 0),
      messages: text.decode(view(c.aut2dot_messages(), c.aut2dot_messages_size() >>> 0)),
      stop: stop === 0xffffffff ? null : stop,
    };
  };
}

// Where reading stopped, as the page shows it: line and column (both from
// 1, the column in characters), the offset in the decoded text (for the
// text area's selection) and the line cut into before, at and after.
function where(bytes, stop) {
  let line = 1;
  let start = 0;
  for (let i = bytes.indexOf(0x0a); i !== -1 && i < stop; i = bytes.indexOf(0x0a, i + 1)) {
    line++;
    start = i + 1;
  }
  let end = bytes.indexOf(0x0a, stop);
  if (end < 0) end = bytes.length;
  const at = Math.min(stop + 1, end);
  return {
    line,
    column: [...text.decode(bytes.subarray(start, stop))].length + 1,
    offset: text.decode(bytes.subarray(0, stop)).length,
    excerpt: [text.decode(bytes.subarray(start, stop)),
              stop < end ? text.decode(bytes.subarray(stop, at)) || " " : " ",
              text.decode(bytes.subarray(at, end))],
  };
}

// Lets messages that have arrived meanwhile be read, so that a newer input
// can supersede the work on an older one.
const pause = () => new Promise((resolve) => setTimeout(resolve, 0));
const superseded = (generation) => jobs.some((job) => job.type === "input" && job.generation > generation);

async function read(job) {
  const { generation, bytes } = job;
  const result = convert(bytes);
  const output = result.output;
  const complete = output.length >= 2 && output[output.length - 2] === 0x7d && output[output.length - 1] === 0x0a;
  const copy = output.slice();
  self.postMessage({
    type: "converted",
    generation,
    status: result.status,
    output: copy,
    messages: result.messages,
    where: result.stop === null ? null : where(bytes, result.stop),
    complete,
  }, [copy.buffer]);
  current = null;
  if (!complete) return;

  await pause();
  if (superseded(generation)) return;
  // The acceptance sets are read only from input the converter accepted.
  const setCount = result.status === 0 ? readSetCount(bytes) ?? 0 : 0;
  const model = buildModel(output, setCount);
  current = { generation, model, reading: null };
  self.postMessage({ type: "overview", generation, overview: overview(model), setCount, defaultCentre: defaultCentre(model) });
  if (result.status !== 0) return;

  await pause();
  if (superseded(generation)) return;
  current.reading = readAcceptance(model);
  self.postMessage({ type: "verdict", generation, ...describe(model, current.reading) });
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
    warnings: reading.warnings ?? [],
    transitions: model.edgeCount,
    unsatisfiable,
    undecided,
    colours: Array.from({ length: Math.min(model.setCount, SET_COLOURS.length) }, (_, s) => setColour(s)),
  };
}

function view(job) {
  const { generation, token, request } = job;
  const reply = (fields) => self.postMessage({ type: "view", generation, token, request, ...fields });
  if (current === null || current.generation !== generation) return;
  const { model, reading } = current;
  let centre = null;
  if (request.kind === "neighbourhood") {
    centre = model.indexOf(request.centre);
    // A view kept across an edit moves to the first state when its own is gone.
    if (centre < 0 && request.fallback && model.size > 0) centre = model.indexOf(defaultCentre(model));
    if (centre < 0) {
      reply({ error: `There is no state ${request.centre} in this automaton.` });
      return;
    }
  }
  if (request.kind === "lasso" && reading?.lasso == null) {
    reply({ error: "This automaton has no accepted lasso to draw." });
    return;
  }
  const drawing = viewDot(model, { ...request, centre }, reading && { setCount: model.setCount, ...reading });
  reply({ ...drawing, centre: centre === null ? null : model.ids[centre] });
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
      else if (job.type === "view") view(job);
    } catch (error) {
      self.postMessage({ type: "failed", generation: job.generation, token: job.token, error: String(error?.stack || error) });
    }
    await pause();
  }
  pumping = false;
}

self.onmessage = async (event) => {
  const message = event.data;
  if (message.type === "init") {
    convert = await loadConverter(message.converter);
    pump();
    return;
  }
  jobs.push(message);
  if (convert !== null) pump();
};
