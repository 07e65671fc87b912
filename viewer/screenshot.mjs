// Takes the README's picture of the viewer: the page from disk, drawing the
// bundled example, in headless Chromium.
//   node screenshot.mjs PAGE OUTPUT.png [WIDTH HEIGHT]
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const [page, output, width = "1200", height = "760"] = process.argv.slice(2);
const browser = await chromium.launch({
  executablePath: process.env.AUT2DOT_CHROMIUM || "chromium",
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update"],
});
const tab = await browser.newPage({ viewport: { width: Number(width), height: Number(height) } });
await tab.goto(pathToFileURL(page).href);
await tab.waitForSelector("#graph svg");
await tab.screenshot({ path: output });
await browser.close();
