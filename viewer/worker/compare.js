// The page's comparison worker: the questions about a word and about a
// second automaton B beside the one drawn, A. It converts both with the
// converter's own WebAssembly (B's conversion is the one the page shows for
// B), builds their models when a question needs them, and answers: whether
// each accepts a word, whether they accept a common word, and what changed
// from A to B, with the view that draws the changes. The product questions
// can take seconds: they run here, apart from the analysis worker, so that
// the drawing stays usable, and the page stops one by terminating this
// worker. Messages are typed in common/protocol.js; every reply carries the
// generations of A and B it is about and the request's id.
import { convertInput, loadConverter } from "./converter.js";
import { describeDifferences, differences, differenceView } from "./diff.js";
import { buildModel } from "./model.js";
import { acceptsWord, commonWord } from "./product.js";
import { formatAssignment } from "./sat.js";
import { readWord, WordError } from "./word.js";

/** @typedef {import("../common/protocol.js").CompareRequest} CompareRequest */
/** @typedef {import("../common/protocol.js").CompareReply} CompareReply */

/** @type {((input: Uint8Array) => import("./converter.js").Conversion) | null} */
let convert = null;
/** @type {CompareRequest[]} */
const waiting = [];
// A's and B's latest input: { generation, output, sets, usable (a whole
// graph from input without an error), model (null when not usable) }.
const automata = { a: null, b: null };

/** @param {CompareReply} message */
const reply = (message) => self.postMessage(message);

const modelOf = (slot) => automata[slot]?.model ?? null;

// The differences of the models last compared, which the differences and
// every redrawing of their view share.
let compared = { a: null, b: null, d: null };
function differencesOf(a, b) {
  if (compared.a !== a || compared.b !== b) compared = { a, b, d: differences(a, b) };
  return compared.d;
}

const generations = () => ({ generationA: automata.a?.generation ?? 0, generationB: automata.b?.generation ?? 0 });

function input(/** @type {import("../common/protocol.js").CompareInputMessage} */ message) {
  const { status, output, messages, complete, sets, where } = convertInput(convert, message.bytes);
  const usable = complete && status === 0;
  // The model at once: a question asked later need not wait for it; the
  // differences of the one it replaces go with it.
  compared = { a: null, b: null, d: null };
  automata[message.slot] = { generation: message.generation, output, sets, usable, model: usable ? buildModel(output, sets) : null };
  if (message.slot === "b") reply({ type: "converted-b", generation: message.generation, status, messages, where, complete });
}

// A word's answer for one automaton, as the page shows it.
function wordAnswer(model, word, options) {
  const answer = acceptsWord(model, word, options);
  if (answer.verdict !== "accepted") return { verdict: answer.verdict, reason: answer.reason };
  const written = [...word.written.prefix, ...word.written.cycle];
  return {
    verdict: answer.verdict, reason: answer.reason,
    run: {
      prefix: answer.run.prefix, cycle: answer.run.cycle,
      steps: answer.run.steps.map((s) => ({ from: s.from, to: s.to, label: s.label, letter: written[s.letter],
                                            assignment: formatAssignment(s.assignment) })),
    },
  };
}

// A question's answer; `message` is not "init" or "input".
function answer(/** @type {CompareRequest} */ message) {
  const id = /** @type {any} */ (message).id;
  if (message.type === "word") {
    let word;
    try {
      word = readWord(message.text);
    } catch (error) {
      if (!(error instanceof WordError)) throw error;
      reply({ type: "word-error", id, ...generations(), column: error.column, expected: error.expected });
      return;
    }
    const [a, b] = [modelOf("a"), modelOf("b")];
    const progress = (explored) => reply({ type: "progress", id, ...generations(), question: "word", explored });
    // One budget for both: the check ends within it.
    const options = { budget: { ms: message.budgetMs }, deadline: performance.now() + message.budgetMs, progress };
    reply({ type: "word", id, ...generations(), a: a && wordAnswer(a, word, options), b: b && wordAnswer(b, word, options) });
  } else if (message.type === "common") {
    const [a, b] = [modelOf("a"), modelOf("b")];
    if (a === null || b === null) return;
    const progress = (explored) => reply({ type: "progress", id, ...generations(), question: "common", explored });
    const started = performance.now();
    const found = commonWord(a, b, { budget: { ms: message.budgetMs }, progress });
    const elapsed = performance.now() - started;
    reply({ type: "common", id, ...generations(), verdict: found.verdict, reason: found.reason, explored: found.explored,
            elapsed, word: found.word ?? null, runA: found.runA ?? null, runB: found.runB ?? null });
  } else if (message.type === "diff") {
    const [a, b] = [modelOf("a"), modelOf("b")];
    if (a === null || b === null) return;
    const d = differencesOf(a, b);
    // The lists as the page's attributes hold them, joined here: for two
    // large automata they are long, and the page's thread has better to do.
    const transition = ([s, t, l]) => `${s}->${t}:${l}`;
    // The view with the settings the page has now, so that drawing it need
    // not wait for a search asked after this.
    reply({ type: "diff", id, ...generations(), sentence: describeDifferences(d), lists: {
      sets: d.sets === null ? "" : d.sets.join(" "),
      statesAdded: d.statesAdded.join(" "), statesRemoved: d.statesRemoved.join(" "), statesChanged: d.statesChanged.join(" "),
      transitionsAdded: d.transitionsAdded.map(transition).join(" "), transitionsRemoved: d.transitionsRemoved.map(transition).join(" "),
    }, view: differenceView(a, b, d, message.view) });
  } else if (message.type === "diff-view") {
    const [a, b] = [modelOf("a"), modelOf("b")];
    if (a === null || b === null) return;
    reply({ type: "diff-view", id, ...generations(), ...differenceView(a, b, differencesOf(a, b), message) });
  }
}

function handle(/** @type {CompareRequest} */ message) {
  try {
    if (message.type === "input") input(message);
    else answer(message);
  } catch (error) {
    const question = message.type === "input" || message.type === "init" ? null : message.type;
    reply({ type: "compare-failed", id: /** @type {any} */ (message).id ?? 0, question, ...generations(), error: String(error?.stack || error) });
  }
}

self.onmessage = async (/** @type {MessageEvent<CompareRequest>} */ event) => {
  const message = event.data;
  if (message.type === "init") {
    convert = await loadConverter(message.converter);
    for (const queued of waiting.splice(0)) handle(queued);
    return;
  }
  if (convert === null) waiting.push(message);
  else handle(message);
};
