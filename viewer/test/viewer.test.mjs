// The viewer page in a real browser (Chromium, through playwright-core),
// opened from disk with every network request refused. The built
// command-line tool is the oracle: the page must show what it writes.
//
// Environment: AUT2DOT_PAGE (the built page), AUT2DOT (the tool),
// AUT2DOT_CASES (the program that writes the conversion table as JSON),
// AUT2DOT_SOURCE (the source tree, for its example and fixtures), and
// optionally AUT2DOT_CHROMIUM.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { delimiter, join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const env = (name) => {
  if (!process.env[name]) throw new Error(`set ${name}`);
  return process.env[name];
};
const pageUrl = pathToFileURL(env("AUT2DOT_PAGE")).href;
const tool = env("AUT2DOT");
const cases = JSON.parse(execFileSync(env("AUT2DOT_CASES"), { encoding: "utf8" }));
const fixtures = join(env("AUT2DOT_SOURCE"), "tests", "corpus");
const exampleText = readFileSync(join(env("AUT2DOT_SOURCE"), "examples", "example.txt"), "utf8");

function findChromium() {
  if (process.env.AUT2DOT_CHROMIUM) return process.env.AUT2DOT_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const path = join(dir, name);
      if (spawnSync(path, ["--version"]).status === 0) return path;
    }
  }
  throw new Error("no Chromium on PATH: install Debian's chromium or set AUT2DOT_CHROMIUM");
}

// What the tool writes for `bytes`, decoded as the page decodes it.
function oracle(bytes) {
  const r = spawnSync(tool, [], { input: bytes });
  return { dot: r.stdout.toString("utf8"), messages: r.stderr.toString("utf8"), status: String(r.status) };
}

// Line and column, both from 1, the column in characters, of byte `offset`.
function position(bytes, offset) {
  const before = bytes.subarray(0, offset);
  const start = before.lastIndexOf(0x0a) + 1;
  const line = before.filter((b) => b === 0x0a).length + 1;
  return `${line}:${[...new TextDecoder().decode(before.subarray(start))].length + 1}`;
}

let browser;
let page;
const requests = [];
const problems = [];

before(async () => {
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const context = await browser.newContext({ acceptDownloads: true });
  // The page must need no network at all: anything but the page itself and
  // the blobs it makes is recorded and refused.
  await context.route(/^(?!file:|blob:|data:)/, (route) => {
    requests.push(route.request().url());
    route.abort();
  });
  page = await context.newPage();
  page.on("request", (r) => { if (!/^(file|blob|data):/.test(r.url())) requests.push(r.url()); });
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready]");
});

after(async () => {
  await browser?.close();
});

const shown = () => page.evaluate(() => ({
  dot: document.getElementById("dot").textContent,
  messages: document.getElementById("messages").textContent,
  status: document.getElementById("status").textContent,
  where: document.getElementById("where").textContent,
}));
const conversions = () => page.evaluate(() => Number(document.documentElement.dataset.conversions));

// Does `action`, waits for the conversion it starts, and returns what the
// page shows then.
async function converted(action) {
  const count = await conversions();
  await action();
  await page.waitForFunction((n) => Number(document.documentElement.dataset.conversions) > n, count);
  return shown();
}

// Opens `bytes` through the file chooser.
const open = (bytes, name = "automaton.txt") =>
  converted(() => page.setInputFiles("#file", { name, mimeType: "text/plain", buffer: Buffer.from(bytes) }));

// Types `text` into the text area as a user would paste it.
const type = (text) => converted(() => page.fill("#input", text));

const drawn = async () => {
  await page.waitForSelector("#graph svg", { timeout: 20000 });
  return page.evaluate(() => ({
    nodes: document.querySelectorAll("#graph svg g.node").length,
    edges: document.querySelectorAll("#graph svg g.edge").length,
  }));
};

