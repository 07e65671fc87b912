// The acceptance reading in the page: the verdict, the lasso and its
// listing, the marks in the drawing and their legend, on small automata
// whose answers are known.
import { after, describe } from "node:test";
import assert from "node:assert/strict";
import { closeBrowser, pageTest } from "./page.mjs";
import { pigeonhole } from "../node-tests/formulas.mjs";

after(closeBrowser);

// What the page says about `text` once it is read and drawn.
async function read({ page, redrawn, open }, text) {
  await redrawn(() => open(text));
  await page.waitForFunction(() => document.getElementById("verdict").textContent !== "");
  return page.evaluate(() => {
    const lasso = document.getElementById("lasso");
    return {
      verdict: document.getElementById("verdict").textContent,
      warnings: document.getElementById("warnings").textContent,
      overview: document.getElementById("overview").textContent,
      prefix: lasso.dataset.prefix ?? null,
      cycle: lasso.dataset.cycle ?? null,
      listed: lasso.textContent,
      marks: document.getElementById("marks").checked,
    };
  });
}

// The drawn state `n`: its rings, and the colours and weights of its tag
// texts.
const state = (page, n) => page.evaluate((title) => {
  const node = [...document.querySelectorAll("#graph g.node")].find((g) => g.querySelector("title").textContent === title);
  const texts = [...node.querySelectorAll("text")].slice(1);
  return {
    rings: node.querySelectorAll("ellipse").length,
    colours: texts.map((t) => t.getAttribute("fill")),
    bold: texts.map((t) => t.getAttribute("font-weight") === "bold"),
  };
}, String(n));

const edge = (page, title) => page.evaluate((t) => {
  const g = [...document.querySelectorAll("#graph g.edge")].find((e) => e.querySelector("title").textContent === t);
  const path = g?.querySelector("path");
  return g ? { stroke: path.getAttribute("stroke"), dashed: path.hasAttribute("stroke-dasharray") } : null;
}, title);

