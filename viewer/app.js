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
// Views up to the default cap are drawn without asking: the automatic
// layout below always finishes them within a few budgets.
const DRAW_AT_ONCE = { nodes: 150, edges: 400 };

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
  let drawing = null; // the view answer laid out last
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
    stopLayout();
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

  // A file read that ends after newer input (typed, or another file) is
  // dropped: the newer input stays.
  let opening = 0;
  async function fromFile(file) {
    if (!file) return;
    const ticket = ++opening;
    const before = generation;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (ticket !== opening || before !== generation) return;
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
      clearPane(`The page failed to read this automaton: ${message.error.split("\n")[0]}`);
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
      clearPane(message.output.length === 0 ? "Nothing to draw yet." : "Nothing to draw: the graph was cut short by the error.");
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
      `${message.undecided ? `, ${message.undecided} undecided` : ""}).`;
    const said = {
      some: ["accepts some infinite word", "some"],
      none: ["accepts no infinite word", "none"],
      undecided: ["may or may not accept an infinite word", "undecided"],
    }[message.verdict] ?? [message.verdict, ""];
    const strong = document.createElement("strong");
    strong.textContent = `It ${said[0]}`;
    const note = document.createElement("span");
    note.className = "note";
    note.textContent = reading;
    element.replaceChildren(strong, `: ${message.reason}. `, note);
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
    stopLayout();
    token++;
    if (converted === null || !converted.complete) return;
    pane.busy();
    showLegend();
    if (settings.kind === "neighbourhood" && !/^\d+$/.test(settings.centre)) {
      clearPane(settings.centre === "" ? "Type the number of a state to see its neighbourhood." : `"${settings.centre}" is not a state number.`);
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
    // A control left after an edit says "change" again: the view stays.
    if (JSON.stringify(before) === JSON.stringify(settings)) return;
    if (before !== null) {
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
      clearPane(message.error);
      return;
    }
    if (view.kind === "neighbourhood" && String(message.centre) !== view.centre) {
      view = { ...view, centre: String(message.centre) };
      $("find").value = view.centre;
    }
    // Counted as the cap counts, without the "+N more" stubs and the
    // initial arrows' points, which cost Graphviz little.
    if (message.states.length > DRAW_AT_ONCE.nodes || message.transitions > DRAW_AT_ONCE.edges) {
      pending = message;
      clearPane(`This view has ${plural(message.states.length, "state")} and ${plural(message.transitions, "transition")}, ` +
                `more than the page lays out by itself (${DRAW_AT_ONCE.nodes} states and ${DRAW_AT_ONCE.edges} transitions): ` +
                "it may take a while (Cancel stops it).");
      $("draw").hidden = false;
      return;
    }
    if (immediate) draw(message);
    else drawTimer = setTimeout(() => draw(message), DRAW_DELAY_MS);
  }

  function draw(message) {
    drawing = message;
    pending = null;
    $("cancel").disabled = false;
    keepFocus($("draw"), $("cancel"));
    $("draw").hidden = true;
    pane.busy();
    $("drawn-by").textContent = "";
    $("graph-note").textContent = "Drawing…";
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
        if (drawnToken === token) clearPane(why);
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
    if (message.cut > 0) parts.push(`${plural(message.cut, "more state")} beyond the cap of ${settings.cap}`);
    if (message.leftOut > 0) parts.push(`${plural(message.leftOut, "transition")} left out, on the dashed "+N more" stubs`);
    return `${parts.join("; ")}. Click a state to centre on it.`;
  }

  // No drawing, and nothing said about one: only `note`.
  function clearPane(note) {
    pane.clear(note);
    $("drawn-by").textContent = "";
    $("elapsed").textContent = "";
  }

  function showLayoutIdle() {
    keepFocus($("cancel"), $("graph"));
    $("cancel").disabled = true;
  }

  // Stops the layout in progress, which is no longer wanted.
  function stopLayout() {
    if (layout.stop()) $("elapsed").textContent = "";
    showLayoutIdle();
  }

  function cancel() {
    if (!layout.stop()) return;
    pending = drawing;
    $("draw").hidden = false;
    keepFocus($("cancel"), $("draw"));
    showLayoutIdle();
    token++;
    clearPane("The layout was cancelled. A smaller depth or cap, or a faster layout, draws sooner; " +
              "\"Draw it\" tries again.");
    $("elapsed").textContent = "Cancelled.";
  }

  // A button that disappears or is disabled while it has the focus hands
  // it on to `to`, so that a keyboard user is not sent back to the top.
  function keepFocus(from, to) {
    if (document.activeElement === from) to.focus();
  }

  // ---- wiring ----

  input.addEventListener("input", () => {
    // Typed over a file the text area did not hold: no longer that file.
    if (fileBytes !== null) name = "automaton";
    fromText();
  });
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
  // Enter shows the state typed; so does leaving the field, unless Enter
  // already showed it (the view may have changed since).
  let found = null;
  $("find").addEventListener("keydown", (event) => {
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