describe("the viewer", () => {
  test("draws the worked example and shows exactly the tool's output", async () => {
    const got = await type(exampleText);
    assert.deepEqual(got, { ...oracle(Buffer.from(exampleText)), where: "" });
    assert.equal(got.messages, "");
    assert.equal(got.status, "0");
    assert.deepEqual(await drawn(), { nodes: 3, edges: 2 });
  });

  test("shows every case of the conversion table as the tool does, and where reading stopped", async () => {
    for (const c of cases) {
      const bytes = Buffer.from(c.input, "base64");
      const got = await open(bytes);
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

  test("marks where reading stopped in typed text, counting characters", async () => {
    const got = await type("1 0 0 0 -1 1 & p0\n é T -1\n");
    assert.equal(got.status, "1");
    assert.equal(got.messages, "unknown character 0xc3\nerror in automaton\n");
    assert.match(got.where, /\(2:2\)/);
    assert.equal(await page.textContent("#excerpt mark"), "\ufffd");
  });

  test("converts and draws a real automaton opened through the file chooser", async () => {
    const bytes = readFileSync(join(fixtures, "dac-20.txt"));
    const got = await open(bytes, "dac-20.txt");
    assert.deepEqual(got, { ...oracle(bytes), where: "" });
    const states = got.dot.split("\n").filter((l) => l.includes("[") && !l.includes("->")).length;
    const edges = got.dot.split("\n").filter((l) => l.includes("->")).length;
    assert.deepEqual(await drawn(), { nodes: states, edges });
  });

  test("converts a large automaton at once, draws it only when asked, and stays responsive", async () => {
    let text = "5000 0\n";
    for (let i = 0; i < 5000; i++) text += `${i} ${i % 2} ${i % 3} -1 ${(i + 1) % 5000} & p0 ! p1 ${i} t ${(i * 7) % 5000} | p2 p3 -1\n`;
    const bytes = Buffer.from(text);
    const got = await open(bytes, "large.txt");
    assert.deepEqual(got, { ...oracle(bytes), where: "" });
    assert.equal(await page.isVisible("#draw"), true);
    assert.match(await page.textContent("#graph-note"), /only when you ask/);
    assert.equal(await page.locator("#graph svg").count(), 0);

    // A layout of some seconds runs in the worker: the page answers meanwhile,
    // and a new input cancels it.
    let mid = "60 0\n";
    for (let i = 0; i < 60; i++) {
      mid += `${i} 0 -1`;
      for (let k = 1; k <= 4; k++) mid += ` ${(i * k * 13 + k) % 60} p${k}`;
      mid += " -1\n";
    }
    await open(Buffer.from(mid), "mid.txt");
    await page.click("#draw");
    await page.waitForFunction(() => document.getElementById("graph-note").textContent === "Drawing…");
    const start = Date.now();
    await page.evaluate(() => 1);
    assert.ok(Date.now() - start < 1000, "the page stalled while drawing");
    await type(exampleText);
    assert.deepEqual(await drawn(), { nodes: 3, edges: 2 });
  });

  test("downloads the DOT byte for byte and the SVG", async () => {
    const bytes = readFileSync(join(fixtures, "dac-01.txt"));
    await open(bytes, "dac-01.txt");
    await drawn();
    const [dot] = await Promise.all([page.waitForEvent("download"), page.click("#download-dot")]);
    assert.equal(dot.suggestedFilename(), "dac-01.dot");
    assert.deepEqual(readFileSync(await dot.path()), spawnSync(tool, [], { input: bytes }).stdout);
    const [svg] = await Promise.all([page.waitForEvent("download"), page.click("#download-svg")]);
    assert.equal(svg.suggestedFilename(), "dac-01.svg");
    assert.match(readFileSync(await svg.path(), "utf8"), /<svg[\s\S]*<\/svg>/);
  });

  test("can be used by keyboard alone", async () => {
    await page.focus("#input");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("0 0 x");
    assert.equal((await shown()).messages, "extraneous non-whitespace data at end of input\n");
    const reached = [];
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press("Tab");
      reached.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(reached, ["file", "example", "show-stop", "download-dot"]);
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "input");
    const selected = await page.evaluate(() => {
      const input = document.getElementById("input");
      return input.value.slice(input.selectionStart, input.selectionEnd);
    });
    assert.equal(selected, "x");
  });

  test("fits a phone-width window", async () => {
    await page.setViewportSize({ width: 360, height: 740 });
    await type(exampleText);
    await drawn();
    const width = await page.evaluate(() => document.scrollingElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} px wide`);
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  test("made no network request and logged no error", () => {
    assert.deepEqual(requests, []);
    assert.deepEqual(problems, []);
  });
});
