import { test } from "node:test";
import assert from "node:assert/strict";

import { buildModel, components, neighbourhood, overview, search } from "../worker/model.js";
import { randomRecords, seeded, writeDot } from "./random.mjs";

const bytes = (text) => new TextEncoder().encode(text);
// The state numbers of node indices.
const numbers = (model, nodes) => [...nodes].map((i) => model.ids[i]);
// One line per statement, as the converter writes them.
const digraphOf = (lines) => `digraph g {\n${lines.map((l) => l + "\n").join("")}}\n`;
const digraph = (...lines) => digraphOf(lines);

test("buildModel merges records, adds targets and keeps edges in input order", () => {
  const cases = [
    {
      name: "empty automaton",
      dot: "digraph g {\n}\n",
      ids: [],
      filled: [],
      tags: [],
      edges: [],
    },
    {
      name: "duplicate records: union of tags and transitions, filled if either is",
      dot: digraph('0[label="0\\n2,1"];', '0->1[label="t"];', '1[label="1"];', '0[style=filled,label="0\\n1,3"];', '0->2[label="p0"];'),
      ids: [0, 1, 2],
      filled: [1, 0, 0],
      tags: [[1, 2, 3], [], []],
      edges: [[0, 1, "t"], [0, 2, "p0"]],
      out: [[0, 1], [], []],
      into: [[], [0], [1]],
    },
    {
      name: "targets without records are states without transitions",
      dot: digraph('7[label="7\\n0"];', '7->4294967295[label="p-1"];', '7->3[label="&p0!p1"];'),
      ids: [3, 7, 4294967295],
      filled: [0, 0, 0],
      tags: [[], [0], []],
      edges: [[7, 4294967295, "p-1"], [7, 3, "&p0!p1"]],
      out: [[], [0, 1], []],
      into: [[1], [], [0]],
    },
    {
      name: "self-loop and parallel edges",
      dot: digraph('1[style=filled,label="1\\n0,0"];', '1->1[label="t"];', '1->2[label="f"];', '1->2[label="t"];', '2[label="2"];'),
      ids: [1, 2],
      filled: [1, 0],
      tags: [[0], []],
      edges: [[1, 1, "t"], [1, 2, "f"], [1, 2, "t"]],
      out: [[0, 1, 2], []],
      into: [[0], [1, 2]],
    },
    {
      name: "the closing line without its newline",
      dot: 'digraph g {\n0[label="0"];\n}',
      ids: [0],
      filled: [0],
      tags: [[]],
      edges: [],
    },
    {
      name: "a statement at the very end, without a newline",
      dot: 'digraph g {\n0->1[label="t"];',
      ids: [0, 1],
      filled: [0, 0],
      tags: [[], []],
      edges: [[0, 1, "t"]],
    },
  ];
  for (const c of cases) {
    for (const input of [c.dot, bytes(c.dot)]) {
      const m = buildModel(input, 2);
      assert.equal(m.setCount, 2);
      assert.equal(m.size, c.ids.length, c.name);
      assert.deepEqual([...m.ids], c.ids, c.name);
      c.ids.forEach((id, i) => assert.equal(m.indexOf(id), i, c.name));
      assert.deepEqual([...m.filled], c.filled, c.name);
      assert.deepEqual(m.tags, c.tags, c.name);
      assert.equal(m.edgeCount, c.edges.length, c.name);
      const edges = c.edges.map((_, e) => [m.ids[m.edgeSource[e]], m.ids[m.edgeTarget[e]], m.labels[e]]);
      assert.deepEqual(edges, c.edges, c.name);
      const lists = (start, list) => c.ids.map((_, i) => [...list.subarray(start[i], start[i + 1])]);
      if (c.out) assert.deepEqual(lists(m.outStart, m.outEdges), c.out, c.name);
      if (c.into) assert.deepEqual(lists(m.inStart, m.inEdges), c.into, c.name);
    }
  }
  const m = buildModel(cases[2].dot);
  for (const absent of [0, 4, 4294967294, -1, 0.5, 2 ** 32, undefined]) assert.equal(m.indexOf(absent), -1, String(absent));
  // Without the header's count: no acceptance sets.
  assert.equal(m.setCount, 0);
  // Dense numbers: one past the last, and one before the first, are no state.
  const dense = buildModel(cases[3].dot);
  for (const absent of [0, 3, 1.5, -1]) assert.equal(dense.indexOf(absent), -1, String(absent));
});

