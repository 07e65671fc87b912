// The page's layout worker: loads Graphviz (Viz.js's WebAssembly build)
// once and renders one drawing per request (LayoutRequest and LayoutReply
// in common/protocol.js). A layout cannot be interrupted from inside, so the
// page stops one by terminating this worker (page/layout.js).
import { instance } from "@viz-js/viz";

/** @typedef {import("../common/protocol.js").LayoutRequest} LayoutRequest */
/** @typedef {import("../common/protocol.js").LayoutReply} LayoutReply */

const ready = instance();
/** @param {LayoutReply} message */
const reply = (message) => self.postMessage(message);

self.onmessage = async (/** @type {MessageEvent<LayoutRequest>} */ event) => {
  const { id, dot, engine, graphAttributes } = event.data;
  const viz = await ready;
  reply({ id, started: true });
  const result = viz.render(dot, { format: "svg", engine, graphAttributes });
  reply(result.status === "success"
    ? { id, svg: result.output }
    : { id, error: result.errors.map((e) => e.message).join("\n") || "Graphviz failed" });
};
