// The DOT pane: the tool's exact output, in a panel that is closed until
// the user opens it. Only an open pane is filled, in steps when the text is
// long, and only with its beginning when it is very long (Download DOT
// gives all of it), so that a large automaton's DOT costs the page nothing
// until it is asked for.
import { $, megabytes, text } from "./dom.js";

// The pane gets at most this much text in one task, and shows only the
// beginning of a DOT text above DOT_SHOWN. Steps of 512 KB made the first
// rendering of a 1 MB beginning one task of 250 ms; of 64 KB, about 100 ms.
const DOT_STEP = 64 * 1024;
const DOT_SHOWN = 4 * 1024 * 1024;
const DOT_PREFIX = 1024 * 1024;

export class DotPane {
  constructor() {
    this.timer = 0;
    /** @type {Uint8Array | null} the text to show, null once shown */
    this.output = null;
    this.details = $("dot-details");
    this.details.addEventListener("toggle", () => this.fill());
  }

  // The DOT text of the input shown, shown now if the pane is open.
  show(/** @type {Uint8Array} */ output) {
    this.stop();
    this.output = output;
    $("dot").replaceChildren();
    $("dot").classList.remove("stale-text");
    $("dot-note").textContent = "";
    this.fill();
  }

  // Marks the text shown as out of date: a new input is being read.
  stale() {
    this.stop();
    $("dot").classList.add("stale-text");
  }

  fill() {
    const output = this.output;
    if (output === null || !this.details.open) return;
    this.output = null;
    const pane = $("dot");
    let shown = output;
    if (output.length > DOT_SHOWN) {
      let end = output.lastIndexOf(0x0a, DOT_PREFIX);
      if (end < 0) end = DOT_PREFIX;
      shown = output.subarray(0, end + 1);
      $("dot-note").textContent = `The DOT text is ${megabytes(output.length)}: this shows its first ` +
        `${megabytes(shown.length)}. Download DOT gives all of it.`;
    }
    let at = 0;
    const step = () => {
      let end = at + DOT_STEP >= shown.length ? shown.length : shown.lastIndexOf(0x0a, at + DOT_STEP) + 1;
      if (end <= at) end = Math.min(at + DOT_STEP, shown.length);
      const span = document.createElement("span");
      span.textContent = text.decode(shown.subarray(at, end));
      pane.append(span);
      at = end;
      if (at < shown.length) this.timer = setTimeout(step, 0);
      // For scripts and tests: the DOT pane holds the input's text whole.
      else document.documentElement.dataset.dotShown = document.documentElement.dataset.conversions;
    };
    step();
  }

  stop() {
    clearTimeout(this.timer);
  }
}
