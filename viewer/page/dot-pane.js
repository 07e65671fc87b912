// The DOT pane: the tool's exact output, inserted in steps when it is long,
// and only its beginning when it is very long (Download DOT gives all of it).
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

