// The focus views, the layout's fallback and Cancel, pan and zoom, the
// out-of-date rule and large files, in Chromium, on automata whose answers
// are known.
import { after, describe } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { closeBrowser, oracle, pageTest, randomAutomaton } from "./page.mjs";

// Transitions 0->1 0->2 1->3 2->3 2->4 3->0 4->5 5->7 6->0; one set.
const EIGHT = `8 1
0 1 0 -1 1 t 2 p0 -1
1 0 -1 3 t -1
2 0 -1 3 ! p0 4 t -1
3 0 0 -1 0 t -1
4 0 -1 5 t -1
5 0 -1 7 t -1
6 0 -1 0 t -1
7 0 -1 -1
`;

after(closeBrowser);

// Shows the neighbourhood of `centre` and returns the drawing.
const neighbourhood = ({ page, redrawn }, centre, depth, direction) => redrawn(async () => {
  await page.fill("#depth", String(depth));
  await page.selectOption("#direction", direction);
  await page.fill("#find", String(centre));
  await page.press("#find", "Enter");
});

// Opens EIGHT and waits for its drawing, the whole automaton.
const openEight = (session) => session.redrawn(() => session.open(EIGHT, "eight.txt"));

const zoom = (page) => page.evaluate(() => Number(document.getElementById("graph").dataset.zoom));
const pan = (page) => page.getAttribute("#graph", "data-pan");

