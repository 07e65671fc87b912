// What changed from automaton A to automaton B, states matched by number:
// the states added and removed, the states in both whose fill or tags
// differ, and the transitions added and removed, as a multiset of source,
// target and label text as the converter writes it. And the drawing of it:
// A and B together, what was added, removed and changed each in a colour
// and dash of its own.
import { DIFF_COLOURS } from "../common/colours.js";
import { plural } from "../common/words.js";
import { readable } from "./readable.js";

/**
 * @typedef {{
 *   statesAdded: number[], statesRemoved: number[], statesChanged: number[],
 *   transitionsAdded: [number, number, string][], transitionsRemoved: [number, number, string][],
 * }} Differences
 */

// The transitions of `model` as a multiset: key -> [count, source, target, label].
function transitions(model) {
  const counts = new Map();
  for (let e = 0; e < model.edgeCount; e++) {
    const s = model.ids[model.edgeSource[e]];
    const t = model.ids[model.edgeTarget[e]];
    const key = `${s} ${t} ${model.labels[e]}`;
    const entry = counts.get(key);
    if (entry === undefined) counts.set(key, [1, s, t, model.labels[e]]);
    else entry[0]++;
  }
  return counts;
}

// Each transition of `from` beyond its count in `to`, once per copy.
function beyond(from, to) {
  /** @type {[number, number, string][]} */
  const out = [];
  for (const [key, [count, s, t, label]] of from) {
    for (let k = to.get(key)?.[0] ?? 0; k < count; k++) out.push([s, t, label]);
  }
  return out;
}

const sameTags = (x, y) => x.length === y.length && x.every((t, i) => t === y[i]);

/** @returns {Differences} */
export function differences(a, b) {
  const statesAdded = [];
  const statesRemoved = [];
  const statesChanged = [];
  for (let i = 0; i < a.size; i++) {
    const j = b.indexOf(a.ids[i]);
    if (j < 0) statesRemoved.push(a.ids[i]);
    else if (a.filled[i] !== b.filled[j] || !sameTags(a.tags[i], b.tags[j])) statesChanged.push(a.ids[i]);
  }
  for (let j = 0; j < b.size; j++) if (a.indexOf(b.ids[j]) < 0) statesAdded.push(b.ids[j]);
  const [inA, inB] = [transitions(a), transitions(b)];
  return { statesAdded, statesRemoved, statesChanged, transitionsAdded: beyond(inB, inA), transitionsRemoved: beyond(inA, inB) };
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
  if (parts.length === 0) return "B is A: the same states, fills, tags and transitions.";
  const last = parts.pop();
  return `From A to B, B ${parts.length > 0 ? `${parts.join(", ")} and ${last}` : last}.`;
}


const label = (text, labels) => (labels === "written" ? text : readable(text));

// The differences view's DOT: the states that differ and the ends of the
// transitions that do, at most `cap` of them (the lowest numbers first),
// with every transition of A or B between them (added in green, removed in
// red and dashed, the rest plain) up to `edgeCap`, and what is left out on
// "+N more" stubs. Returns what viewDot returns for a view (see
// common/protocol.js's ViewDotReply), less `names`' detail.
export function differenceView(a, b, /** @type {Differences} */ d, { cap, edgeCap, labels = "readable" }) {
  const involved = new Set([...d.statesAdded, ...d.statesRemoved, ...d.statesChanged]);
  for (const [s, t] of [...d.transitionsAdded, ...d.transitionsRemoved]) involved.add(s).add(t);
  const all = [...involved].sort((x, y) => x - y);
  const drawn = all.slice(0, Math.max(1, cap));
  const shown = new Set(drawn);
  const kind = new Map();
  for (const s of d.statesAdded) kind.set(s, "added");
  for (const s of d.statesRemoved) kind.set(s, "removed");
  for (const s of d.statesChanged) kind.set(s, "changed");
  // The transitions between drawn states: each of A's and B's, matched as
  // a multiset, so that a transition in both is drawn once.
  const removed = new Map();
  for (const [s, t, l] of d.transitionsRemoved) removed.set(`${s} ${t} ${l}`, (removed.get(`${s} ${t} ${l}`) ?? 0) + 1);
  const added = new Map();
  for (const [s, t, l] of d.transitionsAdded) added.set(`${s} ${t} ${l}`, (added.get(`${s} ${t} ${l}`) ?? 0) + 1);
  const lines = [];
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
    lines.push(`${s}->${t}[label="${label(model.labels[e], labels)}"${look}];`);
  };
  const take = (counts, key) => {
    const n = counts.get(key) ?? 0;
    if (n > 0) counts.set(key, n - 1);
    return n > 0;
  };
  const key = (model, e) => `${model.ids[model.edgeSource[e]]} ${model.ids[model.edgeTarget[e]]} ${model.labels[e]}`;
  for (let e = 0; e < a.edgeCount; e++) {
    edge(a, e, take(removed, key(a, e)) ? `,color="${DIFF_COLOURS.removed}",fontcolor="${DIFF_COLOURS.removed}",style=dashed` : "");
  }
  for (let e = 0; e < b.edgeCount; e++) {
    if (take(added, key(b, e))) edge(b, e, `,color="${DIFF_COLOURS.added}",fontcolor="${DIFF_COLOURS.added}",penwidth=2`);
  }
  const looks = {
    added: `color="${DIFF_COLOURS.added}",penwidth=2.5`,
    removed: `color="${DIFF_COLOURS.removed}",style=dashed`,
    changed: `color="${DIFF_COLOURS.changed}",penwidth=2.5,peripheries=2`,
  };
  const nodes = [];
  for (const s of drawn) {
    const model = kind.get(s) === "removed" ? a : b;
    const i = model.indexOf(s);
    const tags = model.tags[i];
    const attributes = [`label="${s}${tags.length ? `\\n${tags.join(",")}` : ""}"`];
    if (model.filled[i]) attributes.push(kind.get(s) === "removed" ? 'style="filled,dashed"' : "style=filled");
    if (kind.has(s)) attributes.push(looks[kind.get(s)]);
    nodes.push(`${s}[${attributes.join(",")}];`);
    if (stubs.has(s)) {
      nodes.push(`"${s} out"[shape=box,style="dashed,rounded",color="#888888",fontcolor="#555555",label="+${stubs.get(s)} more"];`,
                 `${s}->"${s} out"[style=dashed,color="#888888",label=""];`);
    }
  }
  const dot = `digraph g {\nrankdir=LR;\nnode[shape=circle];\nedge[fontsize=10];\n${nodes.join("\n")}\n${lines.join("\n")}\n}\n`;
  return {
    dot,
    xlabelDot: dot.replace(/^(\d+->\d+)\[label=/gm, "$1[xlabel="),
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
