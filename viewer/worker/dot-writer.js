// The DOT every view of the page is written in, the analysis worker's
// views (view-dot.js) and the differences (diff.js) alike: the graph's
// head, the "+N more" stubs of what is left out, the sides of a state's
// several self-loops, the labels as people read them or as written, and
// the graph with its transitions labelled by `label` or, for the layout
// that places them after the rest, by `xlabel`.
import { readable } from "./readable.js";

const HEAD = "digraph g {\nrankdir=LR;\nnode[shape=circle];\nedge[fontsize=10];\n";

export const quote = (/** @type {string} */ name) => `"${name}"`;

// The stub of `name`'s `count` transitions left out, those out of it or
// into it (`side`): its node's line and its edge's line.
export function stubLines(/** @type {number | string} */ name, /** @type {number} */ count, /** @type {"out" | "in"} */ side) {
  const stub = quote(`${name} ${side}`);
  const node = `${stub}[shape=box,style="dashed,rounded",color="#888888",fontcolor="#555555",label="+${count} more"];`;
  const look = 'style=dashed,color="#888888",label=""';
  return [node, side === "out" ? `${name}->${stub}[${look}];` : `${stub}->${name}[${look}];`];
}

// The sides a state's self-loops take when it has more than one, so that
// their labels do not lie on each other.
const LOOP_SIDES = ["n", "s", "e", "w", "ne", "se", "nw", "sw"];

// For each of the transitions drawn (their sources and targets, in the
// order drawn), the attributes that put it on a side of its own when it is
// one of a state's several self-loops, else null.
export function loopSides(/** @type {ArrayLike<number>} */ sources, /** @type {ArrayLike<number>} */ targets) {
  const loops = new Map();
  for (let i = 0; i < sources.length; i++) {
    if (sources[i] === targets[i]) loops.set(sources[i], (loops.get(sources[i]) ?? 0) + 1);
  }
  const seen = new Map();
  return Array.from(sources, (v, i) => {
    if (v !== targets[i] || loops.get(v) < 2) return null;
    const k = seen.get(v) ?? 0;
    seen.set(v, k + 1);
    const side = LOOP_SIDES[k % LOOP_SIDES.length];
    return `tailport=${side},headport=${side}`;
  });
}

// Readable labels, made once per label text (the cache keeps them across
// views; it is dropped when it grows large).
const cache = new Map();
export function labelText(/** @type {string} */ label, /** @type {"readable" | "written"} */ labels) {
  if (labels === "written") return label;
  let text = cache.get(label);
  if (text === undefined) {
    if (cache.size > 100000) cache.clear();
    text = readable(label);
    cache.set(label, text);
  }
  return text;
}

/** @typedef {{ from: number, to: number, label: string, attributes: string[] }} EdgeLine */

// The graph of `nodeLines` (its states and stubs) and `edges`, the
// transitions drawn, each with its label's text and its other attributes:
// { dot, xlabelDot }.
export function writeGraph(/** @type {string[]} */ nodeLines, /** @type {EdgeLine[]} */ edges) {
  const body = nodeLines.join("\n");
  const edgeLine = (/** @type {EdgeLine} */ edge, /** @type {string} */ attribute) =>
    `${edge.from}->${edge.to}[${[`${attribute}="${edge.label}"`, ...edge.attributes].join(",")}];`;
  const graph = (/** @type {string} */ attribute) => `${HEAD}${body}\n${edges.map((e) => edgeLine(e, attribute)).join("\n")}\n}\n`;
  return { dot: graph("label"), xlabelDot: graph("xlabel") };
}
