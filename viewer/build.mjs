// Builds the viewer as one self-contained page: the markup, its script, the
// converter's WebAssembly and Graphviz's, all inlined, so that the file
// works opened from disk with no server and no network.
//   node build.mjs PAGE APP CONVERTER_WASM VIZ_SCRIPT OUTPUT
import { readFileSync, writeFileSync } from "node:fs";

const [page, app, wasm, viz, output] = process.argv.slice(2);
if (output === undefined) {
  console.error("usage: node build.mjs PAGE APP CONVERTER_WASM VIZ_SCRIPT OUTPUT");
  process.exit(2);
}
const script = readFileSync(app, "utf8");
// Inside <script>, only "</script" could end the element early.
if (/<\/script/i.test(script)) throw new Error(`${app} contains "</script"`);
const pieces = {
  "@CONVERTER_WASM@": readFileSync(wasm).toString("base64"),
  "@VIZ_SOURCE@": readFileSync(viz).toString("base64"),
  "@APP@": script,
};
let html = readFileSync(page, "utf8");
for (const [placeholder, content] of Object.entries(pieces)) {
  if (html.split(placeholder).length !== 2) throw new Error(`${page} must hold ${placeholder} once`);
  html = html.replace(placeholder, () => content);
}
writeFileSync(output, html);
