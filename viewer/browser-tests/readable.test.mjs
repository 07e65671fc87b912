// What a person sees and does on the page: the drawing on screen at common
// window sizes, legible after Fit, its centre marked, readable labels, the
// controls that correct a value saying so, the settings an input error
// leaves alone, the keyboard's way through the drawn states, the prompt,
// and the offer for a view too dense to read.
import { after, describe } from "node:test";
import assert from "node:assert/strict";
import { closeBrowser, pageTest, randomAutomaton } from "./page.mjs";

after(closeBrowser);

const EIGHT = "8 1\n0 1 0 -1 1 t 2 p0 -1\n1 0 -1 3 t -1\n2 0 -1 3 ! p0 4 t -1\n3 0 0 -1 0 t -1\n4 0 -1 5 t -1\n" +
  "5 0 -1 7 t -1\n6 0 -1 0 t -1\n7 0 -1 -1\n";

// The on-screen heights of the drawn states' numbers (the first text of
// each state node), in pixels.
const numberHeights = (page) => page.$$eval("#graph g.node.state", (nodes) =>
  nodes.map((node) => node.querySelector("text").getBoundingClientRect().height));

// The drawn edges' label texts, by their titles.
const edgeLabels = (page) => page.$$eval("#graph g.edge", (edges) => Object.fromEntries(edges
  .filter((edge) => /^\d+->\d+$/.test(edge.querySelector("title").textContent))
  .map((edge) => [edge.querySelector("title").textContent, [...edge.querySelectorAll("text")].map((t) => t.textContent).join("")])));

