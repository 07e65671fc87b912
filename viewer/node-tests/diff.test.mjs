import { test } from "node:test";
import assert from "node:assert/strict";

import { describeDifferences, differences, differenceView } from "../worker/diff.js";
import { buildModel } from "../worker/model.js";
import { randomRecords, seeded, writeDot } from "./random.mjs";

const digraph = (...lines) => `digraph g {\n${lines.map((l) => l + "\n").join("")}}\n`;

test("differences: states added, removed and changed, transitions as a multiset, in words", () => {
  const a = buildModel(digraph('0[style=filled,label="0"];', '0->1[label="t"];', '0->1[label="t"];', '0->2[label="p0"];',
                               '1[label="1\\n0"];', '2[label="2"];', '3[label="3"];'));
  const b = buildModel(digraph('0[style=filled,label="0"];', '0->1[label="t"];', '0->2[label="!p0"];',
                               '1[label="1\\n0,1"];', '2[style=filled,label="2"];', '4[label="4"];', '4->0[label="t"];'));
  const d = differences(a, b);
  assert.deepEqual(d, {
    sets: null,
    statesAdded: [4],
    statesRemoved: [3],
    statesChanged: [1, 2],
    transitionsAdded: [[0, 2, "!p0"], [4, 0, "t"]],
    transitionsRemoved: [[0, 1, "t"], [0, 2, "p0"]],
  });
  assert.equal(describeDifferences(d), "From A to B, B adds 1 state and 2 transitions, removes 1 state and 2 transitions and " +
    "changes the fill or tags of 2 states.");
  assert.equal(describeDifferences(differences(a, a)), "B is A: the same acceptance sets, states, fills, tags and transitions.");
  assert.equal(describeDifferences(differences(a, buildModel(digraph('0[style=filled,label="0"];', '0->1[label="t"];', '0->1[label="t"];',
    '0->2[label="p0"];', '1[label="1\\n0"];', '2[label="2"];', '3[label="3"];', '3->3[label="f"];')))), "From A to B, B adds 1 transition.");

  const view = differenceView(a, b, d, { cap: 150, edgeCap: 400, labels: "written" });
  const lines = view.dot.split("\n");
  assert.deepEqual(view.states, [0, 1, 2, 3, 4]);
  for (const line of ['0->1[label="t"];', '0->1[label="t",color="#b91c1c",fontcolor="#b91c1c",style=dashed];',
                      '0->2[label="p0",color="#b91c1c",fontcolor="#b91c1c",style=dashed];',
                      '0->2[label="!p0",color="#15803d",fontcolor="#15803d",penwidth=2];',
                      '4->0[label="t",color="#15803d",fontcolor="#15803d",penwidth=2];',
                      '3[label="3",style=dashed,color="#b91c1c"];', '4[label="4",color="#15803d",penwidth=2.5];',
                      '1[label="1\\n0,1",color="#d97706",penwidth=2.5,peripheries=2];', '0[label="0",style=filled];']) {
    assert.ok(lines.includes(line), line);
  }
  // A removed initial state is filled and dashed; what a screen reader
  // says of each state; the transitions' labels as xlabels for the layout
  // that takes them.
  const gone = buildModel(digraph('0[style=filled,label="0"];', '0->0[label="t"];', '5[style=filled,label="5"];', '5->0[label="t"];'));
  const goneView = differenceView(gone, buildModel(digraph('0[style=filled,label="0"];', '0->0[label="t"];')),
                                  differences(gone, buildModel(digraph('0[style=filled,label="0"];', '0->0[label="t"];'))),
                                  { cap: 150, edgeCap: 400, labels: "written" });
  assert.ok(goneView.dot.split("\n").includes('5[label="5",style="filled,dashed",color="#b91c1c"];'), goneView.dot);
  assert.deepEqual(goneView.names, ["state 0, in both", "state 5, removed"]);
  assert.ok(goneView.xlabelDot.split("\n").includes('5->0[xlabel="t",color="#b91c1c",fontcolor="#b91c1c",style=dashed];'), goneView.xlabelDot);
  assert.equal(goneView.xlabelDot.replace(/\[xlabel=/g, "[label="), goneView.dot);
  // A state's self-loops drawn on different sides: the removed and the
  // added, the removed and the one in both.
  const loopsA = buildModel(digraph('0[label="0"];', '0->0[label="p0"];', '1[label="1"];', '1->1[label="t"];', '1->1[label="t"];'));
  const loopsB = buildModel(digraph('0[label="0"];', '0->0[label="p1"];', '1[label="1"];', '1->1[label="t"];'));
  const loopLines = differenceView(loopsA, loopsB, differences(loopsA, loopsB), { cap: 150, edgeCap: 400, labels: "written" })
    .dot.split("\n").filter((line) => line.includes("->"));
  assert.deepEqual(loopLines, [
    '0->0[label="p0",color="#b91c1c",fontcolor="#b91c1c",style=dashed,tailport=n,headport=n];',
    '1->1[label="t",color="#b91c1c",fontcolor="#b91c1c",style=dashed,tailport=n,headport=n];',
    '1->1[label="t",tailport=s,headport=s];',
    '0->0[label="p1",color="#15803d",fontcolor="#15803d",penwidth=2,tailport=s,headport=s];',
  ]);
  // Capped: the states that differ with the lowest numbers, the rest on stubs.
  const capped = differenceView(a, b, d, { cap: 2, edgeCap: 400 });
  assert.deepEqual([capped.states, capped.cut, capped.transitions, capped.leftOut], [[0, 1], 3, 2, 2]);
  assert.ok(capped.dot.includes('"0 out"[shape=box,style="dashed,rounded",color="#888888",fontcolor="#555555",label="+2 more"];'));
});

test("differences take A to B on seeded random pairs", () => {
  const random = seeded(61);
  const label = (r) => ["t", "p0", "!p0", "&p0p1"][r.below(4)];
  const sorted = (list) => list.map((t) => t.join(" ")).sort();
  for (let round = 0; round < 500; round++) {
    const a = buildModel(writeDot(randomRecords(random, { maxStates: 6, label })));
    const b = buildModel(writeDot(randomRecords(random, { maxStates: 6, label })));
    const d = differences(a, b);
    const edges = (m) => Array.from(m.edgeSource, (s, e) => [m.ids[s], m.ids[m.edgeTarget[e]], m.labels[e]]);
    // A's transitions, less those removed, with those added: B's.
    const left = sorted(edges(a));
    for (const t of sorted(d.transitionsRemoved)) left.splice(left.indexOf(t), 1);
    assert.deepEqual([...left, ...sorted(d.transitionsAdded)].sort(), sorted(edges(b)));
    assert.deepEqual([...[...a.ids].filter((s) => !d.statesRemoved.includes(s)), ...d.statesAdded].sort((x, y) => x - y), [...b.ids]);
    for (const s of [...a.ids].filter((n) => b.indexOf(n) >= 0)) {
      const [i, j] = [a.indexOf(s), b.indexOf(s)];
      const differs = a.filled[i] !== b.filled[j] || a.tags[i].join() !== b.tags[j].join();
      assert.equal(d.statesChanged.includes(s), differs, `state ${s}`);
    }
  }
});

test("differences: the sentence for each combination of changes, the header's set count among them", () => {
  const none = { sets: null, statesAdded: [], statesRemoved: [], statesChanged: [], transitionsAdded: [], transitionsRemoved: [] };
  const t = [0, 0, "t"];
  const rows = [
    [{ transitionsAdded: [t] }, "From A to B, B adds 1 transition."],
    [{ transitionsAdded: [t], transitionsRemoved: [t] }, "From A to B, B adds 1 transition and removes 1 transition."],
    [{ statesAdded: [1, 2], transitionsRemoved: [t, t] }, "From A to B, B adds 2 states and removes 2 transitions."],
    [{ statesRemoved: [3] }, "From A to B, B removes 1 state."],
    [{ statesChanged: [3] }, "From A to B, B changes the fill or tags of 1 state."],
    [{ sets: [0, 1] }, "From A to B, B changes the number of acceptance sets from 0 to 1."],
    [{ statesAdded: [1], statesChanged: [0], sets: [2, 1] },
     "From A to B, B adds 1 state, changes the fill or tags of 1 state and changes the number of acceptance sets from 2 to 1."],
  ];
  for (const [change, sentence] of rows) assert.equal(describeDifferences({ ...none, ...change }), sentence, sentence);
  // The same states and transitions under another header's set count.
  const one = (sets) => buildModel(digraph('0[style=filled,label="0"];', '0->0[label="t"];'), sets);
  const d = differences(one(0), one(1));
  assert.deepEqual(d.sets, [0, 1]);
  assert.equal(describeDifferences(d), "From A to B, B changes the number of acceptance sets from 0 to 1.");
  assert.equal(differences(one(1), one(1)).sets, null);
});

test("the differences view: parallel transitions each drawn, and the caps at their bounds", () => {
  // B adds two copies of 0->1 on t and one on p0; A has 0->1 on t once.
  const a = buildModel(digraph('0[label="0"];', '0->1[label="t"];', '1[label="1"];', '2[label="2"];', '2->2[label="t"];'));
  const b = buildModel(digraph('0[label="0"];', '0->1[label="t"];', '0->1[label="t"];', '0->1[label="t"];', '0->1[label="p0"];',
                               '1[label="1"];', '2[label="2"];', '2->0[label="t"];'));
  const d = differences(a, b);
  assert.deepEqual(d.transitionsAdded, [[0, 1, "t"], [0, 1, "t"], [0, 1, "p0"], [2, 0, "t"]]);
  const view = (cap, edgeCap) => differenceView(a, b, d, { cap, edgeCap, labels: "written" });
  const edges = (v) => v.dot.split("\n").filter((line) => /^\d+->\d+\[/.test(line));
  const all = view(3, 6);
  assert.deepEqual(edges(all), [
    '0->1[label="t"];',
    '2->2[label="t",color="#b91c1c",fontcolor="#b91c1c",style=dashed];',
    '0->1[label="t",color="#15803d",fontcolor="#15803d",penwidth=2];',
    '0->1[label="t",color="#15803d",fontcolor="#15803d",penwidth=2];',
    '0->1[label="p0",color="#15803d",fontcolor="#15803d",penwidth=2];',
    '2->0[label="t",color="#15803d",fontcolor="#15803d",penwidth=2];',
  ]);
  // [cap, edge cap] -> [states drawn, states cut, transitions drawn, left out on stubs, stubs]
  const rows = [
    [[3, 6], [[0, 1, 2], 0, 6, 0, 0]],
    [[3, 5], [[0, 1, 2], 0, 5, 1, 1]],
    [[3, 0], [[0, 1, 2], 0, 0, 6, 2]],
    [[2, 6], [[0, 1], 1, 4, 0, 0]],
    [[1, 6], [[0], 2, 0, 4, 1]],
    [[0, 6], [[0], 2, 0, 4, 1]],
  ];
  for (const [[cap, edgeCap], expected] of rows) {
    const v = view(cap, edgeCap);
    const stubs = v.dot.split("\n").filter((line) => line.includes("more\"];")).length;
    assert.deepEqual([v.states, v.cut, v.transitions, v.leftOut, stubs], expected, `cap ${cap}, edge cap ${edgeCap}`);
    assert.deepEqual([v.nodes, v.edges], [v.states.length + stubs, v.transitions + stubs], `cap ${cap}, edge cap ${edgeCap}`);
  }
});
