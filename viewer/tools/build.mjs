// Builds the viewer as one self-contained page: the markup, the page's
// script, the three workers' scripts and the converter's WebAssembly, all
// inlined, so that the file works opened from disk with no server and no
// network. esbuild bundles each script from its entry module with what it
// imports (Graphviz's Viz.js package into the layout worker).
//   node build.mjs --modules NODE_MODULES --page PAGE --main ENTRY --analysis ENTRY --compare ENTRY
//                  --graphviz ENTRY --wasm CONVERTER_WASM --output OUTPUT [--no-minify]
// Prints the size of each piece.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

function parse(argv) {
  const options = { minify: true };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, "");
    if (key === "no-minify") options.minify = false;
    else if (["modules", "page", "main", "analysis", "compare", "graphviz", "wasm", "output"].includes(key) && i + 1 < argv.length) {
      options[key] = argv[++i];
    } else {
      throw new Error(`unexpected argument ${argv[i]}`);
    }
  }
  for (const name of ["modules", "page", "main", "analysis", "compare", "graphviz", "wasm", "output"]) {
    if (options[name] === undefined) throw new Error(`missing --${name}`);
  }
  return options;
}

const options = parse(process.argv.slice(2));
const esbuild = createRequire(join(resolve(options.modules), "resolve.js"))("esbuild");

// One script with everything it imports. The page's is a module (it awaits
// the converter's compilation at its top level); a worker made from a blob
// is a classic script.
async function bundle(entry, format) {
  const result = await esbuild.build({
    entryPoints: [entry],
    bundle: true,
    write: false,
    format,
    target: "es2022",
    minify: options.minify,
    legalComments: "inline",
    // As written: escaping every non-ASCII character of Graphviz's data
    // would make its script a third larger.
    charset: "utf8",
    nodePaths: [options.modules],
    logLevel: "warning",
  });
  return result.outputFiles[0].text;
}

// Inside <script>, "</script" would end the element early, and "<!--" with
// "<script" would change how the rest is read. esbuild writes "</script" in
// strings as "<\/script"; Graphviz's strings hold "<!--" (the comments it
// writes into SVG), which becomes "\x3C!--", the same string: in a bundle
// "<!--" stands only in strings, template literals and regular
// expressions, where "\x3C" means "<", since esbuild never writes it as
// code (which would read it as a comment). This checks the rest.
function inlinable(what, bundle) {
  const script = bundle.replaceAll("<!--", "\\x3C!--");
  if (/<\/script|<!--|<script/i.test(script)) throw new Error(`${what} contains "</script", "<!--" or "<script"`);
  return script;
}

const pieces = {
  "@CONVERTER_WASM@": readFileSync(options.wasm).toString("base64"),
  "@GRAPHVIZ_SOURCE@": inlinable("the layout worker", await bundle(options.graphviz, "iife")),
  "@ANALYSIS_SOURCE@": inlinable("the analysis worker", await bundle(options.analysis, "iife")),
  "@COMPARE_SOURCE@": inlinable("the comparison worker", await bundle(options.compare, "iife")),
  "@MAIN@": inlinable("the page's script", await bundle(options.main, "esm")),
};
let html = readFileSync(options.page, "utf8");
for (const [placeholder, content] of Object.entries(pieces)) {
  if (html.split(placeholder).length !== 2) throw new Error(`${options.page} must hold ${placeholder} once`);
  html = html.replace(placeholder, () => content);
}
writeFileSync(options.output, html);
const kb = (n) => `${(n / 1000).toFixed(0)} kB`;
console.log(`${options.output}: ${kb(Buffer.byteLength(html))} (` +
  Object.entries(pieces).map(([name, content]) => `${name.replace(/@/g, "").toLowerCase()} ${kb(content.length)}`).join(", ") + ")");