describe("a page people can read", () => {
  for (const [width, height] of [[1366, 800], [1024, 700]]) {
    pageTest(`puts the drawing on screen at ${width}x${height}, without scrolling`, async (session) => {
      const { page } = session;
      await session.redrawn(() => session.open(EIGHT, "eight.txt"));
      const box = await page.evaluate(() => {
        const r = document.getElementById("graph").getBoundingClientRect();
        return { top: r.top, bottom: Math.min(r.bottom, window.innerHeight), scrolled: window.scrollY };
      });
      assert.equal(box.scrolled, 0);
      assert.ok(box.top < height / 2, `the drawing starts at ${box.top} px`);
      assert.ok(box.bottom - box.top >= 0.45 * height, `${box.bottom - box.top} px of the drawing show`);
      const widest = await page.evaluate(() => document.scrollingElement.scrollWidth);
      assert.ok(widest <= width, `the page is ${widest} px wide`);
    }, { viewport: { width, height } });
  }

  pageTest("does not scroll sideways 390 px wide", async (session) => {
    await session.redrawn(() => session.open(EIGHT, "eight.txt"));
    const widest = await session.page.evaluate(() => document.scrollingElement.scrollWidth);
    assert.ok(widest <= 390, `the page is ${widest} px wide`);
  }, { viewport: { width: 390, height: 800 } });

  pageTest("marks the centre, names it, and keeps state numbers legible after Fit", async (session) => {
    const { page } = session;
    // A large automaton opens on its first initial state's neighbourhood.
    await session.redrawn(() => session.open(randomAutomaton(4000, 20000, 11), "large.txt"));
    assert.equal(await page.inputValue("#view"), "neighbourhood");
    assert.deepEqual(await page.$$eval("#graph g.node.centre", (nodes) => nodes.map((n) => n.querySelector("title").textContent)), ["0"]);
    assert.match(await session.text("graph-note"), /^The states within 2 steps of state 0 \(ringed in blue\): /);
    await page.click("#fit");
    const heights = await numberHeights(page);
    assert.ok(heights.length > 20, `${heights.length} states drawn`);
    for (const h of heights) assert.ok(h >= 8, `a state's number is ${h} px high`);
    // The centre is on screen.
    const inside = await page.evaluate(() => {
      const pane = document.getElementById("graph").getBoundingClientRect();
      const centre = document.querySelector("#graph g.node.centre").getBoundingClientRect();
      return centre.left >= pane.left && centre.right <= pane.right && centre.top >= pane.top && centre.bottom <= pane.bottom;
    });
    assert.ok(inside, "the centre is in view");
  });

  pageTest("writes labels readable by default, or as written", async (session) => {
    const { page } = session;
    const labels = ["& p0 ! p1", "| & p0 p1 ! p2", "& | p0 p1 p2", "i p0 i p1 p2", "! & p0 p1", "e p0 | p1 t", "& & p0 p1 p2"];
    let text = `${labels.length + 1} 0\n0 1 -1 ${labels.map((l, i) => `${i + 1} ${l}`).join(" ")} -1\n`;
    for (let i = 1; i <= labels.length; i++) text += `${i} 0 -1 -1\n`;
    await session.redrawn(() => session.open(text));
    assert.equal(await page.inputValue("#labels"), "readable");
    const readable = ["p0 ∧ ¬p1", "p0 ∧ p1 ∨ ¬p2", "(p0 ∨ p1) ∧ p2", "p0 → (p1 → p2)", "¬(p0 ∧ p1)", "p0 ↔ p1 ∨ true", "p0 ∧ p1 ∧ p2"];
    const written = ["&p0!p1", "|&p0p1!p2", "&|p0p1p2", "ip0ip1p2", "!&p0p1", "ep0|p1t", "&&p0p1p2"];
    const byTarget = (texts) => Object.fromEntries(texts.map((t, i) => [`0->${i + 1}`, t]));
    assert.deepEqual(await edgeLabels(page), byTarget(readable));
    await session.redrawn(() => page.selectOption("#labels", "written"));
    assert.deepEqual(await edgeLabels(page), byTarget(written));
    // The downloaded DOT is the converter's, whatever the drawing shows.
    const [dot] = await Promise.all([page.waitForEvent("download"), page.click("#download-dot")]);
    const { readFileSync } = await import("node:fs");
    assert.match(readFileSync(await dot.path(), "utf8"), /^0->1\[label="&p0!p1"\];$/m);
  });

  pageTest("corrects a control visibly and says why", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(EIGHT, "eight.txt"));
    await session.redrawn(async () => {
      await page.fill("#depth", "9");
      await page.fill("#find", "2");
      await page.press("#find", "Enter");
    });
    assert.equal(await page.inputValue("#depth"), "5");
    assert.equal(await session.text("control-note"), "Depth 9 is above 5, so the depth is 5.");
    await session.redrawn(async () => {
      await page.fill("#cap", "0");
      await page.press("#cap", "Enter");
      await page.locator("#cap").blur();
    });
    assert.equal(await page.inputValue("#cap"), "1");
    assert.equal(await session.text("control-note"), "A cap of 0 states is below 1, so it is 1 state.");
    assert.deepEqual((await session.drawn()).states, [2]);
    // The layout's budget, corrected when the drawing is made.
    await session.redrawn(async () => {
      await page.fill("#budget", "0");
      await page.fill("#depth", "1");
      await page.press("#depth", "Enter");
      await page.locator("#depth").blur();
    });
    assert.equal(await page.inputValue("#budget"), "0.05");
    assert.equal(await session.text("control-note"), "A budget of 0 s is too short, so each try gets 0.05 s.");
  });

  pageTest("keeps the drawing while a view too large to draw at once is offered", async (session) => {
    const { page } = session;
    const first = await session.redrawn(() => session.open(randomAutomaton(200, 400, 3), "two-hundred.txt"));
    assert.equal(await page.inputValue("#view"), "neighbourhood");
    await page.fill("#cap", "200");
    await page.selectOption("#view", "whole");
    await page.waitForSelector("#draw:not([hidden])");
    assert.match(await session.text("graph-note"), /^This view has 200 states and 400 transitions, .* The drawing is still the view before\.$/);
    assert.deepEqual((await session.drawn()).states, first.states);
    assert.equal(await page.isDisabled("#download-svg"), false);
  });

  pageTest("keeps the acceptance marks, the labels and the layout through an input error", async (session) => {
    const { page } = session;
    const text = "2 1\n0 1 0 -1 1 t -1\n1 0 -1 0 t -1\n";
    // Off by default without acceptance sets, on with them.
    await session.redrawn(() => session.open(text.replace(/^2 1/, "2 0")));
    assert.equal(await page.isChecked("#marks"), false);
    await session.redrawn(() => session.open(text));
    assert.equal(await page.isChecked("#marks"), true);
    await page.selectOption("#labels", "written");
    await page.selectOption("#engine", "dot-fast");
    await session.type(`${text}x`);
    assert.equal(await session.text("status"), "1");
    assert.deepEqual([await page.isChecked("#marks"), await page.inputValue("#labels"), await page.inputValue("#engine")],
                     [true, "written", "dot-fast"]);
    await session.redrawn(() => session.type(text));
    assert.equal(await page.isChecked("#marks"), true);
  });

  pageTest("keeps a neighbourhood through an edit, and leaves the lasso for the first view", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(EIGHT, "eight.txt"));
    await session.redrawn(async () => {
      await page.fill("#find", "2");
      await page.press("#find", "Enter");
    });
    await session.redrawn(() => session.type(`${EIGHT}\n`));
    assert.deepEqual([await page.inputValue("#view"), await page.inputValue("#find")], ["neighbourhood", "2"]);
    const lassoed = "2 1\n0 1 -1 1 t -1\n1 0 0 -1 1 t -1\n";
    await session.redrawn(() => session.type(lassoed));
    await session.redrawn(() => page.click("#show-lasso"));
    assert.equal(await page.inputValue("#view"), "lasso");
    await session.redrawn(() => session.type(`${lassoed}\n`));
    assert.equal(await page.inputValue("#view"), "whole");
  });

  pageTest("reaches the drawn states by Tab, moves between them by arrows, centres by Enter", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(EIGHT, "eight.txt"));
    await session.redrawn(async () => {
      await page.fill("#find", "2");
      await page.press("#find", "Enter");
    });
    await page.focus("#graph");
    await page.keyboard.press("Tab");
    const focused = () => page.evaluate(() => {
      const node = document.activeElement;
      return { title: node.querySelector?.("title")?.textContent ?? null, name: node.getAttribute("aria-label") };
    });
    assert.deepEqual(await focused(), { title: "2", name: "state 2" });
    // The drawing runs left to right: 2, then 3 and 4, then 0 and 5.
    await page.keyboard.press("ArrowRight");
    const next = await focused();
    assert.ok(["3", "4"].includes(next.title), `moved to ${next.title}`);
    const moved = await session.redrawn(() => page.keyboard.press("Enter"));
    assert.equal(await page.inputValue("#find"), next.title);
    assert.ok(moved.states.includes(Number(next.title)));
    // A state's name says what the reading makes of it.
    await session.redrawn(() => session.open("3 2\n0 1 0 1 -1 1 t -1\n1 0 -1 1 t -1\n2 0 -1 -1\n"));
    const names = await page.$$eval("#graph g.node.state", (nodes) => nodes.map((n) => n.getAttribute("aria-label")));
    assert.deepEqual(names.sort(), ["state 0, initial, in sets 0 and 1", "state 1", "state 2"]);
  });

  pageTest("prompts for an automaton when the text box is empty", async (session) => {
    const { page } = session;
    const got = await session.type("");
    assert.deepEqual(got, { dot: "", messages: "", status: "", where: "Paste, type, open or drop an automaton…" });
    assert.equal(await page.evaluate(() => document.getElementById("result").classList.contains("failed")), false);
    assert.equal(await session.text("graph-note"), "Nothing to draw yet.");
  });

  pageTest("says when a whole view is too dense to read, and offers a neighbourhood", async (session) => {
    const { page } = session;
    await page.fill("#cap", "200");
    await page.fill("#edge-cap", "400");
    await session.redrawn(() => session.open(randomAutomaton(100, 300, 5), "dense.txt"));
    assert.equal(await page.inputValue("#view"), "whole");
    assert.match(await session.text("dense"), /^This drawing of 100 states and 300 transitions is too dense to read\. Draw instead the neighbourhood of state 0 \(the first initial state\)\.$/);
    const got = await session.redrawn(() => page.click("#dense button"));
    assert.equal(await page.inputValue("#view"), "neighbourhood");
    assert.ok(got.states.includes(0));
    assert.equal(await session.text("dense"), "");
  });

  pageTest("asks before going on with a layout picked by hand that takes longer than its budget", async (session) => {
    const { page } = session;
    await page.selectOption("#engine", "sfdp");
    await page.fill("#budget", "0.05");
    await page.fill("#cap", "300");
    await page.fill("#edge-cap", "1500");
    await session.open(randomAutomaton(300, 1500, 2), "slow.txt");
    await page.waitForSelector("#draw:not([hidden])");
    await page.click("#draw");
    await page.waitForSelector("#move-on:not([hidden])", { timeout: 30000 });
    assert.match(await session.text("graph-note"), /^sfdp -Goverlap=prism has taken longer than its 0\.05 s and goes on: "Move on" tries a faster layout, Cancel stops it\.$/);
    const got = await session.redrawn(() => page.click("#move-on"));
    assert.equal(got.states.length, 300);
    assert.match(await session.text("drawn-by"), /^Drawn by sfdp -Goverlap=scale \(sfdp -Goverlap=prism took over 0\.05 s\)\.$/);
    for (const h of await numberHeights(page)) assert.ok(h >= 4, `a state's number is ${h} px high`);
  });
});
