// What changed from automaton A to automaton B, states matched by number:
// the number of acceptance sets the header gives, the states added and
// removed, the states in both whose fill or tags differ, and the
// transitions added and removed, as a multiset of source,
// target and label text as the converter writes it. And the drawing of it:
// A and B together, what was added, removed and changed each in a colour
// and dash of its own.
import { DIFF_COLOURS } from "../common/colours.js";
import { plural } from "../common/words.js";
import { labelText, loopSides, stubLines, writeGraph } from "./dot-writer.js";

/**
 * `sets`: A's and B's numbers of acceptance sets, when they differ.
 * @typedef {{
 *   sets: [number, number] | null, statesAdded: number[], statesRemoved: number[], statesChanged: number[],
 *   transitionsAdded: [number, number, string][], transitionsRemoved: [number, number, string][],
 * }} Differences
 */

const sameTags = (x, y) => x.length === y.length && x.every((t, i) => t === y[i]);

// Each state's transitions as sorted numbers, target·2^20 + the label's
// number (labels numbered across both automata, so below 2^20 while there
// are fewer distinct labels, which keeps the numbers exact), so that two
// states' transitions are compared as multisets by one merge.
const LABEL_BITS = 2 ** 20;
function outKeys(model, v, labelOf) {
  const keys = new Float64Array(model.outStart[v + 1] - model.outStart[v]);
  for (let k = model.outStart[v], i = 0; k < model.outStart[v + 1]; k++, i++) {
    const e = model.outEdges[k];
    keys[i] = model.ids[model.edgeTarget[e]] * LABEL_BITS + labelOf(model.labels[e]);
  }
  return keys.sort();
}

/** @returns {Differences} */
export function differences(a, b) {
  const statesAdded = [];
  const statesRemoved = [];
  const statesChanged = [];
  /** @type {[number, number, string][]} */
  const transitionsAdded = [];
  /** @type {[number, number, string][]} */
  const transitionsRemoved = [];
  const numbers = new Map();
  const texts = [];
  const labelOf = (text) => {
    let n = numbers.get(text);
    if (n === undefined) {
      n = texts.push(text) - 1;
      numbers.set(text, n);
      if (n >= LABEL_BITS) throw new RangeError("more than 2^20 distinct labels");
    }
    return n;
  };
  /** @returns {[number, number, string]} */
  const transition = (s, key) => [s, Math.floor(key / LABEL_BITS), texts[key % LABEL_BITS]];
  const none = new Float64Array(0);
  // The transitions of state number `s`, `x` in A and `y` in B: those of
  // one the other lacks, copy by copy.
  const compare = (s, x, y) => {
    let i = 0;
    let j = 0;
    while (i < x.length || j < y.length) {
      if (j >= y.length || (i < x.length && x[i] < y[j])) transitionsRemoved.push(transition(s, x[i++]));
      else if (i >= x.length || y[j] < x[i]) transitionsAdded.push(transition(s, y[j++]));
      else {
        i++;
        j++;
      }
    }
  };
  for (let i = 0; i < a.size; i++) {
    const s = a.ids[i];
    const j = b.indexOf(s);
    if (j < 0) statesRemoved.push(s);
    else if (a.filled[i] !== b.filled[j] || !sameTags(a.tags[i], b.tags[j])) statesChanged.push(s);
    compare(s, outKeys(a, i, labelOf), j < 0 ? none : outKeys(b, j, labelOf));
  }
  for (let j = 0; j < b.size; j++) {
    if (a.indexOf(b.ids[j]) >= 0) continue;
    statesAdded.push(b.ids[j]);
    compare(b.ids[j], none, outKeys(b, j, labelOf));
  }
  /** @type {[number, number] | null} */
  const sets = a.setCount === b.setCount ? null : [a.setCount, b.setCount];
  return { sets, statesAdded, statesRemoved, statesChanged, transitionsAdded, transitionsRemoved };
}

// The differences in a sentence.
export function describeDifferences(/** @type {Differences} */ d) {
  const parts = [];
  const both = (states, transitions, what) => {
    const said = [];
    if (states > 0) said.push(plural(states, "state"));
    if (transitions > 0) said.push(plural(transitions, "transition"));
    if (said.length > 0) parts.push(`${what} ${said.join(" and ")}`);
  };
  both(d.statesAdded.length, d.transitionsAdded.length, "adds");
  both(d.statesRemoved.length, d.transitionsRemoved.length, "removes");
  if (d.statesChanged.length > 0) parts.push(`changes the fill or tags of ${plural(d.statesChanged.length, "state")}`);
  if (d.sets !== null) parts.push(`changes the number of acceptance sets from ${d.sets[0]} to ${d.sets[1]}`);
  if (parts.length === 0) return "B is A: the same acceptance sets, states, fills, tags and transitions.";
  const last = parts.pop();
  return `From A to B, B ${parts.length > 0 ? `${parts.join(", ")} and ${last}` : last}.`;
}