describe("the acceptance reading", () => {
  pageTest("gives the verdict and the lasso of known automata", async (session) => {
    const { page } = session;
    const table = [
      ["a cycle through the one set, after a prefix", "2 1\n0 1 -1 1 t -1\n1 0 0 -1 1 p0 -1\n", "accepts some", "0", "1 1"],
      ["a cycle at the initial state, no sets", "1 0\n0 1 -1 0 t -1\n", "accepts some", "", "0 0"],
      ["no initial state", "1 0\n0 0 -1 0 t -1\n", "accepts no", null, null],
      ["a cycle only through an unsatisfiable label", "1 0\n0 1 -1 0 & p0 ! p0 -1\n", "accepts no", null, null],
      ["a cycle that misses the second set", "2 2\n0 1 0 -1 1 t -1\n1 0 0 -1 0 t -1\n", "accepts no", null, null],
      ["two sets met by one cycle", "3 2\n0 1 0 -1 1 p0 -1\n1 0 1 -1 0 p1 2 t -1\n2 0 -1 2 t -1\n", "accepts some", "", "0 1 0"],
    ];
    for (const [what, text, verdict, prefix, cycle] of table) {
      const got = await read(session, text);
      assert.match(got.verdict, new RegExp(`^It ${verdict} infinite word`), what);
      assert.deepEqual([got.prefix, got.cycle], [prefix, cycle], what);
      if (cycle === null) assert.equal(got.listed, "", what);
      if (text === "1 0\n0 1 -1 0 t -1\n") {
        assert.match(got.overview, /^1 state, 1 transition, 1 filled; 1 SCC \(the largest of 1 state, 1 with a cycle\)/, what);
      }
    }
  });

  pageTest("says when a label cannot be decided, and why, and what that leaves of the verdict", async (session) => {
    const got = await read(session, `1 0\n0 1 -1 0 ${pigeonhole(11, 10)} -1\n`);
    assert.match(got.verdict, /^It may or may not accept an infinite word: every accepted cycle found needs a transition whose label is undecided\. /);
    assert.match(got.verdict, /\(0 of 1, 1 undecided\)\.$/);
    assert.equal(got.warnings, "1 transition's label could not be decided (search too long); it counts as unknown");
    assert.equal(got.listed, "");
  });

  pageTest("lists the lasso's transitions with an assignment for each", async (session) => {
    const { page } = session;
    const got = await read(session, "3 2\n0 1 0 -1 1 & p0 ! p3 -1\n1 0 1 -1 0 | p1 f 2 t -1\n2 0 -1 2 t -1\n");
    assert.deepEqual([got.prefix, got.cycle], ["", "0 1 0"]);
    assert.match(got.listed, /0 → 1 on &p0!p3, taking p0 ∧ ¬p3/);
    assert.match(got.listed, /1 → 0 on \|p1f, taking p1/);
    assert.match(await session.text("overview"), /counted over all transitions/);
    assert.match(got.verdict, /over the transitions whose labels are satisfiable \(4 of 4\)/);
  });

  pageTest("marks initial states, sets, accepting SCCs and unsatisfiable transitions, with a legend", async (session) => {
    const { page } = session;
    const got = await read(session, "4 2\n0 1 0 -1 1 p0 3 f -1\n1 0 1 2 5 -1 0 p1 2 t -1\n2 0 -1 2 t -1\n3 0 -1 -1\n");
    assert.equal(got.marks, true);
    // The initial arrow's invisible point is not drawn; its arrow is.
    assert.notEqual(await edge(page, "init 0->0"), null);
    assert.deepEqual(await state(page, 0), { rings: 2, colours: ["#d62728"], bold: [true] });
    // Tags 2 (the header's count) and 5 name no set: grey and not bold
    // (the commas in black), and a warning.
    assert.deepEqual(await state(page, 1), {
      rings: 2, colours: ["#1f77b4", null, "#999999", null, "#999999"], bold: [true, false, false, false, false],
    });
    assert.deepEqual(await state(page, 2), { rings: 1, colours: [], bold: [] });
    assert.deepEqual(await edge(page, "0->3"), { stroke: "#999999", dashed: true });
    assert.deepEqual(await edge(page, "0->1"), { stroke: "black", dashed: false });
    assert.equal(got.warnings, "tags 2, 5 belong to no set: the header gives 2 acceptance sets");
    const legend = await session.text("legend");
    for (const words of ["set 0", "set 1", "initial state", "accepting SCC", "unsatisfiable", "+N more"]) {
      assert.ok(legend.includes(words), words);
    }
    // The marks are an option: without them the drawing is the tool's.
    await session.redrawn(() => page.click("#marks"));
    assert.equal(await edge(page, "init 0->0"), null);
    assert.deepEqual(await state(page, 0), { rings: 1, colours: [null], bold: [false] });
    assert.equal(await session.text("legend"), "");
  });

  pageTest("draws the lasso view", async (session) => {
    const { page } = session;
    await read(session, "5 1\n0 1 -1 1 t -1\n1 0 -1 2 t 4 t -1\n2 0 0 -1 3 t -1\n3 0 -1 1 t -1\n4 0 -1 -1\n");
    const cycle = (await page.getAttribute("#lasso", "data-cycle")).split(" ");
    assert.equal(cycle[0], cycle.at(-1));
    assert.ok(cycle.includes("2"));
    await page.fill("#depth", "1");
    const got = await session.redrawn(() => page.click("#show-lasso"));
    assert.equal(await page.inputValue("#view"), "lasso");
    assert.deepEqual(got.states, [0, 1, 2, 3, 4]);
    for (const t of ["0->1", "1->2", "2->3", "3->1"]) assert.equal((await edge(page, t)).stroke, "#e67e00", t);
    assert.equal((await edge(page, "1->4")).stroke, "black");
  });

  pageTest("says nothing about input with an error, nor while it is read", async (session) => {
    const { page } = session;
    await read(session, "1 0\n0 1 -1 0 t -1\n");
    await session.edit("1 0\n0 1 -1 0 t -1 x");
    // At once, before the new input is read: the old verdict is gone.
    assert.equal(await session.text("verdict"), "");
    await page.waitForFunction(() => document.getElementById("status").textContent === "1");
    await page.waitForTimeout(300);
    assert.equal(await session.text("verdict"), "");
    assert.equal(await page.getAttribute("#lasso", "data-cycle"), null);
    // The option's own property: what a user can pick from the list.
    assert.equal(await page.$eval("#view option[value=lasso]", (option) => option.disabled), true);
  });
});
