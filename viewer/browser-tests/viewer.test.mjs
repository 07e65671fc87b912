// The viewer page in a real browser (Chromium, through playwright-core),
// opened from disk with every network request refused. The built
// command-line tool is the oracle: the page must show what it writes.
//
// Environment: as page.mjs, and AUT2DOT_CASES (the program that writes the
// conversion table as JSON).
import { after, describe } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { closeBrowser, env, oracle, pageTest } from "./page.mjs";

const tool = env("AUT2DOT");
const cases = JSON.parse(execFileSync(env("AUT2DOT_CASES"), { encoding: "utf8" }));
const fixtures = join(env("AUT2DOT_SOURCE"), "cpp-tests", "corpus");
const exampleText = readFileSync(join(env("AUT2DOT_SOURCE"), "examples", "example.txt"), "utf8");

// Line and column, both from 1, the column in characters, of byte `offset`.
function position(bytes, offset) {
  const before = bytes.subarray(0, offset);
  const start = before.lastIndexOf(0x0a) + 1;
  const line = before.filter((b) => b === 0x0a).length + 1;
  return `${line}:${[...new TextDecoder().decode(before.subarray(start))].length + 1}`;
}

after(closeBrowser);

describe("the viewer", () => {
  pageTest("draws the worked example and shows exactly the tool's output", async ({ type, drawn }) => {
    const got = await type(exampleText);
    assert.deepEqual(got, { ...oracle(Buffer.from(exampleText)), where: "" });
    assert.equal(got.messages, "");
    assert.equal(got.status, "0");
    const picture = await drawn();
    assert.deepEqual([picture.states, picture.edges], [[0, 1, 2], 2]);
  });

  pageTest("shows every case of the conversion table as the tool does, and where reading stopped", async ({ open }) => {
    for (const c of cases) {
      const bytes = Buffer.from(c.input, "base64");
      const got = await open(bytes);
      // Blank input gets the prompt, not the tool's answer to it.
      if (/^[ \t\n\v\f\r]*$/.test(bytes.toString("latin1"))) {
        assert.deepEqual(got, { dot: "", messages: "", status: "", where: "Paste, type, open or drop an automaton…" }, c.name);
        continue;
      }
      const want = oracle(bytes);
      assert.equal(got.dot, want.dot, c.name);
      assert.equal(got.messages, want.messages, c.name);
      assert.equal(got.status, want.status, c.name);
      if (c.stop === null) {
        assert.equal(got.where, "", c.name);
      } else {
        assert.match(got.where, new RegExp(`\\(${position(bytes, c.stop)}\\)`), c.name);
      }
    }
  });

  pageTest("marks where reading stopped in typed text, counting characters", async ({ page, type }) => {
    const got = await type("1 0 0 0 -1 1 & p0\n é T -1\n");
    assert.equal(got.status, "1");
    assert.equal(got.messages, "unknown character 0xc3\nerror in automaton\n");
    assert.match(got.where, /\(2:2\)/);
    assert.equal(await page.textContent("#excerpt mark"), "\ufffd");
  });

  pageTest("converts and draws a real automaton opened through the file chooser", async ({ open, drawn }) => {
    const bytes = readFileSync(join(fixtures, "dac-20.txt"));
    const got = await open(bytes, "dac-20.txt");
    assert.deepEqual(got, { ...oracle(bytes), where: "" });
    const states = got.dot.split("\n").filter((l) => l.includes("[") && !l.includes("->")).map((l) => Number(l.split("[")[0]));
    const edges = got.dot.split("\n").filter((l) => l.includes("->")).length;
    const picture = await drawn();
    assert.deepEqual([picture.states, picture.edges], [[...new Set(states)].sort((a, b) => a - b), edges]);
  });

  pageTest("converts a large automaton at once, draws a first neighbourhood, and stays responsive", async ({ page, open, type, redrawn }) => {
    let text = "5000 0\n";
    for (let i = 0; i < 5000; i++) text += `${i} ${i % 2} ${i % 3} -1 ${(i + 1) % 5000} & p0 ! p1 ${i} t ${(i * 7) % 5000} | p2 p3 -1\n`;
    const bytes = Buffer.from(text);
    const picture = await redrawn(async () => {
      const got = await open(bytes, "large.txt");
      assert.deepEqual(got, { ...oracle(bytes), where: "" });
    });
    assert.match(await page.textContent("#overview"), /^5000 states, 15000 transitions, 2500 filled; /);
    // The first filled state, 1, and what lies two steps ahead of it.
    assert.equal(await page.inputValue("#find"), "1");
    assert.deepEqual(picture.states, [1, 2, 3, 7, 8, 14, 49]);

    // A layout of some seconds runs in the worker: the page answers meanwhile,
    // and a new input cancels it.
    let mid = "60 0\n";
    for (let i = 0; i < 60; i++) {
      mid += `${i} 0 -1`;
      for (let k = 1; k <= 4; k++) mid += ` ${(i * k * 13 + k) % 60} p${k}`;
      mid += " -1\n";
    }
    await page.selectOption("#engine", "dot");
    await open(Buffer.from(mid), "mid.txt");
    await page.waitForFunction(() => document.getElementById("graph-note").textContent === "Drawing…");
    const start = Date.now();
    await page.evaluate(() => 1);
    assert.ok(Date.now() - start < 1000, "the page stalled while drawing");
    await page.selectOption("#engine", "auto");
    const small = await redrawn(() => type(exampleText));
    assert.deepEqual([small.states, small.edges], [[0, 1, 2], 2]);
  });

  pageTest("downloads the DOT byte for byte and the SVG", async ({ page, open, drawn }) => {
    const bytes = readFileSync(join(fixtures, "dac-01.txt"));
    await open(bytes, "dac-01.txt");
    await drawn();
    const [dot] = await Promise.all([page.waitForEvent("download"), page.click("#download-dot")]);
    assert.equal(dot.suggestedFilename(), "dac-01.dot");
    assert.deepEqual(readFileSync(await dot.path()), spawnSync(tool, [], { input: bytes }).stdout);
    const [svg] = await Promise.all([page.waitForEvent("download"), page.click("#download-svg")]);
    assert.equal(svg.suggestedFilename(), "dac-01-whole.svg");
    assert.match(readFileSync(await svg.path(), "utf8"), /<svg[\s\S]*<\/svg>/);
  });

  pageTest("can be used by keyboard alone", async ({ page }) => {
    await page.focus("#input");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("0 0 x");
    // The conversion runs in a worker: the last key's is shown last.
    await page.waitForFunction(() => document.getElementById("messages").textContent ===
                               "extraneous non-whitespace data at end of input\n");
    // The next stop after the text box: where reading stopped.
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "show-stop");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "input");
    const selected = await page.evaluate(() => {
      const input = document.getElementById("input");
      return input.value.slice(input.selectionStart, input.selectionEnd);
    });
    assert.equal(selected, "x");
  });

  pageTest("puts an opened file's text into the text box when its panel is opened", async ({ page, open }) => {
    const broken = "2 0\n0 1 -1 1 t -1\n1 0 -1 0 x -1\n";
    await open(broken, "broken.txt");
    assert.equal(await page.evaluate(() => document.getElementById("input-details").open), false);
    // "Show in the input" opens the panel on the file's text, the stop selected.
    await page.click("#show-stop");
    assert.deepEqual(await page.evaluate(() => {
      const input = document.getElementById("input");
      return [input.value, input.value.slice(input.selectionStart, input.selectionEnd)];
    }), [broken, "x"]);
    // A newer file, then the panel opened by hand: the newer file's text,
    // there as soon as the panel is open (a key typed at once edits it).
    const fine = "1 0\n0 1 -1 0 p0 -1\n";
    await open(fine, "fine.txt");
    assert.equal(await page.evaluate(() => {
      document.querySelector("#input-details > summary").click();
      return document.getElementById("input").value;
    }), fine);
  });

  pageTest("fits a phone-width window", async ({ page, type, drawn }) => {
    await type(exampleText);
    await drawn();
    const width = await page.evaluate(() => document.scrollingElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} px wide`);
  }, { viewport: { width: 360, height: 740 } });
});
