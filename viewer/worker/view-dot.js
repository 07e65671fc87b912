// The views the page draws, as Graphviz DOT text made from the model: the
// whole automaton, one state's neighbourhood, or an accepted lasso with its
// neighbourhood. A view draws at most `cap` states and `edgeCap`
// transitions; every transition it leaves out is counted on a dashed
// "+N more" stub at the drawn state it leaves or enters, never dropped
// silently. No DOM: it runs in the page's analysis worker.
//
// Node names: a state is its number, as in the converter's DOT, so that
// Graphviz titles it with the number; helper nodes ("+N more" stubs, the
// invisible points of the initial arrows) have names that are not numbers.
import { agree } from "../common/words.js";
import { neighbourhood } from "./model.js";
import { labelText, loopSides, quote, stubLines, writeGraph } from "./dot-writer.js";

// One colour per acceptance set, told apart on white and by most readers
// with a colour vision deficiency; sets beyond the list reuse it.
export const SET_COLOURS = ["#d62728", "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf", "#8c564b", "#e377c2",
                            "#bcbd22", "#555555"];
export const setColour = (set) => SET_COLOURS[set % SET_COLOURS.length];

const LASSO_COLOUR = "#e67e00";
const UNUSABLE_COLOUR = "#999999";
const CENTRE_COLOUR = "#2563eb";
// The states the view draws, in the order they are taken before the cap.
function chooseStates(model, request, lasso) {
  const limit = Math.max(1, request.cap);
  if (request.kind === "whole") {
    if (model.size <= limit) return Array.from({ length: model.size }, (_, i) => i);
    // Too many: the states nearest the initial ones, then the rest in order.
    const initial = [];
    for (let i = 0; i < model.size; i++) if (model.filled[i]) initial.push(i);
    const nodes = initial.length === 0 ? [] : neighbourhood(model, initial, Infinity, "forward", limit);
    const taken = new Uint8Array(model.size);
    for (const v of nodes) taken[v] = 1;
    for (let i = 0; i < model.size && nodes.length < limit; i++) if (!taken[i]) nodes.push(i);
    return nodes;
  }
  if (request.kind === "lasso") {
    const own = [...lasso.prefix, ...lasso.cycle];
    // The lasso itself is always drawn whole; the cap limits what surrounds it.
    return neighbourhood(model, own, request.depth, request.direction, Math.max(limit, new Set(own).size));
  }
  return neighbourhood(model, [request.centre], request.depth, request.direction, limit);
}