test("buildModel rejects text that is not the converter's DOT, at the offset where it stops being it", () => {
  const rows = [
    ["graph g {\n}\n", 0],
    [digraph("0[label=0];"), 14],
    [digraph('0->[label="t"];'), 15],
    [digraph('0[label="1"];'), 22],
    // A label never closed: the offset is where it opens.
    [digraph('0->1[label="t'), 24],
    [digraph('0[label="0"]'), 22],
    [digraph('0[label="0"];1[label="1"];'), 25],
    // The last line without a newline is read whole.
    ["digraph g {\n}}", 12],
    // A blank line does not end the text.
    ["\ngraph g {\n}\n", 1],
  ];
  for (const [dot, offset] of rows) {
    assert.throws(() => buildModel(dot), { message: `not the converter's DOT at offset ${offset}` }, JSON.stringify(dot));
  }
});

test("neighbourhood, components and overview on small automata", () => {
  // 0 -> 1 -> 2 -> 1, 2 -> 3, 4 -> 4, 5 alone, 0 -> 1 twice
  const m = buildModel(
    digraph(
      '0[style=filled,label="0"];', '0->1[label="t"];', '0->1[label="p0"];', '1[label="1\\n0"];', '1->2[label="t"];',
      '2[label="2\\n1"];', '2->1[label="t"];', '2->3[label="t"];', '4[style=filled,label="4\\n5"];', '4->4[label="t"];', '5[label="5"];',
    ),
  );
  const cases = [
    [0, 0, "forward", [0]],
    [0, 1, "forward", [0, 1]],
    [0, 2, "forward", [0, 1, 2]],
    [0, 5, "forward", [0, 1, 2, 3]],
    [3, 1, "backward", [3, 2]],
    [3, 3, "backward", [3, 2, 1, 0]],
    [3, 2, "both", [3, 2, 1]],
    [4, 3, "both", [4]],
    [5, 3, "both", [5]],
  ];
  for (const [centre, depth, direction, nodes] of cases) {
    assert.deepEqual(numbers(m, neighbourhood(m, [centre], depth, direction)), nodes, `${centre} ${depth} ${direction}`);
  }
  assert.deepEqual(neighbourhood(m, [0], 5, "forward", 2), [0, 1]);
  assert.deepEqual(neighbourhood(m, [0], 2), neighbourhood(m, [0], 2, "forward"), "forward by default");
  // Several centres: each once, first, in the order given; a limit below
  // their number still keeps them all.
  assert.deepEqual(numbers(m, neighbourhood(m, [3, 4, 3], 1, "backward")), [3, 4, 2]);
  assert.deepEqual(numbers(m, neighbourhood(m, [3, 4], 1, "backward", 1)), [3, 4]);
  assert.throws(() => neighbourhood(m, [0, 6], 1, "forward"), RangeError);
  assert.throws(() => neighbourhood(m, [0], 1, "sideways"), RangeError);

  // Searches for a goal over some edges: the path's edges, by their ends.
  const ends = (path) => path && path.map((e) => `${m.ids[m.edgeSource[e]]}->${m.ids[m.edgeTarget[e]]}`);
  const goals = [
    ["the nearest state 3", [0], null, (w) => w === 3, ["0->1", "1->2", "2->3"]],
    ["back to the start", [1], null, (w) => w === 1, ["1->2", "2->1"]],
    ["a self-loop reaches its start", [4], null, (w) => w === 4, ["4->4"]],
    ["not over the first of two parallel edges", [0], (e) => e !== 0, (w) => w === 1, ["0->1"]],
    ["nowhere without 2 -> 3", [0], (e) => m.ids[m.edgeTarget[e]] !== 3, (w) => w === 3, null],
    ["unreachable", [5], null, (w) => w === 0, null],
    // A limit bounds the states kept, not the transitions looked at for the
    // goal: one step beyond it is found, two are not.
    ["one step beyond a limit of one state", [1], null, (w) => w === 2, ["1->2"], 1],
    ["two steps beyond a limit of one state", [0], null, (w) => w === 2, null, 1],
  ];
  for (const [what, from, follow, goal, path, limit] of goals) {
    const found = search(m, from, { follow, goal, limit });
    assert.deepEqual(ends(found.path), path, what);
  }
  // The first of two parallel edges, unless it is not followed.
  assert.deepEqual(search(m, [0], { goal: (w) => w === 1 }).path, [0]);
  assert.deepEqual(search(m, [0], { follow: (e) => e !== 0, goal: (w) => w === 1 }).path, [1]);
  // Backward too, only over the edges followed: into 1 from 0 twice (the
  // first not followed) and from 2.
  assert.deepEqual(numbers(m, search(m, [1], { direction: "backward", follow: (e) => e !== 0 }).nodes), [1, 0, 2]);

  const sccs = components(m);
  assert.equal(sccs.count, 5);
  assert.equal(sccs.of[1], sccs.of[2]);
  assert.deepEqual([...sccs.size].sort(), [1, 1, 1, 1, 2]);
  assert.deepEqual([0, 1, 3, 4, 5].map((v) => sccs.cyclic[sccs.of[v]]), [0, 1, 0, 1, 0]);
  // Without the edge 2 -> 1 and the self-loop no state is on a cycle.
  const usable = Uint8Array.from(m.labels, (_, e) => (m.ids[m.edgeSource[e]] === 2 && m.ids[m.edgeTarget[e]] === 1) || m.edgeSource[e] === m.edgeTarget[e] ? 0 : 1);
  const acyclic = components(m, usable);
  assert.equal(acyclic.count, 6);
  assert.deepEqual([...acyclic.cyclic], [0, 0, 0, 0, 0, 0]);

  assert.deepEqual(overview(m), {
    states: 6,
    transitions: 6,
    filled: 2,
    sccs: { count: 5, largest: 2, cyclic: 2 },
    tags: [0, 1, 5],
    maxIn: 3,
    maxOut: 2,
  });
  assert.deepEqual(overview(buildModel("digraph g {\n}\n")), {
    states: 0,
    transitions: 0,
    filled: 0,
    sccs: { count: 0, largest: 0, cyclic: 0 },
    tags: [],
    maxIn: 0,
    maxOut: 0,
  });
});

