// The viewer: aut2dot's own converter, compiled to WebAssembly, converts the
// input on every change; Graphviz, compiled to WebAssembly, draws the graph
// in a worker, so that a slow layout never freezes the page.
"use strict";

// Graphviz's layout time grows fast with the edges: measured with this
// page's Graphviz on random automata, 150 edges on 50 states take about a
// second, 250 edges about 6 s, 300 edges on 100 states about 14 s. Above
// these sizes the drawing waits until it is asked for.
const DRAW_AT_ONCE = { states: 100, transitions: 150 };
// A drawing starts once typing pauses for this long.
const DRAW_DELAY_MS = 200;
// Graphviz's own display choices for automata, for the drawing only.
const DRAWING_OPTIONS = {
  format: "svg",
  graphAttributes: { rankdir: "LR" },
  nodeAttributes: { shape: "circle" },
  edgeAttributes: { fontsize: "10" },
};
const EXAMPLE = "3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n";

const $ = (id) => document.getElementById(id);
const utf8 = new TextEncoder();
const text = new TextDecoder("utf-8");

function base64Bytes(id) {
  const binary = atob($(id).textContent.trim());
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The converter's exports: see src/embed.h.
async function loadConverter() {
  const { instance } = await WebAssembly.instantiate(base64Bytes("converter-wasm"), {});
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
      messages: view(c.aut2dot_messages(), c.aut2dot_messages_size() >>> 0),
      stop: stop === 0xffffffff ? null : stop,
    };
  };
}

// Line and column (both from 1, the column in characters) of byte `offset`.
function lineAndColumn(bytes, offset) {
  let line = 1;
  let start = 0;
  for (let i = 0; i < offset; i++) {
    if (bytes[i] === 0x0a) {
      line++;
      start = i + 1;
    }
  }
  return { line, column: [...text.decode(bytes.subarray(start, offset))].length + 1, start };
}

// The drawing: one worker at a time, terminated when the input changes, so
// that a layout in progress never holds up the next one.
class Drawing {
  constructor() {
    this.worker = null;
    this.source = null;
    this.svg = "";
    this.timer = 0;
  }

  workerSource() {
    if (this.source === null) {
      const viz = text.decode(base64Bytes("viz-source"));
      const handler = `
        const ready = Viz.instance();
        self.onmessage = async (event) => {
          const viz = await ready;
          const result = viz.render(event.data.dot, event.data.options);
          self.postMessage(result.status === "success"
            ? { svg: result.output }
            : { error: result.errors.map((e) => e.message).join("\\n") || "Graphviz failed" });
        };`;
      this.source = URL.createObjectURL(new Blob([viz, handler], { type: "text/javascript" }));
    }
    return this.source;
  }

  cancel() {
    clearTimeout(this.timer);
    if (this.worker !== null) {
      this.worker.terminate();
      this.worker = null;
    }
  }

  clear(note) {
    this.cancel();
    this.svg = "";
    $("graph").replaceChildren();
    $("download-svg").disabled = true;
    $("graph-note").textContent = note;
  }

  // Draws `dot` after the typing pause, replacing whatever is drawn or drawing.
  later(dot, note) {
    this.cancel();
    $("graph-note").textContent = note;
    this.timer = setTimeout(() => this.now(dot), DRAW_DELAY_MS);
  }

  now(dot) {
    this.cancel();
    $("draw").hidden = true;
    $("graph-note").textContent = "Drawing…";
    $("graph").setAttribute("aria-busy", "true");
    const worker = new Worker(this.workerSource());
    this.worker = worker;
    worker.onmessage = (event) => {
      if (this.worker !== worker) return;
      worker.terminate();
      this.worker = null;
      $("graph").removeAttribute("aria-busy");
      if (event.data.svg !== undefined) {
        this.svg = event.data.svg;
        const svg = new DOMParser().parseFromString(this.svg, "image/svg+xml").documentElement;
        $("graph").replaceChildren(document.importNode(svg, true));
        $("download-svg").disabled = false;
        $("graph-note").textContent = "";
      } else {
        this.clear("Graphviz could not draw this graph: " + event.data.error);
      }
    };
    worker.onerror = (event) => {
      if (this.worker !== worker) return;
      event.preventDefault();
      this.clear("Graphviz stopped: " + (event.message || "unknown error"));
    };
    worker.postMessage({ dot, options: DRAWING_OPTIONS });
  }
}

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

