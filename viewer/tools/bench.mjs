// The viewer's benchmark: the built page in headless Chromium, on automata
// from the project's generator (random targets, exactly 5 transitions per
// state), timed inside the page from the user's action to what it shows.
// Prints the median of 5 runs of each figure, and the longest main-thread
// task seen while the largest automaton is read. Not a test: it fails only
// when the page does not get there.
//   node bench.mjs PAGE AUT2DOT_GENERATE [RUNS]
// (build them with `cmake --build build --target viewer aut2dot_generate`).
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { cpus, tmpdir, totalmem } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromiumVersion, launchChromium } from "./chromium.mjs";
import { randomAutomaton } from "../node-tests/random.mjs";

const [pagePath, generator, runsText = "5"] = process.argv.slice(2);
if (generator === undefined) {
  console.error("usage: node bench.mjs PAGE AUT2DOT_GENERATE [RUNS]");
  process.exit(2);
}
const runs = Number(runsText);
// The automata as files, which the page opens as a user's files are opened
// (a file handed over from this script's memory is made in the page, by a
// long script of Playwright's own).
const folder = mkdtempSync(join(tmpdir(), "aut2dot-bench-"));
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
const automata = {};
const generate = (name, args) => {
  automata[name] = join(folder, `${name}.txt`);
  writeFileSync(automata[name], execFileSync(generator, args, { maxBuffer: 1 << 30, stdio: ["ignore", "pipe", "ignore"] }));
};
for (const states of [10, 300, 10000, 100000]) generate(states, ["--per-state", "5", String(states)]);
// Random targets with 2 transitions per state, and the generator's
// translator-like shape: conjunctions of six literals, 1-7 per state, or
// exactly 3.
generate("1000x2", ["--per-state", "2", "1000"]);
generate("like 1000x3", ["--per-state", "3", "1000"]);
generate("like 10000", ["10000"]);
// Files small enough for the text box (under 512 KB): 2,000 states of the
// translator-like shape (330 KB), and 5,000 with 2 transitions each
// (460 KB; with 1-7 each they would take 840 KB).
generate("like 2000", ["2000"]);
generate("like 5000", ["--per-state", "2", "5000"]);
// Second automata for the comparisons: other seeds of the same shapes.
generate("1000b", ["--per-state", "5", "1000", "7"]);
generate(1000, ["--per-state", "5", "1000"]);
// Two random automata whose product has many pairs: one proposition a
// label, and a set no state is in, so that nothing is accepted and the
// search goes on until its budget.
const stress = (seed) => randomAutomaton(10000, 50000, seed).replace(/^10000 0\n/, "10000 1\n");
automata["stress a"] = join(folder, "stress-a.txt");
writeFileSync(automata["stress a"], stress(3));
automata["stress b"] = join(folder, "stress-b.txt");
writeFileSync(automata["stress b"], stress(4));
generate("100000b", ["--per-state", "5", "100000", "7"]);

const browser = await launchChromium();

// In the page before its own script: the time of each user action (taken
// in the capturing phase, before the page's handlers) and the long tasks.
function instrument() {
  window.bench = { actions: [], longest: 0 };
  for (const type of ["change", "click", "keydown"]) {
    document.addEventListener(type, () => window.bench.actions.push(performance.now()), true);
  }
  const longTasks = (entries) => {
    for (const entry of entries) window.bench.longest = Math.max(window.bench.longest, entry.duration);
  };
  // Long tasks, and long animation frames, which also count the style,
  // layout and paint work a task leaves for its frame (inserting a big text).
  window.bench.tasks = new PerformanceObserver((list) => longTasks(list.getEntries()));
  window.bench.tasks.observe({ entryTypes: ["longtask", "long-animation-frame"] });
  // And a heartbeat: the longest gap between two timer ticks is the longest
  // time the main thread could not answer, whatever kept it (work run from
  // the test driver, which the observers do not report, or a frame's
  // rendering).
  let last = performance.now();
  const beat = () => {
    const now = performance.now();
    window.bench.longest = Math.max(window.bench.longest, now - last < 50 ? 0 : now - last);
    last = now;
    setTimeout(beat, 0);
  };
  setTimeout(beat, 0);
  // Long tasks are reported some time after they end: the work the page
  // goes on doing after the last test holds (the DOT pane filled in steps)
  // counts too, so this waits for the page to settle and takes what the
  // observer holds.
  window.bench.settled = async () => {
    await new Promise((resolve) => setTimeout(resolve, 1500));
    longTasks(window.bench.tasks.takeRecords());
    return window.bench.longest;
  };
  // Resolves with the time at which `test` first holds, checked on every change of the page.
  window.bench.when = (test) => new Promise((resolve) => {
    const check = () => {
      if (!test()) return false;
      observer.disconnect();
      resolve(performance.now());
      return true;
    };
    const observer = new MutationObserver(check);
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    check();
  });
}

