// The viewer's page. aut2dot's own converter (WebAssembly) converts the input
// in the analysis worker, which also builds the model, the overview, the
// acceptance verdict and the DOT of each view; Graphviz (WebAssembly) lays
// the views out in a second worker that can be stopped at any time. The
// main thread only shows results, so that no input freezes the page.
//
// Every input gets a generation number, every view request a token: an
// answer about anything but the input and view shown is dropped, and
// whatever is on screen from before is cleared or marked out of date.
"use strict";

const EXAMPLE = "3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n";
// A typed input is drawn once typing pauses for this long; an opened file
// at once.
const DRAW_DELAY_MS = 200;
// Files above this size are not put into the text area, whose layout of a
// few hundred kilobytes already holds up the page.
const LARGE_FILE = 512 * 1024;
// The DOT pane gets at most this much text in one task, and shows only the
// beginning of a DOT text above DOT_SHOWN (Download DOT gives all of it).
const DOT_STEP = 512 * 1024;
const DOT_SHOWN = 4 * 1024 * 1024;
const DOT_PREFIX = 1024 * 1024;
// Views up to the default cap are drawn without asking: the automatic
// layout below always finishes them within a few budgets.
const DRAW_AT_ONCE = { nodes: 150, edges: 400 };

// Graphviz's settings, from the best-looking to the fastest. Measured with
// this page's Graphviz on random automata (the hard case): plain dot needs
// 0.15 s for 50 states and 100 transitions but 1.8 s for 80 and 200 and 22 s
// for 150 and 400; the fast settings 0.06 s, 0.2 s and 19 s for 300 and
// 1,500, xlabels about 0.6 times that; sfdp with prism overlap removal 2 s
// for 300 and 1,500 but 70 s for 1,000 and 2,000, where scaling takes 0.7 s.
const FAST = { nslimit: "1", nslimit1: "1", mclimit: "0.1", splines: "line", remincross: "false" };
const ENGINES = {
  dot: { engine: "dot", attributes: {}, says: "dot" },
  "dot-fast": { engine: "dot", attributes: FAST, says: "dot -Gnslimit=1 -Gnslimit1=1 -Gmclimit=0.1 -Gsplines=line -Gremincross=false" },
  "dot-xlabel": { engine: "dot", attributes: FAST, xlabel: true, says: "dot with the fast settings and the labels as xlabel" },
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

const $ = (id) => document.getElementById(id);
const utf8 = new TextEncoder();
const text = new TextDecoder("utf-8");

function base64Bytes(id) {
  const binary = atob($(id).textContent.trim());
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const blobUrl = (parts) => URL.createObjectURL(new Blob(parts, { type: "text/javascript" }));

function download(name, type, data) {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

const plural = (n, one, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;
const seconds = (ms) => `${(ms / 1000).toFixed(ms < 10000 ? 2 : 1)} s`;
const megabytes = (bytes) => bytes < 1024 * 1024 ? `${(bytes / 1024).toFixed(0)} KB` : `${(bytes / 1024 / 1024).toFixed(1)} MB`;

// The Graphviz worker and the automatic choice of settings. One worker stays
// loaded between drawings; stopping a layout terminates it and starts the
// next one at once, so that it is loaded again by the time it is needed.
class Layout {
  constructor() {
    this.url = blobUrl([base64Bytes("layout-source")]);
    this.worker = this.spawn();
    this.job = null;
    this.id = 0;
    this.timer = 0;
    this.ticker = 0;
  }

  spawn() {
    const worker = new Worker(this.url);
    worker.onmessage = (event) => this.answer(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      if (worker === this.worker && this.job !== null) this.failed(`Graphviz stopped: ${event.message || "unknown error"}`);
    };
    return worker;
  }

  get running() {
    return this.job !== null;
  }

  // job: { view (the worker's view answer), engine ("auto" or a key of
  // ENGINES), budget (ms), done(svg, engine key, notes), failed(message),
  // progress(elapsed ms, engine key) }.
  run(job) {
    this.stop();
    this.job = { ...job, start: performance.now(), notes: [] };
    this.try = job.engine === "auto" ? firstTry(job.view.nodes, job.view.edges) : CHAIN.indexOf(job.engine);
    this.ticker = setInterval(() => this.job?.progress(performance.now() - this.job.start, CHAIN[this.try]), 100);
    this.post();
  }

  post() {
    const settings = ENGINES[CHAIN[this.try]];
    const view = this.job.view;
    this.worker.postMessage({ id: ++this.id, dot: settings.xlabel ? view.xdot : view.dot, engine: settings.engine,
                              graphAttributes: settings.attributes });
    this.job.progress(performance.now() - this.job.start, CHAIN[this.try]);
  }

  answer(worker, message) {
    if (worker !== this.worker || this.job === null || message.id !== this.id) return;
    if (message.started) {
      if (this.job.engine === "auto" && this.try < CHAIN.length - 1) {
        this.timer = setTimeout(() => this.next(`${ENGINES[CHAIN[this.try]].says} took over ${seconds(this.job.budget)}`),
                                this.job.budget);
      }
      return;
    }
    if (message.svg !== undefined) {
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

// The drawing pane: the SVG, pan and zoom, the out-of-date mark.
class Pane {
  constructor(element) {
    this.element = element;
    this.canvas = null;
    this.svg = null; // the SVG text of the drawing shown, null when none
    this.zoom = { scale: 1, x: 0, y: 0 };
    this.size = { width: 0, height: 0 };
    this.listen();
  }

  // Marks the drawing shown as out of date while a new one is made.
  busy() {
    this.element.setAttribute("aria-busy", "true");
    this.canvas?.classList.add("stale");
    this.svg = null;
    $("download-svg").disabled = true;
  }

  clear(note) {
    this.element.removeAttribute("aria-busy");
    this.element.replaceChildren();
    this.canvas = null;
    this.svg = null;
    $("download-svg").disabled = true;
    $("graph-note").textContent = note;
  }

  show(svgText, name, note) {
    const svg = document.importNode(new DOMParser().parseFromString(svgText, "image/svg+xml").documentElement, true);
    // Graphviz gives the size in points; the canvas is laid out in pixels.
    const points = (value) => parseFloat(value) * (String(value).endsWith("pt") ? 4 / 3 : 1);
    this.size = { width: points(svg.getAttribute("width")), height: points(svg.getAttribute("height")) };
    svg.setAttribute("width", this.size.width);
    svg.setAttribute("height", this.size.height);
    for (const node of svg.querySelectorAll("g.node")) {
      const title = node.querySelector("title")?.textContent ?? "";
      if (/^\d+$/.test(title)) node.classList.add("state");
      else if (/^\d+ (in|out)$/.test(title)) node.classList.add("stub");
    }
    const canvas = document.createElement("div");
    canvas.className = "canvas";
    canvas.append(svg);
    this.element.replaceChildren(canvas);
    this.element.removeAttribute("aria-busy");
    this.canvas = canvas;
    this.svg = svgText;
    this.name = name;
    $("download-svg").disabled = false;
    $("graph-note").textContent = note;
    this.fit();
  }

  apply() {
    if (this.canvas === null) return;
    const { scale, x, y } = this.zoom;
    this.canvas.style.transform = `translate(${x}px, ${y}px) scale(${scale})`;
    this.element.dataset.zoom = scale.toFixed(4);
    this.element.dataset.pan = `${Math.round(x)} ${Math.round(y)}`;
  }

  // The whole drawing in view, never enlarged beyond one and a half times.
  fit() {
    const box = this.element.getBoundingClientRect();
    const { width, height } = this.size;
    if (!width || !height) return;
    const scale = Math.min((box.width - 16) / width, (box.height - 16) / height, 1.5);
    this.zoom = { scale, x: (box.width - width * scale) / 2, y: (box.height - height * scale) / 2 };
    this.apply();
  }

  // Zooms by `factor` keeping the point (px, py) of the pane in place.
  zoomBy(factor, px, py) {
    const box = this.element.getBoundingClientRect();
    if (px === undefined) [px, py] = [box.width / 2, box.height / 2];
    const scale = Math.min(Math.max(this.zoom.scale * factor, 0.02), 8);
    const k = scale / this.zoom.scale;
    this.zoom = { scale, x: px - (px - this.zoom.x) * k, y: py - (py - this.zoom.y) * k };
    this.apply();
  }

  panBy(dx, dy) {
    this.zoom = { ...this.zoom, x: this.zoom.x + dx, y: this.zoom.y + dy };
    this.apply();
  }

  listen() {
    const element = this.element;
    const local = (event) => {
      const box = element.getBoundingClientRect();
      return [event.clientX - box.left, event.clientY - box.top];
    };
    element.addEventListener("wheel", (event) => {
      if (this.canvas === null) return;
      event.preventDefault();
      // Trackpad pinches arrive as wheel events with the control key.
      const step = event.deltaMode === 1 ? event.deltaY * 16 : event.deltaY;
      this.zoomBy(Math.exp(-step * (event.ctrlKey ? 0.01 : 0.0015)), ...local(event));
    }, { passive: false });

    // Dragging pans; two pointers pinch. A press that hardly moves is a click.
    const pointers = new Map();
    let moved = 0;
    element.addEventListener("pointerdown", (event) => {
      if (this.canvas === null || event.button !== 0) return;
      pointers.set(event.pointerId, local(event));
      if (pointers.size === 1) moved = 0;
      element.setPointerCapture(event.pointerId);
      element.classList.add("dragging");
    });
    element.addEventListener("pointermove", (event) => {
      const before = pointers.get(event.pointerId);
      if (before === undefined) return;
      const now = local(event);
      if (pointers.size === 1) {
        this.panBy(now[0] - before[0], now[1] - before[1]);
      } else if (pointers.size === 2) {
        const [other] = [...pointers.entries()].filter(([id]) => id !== event.pointerId).map(([, p]) => p);
        const distance = (a) => Math.hypot(a[0] - other[0], a[1] - other[1]);
        if (distance(before) > 0) {
          this.zoomBy(distance(now) / distance(before), (now[0] + other[0]) / 2, (now[1] + other[1]) / 2);
        }
      }
      moved += Math.abs(now[0] - before[0]) + Math.abs(now[1] - before[1]);
      pointers.set(event.pointerId, now);
    });
    const release = (event) => {
      pointers.delete(event.pointerId);
      if (pointers.size === 0) element.classList.remove("dragging");
    };
    element.addEventListener("pointerup", release);
    element.addEventListener("pointercancel", release);
    element.addEventListener("click", (event) => {
      if (moved > 4 || this.canvas === null || this.svg === null) return;
      const node = event.target.closest?.("g.node");
      const title = node?.querySelector("title")?.textContent ?? "";
      const state = /^(\d+)(?: (?:in|out))?$/.exec(title);
      if (state) this.onstate?.(state[1]);
    });
    element.addEventListener("keydown", (event) => {
      if (this.canvas === null || event.altKey || event.ctrlKey || event.metaKey) return;
      const step = 60;
      const keys = {
        "+": () => this.zoomBy(1.25), "=": () => this.zoomBy(1.25), "-": () => this.zoomBy(0.8),
        0: () => this.fit(), ArrowLeft: () => this.panBy(step, 0), ArrowRight: () => this.panBy(-step, 0),
        ArrowUp: () => this.panBy(0, step), ArrowDown: () => this.panBy(0, -step),
      };
      if (keys[event.key]) {
        event.preventDefault();
        keys[event.key]();
      }
    });
  }
}

// The text of the DOT pane: the tool's exact output, in steps when it is
// long, and only its beginning when it is very long.
class DotPane {
  constructor() {
    this.timer = 0;
  }

  show(output, done) {
    clearTimeout(this.timer);
    const pane = $("dot");
    let shown = output;
    $("dot-note").textContent = "";
    if (output.length > DOT_SHOWN) {
      let end = output.lastIndexOf(0x0a, DOT_PREFIX);
      if (end < 0) end = DOT_PREFIX;
      shown = output.subarray(0, end + 1);
      $("dot-note").textContent = `The DOT text is ${megabytes(output.length)}: this shows its first ` +
        `${megabytes(shown.length)}. Download DOT gives all of it.`;
    }
    if (shown.length <= DOT_STEP) {
      pane.textContent = text.decode(shown);
      done();
      return;
    }
    pane.replaceChildren();
    let at = 0;
    const step = () => {
      let end = at + DOT_STEP >= shown.length ? shown.length : shown.lastIndexOf(0x0a, at + DOT_STEP) + 1;
      if (end <= at) end = Math.min(at + DOT_STEP, shown.length);
      const span = document.createElement("span");
      span.textContent = text.decode(shown.subarray(at, end));
      pane.append(span);
      at = end;
      if (at < shown.length) this.timer = setTimeout(step, 0);
      else done();
    };
    step();
  }

  stop() {
    clearTimeout(this.timer);
  }
}

async function main() {
  const converter = await WebAssembly.compile(base64Bytes("converter-wasm"));
  const analysis = new Worker(blobUrl([$("analysis-source").textContent]));
  analysis.postMessage({ type: "init", converter });
  const layout = new Layout();
  const pane = new Pane($("graph"));
  const dotPane = new DotPane();
  const input = $("input");

  let generation = 0; // of the input shown
  let token = 0; // of the view asked for
  let conversions = 0;
  let name = "automaton";
  let fileBytes = null; // a large opened file, kept for "Edit a copy"
  let converted = null; // { status, output, where, complete } of the input shown
  let facts = null; // { overview, setCount, defaultCentre } of the input shown
  let verdict = null;
  let fresh = true; // the input is a new automaton (opened, the example), not an edit
  let immediate = true; // draw without the typing pause
  let marksTouched = false;
  let history = [];
  let view = null; // the view settings shown or being drawn
  let pending = null; // a view answer waiting for "Draw it"
  let drawTimer = 0;

  // ---- input ----

  function submit(bytes, { isFresh, isImmediate }) {
    generation++;
    fresh = isFresh;
    immediate = isImmediate;
    converted = null;
    facts = null;
    verdict = null;
    history = [];
    $("back").disabled = true;
    forgetAnalysis();
    $("result").classList.add("stale-text");
    $("dot").classList.add("stale-text");
    $("download-dot").disabled = true;
    dotPane.stop();
    stopDrawing();
    analysis.postMessage({ type: "input", generation, bytes }, [bytes.buffer]);
  }

  // Nothing said about an older input stays on screen unmarked.
  function forgetAnalysis() {
    $("overview").textContent = "";
    $("verdict").textContent = "";
    $("verdict").className = "";
    $("warnings").textContent = "";
    const lasso = $("lasso");
    lasso.replaceChildren();
    delete lasso.dataset.prefix;
    delete lasso.dataset.cycle;
    $("view").querySelector("option[value=lasso]").disabled = true;
    $("legend").replaceChildren();
  }

  function stopDrawing() {
    clearTimeout(drawTimer);
    pending = null;
    $("draw").hidden = true;
    token++;
    layout.stop();
    showLayoutIdle();
    pane.busy();
    $("drawn-by").textContent = "";
  }

  function fromText({ isFresh = false } = {}) {
    fileBytes = null;
    $("source").textContent = "";
    $("file-head").textContent = "";
    $("edit-copy").hidden = true;
    input.placeholder = "";
    submit(utf8.encode(input.value), { isFresh, isImmediate: isFresh });
  }

  async function fromFile(file) {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    name = file.name.replace(/\.[^.]*$/, "") || "automaton";
    $("source").textContent = `${file.name}, ${bytes.length} bytes`;
    if (bytes.length > LARGE_FILE) {
      // Only a glimpse: the whole text would hold up the page.
      fileBytes = bytes;
      input.value = "";
      input.placeholder = `${file.name} (${megabytes(bytes.length)}) is read from the file; "Edit a copy" puts it here.`;
      const head = text.decode(bytes.subarray(0, 4096)).split("\n").slice(0, 12);
      $("file-head").textContent = `${head.join("\n")}\n…`;
      $("edit-copy").hidden = false;
    } else {
      fileBytes = null;
      input.value = text.decode(bytes);
      input.placeholder = "";
      $("file-head").textContent = "";
      $("edit-copy").hidden = true;
    }
    submit(fileBytes ? bytes.slice() : bytes, { isFresh: true, isImmediate: true });
  }

  // ---- answers of the analysis worker ----

  analysis.onmessage = (event) => {
    const message = event.data;
    if (message.generation !== generation) return;
    if (message.type === "converted") showConverted(message);
    else if (message.type === "overview") showOverview(message);
    else if (message.type === "verdict") showVerdict(message);
    else if (message.type === "view") viewAnswered(message);
    else if (message.type === "failed") {
      console.warn(message.error);
      pane.clear(`The page failed to read this automaton: ${message.error.split("\n")[0]}`);
    }
  };

  function showConverted(message) {
    converted = message;
    $("messages").textContent = message.messages;
    $("status").textContent = String(message.status);
    $("result").classList.toggle("failed", message.status !== 0);
    $("show-stop").hidden = message.where === null || fileBytes !== null;
    if (message.where === null) {
      $("where").textContent = "";
      $("excerpt").replaceChildren();
    } else {
      const { line, column, excerpt } = message.where;
      $("where").textContent = `Reading stopped at line ${line}, column ${column} (${line}:${column}).`;
      const mark = document.createElement("mark");
      mark.textContent = excerpt[1];
      $("excerpt").replaceChildren(excerpt[0], mark, excerpt[2]);
    }
    $("result").classList.remove("stale-text");
    const shownGeneration = generation;
    dotPane.show(message.output, () => {
      if (shownGeneration !== generation) return;
      $("dot").classList.remove("stale-text");
      $("download-dot").disabled = false;
      // For scripts and tests: changes once the conversion is shown whole.
      document.documentElement.dataset.conversions = String(++conversions);
      document.documentElement.dataset.ready = "true";
    });
    if (!message.complete) {
      pane.clear(message.output.length === 0 ? "Nothing to draw yet." : "Nothing to draw: the graph was cut short by the error.");
    }
  }

  function showOverview(message) {
    facts = message;
    const o = message.overview;
    const tags = o.tags.length === 0 ? "no tags"
      : `tags in use: ${o.tags.slice(0, 24).join(", ")}${o.tags.length > 24 ? `, … (${o.tags.length} in all)` : ""}`;
    $("overview").textContent = `${plural(o.states, "state")}, ${plural(o.transitions, "transition")}, ${o.filled} filled; ` +
      `${plural(o.sccs.count, "SCC")} (the largest of ${plural(o.sccs.largest, "state")}, ${o.sccs.cyclic} with a cycle), ` +
      `counted over all transitions; ${tags}; the most transitions into one state ${o.maxIn}, out of one ${o.maxOut}.`;
    if (!marksTouched) $("marks").checked = converted?.status === 0 && message.setCount > 0;
    chooseView();
  }

  function showVerdict(message) {
    verdict = message;
    const element = $("verdict");
    const sets = facts?.setCount ?? 0;
    const reading = `Read as the translators do: ${plural(sets, "acceptance set")} (the header's second number), ` +
      "the filled states initial, each state in the sets its tags name, an infinite run accepted when it visits every " +
      "set infinitely often; over the transitions whose labels are satisfiable " +
      `(${message.transitions - message.unsatisfiable - message.undecided} of ${message.transitions}` +
      `${message.undecided ? `, ${message.undecided} too large to decide` : ""}).`;
    const said = {
      some: ["accepts some infinite word", "some"],
      none: ["accepts no infinite word", "none"],
      undecided: ["may or may not accept an infinite word", "undecided"],
    }[message.verdict] ?? [message.verdict, ""];
    const strong = document.createElement("strong");
    strong.textContent = `It ${said[0]}`;
    element.replaceChildren(strong, `: ${message.reason}. `, reading);
    element.className = said[1];
    $("warnings").textContent = message.warnings.join(" ");
    showLasso(message.lasso);
    showLegend();
  }

  function showLasso(lasso) {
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
    draw.addEventListener("click", () => changeView({ kind: "lasso" }));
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
    element.append(head, list);
    if (lasso.steps.length > shown.length) element.append(`… and ${lasso.steps.length - shown.length} more steps.`);
  }

  function showLegend() {
    const legend = $("legend");
    legend.replaceChildren();
    if (!view?.marks || verdict === null) return;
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
    const sets = facts?.setCount ?? 0;
    verdict.colours.forEach((colour, s) => item(colour, `set ${s}`));
    if (sets > verdict.colours.length) item(null, `(the other sets reuse these colours in turn; ${sets} in all)`);
    item(null, "→ from nowhere: initial state");
    item(null, "double ring: in an accepting SCC");
    item(null, "dashed grey: label unsatisfiable");
    item(null, "+N more: transitions left out");
  }

  // ---- views ----

  function readControls() {
    return {
      kind: $("view").value,
      centre: $("find").value.trim(),
      depth: Math.min(Math.max(Math.round(Number($("depth").value)) || 1, 0), 5),
      direction: $("direction").value,
      cap: Math.max(Math.round(Number($("cap").value)) || DRAW_AT_ONCE.nodes, 1),
      edgeCap: Math.max(Math.round(Number($("edge-cap").value)) || 0, 0),
      marks: $("marks").checked,
    };
  }

  function setControls(settings) {
    $("view").value = settings.kind;
    $("find").value = settings.centre;
    $("depth").value = String(settings.depth);
    $("direction").value = settings.direction;
    $("cap").value = String(settings.cap);
    $("edge-cap").value = String(settings.edgeCap);
    $("marks").checked = settings.marks;
  }

  // The first view of an automaton: all of it when it fits the cap, else
  // the neighbourhood of its first initial state. An edit keeps the view.
  function chooseView() {
    const o = facts.overview;
    const settings = readControls();
    const fits = o.states <= settings.cap && o.transitions <= settings.edgeCap;
    if (fresh || settings.kind === "lasso" || (settings.kind === "whole" && !fits) ||
        (settings.kind === "neighbourhood" && !/^\d+$/.test(settings.centre))) {
      settings.kind = fits || facts.defaultCentre === null ? "whole" : "neighbourhood";
      if (settings.kind === "neighbourhood") settings.centre = String(facts.defaultCentre);
    }
    setControls(settings);
    ask(settings, true);
  }

  // Asks the analysis worker for the view `settings`; with `fallback`, a
  // neighbourhood of a state that is gone becomes the first state's.
  function ask(settings, fallback = false) {
    view = settings;
    clearTimeout(drawTimer);
    pending = null;
    $("draw").hidden = true;
    layout.stop();
    showLayoutIdle();
    token++;
    if (converted === null || !converted.complete) return;
    pane.busy();
    showLegend();
    if (settings.kind === "neighbourhood" && !/^\d+$/.test(settings.centre)) {
      pane.clear(settings.centre === "" ? "Type the number of a state to see its neighbourhood." : `"${settings.centre}" is not a state number.`);
      return;
    }
    analysis.postMessage({ type: "view", generation, token, request: {
      ...settings, fallback, centre: settings.kind === "neighbourhood" ? Number(settings.centre) : null } });
  }

  // A change of view by the user: the view shown before is kept for Back.
  function changeView(change) {
    if (facts === null) return;
    const before = view;
    const settings = { ...readControls(), ...change };
    if (before !== null && JSON.stringify(before) !== JSON.stringify(settings)) {
      history.push(before);
      $("back").disabled = false;
    }
    immediate = true;
    setControls(settings);
    ask(settings);
  }

  function back() {
    const settings = history.pop();
    $("back").disabled = history.length === 0;
    if (settings === undefined || facts === null) return;
    immediate = true;
    setControls(settings);
    ask(settings);
  }

  function viewName(settings) {
    if (settings.kind === "neighbourhood") return `state-${settings.centre}-${settings.direction}-depth-${settings.depth}`;
    return settings.kind;
  }

  function viewAnswered(message) {
    if (message.token !== token) return;
    if (message.error !== undefined) {
      pane.clear(message.error);
      return;
    }
    if (view.kind === "neighbourhood" && String(message.centre) !== view.centre) {
      view = { ...view, centre: String(message.centre) };
      $("find").value = view.centre;
    }
    if (message.nodes > DRAW_AT_ONCE.nodes || message.edges > DRAW_AT_ONCE.edges) {
      pending = message;
      pane.clear(`This view has ${plural(message.states.length, "state")} and ${plural(message.transitions, "transition")}, ` +
                 "more than the page lays out by itself: it may take a while (Cancel stops it).");
      $("draw").hidden = false;
      return;
    }
    if (immediate) draw(message);
    else drawTimer = setTimeout(() => draw(message), DRAW_DELAY_MS);
  }

  function draw(message) {
    pending = null;
    $("draw").hidden = true;
    pane.busy();
    $("cancel").disabled = false;
    const settings = view;
    const drawnToken = token;
    const budget = Math.max(Number($("budget").value) || 3, 0.05) * 1000;
    layout.run({
      view: message,
      engine: $("engine").value,
      budget,
      progress: (ms, engine) => {
        $("elapsed").textContent = `Laying out with ${ENGINES[engine].says}: ${seconds(ms)}`;
      },
      done: (svg, engine, notes, ms) => {
        showLayoutIdle();
        if (drawnToken !== token) return;
        $("elapsed").textContent = `Laid out in ${seconds(ms)}.`;
        $("drawn-by").textContent = `Drawn by ${ENGINES[engine].says}${notes.length ? ` (${notes.join("; ")})` : ""}.`;
        pane.show(svg, `${name}-${viewName(settings)}`, describeView(settings, message));
        document.documentElement.dataset.drawings = String(Number(document.documentElement.dataset.drawings || 0) + 1);
      },
      failed: (why) => {
        showLayoutIdle();
        if (drawnToken === token) pane.clear(why);
      },
    });
  }

  function describeView(settings, message) {
    const what = {
      whole: "The whole automaton",
      neighbourhood: `The states within ${plural(settings.depth, "step")} of state ${settings.centre}` +
        (settings.direction === "both" ? ", either way" : settings.direction === "backward" ? ", backwards" : ""),
      lasso: "The accepted lasso, and the states near it",
    }[settings.kind];
    const parts = [`${what}: ${plural(message.states.length, "state")}, ${plural(message.transitions, "transition")}`];
    if (message.cut > 0) parts.push(`${message.cut} more states beyond the cap of ${settings.cap}`);
    if (message.leftOut > 0) parts.push(`${message.leftOut} transitions left out, on the dashed "+N more" stubs`);
    return `${parts.join("; ")}. Click a state to centre on it.`;
  }

  function showLayoutIdle() {
    $("cancel").disabled = true;
  }

  function cancel() {
    if (!layout.stop()) return;
    showLayoutIdle();
    token++;
    $("drawn-by").textContent = "";
    $("elapsed").textContent = "Cancelled.";
    pane.clear("The layout was cancelled. A smaller depth or cap, or a faster layout, draws sooner.");
  }

  // ---- wiring ----

  input.addEventListener("input", fromText);
  $("file").addEventListener("change", (event) => {
    fromFile(event.target.files[0]);
    event.target.value = "";
  });
  $("example").addEventListener("click", () => {
    input.value = EXAMPLE;
    name = "example";
    fromText({ isFresh: true });
  });
  $("edit-copy").addEventListener("click", () => {
    if (fileBytes === null) return;
    input.value = text.decode(fileBytes);
    fromText();
  });
  $("show-stop").addEventListener("click", () => {
    if (converted?.where == null || fileBytes !== null) return;
    input.focus();
    input.setSelectionRange(converted.where.offset, converted.where.offset + 1);
  });
  $("download-dot").addEventListener("click", () => {
    if (converted !== null) download(`${name}.dot`, "text/vnd.graphviz", converted.output);
  });
  $("download-svg").addEventListener("click", () => {
    if (pane.svg !== null) download(`${pane.name}.svg`, "image/svg+xml", pane.svg);
  });

  $("view").addEventListener("change", () => changeView({}));
  $("find").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      changeView({ kind: "neighbourhood" });
    }
  });
  $("find").addEventListener("change", () => changeView({ kind: "neighbourhood" }));
  for (const id of ["depth", "direction", "cap", "edge-cap"]) $(id).addEventListener("change", () => changeView({}));
  $("marks").addEventListener("change", () => {
    marksTouched = true;
    if (facts !== null) ask(readControls());
  });
  $("engine").addEventListener("change", () => {
    if (facts !== null) ask(readControls());
  });
  $("back").addEventListener("click", back);
  $("draw").addEventListener("click", () => {
    if (pending !== null) draw(pending);
  });
  $("cancel").addEventListener("click", cancel);
  $("zoom-in").addEventListener("click", () => pane.zoomBy(1.25));
  $("zoom-out").addEventListener("click", () => pane.zoomBy(0.8));
  $("fit").addEventListener("click", () => pane.fit());
  pane.onstate = (number) => changeView({ kind: "neighbourhood", centre: number });

  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", (event) => {
    if (event.relatedTarget === null) document.body.classList.remove("dragging");
  });
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    fromFile(event.dataTransfer.files[0]);
  });

  if (input.value === "") {
    input.value = EXAMPLE;
    name = "example";
  }
  document.documentElement.dataset.conversions = "0";
  fromText({ isFresh: true });
}

main();
