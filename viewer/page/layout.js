// The Graphviz worker (worker/graphviz.js) seen from the page, and the
// automatic choice of Graphviz's settings with a time budget per try.
import { inlinedWorker, seconds } from "./dom.js";

/** @typedef {import("../common/protocol.js").LayoutReply} LayoutReply */
/** @typedef {import("../common/protocol.js").ViewDotReply} ViewDotReply */

// Graphviz's settings, from the best-looking to the fastest. Measured with
// this page's Graphviz on random automata (the hard case): plain dot needs
// 0.15 s for 50 states and 100 transitions but 1.8 s for 80 and 200 and 22 s
// for 150 and 400; the fast settings 0.06 s, 0.2 s and 19 s for 300 and
// 1,500, xlabels about 0.6 times that; sfdp with prism overlap removal 2 s
// for 300 and 1,500 but 70 s for 1,000 and 2,000, where scaling takes 0.7 s.
const FAST = { nslimit: "1", nslimit1: "1", mclimit: "0.1", splines: "line", remincross: "false" };
export const ENGINES = {
  dot: { engine: "dot", attributes: {}, says: "dot" },
  "dot-fast": { engine: "dot", attributes: FAST, says: "dot -Gnslimit=1 -Gnslimit1=1 -Gmclimit=0.1 -Gsplines=line -Gremincross=false" },
  "dot-xlabel": { engine: "dot", attributes: FAST, labelsAsXlabel: true, says: "dot with the fast settings and the labels as xlabel" },
  sfdp: { engine: "sfdp", attributes: { overlap: "prism" }, says: "sfdp -Goverlap=prism" },
  "sfdp-scale": { engine: "sfdp", attributes: { overlap: "scale" }, says: "sfdp -Goverlap=scale" },
};
const CHAIN = ["dot", "dot-fast", "dot-xlabel", "sfdp", "sfdp-scale"];

// Where the automatic layout starts, by the size of the drawing (helper
// nodes and edges included); a try that takes longer than the budget is
// stopped and the next one started.
function firstTry(nodes, edges) {
  if (edges <= 120 && nodes <= 100) return 0;
  if (edges <= 700) return 1;
  if (edges <= 1000) return 2;
  if (edges <= 2000 && nodes <= 600) return 3;
  return 4;
}

// The Graphviz worker and the automatic choice of settings. One worker stays
// loaded between drawings; stopping a layout terminates it and starts the
// next one at once, so that it is loaded again by the time it is needed.
export class Layout {
  constructor() {
    this.worker = this.spawn();
    this.job = null;
    this.id = 0;
    this.timer = 0;
    this.ticker = 0;
  }

  spawn() {
    const worker = inlinedWorker("graphviz-source");
    worker.onmessage = (event) => this.answer(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      if (worker === this.worker && this.job !== null) this.failed(`Graphviz stopped: ${event.message || "unknown error"}`);
    };
    return worker;
  }

  // job: { drawing (the analysis worker's ViewDotReply), engine ("auto"
  // or a key of ENGINES), budget (ms), done(svg, engine key, notes,
  // elapsed ms), failed(message), progress(elapsed ms, engine key),
  // overBudget(engine key, whether a faster one follows) }. The automatic
  // choice moves on by itself when a try takes longer than the budget; an
  // engine picked by hand is asked about (overBudget), and goes on until
  // told to move on (moveOn) or stopped.
  run(job) {
    this.stop();
    this.job = { ...job, start: performance.now(), notes: [] };
    this.try = job.engine === "auto" ? firstTry(job.drawing.nodes, job.drawing.edges) : CHAIN.indexOf(job.engine);
    this.ticker = setInterval(() => this.job?.progress(performance.now() - this.job.start, CHAIN[this.try]), 100);
    this.post();
  }

  post() {
    const settings = ENGINES[CHAIN[this.try]];
    const drawing = this.job.drawing;
    this.worker.postMessage({ id: ++this.id, dot: settings.labelsAsXlabel ? drawing.xlabelDot : drawing.dot,
                              engine: settings.engine, graphAttributes: settings.attributes });
    this.job.progress(performance.now() - this.job.start, CHAIN[this.try]);
  }

  answer(worker, /** @type {LayoutReply} */ message) {
    if (worker !== this.worker || this.job === null || message.id !== this.id) return;
    if ("started" in message) {
      const faster = this.try < CHAIN.length - 1;
      if (this.job.engine === "auto" && faster) {
        this.timer = setTimeout(() => this.moveOn(), this.job.budget);
      } else if (this.job.engine !== "auto") {
        this.timer = setTimeout(() => this.job?.overBudget(CHAIN[this.try], faster), this.job.budget);
      }
      return;
    }
    if ("svg" in message) {
      const job = this.finish();
      job.done(message.svg, CHAIN[this.try], job.notes, performance.now() - job.start);
    } else if (this.job.engine === "auto" && this.try < CHAIN.length - 1) {
      this.next(`${ENGINES[CHAIN[this.try]].says} failed`);
    } else {
      this.failed(`Graphviz could not draw this view: ${message.error}`);
    }
  }

  next(note) {
    this.job.notes.push(note);
    this.restart();
    this.try++;
    this.post();
  }

  // Gives up the try in progress, past its budget, for the next faster
  // one; false when there is no layout or no faster one.
  moveOn() {
    if (this.job === null || this.try >= CHAIN.length - 1) return false;
    this.next(`${ENGINES[CHAIN[this.try]].says} took over ${seconds(this.job.budget)}`);
    return true;
  }

  failed(message) {
    this.finish().failed(message);
  }

  finish() {
    const job = this.job;
    this.job = null;
    clearTimeout(this.timer);
    clearInterval(this.ticker);
    return job;
  }

  restart() {
    clearTimeout(this.timer);
    this.worker.terminate();
    this.worker = this.spawn();
  }

  // Ends the layout in progress, if any, at once.
  stop() {
    if (this.job === null) return false;
    this.finish();
    this.restart();
    return true;
  }
}