// Counts the node and edge statements of a converted graph: one per line,
// edges being the lines with "->".
function countStatements(output) {
  let lines = 0;
  let edges = 0;
  for (let i = 0; i < output.length; i++) {
    if (output[i] === 0x0a) lines++;
    else if (output[i] === 0x2d && output[i + 1] === 0x3e) edges++;
  }
  return { states: Math.max(lines - 2 - edges, 0), transitions: edges };
}

async function main() {
  const convert = await loadConverter();
  const drawing = new Drawing();
  const input = $("input");
  let bytes = new Uint8Array();
  let result = null;
  let name = "automaton";
  let conversions = 0;

  function showStop() {
    if (result === null || result.stop === null) return;
    const before = text.decode(bytes.subarray(0, result.stop)).length;
    input.focus();
    input.setSelectionRange(before, before + 1);
  }

  function update() {
    result = convert(bytes);
    // For scripts and tests: changes with every conversion.
    document.documentElement.dataset.conversions = String(++conversions);
    const dot = text.decode(result.output);
    $("dot").textContent = dot;
    $("messages").textContent = text.decode(result.messages);
    $("status").textContent = String(result.status);
    $("result").classList.toggle("failed", result.status !== 0);
    $("show-stop").hidden = result.stop === null;
    if (result.stop === null) {
      $("where").textContent = "";
      $("excerpt").replaceChildren();
    } else {
      const { line, column, start } = lineAndColumn(bytes, result.stop);
      $("where").textContent = `Reading stopped at line ${line}, column ${column} (${line}:${column}).`;
      let end = bytes.indexOf(0x0a, result.stop);
      if (end < 0) end = bytes.length;
      const mark = document.createElement("mark");
      const at = Math.min(result.stop + 1, end);
      mark.textContent = result.stop < end ? text.decode(bytes.subarray(result.stop, at)) || " " : " ";
      $("excerpt").replaceChildren(text.decode(bytes.subarray(start, result.stop)), mark,
                                   text.decode(bytes.subarray(at, end)));
    }
    // A graph is complete once "}\n" has been written; after an error it
    // may be complete (data after the graph) or cut short.
    const complete = dot.endsWith("}\n");
    if (!complete) {
      $("draw").hidden = true;
      drawing.clear(bytes.length === 0 ? "Nothing to draw yet." : "Nothing to draw: the graph was cut short by the error.");
      return;
    }
    const size = countStatements(result.output);
    if (size.states > DRAW_AT_ONCE.states || size.transitions > DRAW_AT_ONCE.transitions) {
      drawing.clear(`This automaton has ${size.states} states and ${size.transitions} transitions: ` +
                    "Graphviz may take minutes to lay it out, so it is drawn only when you ask.");
      $("draw").hidden = false;
      $("draw").onclick = () => drawing.now(dot);
      return;
    }
    $("draw").hidden = true;
    drawing.later(dot, "Drawing…");
  }

  function fromText() {
    bytes = utf8.encode(input.value);
    $("source").textContent = "";
    update();
  }

  async function fromFile(file) {
    if (!file) return;
    bytes = new Uint8Array(await file.arrayBuffer());
    name = file.name.replace(/\.[^.]*$/, "") || "automaton";
    input.value = text.decode(bytes);
    $("source").textContent = `${file.name}, ${bytes.length} bytes`;
    update();
  }

  input.addEventListener("input", fromText);
  $("file").addEventListener("change", (event) => {
    fromFile(event.target.files[0]);
    event.target.value = "";
  });
  $("example").addEventListener("click", () => {
    input.value = EXAMPLE;
    name = "example";
    fromText();
  });
  $("show-stop").addEventListener("click", showStop);
  $("download-dot").addEventListener("click", () => download(name + ".dot", "text/vnd.graphviz", result.output));
  $("download-svg").addEventListener("click", () => download(name + ".svg", "image/svg+xml", drawing.svg));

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
  fromText();
  document.documentElement.dataset.ready = "true";
}

main();