test("overview counts the component Tarjan's algorithm completes first", () => {
  const rows = [
    ["one initial state with a self-loop", digraph('0[style=filled,label="0"];', '0->0[label="t"];'), { count: 1, largest: 1, cyclic: 1 }],
    ["a cycle completed first, the largest and the only cyclic one", digraph('0[label="0"];', '0->1[label="t"];', '1[label="1"];', '1->0[label="t"];', '2[label="2"];'),
     { count: 2, largest: 2, cyclic: 1 }],
    ["one state, no cycle", digraph('0[label="0"];'), { count: 1, largest: 1, cyclic: 0 }],
  ];
  for (const [what, dot, sccs] of rows) {
    const m = buildModel(dot);
    assert.equal(components(m).size[0], sccs.largest, what);
    assert.deepEqual(overview(m).sccs, sccs, what);
  }
});

test("components handle a chain of 100,000 states without recursion", () => {
  const n = 100000;
  const lines = [];
  for (let i = 0; i < n; i++) {
    lines.push(`${i}[label="${i}"];`);
    if (i + 1 < n) lines.push(`${i}->${i + 1}[label="t"];`);
  }
  const chain = buildModel(digraphOf(lines));
  const open = components(chain);
  assert.equal(open.count, n);
  assert.equal(open.cyclic.indexOf(1), -1);
  // Reverse topological: the chain's end completes first.
  for (let i = 0; i + 1 < n; i++) assert.ok(open.of[i] > open.of[i + 1]);
  lines.push(`${n - 1}->0[label="t"];`);
  const ring = buildModel(digraphOf(lines));
  const closed = components(ring);
  assert.equal(closed.count, 1);
  assert.equal(closed.size[0], n);
  assert.equal(closed.cyclic[0], 1);
  assert.equal(neighbourhood(ring, [0], 5, "backward").length, 6);
});

// The reference model: a map from state number to its merged record.
function reference(records) {
  const states = new Map();
  const state = (number) => {
    if (!states.has(number)) states.set(number, { filled: 0, record: 0, tags: new Set(), edges: [] });
    return states.get(number);
  };
  const edges = [];
  for (const r of records) {
    const s = state(r.number);
    s.record = 1;
    s.filled |= r.filled ? 1 : 0;
    for (const t of r.tags) s.tags.add(t);
    for (const e of r.edges) {
      state(e.target);
      edges.push([r.number, e.target]);
    }
  }
  return { states, edges };
}