// The DOT of `request` = { kind: "whole" | "neighbourhood" | "lasso",
// centre (node index, for a neighbourhood), depth, direction, cap, edgeCap,
// marks (whether to draw the acceptance reading), labels ("readable": in
// infix, or "written": as the converter writes them) }. `reading` is null (input
// the converter rejected), or the acceptance reading: { setCount, accepting
// (per node), unusable (per edge), lasso (null or node and edge indices;
// a lasso view needs one) }. Returns { dot, xlabelDot (the same with the
// edge labels as xlabel, which dot places after the layout), states (the
// drawn states' numbers), names (what a screen reader says of each of
// them), transitions (drawn), leftOut (transitions on
// stubs), cut (states of the view beyond the cap), nodes and edges
// (Graphviz's counts, helpers included) }.
export function viewDot(model, request, reading = null) {
  const marks = request.marks && reading !== null ? reading : null;
  const lasso = request.kind === "lasso" ? reading?.lasso : null;
  const nodes = chooseStates(model, request, lasso);
  const drawn = new Int32Array(model.size).fill(-1);
  nodes.forEach((v, i) => { drawn[v] = i; });
  const forward = request.kind === "whole" || request.direction !== "backward";
  const backward = request.kind === "whole" || request.direction !== "forward";
  const edgeCap = Math.max(0, request.edgeCap);

  // Which transitions are drawn: the lasso's first, then by drawn state in
  // view order, so that the cap keeps the nearest ones.
  const edges = [];
  const taken = new Set();
  const highlighted = new Set(lasso ? lasso.edges : []);
  for (const e of highlighted) {
    edges.push(e);
    taken.add(e);
  }
  const outMore = new Uint32Array(nodes.length);
  const inMore = new Uint32Array(nodes.length);
  for (let i = 0; i < nodes.length; i++) {
    const v = nodes[i];
    for (let k = model.outStart[v]; k < model.outStart[v + 1]; k++) {
      const e = model.outEdges[k];
      if (taken.has(e)) continue;
      if (drawn[model.edgeTarget[e]] >= 0 && edges.length < edgeCap) {
        edges.push(e);
      } else if (drawn[model.edgeTarget[e]] >= 0 || forward) {
        outMore[i]++;
      }
    }
    if (backward) {
      for (let k = model.inStart[v]; k < model.inStart[v + 1]; k++) {
        if (drawn[model.edgeSource[model.inEdges[k]]] < 0) inMore[i]++;
      }
    }
  }

  // The view's states beyond the cap, for the note under the drawing.
  let cut = 0;
  if (request.kind === "whole") cut = model.size - nodes.length;
  else if (nodes.length >= request.cap) {
    const centres = lasso ? [...lasso.prefix, ...lasso.cycle] : [request.centre];
    cut = neighbourhood(model, centres, request.depth, request.direction, Infinity).length - nodes.length;
  }

  const lines = [];
  const lassoStates = new Set(lasso ? [...lasso.prefix, ...lasso.cycle] : []);
  // A neighbourhood's centre is ringed, and carries the class "centre".
  const centre = request.kind === "neighbourhood" ? request.centre : -1;
  // Each helper node comes with one edge to or from its state.
  let helpers = 0;
  const helperLines = (/** @type {string[]} */ nodeAndEdge) => {
    lines.push(...nodeAndEdge);
    helpers++;
  };
  const helper = (node, attributes, edge, edgeAttributes) => helperLines([`${node}[${attributes}];`, `${edge}[${edgeAttributes}];`]);
  for (let i = 0; i < nodes.length; i++) {
    const v = nodes[i];
    const name = model.ids[v];
    const attributes = [];
    if (model.filled[v]) attributes.push("style=filled");
    attributes.push(marks === null ? `label="${plainLabel(model, v)}"` : `label=${markedLabel(model, v, marks.setCount)}`);
    if (marks !== null && marks.accepting[v]) attributes.push("peripheries=2");
    // A filled node takes its fill from `color` unless told otherwise.
    if (lassoStates.has(v)) attributes.push(`color="${LASSO_COLOUR}"`, "fillcolor=lightgrey", "penwidth=2.5");
    else if (v === centre) attributes.push('class="centre"', `color="${CENTRE_COLOUR}"`, "fillcolor=lightgrey", "penwidth=3");
    lines.push(`${name}[${attributes.join(",")}];`);
    if (marks !== null && model.filled[v]) {
      const point = quote(`init ${name}`);
      helper(point, 'shape=point,style=invis,width=0.05,label=""', `${point}->${name}`, 'label=""');
    }
    if (outMore[i] > 0) helperLines(stubLines(name, outMore[i], "out"));
    if (inMore[i] > 0) helperLines(stubLines(name, inMore[i], "in"));
  }
  const sides = loopSides(edges.map((e) => model.edgeSource[e]), edges.map((e) => model.edgeTarget[e]));
  const edgeLines = edges.map((e, i) => {
    const attributes = [];
    if (sides[i] !== null) attributes.push(sides[i]);
    if (highlighted.has(e)) attributes.push(`color="${LASSO_COLOUR}"`, "penwidth=2.5", `fontcolor="${LASSO_COLOUR}"`);
    else if (marks !== null && marks.unusable[e]) attributes.push("style=dashed", `color="${UNUSABLE_COLOUR}"`, `fontcolor="${UNUSABLE_COLOUR}"`);
    return { from: model.ids[model.edgeSource[e]], to: model.ids[model.edgeTarget[e]], label: labelText(model.labels[e], request.labels), attributes };
  });
  let leftOut = 0;
  for (let i = 0; i < nodes.length; i++) leftOut += outMore[i] + inMore[i];
  return {
    ...writeGraph(lines, edgeLines),
    states: nodes.map((v) => model.ids[v]),
    names: nodes.map((v) => accessibleName(model, v, reading?.setCount ?? model.setCount)),
    transitions: edges.length,
    leftOut,
    cut,
    nodes: nodes.length + helpers,
    edges: edges.length + helpers,
  };
}

// What a screen reader says of a drawn state: "state 12, initial, in sets
// 0 and 1" (the filled states are initial, the tags below the header's
// count are sets, in the translators' reading).
function accessibleName(model, v, setCount) {
  const parts = [`state ${model.ids[v]}`];
  if (model.filled[v]) parts.push("initial");
  const tags = model.tags[v];
  const sets = tags.filter((t) => t < setCount);
  const others = tags.filter((t) => t >= setCount);
  const list = (items) => (items.length === 1 ? `${items[0]}` : `${items.slice(0, -1).join(", ")} and ${items.at(-1)}`);
  if (sets.length > 0) parts.push(`in ${agree(sets.length, "set")} ${list(sets)}`);
  if (others.length > 0) parts.push(`${agree(others.length, "tag")} ${list(others)} in no set`);
  return parts.join(", ");
}

// The converter's own label: the number, then the tags after a line break.
function plainLabel(model, v) {
  const tags = model.tags[v];
  return tags.length === 0 ? `${model.ids[v]}` : `${model.ids[v]}\\n${tags.join(",")}`;
}

// The same text as an HTML-like label, each tag in its set's colour and a
// tag that names no set (not below the set count) in grey.
function markedLabel(model, v, setCount) {
  const tags = model.tags[v];
  if (tags.length === 0) return `<${model.ids[v]}>`;
  const marked = tags.map((t) => `<font color="${t < setCount ? setColour(t) : UNUSABLE_COLOUR}">${t < setCount ? `<b>${t}</b>` : t}</font>`);
  return `<${model.ids[v]}<br/>${marked.join(",")}>`;
}
