// Takes the README's picture of the viewer (docs/viewer.png): the page
// opened from disk, drawing the example it starts with, in headless
// Chromium. Run from where playwright-core is installed; docs/hacking.md
// says how.
//   node screenshot.mjs PAGE OUTPUT.png [WIDTH HEIGHT]
// AUT2DOT_CHROMIUM names the browser (default: Debian's /usr/bin/chromium).
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const [page, output, width = "1200", height = "760"] = process.argv.slice(2);
if (output === undefined) {
  console.error("usage: node screenshot.mjs PAGE OUTPUT.png [WIDTH HEIGHT]");
  process.exit(2);
}
const browser = await chromium.launch({
  executablePath: process.env.AUT2DOT_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  chromiumSandbox: process.getuid() !== 0,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const tab = await browser.newPage({ viewport: { width: Number(width), height: Number(height) } });
await tab.goto(pathToFileURL(page).href);
await tab.waitForSelector("#graph svg");
await tab.screenshot({ path: output });
await browser.close();
