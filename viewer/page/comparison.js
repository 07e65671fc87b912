// The comparison worker as the page talks to it: the worker started (and
// started afresh), the inputs it knows of A and B, the questions asked and
// not answered yet, and their ids. A word or a common word can take the
// worker up to its budget, and it answers nothing else meanwhile, so a new
// input stops such a search (by starting the worker afresh), and so does
// Cancel, after which the other questions are asked of the new worker
// again. What the answers mean is page/word-and-b.js's.
import { isSearch } from "../common/questions.js";
import { inlinedWorker } from "./dom.js";
import { state } from "./state.js";

/** @typedef {import("../common/protocol.js").CompareReply} CompareReply */
/** @typedef {import("../common/protocol.js").CompareRequest} CompareRequest */
/** @typedef {import("../common/protocol.js").CompareInputMessage} CompareInputMessage */

export class Comparison {
  constructor(/** @type {WebAssembly.Module} */ converter, /** @type {(reply: CompareReply, request: CompareRequest | undefined) => void} */ answered) {
    this.converter = converter;
    this.answered = answered;
    this.ids = 0;
    /** @type {Map<number, CompareRequest>} the questions asked and not answered yet, by id */
    this.outstanding = new Map();
    /** @type {{ a: CompareInputMessage | null, b: CompareInputMessage | null }} the latest inputs, sent again to a worker started afresh */
    this.inputs = { a: null, b: null };
    /** @type {Worker | null} */
    this.worker = null;
    this.start();
  }

  start() {
    const worker = inlinedWorker("compare-source");
    this.worker = worker;
    worker.onmessage = (/** @type {MessageEvent<CompareReply>} */ event) => {
      const reply = event.data;
      const request = reply.type === "converted-b" ? undefined : this.outstanding.get(reply.id);
      if (reply.type !== "converted-b" && reply.type !== "progress") this.outstanding.delete(reply.id);
      this.answered(reply, request);
    };
    this.post({ type: "init", converter: this.converter });
    for (const input of [this.inputs.a, this.inputs.b]) if (input !== null) this.post(input);
  }

  post(/** @type {CompareRequest} */ message) {
    /** @type {Worker} */ (this.worker).postMessage(message);
  }

  // Whether a search (a word's check or the common word's) is under way.
  searching() {
    return [...this.outstanding.values()].some((m) => m.type !== "init" && m.type !== "input" && isSearch(m.type));
  }

  // A's or B's new input, which a search in progress would keep waiting.
  input(/** @type {CompareInputMessage} */ input) {
    this.inputs[input.slot] = input;
    if (!this.searching()) {
      this.post(input);
      return;
    }
    /** @type {Worker} */ (this.worker).terminate();
    this.outstanding.clear();
    this.start();
  }

  // Asks a question (a CompareRequest without its id); the earlier answers
  // to its kind stop counting.
  ask(/** @type {{ type: import("../common/protocol.js").CompareQuestion, [field: string]: any }} */ message) {
    const id = ++this.ids;
    state.latest[message.type] = id;
    const request = /** @type {CompareRequest} */ ({ ...message, id });
    this.outstanding.set(id, request);
    this.post(request);
  }

  // Stops the questions of `kind` (a word's, or the common word's): the
  // worker is started afresh and asked the other questions still open again.
  cancel(/** @type {"word" | "common"} */ kind) {
    /** @type {Worker} */ (this.worker).terminate();
    this.start();
    for (const [id, request] of this.outstanding) {
      if (request.type === kind) this.outstanding.delete(id);
      else this.post(request);
    }
    state.latest[kind] = 0;
  }
}
