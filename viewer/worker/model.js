// The automaton as the page sees it, rebuilt from the converter's exact DOT
// output: states by number, transitions with their labels, and the graph
// questions the views ask (neighbourhoods, strongly connected components, an
// overview). No DOM: it runs in the page, in a worker and under node's tests.
//
// States are node indices 0..size-1 in ascending order of their numbers.
// Two records of one number are one state, as Graphviz draws them: the union
// of their tags and transitions, filled when either is. A target that has no
// record is a state without transitions.
import { isDigit } from "../common/chars.js";

const EMPTY = Object.freeze([]);

// Parses the converter's DOT: lines `N[label="N\nT,T"];` (with
// `style=filled,` after the `[` for a filled state), `S->T[label="F"];`, and
// the digraph's opening and closing lines. Anything else is a fault of the
// caller (this is not a general DOT reader) and throws.
function parseDot(text) {
  const records = { number: [], filled: [], tags: [] };
  const edges = { source: [], target: [], label: [] };
  const n = text.length;
  let at = 0;
  const fail = () => {
    throw new Error(`not the converter's DOT at offset ${at}`);
  };
  const expect = (word) => {
    if (!text.startsWith(word, at)) fail();
    at += word.length;
  };
  const number = () => {
    const start = at;
    let value = 0;
    for (let c; at < n && isDigit((c = text.charCodeAt(at))); at++) value = value * 10 + (c - 48);
    if (at === start) fail();
    return value;
  };
  while (at < n) {
    if (!isDigit(text.charCodeAt(at))) {
      // Only the digraph's own lines hold no statement.
      const lineEnd = text.indexOf("\n", at);
      const line = text.slice(at, lineEnd === -1 ? n : lineEnd);
      if (line !== "digraph g {" && line !== "}" && line !== "") fail();
      at = lineEnd === -1 ? n : lineEnd + 1;
      continue;
    }
    const source = number();
    if (text.charCodeAt(at) === 45) {
      expect("->");
      const target = number();
      expect('[label="');
      const end = text.indexOf('"', at);
      if (end === -1) fail();
      edges.source.push(source);
      edges.target.push(target);
      edges.label.push(text.slice(at, end));
      at = end;
      expect('"];');
    } else {
      expect("[");
      const filled = text.startsWith("style=filled,", at);
      if (filled) at += 13;
      expect('label="');
      if (number() !== source) fail();
      let tags = EMPTY;
      if (text.startsWith("\\n", at)) {
        at += 2;
        const listed = [number()];
        while (text.charCodeAt(at) === 44) {
          at++;
          listed.push(number());
        }
        tags = listed;
      }
      expect('"];');
      records.number.push(source);
      records.filled.push(filled ? 1 : 0);
      records.tags.push(tags);
    }
    if (at < n) expect("\n");
  }
  return { records, edges };
}

const sortedDistinct = (values) => {
  const sorted = Float64Array.from(values).sort();
  const out = [];
  for (let i = 0; i < sorted.length; i++) if (i === 0 || sorted[i] !== sorted[i - 1]) out.push(sorted[i]);
  return out;
};

const strictlyAscending = (values) => {
  for (let i = 1; i < values.length; i++) if (values[i] <= values[i - 1]) return false;
  return true;
};

// The distinct values of some arrays of 32-bit numbers, ascending. State
// numbers are mostly dense (0..N-1 with gaps at most), where a table of the
// range finds them in linear time; otherwise they are sorted.
function distinctNumbers(lists) {
  let min = Infinity;
  let max = -Infinity;
  let total = 0;
  for (const list of lists) {
    total += list.length;
    for (const v of list) {
      if (v < min) min = v;
      if (v > max) max = v;
    }
  }
  if (total === 0) return new Float64Array(0);
  if (max - min < 4 * total + 1024) {
    const seen = new Uint8Array(max - min + 1);
    let count = 0;
    for (const list of lists) {
      for (const v of list) {
        count += 1 - seen[v - min];
        seen[v - min] = 1;
      }
    }
    const ids = new Float64Array(count);
    for (let i = 0, k = 0; k < count; i++) if (seen[i]) ids[k++] = min + i;
    return ids;
  }
  const all = new Float64Array(total);
  let at = 0;
  for (const list of lists) {
    all.set(list, at);
    at += list.length;
  }
  all.sort();
  let size = 0;
  for (let i = 0; i < total; i++) if (i === 0 || all[i] !== all[size - 1]) all[size++] = all[i];
  return all.slice(0, size);
}

// Edge indices grouped by `key` (a node index per edge), each group in
// input order: the compressed adjacency lists.
export function groupEdges(size, key) {
  const start = new Uint32Array(size + 1);
  for (let e = 0; e < key.length; e++) start[key[e] + 1]++;
  for (let i = 0; i < size; i++) start[i + 1] += start[i];
  const next = start.slice(0, size);
  const edges = new Uint32Array(key.length);
  for (let e = 0; e < key.length; e++) edges[next[key[e]]++] = e;
  return { start, edges };
}

