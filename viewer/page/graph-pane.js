// The drawing pane: the SVG of the view shown, pan and zoom, the
// out-of-date mark while a new drawing is made, and clicks on states.
import { $ } from "./dom.js";

export class GraphPane {
  constructor(element) {
    this.element = element;
    this.canvas = null;
    this.svg = null; // the SVG text of the drawing shown, null when none
    this.zoom = { scale: 1, x: 0, y: 0 };
    this.size = { width: 0, height: 0 };
    this.name = "";
    // Called with a state's number when the user clicks it (or its stub).
    /** @type {((number: string) => void) | null} */
    this.onstate = null;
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
    svg.setAttribute("width", String(this.size.width));
    svg.setAttribute("height", String(this.size.height));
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
