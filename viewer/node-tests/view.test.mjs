import { test } from "node:test";
import assert from "node:assert/strict";

import { analyse, labelResults } from "../worker/acceptance.js";
import { buildModel } from "../worker/model.js";
import { viewDot } from "../worker/view-dot.js";

const digraph = (...lines) => `digraph g {\n${lines.map((l) => l + "\n").join("")}}\n`;

// Transitions 0->1 0->2 1->3 2->3 2->4 3->0 4->5 5->7 6->0; state 0 filled,
// tag 0 on states 0 and 3; one set.
const EIGHT = buildModel(digraph(
  '0[style=filled,label="0\\n0"];', '0->1[label="t"];', '0->2[label="p0"];',
  '1[label="1"];', '1->3[label="t"];',
  '2[label="2"];', '2->3[label="!p0"];', '2->4[label="t"];',
  '3[label="3\\n0"];', '3->0[label="t"];',
  '4[label="4"];', '4->5[label="t"];',
  '5[label="5"];', '5->7[label="t"];',
  '6[label="6"];', '6->0[label="t"];',
  '7[label="7"];',
), 1);

// 0 <-> 1, 2 -> 3, 3 and 4 without transitions; 0 filled.
const FIVE = buildModel(digraph(
  '0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1"];', '1->0[label="t"];',
  '2[label="2"];', '2->3[label="t"];', '3[label="3"];', '4[label="4"];',
));

// 0 -> 1 <- 2; 1 without transitions.
const THREE = buildModel(digraph(
  '0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1"];', '2[label="2"];', '2->1[label="t"];',
));

// 0 -> 2 and 1 alone, 0 initial; and 2 -> 1 -> 0 with 2 initial.
const SKIP = buildModel(digraph('0[style=filled,label="0"];', '0->2[label="t"];', '1[label="1"];', '2[label="2"];'));
const LATE = buildModel(digraph('0[label="0"];', '0->1[label="t"];', '1[label="1"];', '1->0[label="t"];',
                                '2[style=filled,label="2"];', '2->1[label="t"];'));

// The same without an initial state.
const THREE_UNFILLED = buildModel(digraph('0[label="0"];', '0->1[label="t"];', '1[label="1"];', '2[label="2"];', '2->1[label="t"];'));

