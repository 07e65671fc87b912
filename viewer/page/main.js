// The viewer's page. aut2dot's own converter (WebAssembly) converts the
// input in the analysis worker (worker/analysis.js), which also builds the
// model, the overview, the acceptance verdict and the DOT of each view;
// Graphviz (WebAssembly) lays the views out in a second worker that can be
// stopped at any time (layout.js). The main thread only shows results, so
// that no input freezes the page.
//
// Every input gets a generation number, every view request a token
// (state.js): a reply about anything but the input and view shown is
// dropped, and whatever is on screen from before is cleared or marked out
// of date meanwhile. This module starts the workers, sends each input and
// hands each current reply to the module that shows it.
import { isSpace } from "../common/chars.js";
import { DotPane } from "./dot-pane.js";
import { $, base64Bytes, download, inlinedWorker } from "./dom.js";
import {
  changeView, chooseView, clearPane, defaultMarks, drawnChanged, forgetViews, initDrawing, viewAnswered, viewRefused, wireDrawing,
} from "./drawing.js";
import { GraphPane } from "./graph-pane.js";
import { firstInput, wireInput } from "./input.js";
import { Layout } from "./layout.js";
import { forgetReading, showOverview, showPrompt, showResult, showVerdict } from "./reading.js";
import { isCurrent, state } from "./state.js";
import { convertedA, inputA, wireCompare } from "./word-and-b.js";

/** @typedef {import("../common/protocol.js").AnalysisRequest} AnalysisRequest */
/** @typedef {import("../common/protocol.js").AnalysisReply} AnalysisReply */

const converter = await WebAssembly.compile(base64Bytes("converter-wasm"));
const analysis = inlinedWorker("analysis-source");
/** @param {AnalysisRequest} message @param {Transferable[]} [transfer] */
const post = (message, transfer = []) => analysis.postMessage(message, transfer);
post({ type: "init", converter });
const pane = new GraphPane($("graph"));
const dotPane = new DotPane();
initDrawing({ post, layout: new Layout(), pane });
let conversions = 0;

// A new input: everything shown about the one before is forgotten or
// marked out of date until the worker answers about this one. Blank input
// gets the prompt instead.
function submit(/** @type {Uint8Array} */ bytes, { fresh, immediate }) {
  state.generation++;
  state.fresh = fresh;
  state.immediate = immediate;
  state.converted = null;
  state.facts = null;
  state.verdict = null;
  const blank = bytes.every(isSpace);
  // The worker starts at once; its replies come in later tasks, after what
  // is shown of the input before has been forgotten here. The comparison
  // worker gets a copy: these bytes are handed over.
  const copy = blank ? null : bytes.slice();
  if (!blank) post({ type: "input", generation: state.generation, bytes }, [bytes.buffer]);
  forgetReading();
  $("result").classList.add("stale-text");
  $("download-dot").disabled = true;
  dotPane.stale();
  forgetViews();
  if (blank) {
    // Nothing to compare with B either.
    inputA(new Uint8Array(0));
    showPrompt();
    clearPane("Nothing to draw yet.");
    document.documentElement.dataset.conversions = String(++conversions);
    dotPane.show(new Uint8Array(0));
    return;
  }
  inputA(copy);
}


// Each current reply shown, by its type (tsc checks that every type of
// reply has its entry).
/** @type {{ [T in AnalysisReply["type"]]: (reply: Extract<AnalysisReply, { type: T }>) => void }} */
const shows = {
  converted(/** @type {import("../common/protocol.js").ConvertedReply} */ reply) {
    state.converted = reply;
    showResult(reply);
    convertedA(reply);
    $("download-dot").disabled = false;
    // For scripts and tests: changes once the conversion is shown.
    document.documentElement.dataset.conversions = String(++conversions);
    document.documentElement.dataset.ready = "true";
    dotPane.show(reply.output);
    if (!reply.complete) {
      clearPane(reply.output.length === 0 ? "Nothing to draw yet." : "Nothing to draw: the graph was cut short by the error.");
    }
  },
  overview(reply) {
    state.facts = reply;
    showOverview(reply);
    defaultMarks();
    chooseView();
  },
  verdict(reply) {
    state.verdict = reply;
    showVerdict(reply, () => changeView({ kind: "lasso" }));
  },
  "view-dot": viewAnswered,
  "view-refused": viewRefused,
  failed(/** @type {import("../common/protocol.js").FailedReply} */ reply) {
    console.warn(reply.error);
    clearPane(`The page failed to read this automaton: ${reply.error.split("\n")[0]}`);
  },
};

analysis.onmessage = (/** @type {MessageEvent<AnalysisReply>} */ event) => {
  if (isCurrent(event.data)) shows[event.data.type](/** @type {any} */ (event.data));
};

wireInput(submit);
wireDrawing();
wireCompare(converter, { changeView, viewAnswered, drawnChanged });
$("download-dot").addEventListener("click", () => {
  if (state.converted !== null) download(`${state.name}.dot`, "text/vnd.graphviz", state.converted.output);
});
$("download-svg").addEventListener("click", () => {
  if (pane.svg !== null) download(`${pane.name}.svg`, "image/svg+xml", pane.svg);
});
document.documentElement.dataset.conversions = "0";
firstInput();
