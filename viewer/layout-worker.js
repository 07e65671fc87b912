// The page's layout worker, after Viz.js in the same script: loads Graphviz
// once and renders one drawing per message. A layout cannot be interrupted
// from inside, so the page stops one by terminating this worker.
//   in:  { id, dot, engine, graphAttributes }
//   out: { id, started: true } when the layout begins (the page times it
//        from then), then { id, svg } or { id, error }
"use strict";

const ready = Viz.instance();

self.onmessage = async (event) => {
  const { id, dot, engine, graphAttributes } = event.data;
  const viz = await ready;
  self.postMessage({ id, started: true });
  const result = viz.render(dot, { format: "svg", engine, graphAttributes });
  self.postMessage(result.status === "success"
    ? { id, svg: result.output }
    : { id, error: result.errors.map((e) => e.message).join("\n") || "Graphviz failed" });
};