// What a view's DOT draws: the states' node statements, the transitions
// between states, and each "+N more" stub with its count.
function drawn(dot) {
  const states = [...dot.matchAll(/^(\d+)\[/gm)].map((m) => Number(m[1])).sort((a, b) => a - b);
  const transitions = [...dot.matchAll(/^(\d+)->(\d+)\[/gm)].length;
  const stubs = Object.fromEntries([...dot.matchAll(/^"(\d+ (?:in|out))"\[[^\n]*label="\+(\d+) more"\];$/gm)]
    .map((m) => [m[1], Number(m[2])]));
  return { states, transitions, stubs };
}

const request = (fields) => ({
  kind: "neighbourhood", depth: 2, direction: "forward", cap: 150, edgeCap: 400, marks: false, labels: "written", ...fields,
});

test("viewDot draws each kind of view with its cap, its stubs and its counts", () => {
  const rows = [
    // [what, model, request (centre as a state number), states, stubs, transitions, leftOut, cut]
    ["forward, depth 1", EIGHT, { centre: 2, depth: 1 }, [2, 3, 4], { "3 out": 1, "4 out": 1 }, 2, 2, 0],
    ["forward, depth 2", EIGHT, { centre: 2 }, [0, 2, 3, 4, 5], { "0 out": 1, "5 out": 1 }, 5, 2, 0],
    ["backward, depth 1: two transitions into 0 from outside", EIGHT, { centre: 2, depth: 1, direction: "backward" },
     [0, 2], { "0 in": 2 }, 1, 2, 0],
    ["backward, depth 2: one into 3 from outside", EIGHT, { centre: 2, direction: "backward" },
     [0, 2, 3, 6], { "3 in": 1 }, 4, 1, 0],
    ["both ways, depth 1", EIGHT, { centre: 2, depth: 1, direction: "both" },
     [0, 2, 3, 4], { "0 in": 1, "0 out": 1, "3 in": 1, "4 out": 1 }, 4, 4, 0],
    ["both ways, depth 2", EIGHT, { centre: 2, direction: "both" }, [0, 1, 2, 3, 4, 5, 6], { "5 out": 1 }, 8, 1, 0],
    ["an edge cap of 0: every transition on a stub", EIGHT, { centre: 2, depth: 1, direction: "backward", edgeCap: 0 },
     [0, 2], { "0 in": 2, "0 out": 1 }, 0, 3, 0],
    ["a transition into the one state drawn, both ways, cap 1", THREE, { centre: 1, direction: "both", cap: 1, edgeCap: 0 },
     [1], { "1 in": 2 }, 0, 2, 2],
    ["capped at 3 states", EIGHT, { centre: 2, cap: 3 }, [2, 3, 4], { "3 out": 1, "4 out": 1 }, 2, 2, 2],
    ["capped at 1 state: the transition out left out", THREE, { centre: 0, cap: 1 }, [0], { "0 out": 1 }, 0, 1, 1],
    ["the whole automaton", EIGHT, { kind: "whole" }, [0, 1, 2, 3, 4, 5, 6, 7], {}, 9, 0, 0],
    ["the whole automaton without an initial state, capped at 2: the first states", THREE_UNFILLED,
     { kind: "whole", cap: 2 }, [0, 1], { "1 in": 1 }, 1, 1, 1],
    ["a cap of 0 still draws one state", THREE_UNFILLED, { kind: "whole", cap: 0 }, [0], { "0 out": 1 }, 0, 1, 2],
    ["the whole automaton, capped at 2: the state the initial one reaches before the next number", SKIP,
     { kind: "whole", cap: 2 }, [0, 2], {}, 1, 0, 1],
    ["the whole automaton, capped, asked for backwards: still every way", THREE_UNFILLED,
     { kind: "whole", cap: 2, direction: "backward" }, [0, 1], { "1 in": 1 }, 1, 1, 1],
    ["the whole automaton, capped at 1 and asked for backwards: the transition out on a stub", THREE,
     { kind: "whole", cap: 1, direction: "backward" }, [0], { "0 out": 1 }, 0, 1, 2],
    ["the whole automaton, capped at 3: the states nearest the initial one, then the first ones", FIVE,
     { kind: "whole", cap: 3 }, [0, 1, 2], { "2 out": 1 }, 2, 1, 2],
    ["the whole automaton, at most 2 transitions: the first states' first", EIGHT, { kind: "whole", edgeCap: 2 },
     [0, 1, 2, 3, 4, 5, 6, 7], { "1 out": 1, "2 out": 2, "3 out": 1, "4 out": 1, "5 out": 1, "6 out": 1 }, 2, 7, 0],
  ];
  for (const [what, model, fields, states, stubs, transitions, leftOut, cut] of rows) {
    const asked = request(fields);
    if (asked.centre !== undefined) asked.centre = model.indexOf(asked.centre);
    const view = viewDot(model, asked);
    assert.deepEqual(drawn(view.dot), { states, transitions, stubs }, what);
    assert.deepEqual([...view.states].sort((a, b) => a - b), states, what);
    assert.deepEqual([view.transitions, view.leftOut, view.cut], [transitions, leftOut, cut], what);
    // Graphviz's counts: each stub is one more node and one more edge.
    const helpers = Object.keys(stubs).length;
    assert.deepEqual([view.nodes, view.edges], [states.length + helpers, transitions + helpers], what);
    // The same drawing with the labels as xlabel.
    assert.equal(view.xlabelDot, view.dot.replace(/^(\d+->\d+)\[label=/gm, "$1[xlabel="), what);
  }
});

test("viewDot draws the acceptance marks: the initial arrow, the sets' colours, the accepting ring, unusable transitions", () => {
  // Tag 0 is set 0; tag 1 equals the header's count of 1 and names no set.
  const model = buildModel(digraph(
    '0[style=filled,label="0\\n0,1"];', '0->0[label="t"];', '0->1[label="f"];', '1[label="1\\n1"];', '1->2[label="t"];', '2[label="2"];',
  ), 1);
  const reading = { setCount: 1, ...analyse(model, labelResults(model)) };
  const view = viewDot(model, request({ kind: "whole", marks: true }), reading);
  const lines = view.dot.split("\n");
  assert.ok(lines.includes('0[style=filled,label=<0<br/><font color="#d62728"><b>0</b></font>,<font color="#999999">1</font>>,peripheries=2];'),
            view.dot);
  assert.ok(lines.includes('1[label=<1<br/><font color="#999999">1</font>>];'), view.dot);
  assert.ok(lines.includes('2[label=<2>];'), view.dot);
  assert.ok(lines.includes('"init 0"[shape=point,style=invis,width=0.05,label=""];'), view.dot);
  assert.ok(lines.includes('"init 0"->0[label=""];'), view.dot);
  assert.ok(lines.includes('0->1[label="f",style=dashed,color="#999999",fontcolor="#999999"];'), view.dot);
  assert.ok(lines.includes('0->0[label="t"];'), view.dot);
  // Without the marks: the converter's labels, no helpers.
  const plain = viewDot(model, request({ kind: "whole" }), reading);
  assert.ok(plain.dot.split("\n").includes('0[style=filled,label="0\\n0,1"];'), plain.dot);
  assert.doesNotMatch(plain.dot, /init|peripheries|dashed/);
});

test("viewDot draws an accepted lasso whole, highlighted, with what surrounds it within the depth", () => {
  // 0 -> 1 -> 2 -> 3 -> 1, 1 -> 4; state 2 in the one set.
  const model = buildModel(digraph(
    '0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1"];', '1->2[label="t"];', '1->4[label="t"];',
    '2[label="2\\n0"];', '2->3[label="t"];', '3[label="3"];', '3->1[label="t"];', '4[label="4"];',
  ), 1);
  const reading = { setCount: 1, ...analyse(model, labelResults(model)) };
  const view = viewDot(model, request({ kind: "lasso", depth: 1, cap: 2 }), reading);
  // The cap limits only what surrounds the lasso: all four of its states
  // stay, and state 4 is counted as cut.
  assert.deepEqual(drawn(view.dot).states, [0, 1, 2, 3]);
  assert.equal(view.cut, 1);
  for (const edge of ["0->1", "1->2", "2->3", "3->1"]) {
    assert.match(view.dot, new RegExp(`^${edge}\\[label="t",color="#e67e00",penwidth=2.5,fontcolor="#e67e00"\\];$`, "m"), edge);
  }
  assert.match(view.dot, /^1\[label="1",color="#e67e00",fillcolor=lightgrey,penwidth=2.5\];$/m);
  assert.deepEqual(drawn(view.dot).stubs, { "1 out": 1 });
  // A stub and its edge, exactly.
  const lines = view.dot.split("\n");
  assert.ok(lines.includes('"1 out"[shape=box,style="dashed,rounded",color="#888888",fontcolor="#555555",label="+1 more"];'), view.dot);
  assert.ok(lines.includes('1->"1 out"[style=dashed,color="#888888",label=""];'), view.dot);
  const into = viewDot(model, request({ centre: model.indexOf(2), depth: 1, direction: "backward" }), reading).dot.split("\n");
  assert.ok(into.includes('"1 in"->1[style=dashed,color="#888888",label=""];'), into.join("\n"));
});

test("viewDot marks the centre, writes labels readable or as written, puts self-loops apart and names the states", () => {
  // State 0 initial in set 0 with three self-loops and a tag beyond the
  // sets; state 1 with one.
  const model = buildModel(digraph(
    '0[style=filled,label="0\\n0,4"];', '0->0[label="&p0!p1"];', '0->0[label="|p1p2"];', '0->0[label="t"];', '0->1[label="ip0ip1p2"];',
    '1[label="1\\n1"];', '1->1[label="!&p0p1"];',
  ), 2);
  const lines = (fields) => viewDot(model, request({ centre: 0, ...fields })).dot.split("\n");
  const readableLines = lines({ labels: "readable" });
  assert.ok(readableLines.includes('0[style=filled,label="0\\n0,4",class="centre",color="#2563eb",fillcolor=lightgrey,penwidth=3];'),
            readableLines.join("\n"));
  assert.ok(readableLines.includes('1[label="1\\n1"];'));
  for (const edge of ['0->0[label="p0 ∧ ¬p1",tailport=n,headport=n];', '0->0[label="p1 ∨ p2",tailport=s,headport=s];',
                      '0->0[label="true",tailport=e,headport=e];', '0->1[label="p0 → (p1 → p2)"];', '1->1[label="¬(p0 ∧ p1)"];']) {
    assert.ok(readableLines.includes(edge), edge);
  }
  const writtenLines = lines({ labels: "written" });
  for (const edge of ['0->0[label="&p0!p1",tailport=n,headport=n];', '0->1[label="ip0ip1p2"];', '1->1[label="!&p0p1"];']) {
    assert.ok(writtenLines.includes(edge), edge);
  }
  // The whole view has no centre.
  assert.doesNotMatch(viewDot(model, request({ kind: "whole" })).dot, /centre/);
  assert.deepEqual(viewDot(model, request({ centre: 0 })).names, ["state 0, initial, in set 0, tag 4 in no set", "state 1, in set 1"]);
  const sets = buildModel(digraph('7[label="7\\n0,1,2"];', '8[label="8"];'), 3);
  assert.deepEqual(viewDot(sets, request({ kind: "whole" })).names, ["state 7, in sets 0, 1 and 2", "state 8"]);
});

test("every set has its colour, the tenth and after again from the first", () => {
  const tags = Array.from({ length: 12 }, (_, t) => t);
  const model = buildModel(digraph(`0[label="0\\n${tags.join(",")}"];`), 12);
  const reading = { setCount: 12, ...analyse(model, labelResults(model)) };
  const label = viewDot(model, request({ kind: "whole", marks: true }), reading).dot.split("\n").find((l) => l.startsWith("0["));
  const colours = [...label.matchAll(/<font color="(#[0-9a-f]{6})"><b>(\d+)<\/b><\/font>/g)].map((m) => [Number(m[2]), m[1]]);
  assert.deepEqual(colours.map(([t]) => t), tags);
  const palette = colours.slice(0, 10).map(([, c]) => c);
  assert.equal(new Set(palette).size, 10, palette.join(" "));
  assert.deepEqual(colours.slice(10).map(([, c]) => c), palette.slice(0, 2));
});

test("viewDot: a view that fits draws its transitions in the states' order, a lasso its surroundings, loops apart", () => {
  // Exactly at the cap, with one transition allowed: the first state's.
  const fits = viewDot(LATE, request({ kind: "whole", cap: 3, edgeCap: 1 }));
  assert.match(fits.dot, /^0->1\[label="t"\];$/m);
  assert.ok(fits.dot.startsWith("digraph g {\nrankdir=LR;\nnode[shape=circle];\nedge[fontsize=10];\n"), fits.dot);
  // A lasso view with room to spare draws what surrounds the lasso too.
  const model = buildModel(digraph(
    '0[style=filled,label="0"];', '0->1[label="t"];', '1[label="1"];', '1->2[label="t"];', '1->4[label="t"];',
    '2[label="2\\n0"];', '2->3[label="t"];', '3[label="3"];', '3->1[label="t"];', '4[label="4"];',
  ), 1);
  const reading = { setCount: 1, ...analyse(model, labelResults(model)) };
  assert.deepEqual(viewDot(model, request({ kind: "lasso", depth: 1 }), reading).states.sort(), [0, 1, 2, 3, 4]);
  // Two self-loops after another transition: on two sides.
  const loops = buildModel(digraph('0[label="0"];', '0->1[label="t"];', '1[label="1"];', '1->1[label="p0"];', '1->1[label="p1"];'));
  const dot = viewDot(loops, request({ kind: "whole" })).dot;
  assert.match(dot, /^1->1\[label="p0",tailport=n,headport=n\];$/m);
  assert.match(dot, /^1->1\[label="p1",tailport=s,headport=s\];$/m);
  // A tag equal to the header's count is in no set, in a state's name too.
  const named = buildModel(digraph('0[label="0\\n2,3"];'), 3);
  assert.deepEqual(viewDot(named, request({ kind: "whole" })).names, ["state 0, in set 2, tag 3 in no set"]);
});