async function freshPage() {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  page.on("pageerror", (e) => console.error("page error:", String(e)));
  await page.addInitScript(instrument);
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => Number(document.documentElement.dataset.drawings) > 0, null, { timeout: 30000 });
  return page;
}

// Starts waiting in the page for each of `tests` (name -> the source of a
// function), runs `action`, and returns the milliseconds from the action's
// first event to each test holding, and the longest task meanwhile.
async function timed(page, tests, action) {
  await page.evaluate((sources) => {
    window.bench.actions = [];
    window.bench.longest = 0;
    window.bench.done = Object.entries(sources).map(([name, source]) =>
      window.bench.when(new Function(`return (${source})()`)).then((at) => [name, at]));
  }, tests);
  await action();
  return page.evaluate(async () => {
    const result = {};
    for (const [name, at] of await Promise.all(window.bench.done)) result[name] = at - window.bench.actions[0];
    result.longest = await window.bench.settled();
    return result;
  });
}

const drawn = (n) => `() => Number(document.documentElement.dataset.drawings) > ${n} && !document.getElementById("graph").hasAttribute("aria-busy")`;
const drawings = (page) => page.evaluate(() => Number(document.documentElement.dataset.drawings));
const open = (page, path) => page.setInputFiles("#file", path);
// The overview of an automaton of `states` states, and its verdict.
const overviewShown = (states) => `() => document.getElementById("overview").textContent.startsWith("${states} states")`;
const verdictShown = (states) => `() => (${overviewShown(states)})() && /accepts/.test(document.getElementById("verdict").textContent)`;
const notBusy = '() => !document.getElementById("graph").hasAttribute("aria-busy")';

const figures = {};
// Each figure as it is taken, on standard error, so that a long run shows
// where it is.
const record = (name, value) => {
  (figures[name] ??= []).push(value);
  console.error(`${name}: ${typeof value === "number" ? Math.round(value) : value}`);
};