// The model of the converter's DOT `dot` (a string or UTF-8 bytes), with the
// header's second number `setCount` kept for the acceptance reading.
export function buildModel(dot, setCount = 0) {
  const text = typeof dot === "string" ? dot : new TextDecoder().decode(dot);
  const { records, edges } = parseDot(text);
  const edgeCount = edges.source.length;

  // Every number that names a state, once, ascending.
  const ids = distinctNumbers([records.number, edges.source, edges.target]);
  const size = ids.length;

  // Input state numbers are usually 0..N-1: then a number is its own index.
  let indexOf;
  if (size === 0 || ids[size - 1] - ids[0] === size - 1) {
    const first = size === 0 ? 0 : ids[0];
    indexOf = (number) => {
      const i = number - first;
      return Number.isInteger(i) && i >= 0 && i < size ? i : -1;
    };
  } else {
    const index = new Map();
    for (let i = 0; i < size; i++) index.set(ids[i], i);
    indexOf = (number) => index.get(number) ?? -1;
  }

  const filled = new Uint8Array(size);
  const tags = new Array(size).fill(EMPTY);
  for (let r = 0; r < records.number.length; r++) {
    const i = indexOf(records.number[r]);
    filled[i] |= records.filled[r];
    if (records.tags[r].length !== 0) tags[i] = tags[i].length !== 0 ? tags[i].concat(records.tags[r]) : records.tags[r];
  }
  for (let i = 0; i < size; i++) if (!strictlyAscending(tags[i])) tags[i] = sortedDistinct(tags[i]);

  const edgeSource = new Uint32Array(edgeCount);
  const edgeTarget = new Uint32Array(edgeCount);
  for (let e = 0; e < edgeCount; e++) {
    edgeSource[e] = indexOf(edges.source[e]);
    edgeTarget[e] = indexOf(edges.target[e]);
  }
  const out = groupEdges(size, edgeSource);
  const into = groupEdges(size, edgeTarget);
  return {
    setCount,
    size,
    ids,
    indexOf,
    filled,
    tags,
    edgeCount,
    edgeSource,
    edgeTarget,
    labels: edges.label,
    outStart: out.start,
    outEdges: out.edges,
    inStart: into.start,
    inEdges: into.edges,
  };
}

// Per model, the arrays every search reuses: a node is visited when its
// mark equals the search's stamp, so that a search costs what it visits,
// not the size of the model.
const scratches = new WeakMap();
function scratchOf(model) {
  let s = scratches.get(model);
  if (s === undefined) {
    s = { stamp: 0, mark: new Float64Array(model.size), parent: new Int32Array(model.size) };
    scratches.set(model, s);
  }
  return s;
}

// The breadth-first search every walk of the page makes. From the node
// indices `from` (at distance 0, first and each once, in the order given)
// along `direction`: "forward" (along transitions), "backward" (against
// them) or "both" (either way), over the edges for which `follow(e)` holds
// (all when it is null), to at most `depth` steps and `limit` nodes (never
// fewer than `from`). Returns { nodes: in breadth-first order, so the first
// ones are the nearest; path: null }. With `goal` (forward only), stops at
// the first edge that reaches a node for which goal(node) holds (a node of
// `from` counts when an edge reaches it again) and returns as `path` the
// edges from a node of `from` to it.
export function search(model, from, { direction = "forward", depth = Infinity, limit = Infinity, follow = null, goal = null } = {}) {
  for (const c of from) if (!(c >= 0 && c < model.size)) throw new RangeError(`no state at index ${c}`);
  const forward = direction === "forward" || direction === "both";
  const backward = direction === "backward" || direction === "both";
  if (!forward && !backward) throw new RangeError(`unknown direction ${direction}`);
  const { outStart, outEdges, edgeTarget, inStart, inEdges, edgeSource } = model;
  const scratch = scratchOf(model);
  const stamp = ++scratch.stamp;
  const { mark, parent } = scratch;
  const nodes = [];
  for (const v of from) {
    if (mark[v] !== stamp) {
      mark[v] = stamp;
      parent[v] = -1;
      nodes.push(v);
    }
  }
  const pathTo = (v, e) => {
    const path = [e];
    for (let u = v; parent[u] !== -1; u = edgeSource[parent[u]]) path.push(parent[u]);
    return path.reverse();
  };
  let level = 0;
  let levelEnd = nodes.length;
  for (let head = 0; head < nodes.length; head++) {
    if (head === levelEnd) {
      level++;
      levelEnd = nodes.length;
    }
    if (level >= depth || (goal === null && nodes.length >= limit)) break;
    const v = nodes[head];
    if (forward) {
      for (let k = outStart[v]; k < outStart[v + 1]; k++) {
        const e = outEdges[k];
        if (follow !== null && !follow(e)) continue;
        const w = edgeTarget[e];
        if (goal !== null && goal(w)) return { nodes, path: pathTo(v, e) };
        if (mark[w] !== stamp && nodes.length < limit) {
          mark[w] = stamp;
          parent[w] = e;
          nodes.push(w);
        }
      }
    }
    if (backward) {
      for (let k = inStart[v]; k < inStart[v + 1]; k++) {
        const e = inEdges[k];
        if (follow !== null && !follow(e)) continue;
        const w = edgeSource[e];
        if (mark[w] !== stamp && nodes.length < limit) {
          mark[w] = stamp;
          parent[w] = e;
          nodes.push(w);
        }
      }
    }
  }
  return { nodes, path: null };
}

