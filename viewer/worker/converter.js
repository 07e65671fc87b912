// aut2dot's own converter, compiled to WebAssembly (src/embed.h), as the
// analysis and comparison workers call it: one conversion of an input, as
// both read it, and where reading stopped, as the page shows it.

const text = new TextDecoder("utf-8");

/**
 * @typedef {{ status: number, output: Uint8Array, messages: string, stop: number | null, sets: number }} Conversion
 */

// The converter in `module`, instantiated: a function from the input's
// bytes to what the tool would write (`stop`: the offset where reading
// stopped after a failure, else null; `sets`: the header's second number).
/** @returns {Promise<(input: Uint8Array) => Conversion>} */
export async function loadConverter(/** @type {WebAssembly.Module} */ module) {
  const instance = await WebAssembly.instantiate(module, {});
  const c = /** @type {any} */ (instance.exports);
  c._initialize();
  const copy = (pointer, size) => new Uint8Array(c.memory.buffer, pointer, size).slice();
  return (input) => {
    const pointer = c.aut2dot_input(Math.max(input.length, 1));
    if (pointer === 0) throw new Error("out of memory for the input");
    new Uint8Array(c.memory.buffer, pointer, input.length).set(input);
    const status = c.aut2dot_convert(pointer, input.length);
    const stop = c.aut2dot_stop() >>> 0;
    return {
      status,
      output: copy(c.aut2dot_output(), c.aut2dot_output_size() >>> 0),
      messages: text.decode(copy(c.aut2dot_messages(), c.aut2dot_messages_size() >>> 0)),
      stop: stop === 0xffffffff ? null : stop,
      sets: c.aut2dot_sets() >>> 0,
    };
  };
}

/**
 * An input converted as the workers read the result: what the tool writes
 * and exits with, whether the output is a whole graph (it ends with
 * "}\n"), the header's number of acceptance sets (0 unless the converter
 * accepted the input), and where reading stopped (null after a clean run).
 * @typedef {{ status: number, output: Uint8Array, messages: string, complete: boolean, sets: number,
 *             where: import("../common/protocol.js").Where | null }} Input
 */

/** @returns {Input} */
export function convertInput(/** @type {(input: Uint8Array) => Conversion} */ convert, /** @type {Uint8Array} */ bytes) {
  const { status, output, messages, stop, sets } = convert(bytes);
  const complete = output.length >= 2 && output[output.length - 2] === 0x7d && output[output.length - 1] === 0x0a;
  return { status, output, messages, complete, sets: status === 0 ? sets : 0, where: stop === null ? null : where(bytes, stop) };
}

// Where reading stopped at byte `stop` of `bytes` (see Where in
// common/protocol.js): the offset is in the decoded text, for the text
// box's selection.
/** @returns {import("../common/protocol.js").Where} */
export function where(/** @type {Uint8Array} */ bytes, /** @type {number} */ stop) {
  let line = 1;
  let start = 0;
  for (let i = bytes.indexOf(0x0a); i !== -1 && i < stop; i = bytes.indexOf(0x0a, i + 1)) {
    line++;
    start = i + 1;
  }
  let end = bytes.indexOf(0x0a, stop);
  if (end < 0) end = bytes.length;
  const at = Math.min(stop + 1, end);
  return {
    line,
    column: [...text.decode(bytes.subarray(start, stop))].length + 1,
    offset: text.decode(bytes.subarray(0, stop)).length,
    excerpt: [text.decode(bytes.subarray(start, stop)),
              stop < end ? text.decode(bytes.subarray(stop, at)) || " " : " ",
              text.decode(bytes.subarray(at, end))],
  };
}