// All states reachable from v in one or more steps over `usable` edges.
function reachable(m, usable) {
  const reach = [];
  for (let v = 0; v < m.size; v++) {
    const seen = new Set();
    let frontier = [v];
    while (frontier.length > 0) {
      const next = [];
      for (const u of frontier) {
        for (let e = 0; e < m.edgeCount; e++) {
          if (m.edgeSource[e] === u && (usable === null || usable[e]) && !seen.has(m.edgeTarget[e])) {
            seen.add(m.edgeTarget[e]);
            next.push(m.edgeTarget[e]);
          }
        }
      }
      frontier = next;
    }
    reach.push(seen);
  }
  return reach;
}

test("seeded random automata agree with brute force", () => {
  const random = seeded(17);
  for (let round = 0; round < 3000; round++) {
    const records = randomRecords(random, { maxStates: 12, edgeChance: random.next() * 0.4 });
    const m = buildModel(writeDot(records));
    const ref = reference(records);

    const expectedIds = [...ref.states.keys()].sort((a, b) => a - b);
    assert.deepEqual([...m.ids], expectedIds);
    for (let i = 0; i < m.size; i++) {
      const s = ref.states.get(m.ids[i]);
      assert.equal(m.filled[i], s.filled);
      assert.deepEqual(m.tags[i], [...s.tags].sort((a, b) => a - b));
    }
    assert.deepEqual(
      Array.from(m.edgeSource, (s, e) => [m.ids[s], m.ids[m.edgeTarget[e]]]),
      ref.edges,
    );

    // Neighbourhoods by repeated one-step expansion.
    const step = (set, direction) => {
      const out = new Set(set);
      for (let e = 0; e < m.edgeCount; e++) {
        const [s, t] = [m.edgeSource[e], m.edgeTarget[e]];
        if (direction !== "backward" && set.has(s)) out.add(t);
        if (direction !== "forward" && set.has(t)) out.add(s);
      }
      return out;
    };
    if (m.size > 0) {
      const centre = random.below(m.size);
      const direction = ["forward", "backward", "both"][random.below(3)];
      const depth = random.below(6);
      const hood = neighbourhood(m, [centre], depth, direction);
      let ring = new Set([centre]);
      const expected = new Map([[centre, 0]]);
      for (let d = 1; d <= depth; d++) {
        ring = step(ring, direction);
        for (const v of ring) if (!expected.has(v)) expected.set(v, d);
      }
      assert.equal(hood[0], centre);
      assert.deepEqual(new Set(hood), new Set(expected.keys()));
      // Breadth-first: by distance.
      for (let k = 1; k < hood.length; k++) assert.ok(expected.get(hood[k - 1]) <= expected.get(hood[k]));
      const limit = 1 + random.below(4);
      assert.deepEqual(neighbourhood(m, [centre], depth, direction, limit), hood.slice(0, limit));
    }

    // SCCs by mutual reachability, over all edges and over a random subset.
    const usable = random.chance(0.5) ? null : Uint8Array.from(m.edgeSource, () => (random.chance(0.7) ? 1 : 0));
    const sccs = components(m, usable);
    const reach = reachable(m, usable);
    const seen = new Set();
    for (let u = 0; u < m.size; u++) {
      seen.add(sccs.of[u]);
      for (let v = 0; v < m.size; v++) {
        const mutual = u === v || (reach[u].has(v) && reach[v].has(u));
        assert.equal(sccs.of[u] === sccs.of[v], mutual);
      }
      assert.equal(sccs.cyclic[sccs.of[u]], reach[u].has(u) ? 1 : 0);
      assert.equal(sccs.size[sccs.of[u]], [...Array(m.size).keys()].filter((v) => sccs.of[v] === sccs.of[u]).length);
    }
    assert.equal(sccs.count, seen.size);
    for (let e = 0; e < m.edgeCount; e++) {
      if (usable === null || usable[e]) assert.ok(sccs.of[m.edgeSource[e]] >= sccs.of[m.edgeTarget[e]]);
    }

    const o = overview(m);
    assert.equal(o.states, m.size);
    assert.equal(o.transitions, ref.edges.length);
    assert.equal(o.filled, [...ref.states.values()].filter((s) => s.filled).length);
    assert.deepEqual(o.tags, [...new Set([...ref.states.values()].flatMap((s) => [...s.tags]))].sort((a, b) => a - b));
    const degree = (end) => Math.max(0, ...[...ref.states.keys()].map((n) => ref.edges.filter((e) => e[end] === n).length));
    assert.equal(o.maxOut, degree(0));
    assert.equal(o.maxIn, degree(1));
  }
});
