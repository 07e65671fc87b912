// The drawing pane: the SVG of the view shown, put in a part at a time;
// pan and zoom, and a fit that keeps the text readable; the out-of-date
// mark while a new drawing is made; clicks on states, and the states in
// the tab order, the arrow keys moving between them and Enter choosing one.
import { $ } from "./dom.js";

// The drawing's elements are read and go in this many at a time, one task
// each, so that a big SVG does not hold up the page while the browser
// takes it in.
const CHUNK = 100;
const SVG_NS = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"';

// Graphviz's SVG cut into the drawing without its nodes and edges, and the
// text of those (each a <g> of the graph's group, on lines of their own),
// CHUNK at a time; null for text of another shape.
function cutSvg(/** @type {string} */ svgText) {
  const first = svgText.search(/\n<g id="(?:node|edge)\d+" class="/);
  const end = svgText.lastIndexOf("\n</g>\n</svg>");
  if (first < 0 || end < first) return null;
  const chunks = [];
  const starts = [...svgText.slice(first, end).matchAll(/\n<g id="(?:node|edge)\d+" class="/g)].map((m) => first + m.index);
  for (let k = 0; k < starts.length; k += CHUNK) {
    chunks.push(svgText.slice(starts[k] + 1, k + CHUNK < starts.length ? starts[k + CHUNK] : end));
  }
  return { skeleton: svgText.slice(0, first + 1) + svgText.slice(end + 1), chunks };
}

const parse = (/** @type {string} */ text) => new DOMParser().parseFromString(text, "image/svg+xml").documentElement;
// Fit never makes a state's number smaller than this on screen (px), and
// leaves this much room at the pane's edges (px).
const LEGIBLE = 8.5;
const MARGIN = 24;

export class GraphPane {
  constructor(element) {
    this.element = element;
    this.canvas = null;
    this.svg = null; // the SVG text of the drawing shown, null when none
    this.kept = null; // the same while the drawing is marked out of date
    this.generation = -1; // of the input the drawing shown belongs to
    this.zoom = { scale: 1, x: 0, y: 0 };
    this.size = { width: 0, height: 0 };
    this.name = "";
    this.showing = 0; // the drawing being put in: a newer one stops it
    // Called with a state's number when the user clicks it (or its stub),
    // or presses Enter on it.
    /** @type {((number: string) => void) | null} */
    this.onstate = null;
    this.listen();
  }

  // Marks the drawing shown as out of date while a new one is made.
  busy() {
    this.showing++;
    this.element.setAttribute("aria-busy", "true");
    this.canvas?.classList.add("stale");
    if (this.svg !== null) this.kept = this.svg;
    this.svg = null;
    $("download-svg").disabled = true;
  }

  // Takes the drawing shown back as current: the view asked for instead
  // will not be drawn, and the drawing is still of the input `generation`.
  // False when there is none to take back.
  restore(/** @type {number} */ generation) {
    if (this.canvas === null || this.kept === null || this.generation !== generation) return false;
    this.element.removeAttribute("aria-busy");
    this.canvas.classList.remove("stale");
    this.svg = this.kept;
    $("download-svg").disabled = false;
    return true;
  }

  clear(note) {
    this.showing++;
    this.element.removeAttribute("aria-busy");
    this.element.replaceChildren();
    this.canvas = null;
    this.svg = null;
    this.kept = null;
    $("download-svg").disabled = true;
    $("graph-note").textContent = note;
  }

  // Shows the SVG `svgText` of the input `generation`, named `name` for
  // its download, with `note` under it; `names` says what a screen reader
  // says of each state (by its number). Resolves true once it is all in,
  // false when a newer drawing or a clear stopped it.
  async show(svgText, name, note, generation, /** @type {Map<string, string>} */ names) {
    const showing = ++this.showing;
    const cut = cutSvg(svgText) ?? { skeleton: svgText, chunks: [] };
    const svg = /** @type {SVGSVGElement} */ (/** @type {unknown} */ (document.adoptNode(parse(cut.skeleton))));
    // Graphviz gives the size in points; the canvas is laid out in pixels.
    const points = (value) => parseFloat(value) * (String(value).endsWith("pt") ? 4 / 3 : 1);
    const size = { width: points(svg.getAttribute("width")), height: points(svg.getAttribute("height")) };
    svg.setAttribute("width", String(size.width));
    svg.setAttribute("height", String(size.height));
    const group = svg.querySelector("g.graph") ?? svg;
    const canvas = document.createElement("div");
    canvas.className = "canvas stale";
    canvas.append(svg);
    this.element.replaceChildren(canvas);
    this.canvas = canvas;
    const mark = (part) => {
      const title = part.querySelector("title")?.textContent ?? "";
      if (!part.matches("g.node")) return;
      if (/^\d+$/.test(title)) {
        part.classList.add("state");
        part.setAttribute("tabindex", "-1");
        part.setAttribute("role", "button");
        part.setAttribute("aria-label", names.get(title) ?? `state ${title}`);
      } else if (/^\d+ (in|out)$/.test(title)) {
        part.classList.add("stub");
      }
    };
    for (const part of group.querySelectorAll("g.node")) mark(part);
    for (const chunk of cut.chunks) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (showing !== this.showing) return false;
      const parts = [...parse(`<svg ${SVG_NS}>${chunk}</svg>`).children];
      for (const part of parts) {
        mark(part);
        group.append(document.adoptNode(part));
      }
    }
    if (showing !== this.showing) return false;
    canvas.classList.remove("stale");
    this.element.removeAttribute("aria-busy");
    this.size = size;
    this.svg = svgText;
    this.kept = null;
    this.generation = generation;
    this.name = name;
    // The centre, or else the first state, is the one Tab reaches.
    const first = svg.querySelector("g.node.state.centre") ?? svg.querySelector("g.node.state");
    first?.setAttribute("tabindex", "0");
    $("download-svg").disabled = false;
    $("graph-note").textContent = note;
    this.fit();
    return true;
  }

  apply() {
    if (this.canvas === null) return;
    const { scale, x, y } = this.zoom;
    this.canvas.style.transform = `translate(${x}px, ${y}px) scale(${scale})`;
    this.element.dataset.zoom = scale.toFixed(4);
    this.element.dataset.pan = `${Math.round(x)} ${Math.round(y)}`;
  }

  // The whole drawing in view, never enlarged beyond one and a half times,
  // unless its states' numbers would be too small to read: then as much as
  // can be read around the centre state, or the first filled (initial)
  // one, or from the drawing's start, the rest a drag away.
  fit() {
    const box = this.element.getBoundingClientRect();
    const { width, height } = this.size;
    if (!width || !height || this.canvas === null) return;
    let scale = Math.min((box.width - 2 * MARGIN) / width, (box.height - 2 * MARGIN) / height, 1.5);
    const states = [...this.canvas.querySelectorAll("g.node.state")];
    const centre = states.find((g) => g.classList.contains("centre")) ??
      states.find((g) => g.querySelector("ellipse, polygon")?.getAttribute("fill") !== "none") ?? null;
    const number = (centre ?? states[0])?.querySelector("text");
    // Measured on screen at scale 1, in the pane's pixels.
    this.zoom = { scale: 1, x: 0, y: 0 };
    this.apply();
    const readable = number ? LEGIBLE / number.getBoundingClientRect().height : 0;
    const middle = (size, room) => (size <= room - 2 * MARGIN ? (room - size) / 2 : MARGIN);
    if (scale >= readable) {
      this.zoom = { scale, x: (box.width - width * scale) / 2, y: (box.height - height * scale) / 2 };
    } else if (centre !== null) {
      scale = Math.min(readable, 1.5);
      const at = centre.getBoundingClientRect();
      const cx = at.left + at.width / 2 - box.left;
      const cy = at.top + at.height / 2 - box.top;
      this.zoom = { scale, x: box.width / 2 - cx * scale, y: box.height / 2 - cy * scale };
    } else {
      scale = Math.min(readable, 1.5);
      this.zoom = { scale, x: middle(width * scale, box.width), y: middle(height * scale, box.height) };
    }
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

  // A key pressed on the drawn state `state`: Enter or Space chooses it,
  // an arrow key moves the focus to the nearest state that way. True when
  // the key was one of these.
  stateKey(/** @type {Element} */ state, /** @type {string} */ key) {
    if (key === "Enter" || key === " ") {
      // Not on a drawing out of date, whose states may be another input's
      // (a click there is ignored too).
      if (this.svg !== null) this.onstate?.(state.querySelector("title")?.textContent ?? "");
      return true;
    }
    const ways = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const way = ways[key];
    if (way === undefined) return false;
    const centreOf = (element) => {
      const r = element.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    };
    const [x, y] = centreOf(state);
    let best = null;
    let bestCost = Infinity;
    for (const other of this.canvas.querySelectorAll("g.node.state")) {
      if (other === state) continue;
      const [ox, oy] = centreOf(other);
      const along = (ox - x) * way[0] + (oy - y) * way[1];
      if (along <= 0) continue;
      // Nearest ahead, straying from the line as little as possible.
      const across = Math.abs((ox - x) * way[1]) + Math.abs((oy - y) * way[0]);
      const cost = along + 2 * across;
      if (cost < bestCost) {
        bestCost = cost;
        best = other;
      }
    }
    if (best !== null) this.focusState(state, best);
    return true;
  }

  // Moves the focus (and the one tab stop among the states) from one drawn
  // state to another, panning it into view.
  focusState(/** @type {Element} */ from, /** @type {Element} */ to) {
    from.setAttribute("tabindex", "-1");
    to.setAttribute("tabindex", "0");
    /** @type {SVGElement} */ (to).focus({ preventScroll: true });
    const box = this.element.getBoundingClientRect();
    const at = to.getBoundingClientRect();
    const dx = at.left < box.left + MARGIN ? box.left + MARGIN - at.left : at.right > box.right - MARGIN ? box.right - MARGIN - at.right : 0;
    const dy = at.top < box.top + MARGIN ? box.top + MARGIN - at.top : at.bottom > box.bottom - MARGIN ? box.bottom - MARGIN - at.bottom : 0;
    if (dx !== 0 || dy !== 0) this.panBy(dx, dy);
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

    // Dragging pans; two pointers pinch. A press that hardly moves is a
    // click on the node pressed (a captured pointer's click would name the
    // pane, not the node).
    const pointers = new Map();
    let moved = 0;
    let pressed = null;
    element.addEventListener("pointerdown", (event) => {
      if (this.canvas === null || event.button !== 0) return;
      pointers.set(event.pointerId, local(event));
      if (pointers.size === 1) {
        moved = 0;
        pressed = event.target.closest?.("g.node") ?? null;
      }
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
      const title = pressed?.querySelector("title")?.textContent ?? "";
      const state = /^(\d+)(?: (?:in|out))?$/.exec(title);
      if (state) this.onstate?.(state[1]);
    });
    element.addEventListener("keydown", (event) => {
      if (this.canvas === null || event.altKey || event.ctrlKey || event.metaKey) return;
      const state = /** @type {Element} */ (event.target).closest?.("g.node.state");
      if (state && this.stateKey(state, event.key)) {
        event.preventDefault();
        return;
      }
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
