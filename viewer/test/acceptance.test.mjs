// The acceptance reading in the page: the verdict, the lasso and its
// listing, the marks in the drawing and their legend, on small automata
// whose answers are known.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { openPage } from "./page.mjs";

let session;
let page;

before(async () => {
  session = await openPage();
  page = session.page;
});

after(async () => {
  await session?.browser.close();
});

// What the page says about `text` once it is read and drawn.
async function read(text) {
  await session.redrawn(() => session.open(text));
  await page.waitForFunction(() => document.getElementById("verdict").textContent !== "");
  return page.evaluate(() => {
    const lasso = document.getElementById("lasso");
    return {
      verdict: document.getElementById("verdict").textContent,
      prefix: lasso.dataset.prefix ?? null,
      cycle: lasso.dataset.cycle ?? null,
      listed: lasso.textContent,
      marks: document.getElementById("marks").checked,
    };
  });
}

// The drawn state `n`: its rings, and the colours of its tag texts.
const state = (n) => page.evaluate((title) => {
  const node = [...document.querySelectorAll("#graph g.node")].find((g) => g.querySelector("title").textContent === title);
  return {
    rings: node.querySelectorAll("ellipse").length,
    colours: [...node.querySelectorAll("text")].slice(1).map((t) => t.getAttribute("fill")),
  };
}, String(n));

const edge = (title) => page.evaluate((t) => {
  const g = [...document.querySelectorAll("#graph g.edge")].find((e) => e.querySelector("title").textContent === t);
  const path = g?.querySelector("path");
  return g ? { stroke: path.getAttribute("stroke"), dashed: path.hasAttribute("stroke-dasharray") } : null;
}, title);

describe("the acceptance reading", () => {
  test("gives the verdict and the lasso of known automata", async () => {
    const table = [
      ["a cycle through the one set, after a prefix", "2 1\n0 1 -1 1 t -1\n1 0 0 -1 1 p0 -1\n", "accepts some", "0", "1 1"],
      ["a cycle at the initial state, no sets", "1 0\n0 1 -1 0 t -1\n", "accepts some", "", "0 0"],
      ["no initial state", "1 0\n0 0 -1 0 t -1\n", "accepts no", null, null],
      ["a cycle only through an unsatisfiable label", "1 0\n0 1 -1 0 & p0 ! p0 -1\n", "accepts no", null, null],
      ["a cycle that misses the second set", "2 2\n0 1 0 -1 1 t -1\n1 0 0 -1 0 t -1\n", "accepts no", null, null],
      ["two sets met by one cycle", "3 2\n0 1 0 -1 1 p0 -1\n1 0 1 -1 0 p1 2 t -1\n2 0 -1 2 t -1\n", "accepts some", "", "0 1 0"],
    ];
    for (const [what, text, verdict, prefix, cycle] of table) {
      const got = await read(text);
      assert.match(got.verdict, new RegExp(`^It ${verdict} infinite word`), what);
      assert.deepEqual([got.prefix, got.cycle], [prefix, cycle], what);
      if (cycle === null) assert.equal(got.listed, "", what);
    }
  });

  test("lists the lasso's transitions with an assignment for each", async () => {
    const got = await read("3 2\n0 1 0 -1 1 & p0 ! p3 -1\n1 0 1 -1 0 | p1 f 2 t -1\n2 0 -1 2 t -1\n");
    assert.deepEqual([got.prefix, got.cycle], ["", "0 1 0"]);
    assert.match(got.listed, /0 → 1 on &p0!p3, taking p0 ∧ ¬p3/);
    assert.match(got.listed, /1 → 0 on \|p1f, taking p1/);
    assert.match(await session.text("overview"), /counted over all transitions/);
    assert.match(got.verdict, /over the transitions whose labels are satisfiable \(4 of 4\)/);
  });

  test("marks initial states, sets, accepting SCCs and unsatisfiable transitions, with a legend", async () => {
    const got = await read("4 2\n0 1 0 -1 1 p0 3 f -1\n1 0 1 5 -1 0 p1 2 t -1\n2 0 -1 2 t -1\n3 0 -1 -1\n");
    assert.equal(got.marks, true);
    // The initial arrow's invisible point is not drawn; its arrow is.
    assert.notEqual(await edge("init 0->0"), null);
    assert.deepEqual(await state(0), { rings: 2, colours: ["#d62728"] });
    // Tag 5 names no set: grey (after the comma, in black), and a warning.
    assert.deepEqual(await state(1), { rings: 2, colours: ["#1f77b4", null, "#999999"] });
    assert.deepEqual(await state(2), { rings: 1, colours: [] });
    assert.deepEqual(await edge("0->3"), { stroke: "#999999", dashed: true });
    assert.deepEqual(await edge("0->1"), { stroke: "black", dashed: false });
    assert.match(await session.text("warnings"), /5/);
    const legend = await session.text("legend");
    for (const words of ["set 0", "set 1", "initial state", "accepting SCC", "unsatisfiable", "+N more"]) {
      assert.ok(legend.includes(words), words);
    }
    // The marks are an option: without them the drawing is the tool's.
    await session.redrawn(() => page.click("#marks"));
    assert.equal(await edge("init 0->0"), null);
    assert.deepEqual(await state(0), { rings: 1, colours: [null] });
    assert.equal(await session.text("legend"), "");
    await session.redrawn(() => page.click("#marks"));
  });

  test("draws the lasso view", async () => {
    await read("5 1\n0 1 -1 1 t -1\n1 0 -1 2 t 4 t -1\n2 0 0 -1 3 t -1\n3 0 -1 1 t -1\n4 0 -1 -1\n");
    const cycle = (await page.getAttribute("#lasso", "data-cycle")).split(" ");
    assert.equal(cycle[0], cycle.at(-1));
    assert.ok(cycle.includes("2"));
    await page.fill("#depth", "1");
    const got = await session.redrawn(() => page.click("#show-lasso"));
    assert.equal(await page.inputValue("#view"), "lasso");
    assert.deepEqual(got.states, [0, 1, 2, 3, 4]);
    for (const t of ["0->1", "1->2", "2->3", "3->1"]) assert.equal((await edge(t)).stroke, "#e67e00", t);
    assert.equal((await edge("1->4")).stroke, "black");
  });

  test("says nothing about input with an error, nor while it is read", async () => {
    await read("1 0\n0 1 -1 0 t -1\n");
    await page.fill("#input", "1 0\n0 1 -1 0 t -1 x");
    // At once, before the new input is read: the old verdict is gone.
    assert.equal(await session.text("verdict"), "");
    await page.waitForFunction(() => document.getElementById("status").textContent === "1");
    await page.waitForTimeout(300);
    assert.equal(await session.text("verdict"), "");
    assert.equal(await page.getAttribute("#lasso", "data-cycle"), null);
    // The option's own property: what a user can pick from the list.
    assert.equal(await page.$eval("#view option[value=lasso]", (option) => option.disabled), true);
  });

  test("made no network request and logged no error", () => {
    assert.deepEqual(session.requests, []);
    assert.deepEqual(session.problems, []);
  });
});
