// Builds the viewer as one self-contained page: the markup, its script, the
// analysis worker, the converter's WebAssembly and Graphviz's, all inlined,
// so that the file works opened from disk with no server and no network.
//   node build.mjs --page PAGE --app SCRIPT... --layout LAYOUT_WORKER --viz VIZ_SCRIPT
//                  --wasm CONVERTER_WASM --analysis MODULE... --output OUTPUT
// The page's own scripts are classic scripts, concatenated in the order given.
// The analysis worker's ES modules (its entry last, each after the modules
// it imports) become one classic worker script, since a worker made from a
// blob cannot import its neighbours.
import { readFileSync, writeFileSync } from "node:fs";
import { basename } from "node:path";

function parse(argv) {
  const options = { analysis: [], app: [] };
  let key = null;
  for (const word of argv) {
    if (word.startsWith("--")) key = word.slice(2);
    else if (key === "analysis" || key === "app") options[key].push(word);
    else if (key !== null && options[key] === undefined) options[key] = word;
    else throw new Error(`unexpected argument ${word}`);
  }
  for (const name of ["page", "layout", "viz", "wasm", "output"]) {
    if (options[name] === undefined) throw new Error(`missing --${name}`);
  }
  if (options.analysis.length === 0 || options.app.length === 0) throw new Error("missing --app or --analysis");
  return options;
}

// One function scope per module: its exports are the names it returns,
// its imports are read from the scopes of the modules before it.
function bundle(files) {
  const scopes = new Map();
  let out = '"use strict";\n';
  for (const file of files) {
    const name = basename(file);
    let source = readFileSync(file, "utf8");
    source = source.replace(/^import\s*\{([^}]*)\}\s*from\s*"\.\/([^"]+)";[ \t]*$/gm, (_, names, from) => {
      if (!scopes.has(from)) throw new Error(`${name} imports ${from}, which is not given before it`);
      return `const {${names.replace(/\s+as\s+/g, ": ")}} = ${scopes.get(from)};`;
    });
    const exported = [];
    source = source.replace(/^export\s+((?:async\s+)?function\*?|class|const|let)\s+([A-Za-z_$][\w$]*)/gm,
                            (_, kind, id) => {
                              exported.push(id);
                              return `${kind} ${id}`;
                            });
    const rest = source.match(/^\s*(import|export)\b.*$/m);
    if (rest) throw new Error(`${name}: cannot bundle "${rest[0].trim()}"`);
    const scope = `module_${name.replace(/\W/g, "_")}`;
    scopes.set(name, scope);
    out += `const ${scope} = (() => {\n${source}\nreturn { ${exported.join(", ")} };\n})();\n`;
  }
  return out;
}

// Inside <script>, "</script" would end the element early, and "<!--" with
// "<script" would change how the rest is read.
function inlinable(what, script) {
  if (/<\/script|<!--|<script/i.test(script)) throw new Error(`${what} contains "</script", "<!--" or "<script"`);
  return script;
}

const options = parse(process.argv.slice(2));
const layout = Buffer.concat([readFileSync(options.viz), Buffer.from("\n"), readFileSync(options.layout)]);
const pieces = {
  "@CONVERTER_WASM@": readFileSync(options.wasm).toString("base64"),
  "@LAYOUT_SOURCE@": layout.toString("base64"),
  "@ANALYSIS_SOURCE@": inlinable("the analysis worker", bundle(options.analysis)),
  "@APP@": inlinable("the page's scripts", options.app.map((file) => readFileSync(file, "utf8")).join("\n")),
};
let html = readFileSync(options.page, "utf8");
for (const [placeholder, content] of Object.entries(pieces)) {
  if (html.split(placeholder).length !== 2) throw new Error(`${options.page} must hold ${placeholder} once`);
  html = html.replace(placeholder, () => content);
}
writeFileSync(options.output, html);