for (let run = 0; run < runs; run++) {
  let page = await freshPage();
  // 10 states: opened -> drawn.
  let n = await drawings(page);
  record("small", (await timed(page, { drawn: drawn(n) }, () => open(page, automata[10]))).drawn);

  // 10,000 states: opened -> overview, verdict and lasso.
  n = await drawings(page);
  let t = await timed(page, { overview: overviewShown(10000), verdict: verdictShown(10000), drawn: drawn(n) },
                      () => open(page, automata[10000]));
  record("overview 10k", t.overview);
  record("verdict 10k", t.verdict - t.overview);

  // Typing a state's number: its 2-hop neighbourhood drawn.
  n = await drawings(page);
  await page.fill("#find", String(1000 + run * 7));
  t = await timed(page, { drawn: drawn(n) }, () => page.press("#find", "Enter"));
  record("find 10k", t.drawn);

  // Clicking a drawn state other than the centre: its neighbourhood drawn.
  n = await drawings(page);
  const target = page.locator("#graph g.node.state").nth(3);
  t = await timed(page, { drawn: drawn(n) }, () => target.click());
  record("click 10k", t.drawn);

  // 300 states, 1,500 transitions, whole, with the cap raised to fit it.
  await open(page, automata[300]);
  await page.waitForFunction(overviewShown(300));
  await page.fill("#cap", "300");
  await page.fill("#edge-cap", "1500");
  await page.selectOption("#view", "whole");
  await page.waitForSelector("#draw:not([hidden])");
  n = await drawings(page);
  t = await timed(page, { drawn: drawn(n) }, () => page.click("#draw"));
  record("whole 300", t.drawn);
  record("whole 300 by", await page.textContent("#drawn-by"));

  // Whole views larger than the page draws by itself: "Draw it", and the
  // longest main-thread gap while the SVG is put in.
  for (const [name, states, edges] of [["300", 300, 1500], ["1000x2", 1000, 2000], ["like 1000x3", 1000, 3000]]) {
    await page.selectOption("#engine", "auto");
    await page.fill("#cap", String(states));
    await page.fill("#edge-cap", String(edges));
    await open(page, automata[name]);
    await page.waitForFunction(overviewShown(states));
    // It fits the caps, so it opens whole, and is offered.
    await page.waitForSelector("#draw:not([hidden])");
    n = await drawings(page);
    t = await timed(page, { drawn: drawn(n) }, () => page.click("#draw"));
    record(`draw gap ${name}`, t.longest);
  }

  // Cancel during a slow layout: plain dot on a view of 300 states.
  await open(page, automata[300]);
  await page.waitForFunction(overviewShown(300));
  await page.fill("#cap", "300");
  await page.fill("#edge-cap", "1500");
  await page.selectOption("#view", "whole");
  await page.selectOption("#engine", "dot");
  await page.waitForSelector("#draw:not([hidden])");
  await page.click("#draw");
  await page.waitForSelector("#cancel:not([disabled])");
  await page.waitForTimeout(300);
  record("cancel", (await timed(page, { idle: notBusy }, () => page.click("#cancel"))).idle);
  await page.close();

  // 100,000 states: opened -> overview and verdict, and the longest
  // main-thread task until the page has settled after the first drawing.
  page = await freshPage();
  n = await drawings(page);
  t = await timed(page, { overview: overviewShown(100000), verdict: verdictShown(100000), drawn: drawn(n) },
                  () => open(page, automata[100000]));
  record("overview 100k", t.overview);
  record("verdict 100k", t.verdict - t.overview);
  record("longest task 100k", t.longest);
  // Clicking a drawn state: the longest gap until its neighbourhood is in.
  n = await drawings(page);
  t = await timed(page, { drawn: drawn(n) }, () => page.locator("#graph g.node.state").nth(2).click());
  record("click gap 100k", t.longest);
  await page.close();

  // A translator-like 10,000-state automaton (DOT about 1.5 MB): the
  // longest gap from opening it until it is drawn and settled.
  page = await freshPage();
  n = await drawings(page);
  t = await timed(page, { drawn: drawn(n) }, () => open(page, automata["like 10000"]));
  record("open gap like 10k", t.longest);
  // Files that go into the text box: from opening to the verdict, over the
  // analysis worker's own time for them.
  for (const name of ["like 2000", "like 5000"]) {
    const states = Number(name.split(" ")[1]);
    t = await timed(page, { verdict: verdictShown(states) }, () => open(page, automata[name]));
    const worker = Number(await page.getAttribute("#verdict", "data-worker-ms"));
    record(`text box ${name}`, t.verdict / worker);
    record(`text box ${name} ms`, t.verdict);
  }
  await page.close();

  // A word of length 10 on 100,000 states, from Enter to its verdict; and
  // B beside A: the common word of 1,000 and of 10,000 states (decided or
  // undecided within the budget), the differences of 100,000.
  page = await freshPage();
  n = await drawings(page);
  await open(page, automata[100000]);
  await page.waitForFunction(verdictShown(100000), null, { timeout: 60000 });
  await page.fill("#word", "p0; !p1; p2; p3 | p4; true; p5; !p0; cycle{p1; !p2; p3}");
  await page.evaluate(() => { document.getElementById("word-verdict").textContent = ""; });
  // The comparison worker builds its own model of A: the word is asked
  // once that is done, as a user who types a word after the overview is.
  await page.waitForTimeout(3000);
  t = await timed(page, { verdict: '() => document.getElementById("word-verdict").textContent !== ""' }, () => page.press("#word", "Enter"));
  record("word 100k", t.verdict);
  record("word gap", t.longest);
  const openB = (name) => page.setInputFiles("#file-b", automata[name]);
  const settledCommon = '() => /^A and B( accept|: undecided)/.test(document.getElementById("intersection").textContent)';
  const diffShown = '() => document.getElementById("diff").dataset.statesAdded !== undefined';
  t = await timed(page, { diff: diffShown }, () => openB("100000b"));
  record("diff 100k", t.diff);
  record("diff gap", t.longest);
  for (const [a, b] of [[1000, "1000b"], ["stress a", "stress b"]]) {
    await open(page, automata[a]);
    await page.waitForFunction(overviewShown(typeof a === "number" ? a : 10000));
    await page.evaluate(() => { document.getElementById("intersection").textContent = ""; });
    t = await timed(page, { common: settledCommon }, () => openB(b));
    const explored = Number(await page.getAttribute("#intersection", "data-explored"));
    const name = a === 1000 ? 1000 : 10000;
    record(`common ${name}`, t.common);
    // The search's own rate, from the worker's time for it (B's conversion
    // and the differences come first).
    const searchMs = Number(await page.getAttribute("#intersection", "data-search-ms"));
    record(`common ${name} pairs/s`, explored / (searchMs / 1000));
    record(`common ${name} said`, await page.textContent("#intersection"));
    record(`common gap ${name}`, t.longest);
  }
  await page.close();
}
await browser.close();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const s = (name) => `${(median(figures[name]) / 1000).toFixed(2)} s`;
const ms = (name) => `${Math.round(median(figures[name]))} ms`;
// The worst of the runs, not their median: a target on every task. Gaps
// and tasks under 50 ms are not counted.
const worst = (name) => (Math.max(...figures[name]) === 0 ? "under 50 ms" : `${Math.round(Math.max(...figures[name]))} ms`);
const version = chromiumVersion();
console.log(`Machine: ${cpus()[0].model}, ${cpus().length} cores, ${Math.round(totalmem() / 2 ** 30)} GiB; ${version}; median of ${runs}`);
const rows = [
  ["10,000 states / 50,000 transitions: file opened → overview shown", s("overview 10k"), "≤ 1 s"],
  ["same: verdict and lasso shown, after the overview", s("verdict 10k"), "≤ 1 s"],
  ["same: a state's 2-hop neighbourhood drawn, from typing its number", s("find 10k"), "≤ 1 s"],
  ["same: click a drawn state → its neighbourhood drawn", s("click 10k"), "≤ 1 s"],
  ["100,000 states / 500,000 transitions: file opened → overview shown", s("overview 100k"), "≤ 5 s"],
  ["same: verdict and lasso shown, after the overview", s("verdict 100k"), "≤ 5 s"],
  ["same: longest main-thread task, until drawn and settled (the worst run)", worst("longest task 100k"), "≤ 200 ms"],
  [`300 states / 1,500 transitions, whole, cap raised: drawn (${figures["whole 300 by"].at(-1).replace(/^Drawn by |\.$/g, "")})`,
   s("whole 300"), "≤ 10 s"],
  ["longest main-thread gap, \"Draw it\" on a whole view of 300 / 1,500 (the worst run)", worst("draw gap 300"), "≤ 200 ms"],
  ["same, 1,000 states / 2,000 transitions", worst("draw gap 1000x2"), "≤ 200 ms"],
  ["same, translator-like 1,000 / 3,000", worst("draw gap like 1000x3"), "≤ 200 ms"],
  ["longest gap, 100,000 states: click a drawn state → drawn", worst("click gap 100k"), "≤ 200 ms"],
  ["longest gap, translator-like 10,000 states (DOT 1.5 MB): opened → drawn", worst("open gap like 10k"), "≤ 200 ms"],
  ["translator-like 2,000 states in the text box: opened → verdict, over the worker's own time",
   `${median(figures["text box like 2000"]).toFixed(2)} (${ms("text box like 2000 ms")})`, "≤ 1.3"],
  ["same, 5,000 states / 10,000 transitions", `${median(figures["text box like 5000"]).toFixed(2)} (${ms("text box like 5000 ms")})`, "≤ 1.3"],
  ["a word of length 10 on 100,000 states: Enter → verdict", s("word 100k"), "≤ 1 s"],
  ["two random 1,000 / 5,000: B opened → common word or none", `${s("common 1000")} (${figures["common 1000 said"].at(-1).split(/[:(]/)[0].trim()})`, "≤ 1 s"],
  ["two random 10,000 / 50,000 (one proposition a label, nothing accepted): B opened → decided or undecided; pairs a second in the search",
   `${s("common 10000")} (${figures["common 10000 said"].at(-1).split(":")[1]?.trim().split(",")[0] ?? "decided"}), ${Math.round(median(figures["common 10000 pairs/s"])).toLocaleString("en")} pairs/s`,
   "≤ 10 s, ≥ 1,000,000 pairs/s"],
  ["two random 100,000 / 500,000: B opened → the differences", s("diff 100k"), "≤ 2 s"],
  ["longest main-thread gap: the word; the differences; the common words of 1,000 and 10,000 (the worst run)",
   ["word gap", "diff gap", "common gap 1000", "common gap 10000"].map(worst).join("; "), "≤ 200 ms"],
  ["10 states: file opened → drawn", s("small"), "≤ 0.15 s"],
  ["Cancel during a layout → busy state gone", ms("cancel"), "≤ 200 ms"],
  ["the page's size", `${(statSync(pagePath).size / 1e6).toFixed(2)} MB`, "≤ 2.5 MB"],
];
console.log("| workload | measured | target |\n|---|---|---|");
for (const row of rows) console.log(`| ${row.join(" | ")} |`);
