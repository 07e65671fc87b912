// Takes the README's pictures of the viewer: the page opened from disk in
// headless Chromium, drawing the example it starts with, or an automaton
// file opened as a user opens it, in one of its views, at 1366x800 unless
// told otherwise. Run from where
// playwright-core is installed; docs/hacking.md says how.
//   node screenshot.mjs PAGE OUTPUT.png [AUTOMATON [VIEW [WIDTH HEIGHT]]]
// (AUTOMATON "" for the example the page starts with; VIEW neighbourhood,
// lasso, common:B or differences:B, B a second automaton's file)
// AUT2DOT_CHROMIUM names the browser (default: the chromium on PATH).
import { pathToFileURL } from "node:url";
import { launchChromium } from "./chromium.mjs";

const [page, output, automaton, view = "neighbourhood", width = "1366", height = "800"] = process.argv.slice(2);
if (output === undefined) {
  console.error("usage: node screenshot.mjs PAGE OUTPUT.png [AUTOMATON [neighbourhood|lasso|common:B|differences:B [WIDTH HEIGHT]]]");
  process.exit(2);
}
const browser = await launchChromium();
const tab = await browser.newPage({ viewport: { width: Number(width), height: Number(height) } });
await tab.goto(pathToFileURL(page).href);
const drawings = () => tab.evaluate(() => Number(document.documentElement.dataset.drawings || 0));
const drawn = (n) => tab.waitForFunction((k) => Number(document.documentElement.dataset.drawings) > k &&
                                         !document.getElementById("graph").hasAttribute("aria-busy"), n, { timeout: 60000 });
await drawn(0);
if (automaton) {
  let n = await drawings();
  await tab.setInputFiles("#file", automaton);
  await drawn(n);
  if (view === "lasso") {
    n = await drawings();
    await tab.fill("#depth", "1");
    await tab.click("#show-lasso");
    await drawn(n);
  } else if (/^(common|differences):/.test(view)) {
    // A second automaton, B, then A's run on their common word, or what
    // changed from A to B.
    const [kind, second] = [view.slice(0, view.indexOf(":")), view.slice(view.indexOf(":") + 1)];
    await tab.setInputFiles("#file-b", second);
    const ready = kind === "common" ? "#common-run button" : "#show-diff";
    await tab.waitForSelector(ready, { timeout: 60000 });
    n = await drawings();
    await tab.click(ready);
    await drawn(n);
    // The side panel shows the answer the drawing is of.
    await tab.evaluate((id) => document.getElementById(id).scrollIntoView({ block: "start" }),
                       kind === "common" ? "intersection" : "diff");
  }
}
await tab.screenshot({ path: output });
await browser.close();
