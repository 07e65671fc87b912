// The input: the text box, a file opened or dropped (one too large for the
// text box is read from the file, with a glimpse of its first lines and
// "Edit a copy"), the example, and "Show in the input" for where reading
// stopped. Each new input goes to `submit`. An opened file closes the text
// box's panel, which a click opens again, and its text goes into the box
// only then: a text box shown costs the page the layout of all its text (a
// quarter of a second for 300 KB), and even a hidden one 5-13 ms to take
// it.
import { $, megabytes, text, utf8 } from "./dom.js";
import { state } from "./state.js";

const EXAMPLE = "3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n";
// Files above this size are not put into a text box (A's or B's), whose
// layout of a few hundred kilobytes already holds up the page.
export const LARGE_FILE = 512 * 1024;

/** @typedef {(bytes: Uint8Array, how: { fresh: boolean, immediate: boolean }) => void} Submit */
/** @type {Submit} */
let submit;

// The text box's content, with the text of the file opened that it does
// not show yet.
export const textBoxValue = () => state.unshownText ?? $("input").value;

// Opens the text box's panel, with the file's text in the box.
function showTextBox() {
  $("input-details").open = true;
  fillTextBox();
}

function fillTextBox() {
  if (state.unshownText === null) return;
  $("input").value = state.unshownText;
  state.unshownText = null;
}

// The text box's content as the input; `fresh` for a new automaton (the
// example), which is also drawn at once.
function fromText({ fresh = false } = {}) {
  state.largeFile = null;
  state.unshownText = null;
  state.fileName = null;
  $("source").textContent = "";
  $("input-summary").textContent = "";
  $("file-head").textContent = "";
  $("edit-copy").hidden = true;
  $("input").placeholder = "";
  submit(utf8.encode($("input").value), { fresh, immediate: fresh });
}

// A file read that ends after newer input (typed, or another file) is
// dropped: the newer input stays.
let opening = 0;
async function fromFile(/** @type {File | undefined} */ file) {
  if (!file) return;
  const ticket = ++opening;
  const before = state.generation;
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (ticket !== opening || before !== state.generation) return;
  openBytes(bytes, file.name);
}

// A new automaton from `bytes`, as a file named `name` opens (null: as
// text typed into the box, unless it is too large for it).
export function openBytes(/** @type {Uint8Array} */ bytes, /** @type {string | null} */ name) {
  opening++;
  const large = bytes.length > LARGE_FILE;
  if (name === null && !large) {
    state.unshownText = null;
    $("input").value = text.decode(bytes);
    fromText({ fresh: true });
    return;
  }
  const input = $("input");
  const shown = name ?? "B's text";
  // Only a glimpse of a large file: its whole text would hold up the page.
  state.largeFile = large ? bytes : null;
  state.unshownText = large ? null : text.decode(bytes);
  state.fileName = name;
  state.name = (name ?? "").replace(/\.[^.]*$/, "") || "automaton";
  const size = bytes.length;
  // The worker first; what the page says of the file, after.
  submit(large ? bytes.slice() : bytes, { fresh: true, immediate: true });
  $("source").textContent = `${shown}, ${size} bytes`;
  $("input-summary").textContent = `from ${shown}`;
  $("input-details").open = false;
  input.value = "";
  if (large) {
    input.placeholder = `${shown} (${megabytes(bytes.length)}) is read from the file; "Edit a copy" puts it here.`;
    const head = text.decode(state.largeFile.subarray(0, 4096)).split("\n").slice(0, 12);
    $("file-head").textContent = `${head.join("\n")}\n…`;
    $("edit-copy").hidden = false;
  } else {
    input.placeholder = "";
    $("file-head").textContent = "";
    $("edit-copy").hidden = true;
  }
}

function loadExample() {
  state.unshownText = null;
  $("input").value = EXAMPLE;
  state.name = "example";
  fromText({ fresh: true });
}

// The page's first input: the text box's, when the browser kept one, or
// the example.
export function firstInput() {
  if ($("input").value === "") loadExample();
  else fromText({ fresh: true });
}

export function wireInput(/** @type {Submit} */ given) {
  submit = given;
  const input = $("input");
  input.addEventListener("input", () => {
    // Typed over a file the text box did not hold: no longer that file.
    if (state.largeFile !== null) state.name = "automaton";
    fromText();
  });
  $("file").addEventListener("change", (/** @type {Event} */ event) => {
    const chooser = /** @type {HTMLInputElement} */ (event.target);
    fromFile(chooser.files[0]);
    chooser.value = "";
  });
  $("example").addEventListener("click", loadExample);
  // Opened by a click (or a key) on its summary, the box has the text at
  // once, before the next key; opened otherwise, as soon as it is open.
  $("input-details").querySelector("summary").addEventListener("click", fillTextBox);
  $("input-details").addEventListener("toggle", () => {
    if ($("input-details").open) fillTextBox();
  });
  $("edit-copy").addEventListener("click", () => {
    if (state.largeFile === null) return;
    $("input-details").open = true;
    input.value = text.decode(state.largeFile);
    fromText();
  });
  $("show-stop").addEventListener("click", () => {
    const where = state.converted?.where;
    if (where == null || state.largeFile !== null) return;
    showTextBox();
    input.focus();
    input.setSelectionRange(where.offset, where.offset + 1);
  });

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
}