// The states within `depth` steps of the node indices `centres`, in
// breadth-first order, at most `limit` of them (see search).
export const neighbourhood = (model, centres, depth, direction = "forward", limit = Infinity) =>
  search(model, centres, { direction, depth, limit }).nodes;

// The strongly connected components (Tarjan's algorithm with an explicit
// stack, so chains of any length fit; linear time). Only edges with
// usable[e] = 1 count when `usable` is given. Components are numbered in the
// order Tarjan's algorithm completes them, which is a reverse topological
// order: an edge between two components leads to the smaller number.
// Returns { count, of: component per node, size: states per component,
// cyclic: 1 for a component with a cycle (more than one state, or a
// self-loop) }.
export function components(model, usable = null) {
  const { size: n, outStart, outEdges, edgeTarget, edgeSource } = model;
  const order = new Int32Array(n).fill(-1); // discovery index
  const low = new Int32Array(n);
  const of = new Int32Array(n).fill(-1);
  const next = new Uint32Array(n); // the next out-edge slot to look at, per node
  const path = new Int32Array(n); // the depth-first path
  const open = new Int32Array(n); // Tarjan's stack of unassigned nodes
  const sizes = [];
  let visited = 0;
  let openTop = 0;
  let count = 0;
  const enter = (v) => {
    order[v] = low[v] = visited++;
    next[v] = outStart[v];
    open[openTop++] = v;
  };
  for (let root = 0; root < n; root++) {
    if (order[root] !== -1) continue;
    let depth = 0;
    enter(root);
    path[depth++] = root;
    while (depth > 0) {
      const v = path[depth - 1];
      if (next[v] < outStart[v + 1]) {
        const e = outEdges[next[v]++];
        if (usable !== null && !usable[e]) continue;
        const w = edgeTarget[e];
        if (order[w] === -1) {
          enter(w);
          path[depth++] = w;
        } else if (of[w] === -1 && order[w] < low[v]) {
          low[v] = order[w]; // w is still open: on the stack
        }
        continue;
      }
      depth--;
      if (low[v] === order[v]) {
        let members = 0;
        let w;
        do {
          w = open[--openTop];
          of[w] = count;
          members++;
        } while (w !== v);
        sizes.push(members);
        count++;
      }
      if (depth > 0) {
        const u = path[depth - 1];
        if (low[v] < low[u]) low[u] = low[v];
      }
    }
  }
  const size = Uint32Array.from(sizes);
  const cyclic = new Uint8Array(count);
  for (let c = 0; c < count; c++) cyclic[c] = size[c] > 1 ? 1 : 0;
  for (let e = 0; e < edgeSource.length; e++) {
    if (edgeSource[e] === edgeTarget[e] && (usable === null || usable[e])) cyclic[of[edgeSource[e]]] = 1;
  }
  return { count, of, size, cyclic };
}

// The counts the page shows before any drawing, over all transitions.
export function overview(model) {
  const sccs = components(model);
  let largest = 0;
  let cyclicCount = 0;
  for (let c = 0; c < sccs.count; c++) {
    if (sccs.size[c] > largest) largest = sccs.size[c];
    cyclicCount += sccs.cyclic[c];
  }
  let filledCount = 0;
  let maxIn = 0;
  let maxOut = 0;
  const inUse = new Set();
  for (let i = 0; i < model.size; i++) {
    filledCount += model.filled[i];
    maxOut = Math.max(maxOut, model.outStart[i + 1] - model.outStart[i]);
    maxIn = Math.max(maxIn, model.inStart[i + 1] - model.inStart[i]);
    for (const t of model.tags[i]) inUse.add(t);
  }
  return {
    states: model.size,
    transitions: model.edgeCount,
    filled: filledCount,
    sccs: { count: sccs.count, largest, cyclic: cyclicCount },
    tags: sortedDistinct(inUse),
    maxIn,
    maxOut,
  };
}
