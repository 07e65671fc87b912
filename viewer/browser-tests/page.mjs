// What the browser tests share: the page opened from disk in Chromium
// (through playwright-core), a fresh page for every test, with every network
// request refused and recorded and the console's warnings and errors
// recorded, and the helpers that act on the page as a user would and wait
// for what it shows. No tests here.
//
// Environment: AUT2DOT_PAGE (the built page), AUT2DOT (the tool),
// AUT2DOT_SOURCE (the source tree, for its example and fixtures), and
// optionally AUT2DOT_CHROMIUM (tools/chromium.mjs).
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { pathToFileURL } from "node:url";
import { launchChromium } from "../tools/chromium.mjs";
import { randomAutomaton } from "../node-tests/random.mjs";

export { randomAutomaton };

export const env = (name) => {
  if (!process.env[name]) throw new Error(`set ${name}`);
  return process.env[name];
};

// What the tool writes for `bytes`, decoded as the page decodes it.
export function oracle(bytes) {
  const r = spawnSync(env("AUT2DOT"), [], { input: bytes, maxBuffer: 1 << 30 });
  return { dot: r.stdout.toString("utf8"), messages: r.stderr.toString("utf8"), status: String(r.status) };
}

// One browser per test file, launched when its first test needs it; each
// file closes it with after(closeBrowser).
let launched = null;
function browser() {
  launched ??= launchChromium();
  return launched;
}

export async function closeBrowser() {
  const open = launched;
  launched = null;
  await (await open)?.close();
}

// Opens the page in a context of its own, as a new visitor would, and waits
// for its first drawing (the example it starts with). Returns the session:
// the page, the refused requests and the problems seen (console warnings
// and errors, page errors), and the helpers below bound to it.
export async function openPage({ viewport = { width: 1280, height: 900 } } = {}) {
  const context = await (await browser()).newContext({ acceptDownloads: true, viewport });
  const requests = [];
  const problems = [];
  // The page must need no network at all: anything but the page itself and
  // the blobs it makes is recorded and refused.
  await context.route(/^(?!file:|blob:|data:)/, (route) => {
    requests.push(route.request().url());
    route.abort();
  });
  const page = await context.newPage();
  page.on("request", (r) => { if (!/^(file|blob|data):/.test(r.url())) requests.push(r.url()); });
  page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") problems.push(`${m.type()}: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.goto(pathToFileURL(env("AUT2DOT_PAGE")).href);
  await page.waitForSelector("html[data-ready]");
  await page.waitForFunction(() => Number(document.documentElement.dataset.drawings) > 0);
  return { context, page, requests, problems, ...helpers(page) };
}

// A test on a page of its own: `body(session)` runs on a freshly opened
// page, so that the test passes alone and in any order, and the test fails
// too when the page made a network request or logged a warning or an error
// meanwhile.
export function pageTest(name, body, options = {}) {
  test(name, async () => {
    const session = await openPage(options);
    try {
      await body(session);
      assert.deepEqual(session.requests, [], "the page made network requests");
      assert.deepEqual(session.problems, [], "the page logged warnings or errors");
    } finally {
      await session.context.close();
    }
  });
}

function helpers(page) {
  // What the page shows of the conversion, the DOT pane opened (it is
  // filled only when open) and filled.
  const shown = async () => {
    await page.evaluate(() => { document.getElementById("dot-details").open = true; });
    await page.waitForFunction(() => document.documentElement.dataset.dotShown === document.documentElement.dataset.conversions);
    return page.evaluate(() => ({
      dot: document.getElementById("dot").textContent,
      messages: document.getElementById("messages").textContent,
      status: document.getElementById("status").textContent,
      where: document.getElementById("where").textContent,
    }));
  };
  const count = (name) => page.evaluate((key) => Number(document.documentElement.dataset[key] || 0), name);
  const edit = async (text) => {
    await page.evaluate(() => { document.getElementById("input-details").open = true; });
    await page.fill("#input", text);
  };

  // Does `action`, waits for the conversion it starts, and returns what the
  // page shows then.
  async function converted(action) {
    const before = await count("conversions");
    await action();
    await page.waitForFunction((n) => Number(document.documentElement.dataset.conversions) > n, before);
    return shown();
  }

  // Does `action` and waits for the drawing it leads to (not out of date).
  async function redrawn(action) {
    const before = await count("drawings");
    await action();
    await page.waitForFunction((n) => Number(document.documentElement.dataset.drawings) > n &&
                               !document.getElementById("graph").hasAttribute("aria-busy"), before, { timeout: 30000 });
    return drawn();
  }

  // The drawing shown: its states (the numeric titles), helper nodes, and
  // the transitions between states.
  const drawn = async () => {
    await page.waitForSelector("#graph:not([aria-busy]) svg", { timeout: 30000 });
    return page.evaluate(() => {
      const titles = (selector) => [...document.querySelectorAll(selector)].map((g) => g.querySelector("title").textContent);
      const nodes = titles("#graph svg g.node");
      return {
        states: nodes.filter((t) => /^\d+$/.test(t)).map(Number).sort((a, b) => a - b),
        helpers: nodes.filter((t) => !/^\d+$/.test(t)),
        edges: titles("#graph svg g.edge").filter((t) => /^\d+->\d+$/.test(t)).length,
      };
    });
  };

  return {
    shown,
    converted,
    redrawn,
    drawn,
    // Opens `bytes` through the file chooser.
    open: (bytes, name = "automaton.txt") =>
      converted(() => page.setInputFiles("#file", { name, mimeType: "text/plain", buffer: Buffer.from(bytes) })),
    // Types `text` into the text box as a user would paste it (opening its
    // panel, which an opened file closes).
    type: (text) => converted(() => edit(text)),
    edit,
    text: (id) => page.textContent(`#${id}`),
  };
}