// The differences view's DOT: the states that differ and the ends of the
// transitions that do, at most `cap` of them (the lowest numbers first),
// with every transition of A or B between them (added in green, removed in
// red and dashed, the rest plain) up to `edgeCap`, and what is left out on
// "+N more" stubs. Returns what viewDot returns for a view (see
// common/protocol.js's ViewDotReply), less `names`' detail.
export function differenceView(a, b, /** @type {Differences} */ d,
                               /** @type {import("../common/protocol.js").DiffViewSettings} */ { cap, edgeCap, labels = "readable" }) {
  const involved = new Set([...d.statesAdded, ...d.statesRemoved, ...d.statesChanged]);
  for (const list of [d.transitionsAdded, d.transitionsRemoved]) for (const [s, t] of list) involved.add(s).add(t);
  const all = [...involved].sort((x, y) => x - y);
  const drawn = all.slice(0, Math.max(1, cap));
  const shown = new Set(drawn);
  const kind = new Map();
  for (const s of d.statesAdded) kind.set(s, "added");
  for (const s of d.statesRemoved) kind.set(s, "removed");
  for (const s of d.statesChanged) kind.set(s, "changed");
  // The transitions between drawn states: each of A's and B's, matched as
  // a multiset, so that a transition in both is drawn once.
  const counts = (/** @type {[number, number, string][]} */ list) => {
    const map = new Map();
    for (const [s, t, l] of list) if (shown.has(s)) map.set(`${s} ${t} ${l}`, (map.get(`${s} ${t} ${l}`) ?? 0) + 1);
    return map;
  };
  const removed = counts(d.transitionsRemoved);
  const added = counts(d.transitionsAdded);
  // The transitions drawn, [source, target, label text, attributes].
  const drawnEdges = [];
  const stubs = new Map();
  let transitions = 0;
  let leftOut = 0;
  const edge = (model, e, look) => {
    const s = model.ids[model.edgeSource[e]];
    const t = model.ids[model.edgeTarget[e]];
    if (!shown.has(s)) return;
    if (!shown.has(t) || transitions >= edgeCap) {
      stubs.set(s, (stubs.get(s) ?? 0) + 1);
      leftOut++;
      return;
    }
    transitions++;
    drawnEdges.push([s, t, labelText(model.labels[e], labels), look]);
  };
  const take = (counts, key) => {
    const n = counts.get(key) ?? 0;
    if (n > 0) counts.set(key, n - 1);
    return n > 0;
  };
  const key = (model, e) => `${model.ids[model.edgeSource[e]]} ${model.ids[model.edgeTarget[e]]} ${model.labels[e]}`;
  // Only transitions from drawn states are looked at (the keys name the
  // source, so the others' counts are not needed).
  const fromDrawn = (model, e) => shown.has(model.ids[model.edgeSource[e]]);
  for (let e = 0; e < a.edgeCount; e++) {
    if (!fromDrawn(a, e)) continue;
    edge(a, e, take(removed, key(a, e)) ? [`color="${DIFF_COLOURS.removed}"`, `fontcolor="${DIFF_COLOURS.removed}"`, "style=dashed"] : []);
  }
  for (let e = 0; e < b.edgeCount; e++) {
    if (fromDrawn(b, e) && take(added, key(b, e))) edge(b, e, [`color="${DIFF_COLOURS.added}"`, `fontcolor="${DIFF_COLOURS.added}"`, "penwidth=2"]);
  }
  const sides = loopSides(drawnEdges.map((d) => d[0]), drawnEdges.map((d) => d[1]));
  const edgeLines = drawnEdges.map(([from, to, label, look], i) => ({ from, to, label, attributes: sides[i] ? [...look, sides[i]] : look }));
  const looks = {
    added: `color="${DIFF_COLOURS.added}",penwidth=2.5`,
    removed: `color="${DIFF_COLOURS.removed}"`,
    changed: `color="${DIFF_COLOURS.changed}",penwidth=2.5,peripheries=2`,
  };
  const nodes = [];
  for (const s of drawn) {
    const model = kind.get(s) === "removed" ? a : b;
    const i = model.indexOf(s);
    const tags = model.tags[i];
    const attributes = [`label="${s}${tags.length ? `\\n${tags.join(",")}` : ""}"`];
    // A removed state dashed, and filled too when it was initial.
    if (kind.get(s) === "removed") attributes.push(model.filled[i] ? 'style="filled,dashed"' : "style=dashed");
    else if (model.filled[i]) attributes.push("style=filled");
    if (kind.has(s)) attributes.push(looks[kind.get(s)]);
    nodes.push(`${s}[${attributes.join(",")}];`);
    if (stubs.has(s)) nodes.push(...stubLines(s, stubs.get(s), "out"));
  }
  return {
    ...writeGraph(nodes, edgeLines),
    states: drawn,
    names: drawn.map((s) => `state ${s}${kind.has(s) ? `, ${kind.get(s)}` : ", in both"}`),
    transitions,
    leftOut,
    cut: all.length - drawn.length,
    nodes: drawn.length + stubs.size,
    edges: transitions + stubs.size,
    centre: null,
  };
}