describe("focus views", () => {
  pageTest("draw each neighbourhood of a known automaton, with stubs for what they leave out", async (session) => {
    const { page } = session;
    const whole = await openEight(session);
    assert.deepEqual(whole.states, [0, 1, 2, 3, 4, 5, 6, 7]);
    assert.equal(await page.inputValue("#view"), "whole");
    const table = [
      [1, "forward", [2, 3, 4], ["3 out", "4 out"]],
      [2, "forward", [0, 2, 3, 4, 5], ["0 out", "5 out"]],
      [1, "backward", [0, 2], ["0 in"]],
      [2, "backward", [0, 2, 3, 6], ["3 in"]],
      [1, "both", [0, 2, 3, 4], ["0 in", "0 out", "3 in", "4 out"]],
      [2, "both", [0, 1, 2, 3, 4, 5, 6], ["5 out"]],
    ];
    for (const [depth, direction, states, stubs] of table) {
      const got = await neighbourhood(session, 2, depth, direction);
      assert.deepEqual(got.states, states, `${direction} ${depth}`);
      assert.deepEqual(got.helpers.filter((t) => !t.startsWith("init")).sort(), stubs, `${direction} ${depth}`);
    }
    assert.equal(await page.inputValue("#view"), "neighbourhood");
  });

  pageTest("cap a view and count what it leaves out on \"+N more\" stubs", async (session) => {
    const { page } = session;
    await openEight(session);
    await page.fill("#cap", "3");
    const got = await neighbourhood(session, 2, 2, "forward");
    assert.deepEqual(got.states, [2, 3, 4]);
    const stubs = await page.$$eval("#graph g.node.stub", (nodes) => nodes.map((n) => n.textContent.trim().replace(/\s+/g, " ")));
    assert.deepEqual(stubs.sort(), ["3 out +1 more", "4 out +1 more"]);
    assert.equal(await session.text("graph-note"), "The states within 2 steps of state 2 (ringed in blue): 3 states, 2 transitions; " +
      "2 more states beyond the cap of 3; 2 transitions left out, on the dashed \"+N more\" stubs. Click a state to centre on it.");
  });

  pageTest("cap the whole automaton, and say what is cut and left out in the singular", async (session) => {
    const { page } = session;
    await page.fill("#cap", "3");
    const whole = await session.redrawn(() => session.open("5 0\n0 1 -1 1 t -1\n1 0 -1 0 t -1\n2 0 -1 3 t -1\n3 0 -1 -1\n4 0 -1 -1\n"));
    assert.equal(await page.inputValue("#view"), "neighbourhood");
    // It does not fit the cap, so it opens on its first initial state: ask for it whole.
    const got = await session.redrawn(() => page.selectOption("#view", "whole"));
    assert.deepEqual([whole.states, got.states], [[0, 1], [0, 1, 2]]);
    assert.equal(await session.text("graph-note"), "The whole automaton: 3 states, 2 transitions; 2 more states beyond the cap " +
      "of 3; 1 transition left out, on the dashed \"+N more\" stubs. Click a state to centre on it.");
    await page.fill("#cap", "1");
    const one = await session.redrawn(() => session.open("3 0\n0 1 -1 1 t -1\n1 0 -1 -1\n2 0 -1 1 t -1\n"));
    assert.deepEqual(one.states, [0]);
    assert.equal(await session.text("graph-note"), "The states within 2 steps of state 0 (ringed in blue): 1 state, 0 transitions; 1 more state " +
      "beyond the cap of 1; 1 transition left out, on the dashed \"+N more\" stubs. Click a state to centre on it.");
  });

  pageTest("re-centre on a clicked state, and go back", async (session) => {
    const { page } = session;
    await openEight(session);
    const start = await neighbourhood(session, 2, 1, "both");
    assert.deepEqual(start.states, [0, 2, 3, 4]);
    const moved = await session.redrawn(() => page.click("#graph g.node.state:has(title:text-is('3'))"));
    assert.deepEqual(moved.states, [0, 1, 2, 3]);
    assert.equal(await page.inputValue("#find"), "3");
    const back = await session.redrawn(() => page.click("#back"));
    assert.deepEqual(back.states, [0, 2, 3, 4]);
    assert.equal(await page.inputValue("#find"), "2");
  });

  pageTest("say so when the state asked for is not there, and keep the drawing", async (session) => {
    const { page } = session;
    await openEight(session);
    await page.fill("#find", "99");
    await page.press("#find", "Enter");
    await page.waitForFunction(() => /^There is no state 99 in this automaton\. The drawing is still the view before\.$/
      .test(document.getElementById("graph-note").textContent));
    assert.deepEqual((await session.drawn()).states, [0, 1, 2, 3, 4, 5, 6, 7]);
    assert.equal(await page.getAttribute("#graph", "aria-busy"), null);
    assert.equal(await page.isDisabled("#download-svg"), false);
    // The controls say what is drawn, and Back has nothing to go back to.
    assert.deepEqual([await page.inputValue("#view"), await page.inputValue("#find")], ["whole", ""]);
    assert.equal(await page.isDisabled("#back"), true);
  });

  pageTest("pan and zoom by buttons, keys, wheel and drag, and fit again", async (session) => {
    const { page } = session;
    await openEight(session);
    const fitted = await zoom(page);
    await page.click("#zoom-in");
    assert.ok(Math.abs(await zoom(page) - fitted * 1.25) < 1e-3, `${fitted} -> ${await zoom(page)}`);
    await page.focus("#graph");
    await page.keyboard.press("-");
    assert.ok(Math.abs(await zoom(page) - fitted) < 1e-3, `${fitted} -> ${await zoom(page)}`);
    const box = await page.locator("#graph").boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, -300);
    await page.waitForFunction((z) => Number(document.getElementById("graph").dataset.zoom) > z * 1.2, fitted);
    const before = await pan(page);
    await page.mouse.move(box.x + 20, box.y + 20);
    await page.mouse.down();
    await page.mouse.move(box.x + 120, box.y + 70, { steps: 5 });
    await page.mouse.up();
    assert.notEqual(await pan(page), before);
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("0");
    assert.ok(Math.abs(await zoom(page) - fitted) < 1e-3, `${fitted} -> ${await zoom(page)}`);
    // Dragging moved the drawing, not the view.
    assert.equal(await page.inputValue("#view"), "whole");
  });

  pageTest("fall back to faster settings when dot takes longer than the budget", async (session) => {
    const { page } = session;
    await page.fill("#budget", "0.05");
    const got = await session.redrawn(() => session.open(randomAutomaton(40, 119, 7), "tight.txt"));
    assert.equal(got.states.length, 40);
    const by = await session.text("drawn-by");
    assert.match(by, /^Drawn by (?!dot\.)/);
    assert.match(by, /dot took over 0\.05 s/);
  });

  pageTest("cancel a layout at once, and draw with a fresh worker afterwards", async (session) => {
    const { page } = session;
    await page.selectOption("#engine", "dot");
    await session.open(randomAutomaton(100, 260, 3), "slow.txt");
    await page.waitForSelector("#cancel:not([disabled])");
    await page.click("#cancel");
    const after = await page.evaluate(() => ({
      busy: document.getElementById("graph").getAttribute("aria-busy"),
      cancel: document.getElementById("cancel").disabled,
      svg: document.querySelectorAll("#graph svg").length,
      download: document.getElementById("download-svg").disabled,
    }));
    assert.deepEqual(after, { busy: null, cancel: true, svg: 0, download: true });
    assert.equal(await page.isVisible("#draw"), true);
    const got = await session.redrawn(() => page.selectOption("#engine", "auto"));
    assert.equal(got.states.length, 100);
    assert.match(await session.text("drawn-by"), /^Drawn by dot -Gnslimit=1/);
  });

  pageTest("never show an out-of-date drawing unmarked, nor download it", async (session) => {
    const { page } = session;
    await openEight(session);
    // A slow layout of another view: the old drawing is marked meanwhile.
    await page.selectOption("#engine", "dot");
    await session.open(randomAutomaton(100, 260, 5), "slow.txt");
    await page.waitForSelector("#cancel:not([disabled])");
    const during = await page.evaluate(() => ({
      busy: document.getElementById("graph").getAttribute("aria-busy"),
      stale: document.querySelectorAll("#graph .canvas:not(.stale) svg").length,
      download: document.getElementById("download-svg").disabled,
      // A pointer over one of its states meets the pane, not the state.
      hit: (() => {
        const at = document.querySelector("#graph g.node.state").getBoundingClientRect();
        return document.elementFromPoint(at.left + at.width / 2, at.top + at.height / 2)?.id;
      })(),
    }));
    assert.deepEqual(during, { busy: "true", stale: 0, download: true, hit: "graph" });
    // Nor does Enter on one of its states choose it for the new input.
    const chosen = async () => [await page.inputValue("#find"), await page.inputValue("#view")];
    const before = await chosen();
    await page.focus("#graph g.node.state >> nth=3");
    await page.keyboard.press("Enter");
    assert.deepEqual(await chosen(), before);
    await page.selectOption("#engine", "auto");
    // A typed edit marks the drawing at once, and the download is the new one.
    await session.edit("2 0\n0 1 -1 1 t -1\n1 0 -1 0 t -1\n");
    assert.equal(await page.getAttribute("#graph", "aria-busy"), "true");
    const got = await session.drawn();
    assert.deepEqual(got.states, [0, 1]);
    const [svg] = await Promise.all([page.waitForEvent("download"), page.click("#download-svg")]);
    const titles = [...readFileSync(await svg.path(), "utf8").matchAll(/<title>(\d+)<\/title>/g)].map((m) => m[1]);
    assert.deepEqual(titles.sort(), ["0", "1"]);
  });

  pageTest("open a large file without putting it into the text box, and show its DOT in part", async (session) => {
    const { page } = session;
    let text = "150000 0\n";
    for (let i = 0; i < 150000; i++) text += `${i} ${i === 0 ? 1 : 0} -1 ${(i + 1) % 150000} t -1\n`;
    const bytes = Buffer.from(text);
    await session.redrawn(() => session.open(bytes, "chain.txt"));
    assert.equal(await page.inputValue("#input"), "");
    assert.match(await session.text("source"), /^chain\.txt, \d+ bytes/);
    assert.match(await session.text("file-head"), /^150000 0\n0 1 -1 1 t -1\n1 0 -1 2 t -1\n/);
    assert.match(await session.text("dot-note"), /this shows its first/);
    const want = oracle(bytes).dot;
    const dot = await session.text("dot");
    assert.ok(dot.length < want.length && want.startsWith(dot) && dot.endsWith("\n"));
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-dot")]);
    assert.equal(readFileSync(await download.path(), "utf8"), want);
    await page.click("#input-details > summary");
    await session.converted(() => page.click("#edit-copy"));
    assert.equal((await page.inputValue("#input")).length, text.length);
  });

  pageTest("insert a DOT text of a few megabytes whole, in steps", async (session) => {
    const { page } = session;
    let text = "30000 0\n";
    for (let i = 0; i < 30000; i++) text += `${i} 0 -1 ${(i * 7) % 30000} & p1 p2 ${(i + 1) % 30000} t -1\n`;
    const got = await session.open(text, "mid.txt");
    assert.equal(got.dot, oracle(Buffer.from(text)).dot);
    assert.equal(await session.text("dot-note"), "");
  });

  pageTest("keep the newer input when a file opened before it is read after it, and name downloads after it", async (session) => {
    const { page } = session;
    // A file too large for the text box; then, in one task, a file is
    // chosen and text typed, so the file is read after the typing.
    let large = "40000 0\n";
    for (let i = 0; i < 40000; i++) large += `${i} ${i === 0 ? 1 : 0} -1 ${(i + 1) % 40000} t -1\n`;
    await session.redrawn(() => session.open(large, "large.txt"));
    assert.equal(await page.inputValue("#input"), "");
    const got = await session.redrawn(() => session.converted(() => page.evaluate(() => {
      const files = new DataTransfer();
      files.items.add(new File(["3 0\n0 1 -1 1 t -1\n1 0 -1 2 t -1\n2 0 -1 -1\n"], "late.txt"));
      const file = document.getElementById("file");
      file.files = files.files;
      file.dispatchEvent(new Event("change"));
      const input = document.getElementById("input");
      input.value = "2 0\n0 1 -1 1 t -1\n1 0 -1 0 t -1\n";
      input.dispatchEvent(new Event("input"));
    })));
    assert.deepEqual(got.states, [0, 1]);
    assert.equal(await page.inputValue("#input"), "2 0\n0 1 -1 1 t -1\n1 0 -1 0 t -1\n");
    assert.equal(await session.text("source"), "");
    const [svg] = await Promise.all([page.waitForEvent("download"), page.click("#download-svg")]);
    assert.match(svg.suggestedFilename(), /^automaton-/);
  });

  pageTest("can be used by keyboard alone", async (session) => {
    const { page } = session;
    await openEight(session);
    // Every control is reached by Tab, in order.
    await page.focus("#find");
    const reached = [];
    for (let i = 0; i < 30 && !reached.includes("graph"); i++) {
      reached.push(await page.evaluate(() => document.activeElement.id));
      await page.keyboard.press("Tab");
    }
    const controls = ["find", "depth", "direction", "cap", "edge-cap", "marks", "engine", "budget", "zoom-out", "zoom-in",
                      "fit", "graph"];
    assert.deepEqual(reached.filter((id) => controls.includes(id)), controls);
    // A state by its number, a depth, a direction, Back, zoom: all by keys.
    await page.focus("#find");
    let got = await session.redrawn(async () => {
      await page.keyboard.type("2");
      await page.keyboard.press("Enter");
    });
    assert.deepEqual(got.states, [0, 2, 3, 4, 5]);
    got = await session.redrawn(async () => {
      await page.keyboard.press("Tab");
      await page.keyboard.press("ArrowDown");
    });
    assert.deepEqual(got.states, [2, 3, 4]);
    got = await session.redrawn(async () => {
      await page.keyboard.press("Tab");
      await page.keyboard.press("ArrowDown");
    });
    assert.deepEqual(got.states, [0, 2]);
    got = await session.redrawn(async () => {
      await page.focus("#back");
      await page.keyboard.press("Enter");
    });
    assert.deepEqual(got.states, [2, 3, 4]);
    await page.focus("#graph");
    const fitted = await zoom(page);
    await page.keyboard.press("+");
    assert.ok(await zoom(page) > fitted);
    // Cancel too.
    await page.selectOption("#engine", "dot");
    await session.open(randomAutomaton(100, 260, 9), "slow.txt");
    await page.waitForSelector("#cancel:not([disabled])");
    await page.focus("#cancel");
    await page.keyboard.press("Enter");
    assert.equal(await page.getAttribute("#graph", "aria-busy"), null);
    // The focus stays on the controls: "Draw it" takes it from Cancel.
    assert.equal(await page.evaluate(() => document.activeElement.id), "draw");
  });
});
