// Chromium for the browser tests, the benchmark and screenshot.mjs, through
// playwright-core, which downloads no browser of its own: the one named by
// AUT2DOT_CHROMIUM, or the first chromium on PATH (Debian's is
// /usr/bin/chromium).
import { spawnSync } from "node:child_process";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

export function findChromium() {
  if (process.env.AUT2DOT_CHROMIUM) return process.env.AUT2DOT_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const path = join(dir, name);
      if (spawnSync(path, ["--version"]).status === 0) return path;
    }
  }
  throw new Error("no Chromium on PATH: install Debian's chromium or set AUT2DOT_CHROMIUM");
}

// Headless, without the background traffic that a closed network refuses.
export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
    // Playwright turns Chromium's sandbox off unless asked; it cannot start
    // as root, but anyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
  });
}

// The browser's own version line, for the benchmark's report.
export const chromiumVersion = () => spawnSync(findChromium(), ["--version"], { encoding: "utf8" }).stdout.trim();
