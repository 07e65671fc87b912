#!/usr/bin/env node
// Mutation testing of the viewer's worker-side modules against the whole
// viewer suite: the node unit tests (ctest's viewer_model) and the browser
// tests on the built page (ctest's viewer_browser).
//
//   node mutate.mjs [options] FILE...
//
// FILE: a module to mutate, relative to the repository root (default: the
// worker-side modules of satisfiability, acceptance, the model and the
// views, DEFAULT_FILES below). Options:
//   --repo DIR          the repository to clone (default: the current
//                       directory's)
//   --commit REV        the commit to test (default: HEAD of --repo)
//   --workers N         working copies run at once (default 6)
//   --work DIR          where the working copies tree-1..tree-N go
//                       (default: mutation/ in the system's temporary
//                       directory)
//   --out FILE          the JSON of every mutant (default results.json in
//                       the --work directory)
//   --timeout-factor F  a run longer than F times the baseline of its part
//                       is stopped and counts as a kill (default 3)
//   --unit-only         run the unit stage only; its survivors are reported
//                       as "unit-survived"
//   --resume            reuse the results in --out of the same commit
//   --operators A,B     only these operators (names as printed)
//   --limit N           only the first N mutants (after --operators), to try
//                       the harness out
//   --list              print the mutants and stop (no working copies)
//
// A mutant is one one-token change found with acorn's tokens and syntax tree,
// so nothing inside a comment, a regular expression or a template literal's
// text is ever changed, and only the string-emptying operator touches a
// string. A change that does not parse is dropped (and counted).
import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync, renameSync, rmSync } from "node:fs";
import { availableParallelism, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import * as acorn from "acorn";

const DEFAULT_FILES = ["sat.js", "label-reader.js", "truth-table.js", "circuit.js", "diagram.js", "solver.js", "acceptance.js", "model.js",
                       "view-dot.js"].map((name) => `viewer/worker/${name}`);

// ---------------------------------------------------------------- options

function parseArguments(argv) {
  const o = {
    repo: null, commit: "HEAD", workers: 6,
    work: join(tmpdir(), "mutation"), out: null,
    timeoutFactor: 3, unitOnly: false, resume: false, operators: null, limit: Infinity, list: false, files: [],
  };
  const value = (i) => {
    if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
    return argv[i + 1];
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    switch (a) {
      case "--repo": o.repo = resolve(value(i)); i++; break;
      case "--commit": o.commit = value(i); i++; break;
      case "--workers": o.workers = Number(value(i)); i++; break;
      case "--work": o.work = resolve(value(i)); i++; break;
      case "--out": o.out = resolve(value(i)); i++; break;
      case "--timeout-factor": o.timeoutFactor = Number(value(i)); i++; break;
      case "--unit-only": o.unitOnly = true; break;
      case "--resume": o.resume = true; break;
      case "--operators": o.operators = new Set(value(i).split(",")); i++; break;
      case "--limit": o.limit = Number(value(i)); i++; break;
      case "--list": o.list = true; break;
      case "-h": case "--help":
        process.stdout.write(readFileSync(fileURLToPath(import.meta.url), "utf8").split("\nimport ")[0].replace(/^#!.*\n/, "").replace(/^\/\/ ?/gm, ""));
        process.exit(0);
      default:
        if (a.startsWith("--")) throw new Error(`unknown option ${a}`);
        o.files.push(a);
    }
  }
  if (!(Number.isInteger(o.workers) && o.workers >= 1)) throw new Error("--workers takes a positive integer");
  if (!(o.timeoutFactor > 1)) throw new Error("--timeout-factor takes a number above 1");
  if (o.files.length === 0) o.files = DEFAULT_FILES;
  o.out ??= join(o.work, "results.json");
  // The current directory's repository only when none is named: run from
  // outside a checkout, git would fail for it.
  o.repo ??= execFileSync("git", ["rev-parse", "--show-toplevel"], { encoding: "utf8" }).trim();
  return o;
}

// ---------------------------------------------------------------- mutants

// Binary, logical and assignment operators: original -> replacements.
const OPERATOR_SWAPS = {
  "===": [["!==", "equality"]], "!==": [["===", "equality"]],
  "==": [["!=", "equality"]], "!=": [["==", "equality"]],
  "<": [["<=", "boundary"], [">", "relational-flip"]],
  "<=": [["<", "boundary"], [">=", "relational-flip"]],
  ">": [[">=", "boundary"], ["<", "relational-flip"]],
  ">=": [[">", "boundary"], ["<=", "relational-flip"]],
  "+": [["-", "additive"]], "-": [["+", "additive"]],
  "*": [["/", "multiplicative"]], "/": [["*", "multiplicative"]],
  "&&": [["||", "logical"]], "||": [["&&", "logical"]],
  "&": [["|", "bitwise"]], "|": [["&", "bitwise"]],
  "+=": [["-=", "compound-assignment"]], "-=": [["+=", "compound-assignment"]],
  "&=": [["|=", "compound-assignment"]], "|=": [["&=", "compound-assignment"]],
  "++": [["--", "update"]], "--": [["++", "update"]],
};

export const OPERATORS = ["equality", "boundary", "relational-flip", "additive", "multiplicative", "logical",
  "bitwise", "compound-assignment", "update", "integer+1", "integer-1", "boolean", "negation-removal",
  "min-max", "break-continue", "string-empty", "return-null"];

const parse = (source, onToken) =>
  acorn.parse(source, { ecmaVersion: "latest", sourceType: "module", locations: true, onToken });

function* children(node) {
  for (const key of Object.keys(node)) {
    if (key === "loc") continue;
    const v = node[key];
    if (Array.isArray(v)) {
      for (const c of v) if (c && typeof c.type === "string") yield [c, key];
    } else if (v && typeof v.type === "string") {
      yield [v, key];
    }
  }
}

// The mutants of one file: { start, end, original, replacement, operator }
// with start/end the source range replaced. Returns { mutants, invalid }.
export function findMutants(source) {
  const tokens = [];
  const ast = parse(source, tokens);
  const firstTokenAt = (pos) => {
    let lo = 0;
    let hi = tokens.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (tokens[mid].start < pos) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  };
  // The token spelled `text` at or after `pos`, past closing parentheses.
  const operatorAfter = (pos, text) => {
    for (let i = firstTokenAt(pos); i < tokens.length; i++) {
      const t = tokens[i];
      const spelled = source.slice(t.start, t.end);
      if (spelled === text) return t;
      if (spelled !== ")") break;
    }
    throw new Error(`no "${text}" token after offset ${pos}`);
  };
  const found = [];
  const add = (start, end, replacement, operator) =>
    found.push({ start, end, original: source.slice(start, end), replacement, operator });
  const swap = (token) => {
    for (const [replacement, operator] of OPERATOR_SWAPS[source.slice(token.start, token.end)] ?? [])
      add(token.start, token.end, replacement, operator);
  };
  const integer = (node) => {
    const raw = node.raw;
    const hex = /^0[xX][0-9a-fA-F_]+$/.test(raw);
    if (node.bigint !== undefined || !(hex || /^[0-9_]+$/.test(raw)) || !Number.isSafeInteger(node.value)) return;
    if (/^0[0-9]/.test(raw)) return; // legacy octal: not in module code anyway
    const write = (v) => (hex ? `0x${v.toString(16)}` : String(v));
    add(node.start, node.end, write(node.value + 1), "integer+1");
    if (node.value > 0) add(node.start, node.end, write(node.value - 1), "integer-1");
  };
  const visit = (node, parent, key) => {
    switch (node.type) {
      case "BinaryExpression":
      case "LogicalExpression":
      case "AssignmentExpression":
        swap(operatorAfter(node.left.end, node.operator));
        break;
      case "UpdateExpression":
        swap(node.prefix ? tokens[firstTokenAt(node.start)] : operatorAfter(node.argument.end, node.operator));
        break;
      case "UnaryExpression":
        if (node.operator === "!") add(node.start, node.start + 1, "", "negation-removal");
        break;
      case "Literal":
        if (typeof node.value === "number") integer(node);
        else if (typeof node.value === "boolean") add(node.start, node.end, String(!node.value), "boolean");
        else if (typeof node.value === "string" && node.value.length > 2) {
          const importPath = key === "source" && /^(Import|Export)/.test(parent.type);
          const directive = parent?.type === "ExpressionStatement" && parent.directive !== undefined;
          if (!importPath && !directive) {
            const quote = node.raw[0];
            add(node.start, node.end, `${quote}${quote}`, "string-empty");
          }
        }
        break;
      case "MemberExpression":
        if (!node.computed && node.object.type === "Identifier" && node.object.name === "Math" &&
            (node.property.name === "min" || node.property.name === "max"))
          add(node.property.start, node.property.end, node.property.name === "min" ? "max" : "min", "min-max");
        break;
      case "BreakStatement":
        add(node.start, node.start + 5, "continue", "break-continue");
        break;
      case "ContinueStatement":
        add(node.start, node.start + 8, "break", "break-continue");
        break;
      case "ReturnStatement":
        if (node.argument && !(node.argument.type === "Literal" && node.argument.value === null))
          add(node.argument.start, node.argument.end, "null", "return-null");
        break;
    }
    for (const [child, childKey] of children(node)) visit(child, node, childKey);
  };
  visit(ast, null, null);

  // Line starts, for positions as line:column (both from 1).
  const lineStarts = [0];
  for (let i = source.indexOf("\n"); i !== -1; i = source.indexOf("\n", i + 1)) lineStarts.push(i + 1);
  const position = (offset) => {
    let lo = 0;
    let hi = lineStarts.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (lineStarts[mid] <= offset) lo = mid;
      else hi = mid - 1;
    }
    return { line: lo + 1, column: offset - lineStarts[lo] + 1 };
  };

  const seen = new Set();
  const mutants = [];
  const invalid = {};
  found.sort((a, b) => a.start - b.start || a.end - b.end);
  for (const m of found) {
    const key = `${m.start}:${m.end}:${m.replacement}`;
    if (seen.has(key) || m.original === m.replacement) continue;
    seen.add(key);
    const mutated = source.slice(0, m.start) + m.replacement + source.slice(m.end);
    try {
      parse(mutated);
    } catch {
      invalid[m.operator] = (invalid[m.operator] ?? 0) + 1;
      continue;
    }
    const { line, column } = position(m.start);
    const lineText = source.slice(lineStarts[line - 1], lineStarts[line] === undefined ? source.length : lineStarts[line] - 1);
    mutants.push({ ...m, line, column, sourceLine: lineText.trim() });
  }
  return { mutants, invalid };
}

// ---------------------------------------------------------------- processes

// Runs a command in its own process group, killed whole at the timeout.
function run(command, args, { cwd, env, timeoutMs = 0 }) {
  return new Promise((resolvePromise) => {
    const started = Date.now();
    const child = spawn(command, args, { cwd, env, detached: true, stdio: ["ignore", "pipe", "pipe"] });
    running.add(child);
    let output = "";
    const keep = (chunk) => {
      output += chunk;
      if (output.length > 400_000) output = output.slice(-200_000);
    };
    child.stdout.on("data", keep);
    child.stderr.on("data", keep);
    let timedOut = false;
    const killGroup = () => {
      try {
        process.kill(-child.pid, "SIGKILL");
      } catch {}
    };
    const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; killGroup(); }, timeoutMs) : null;
    let done = false;
    const finish = (code, signal) => {
      if (done) return;
      done = true;
      if (timer) clearTimeout(timer);
      running.delete(child);
      killGroup(); // whatever the run left behind in its group
      child.stdout.destroy();
      child.stderr.destroy();
      resolvePromise({ code, signal, timedOut, ms: Date.now() - started, output });
    };
    child.on("error", (e) => { output += String(e); finish(-1, null); });
    child.on("exit", (code, signal) => setTimeout(() => finish(code, signal), 50));
  });
}
const running = new Set();

const git = (...args) => execFileSync("git", args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] }).trim();

// The names of the tests that failed, from TAP ("not ok N - name") or the
// human-readable reporter ("✖ name").
function failures(output) {
  const names = [];
  for (const m of output.matchAll(/^\s*(?:not ok \d+ - (.+)|✖ (.+?)(?: \(\d[\d.]*ms\))?)$/gm)) {
    const name = (m[1] ?? m[2]).trim();
    if (!names.includes(name) && !/^(?:failing tests:|.*\.test\.mjs)$/.test(name)) names.push(name);
  }
  return names.slice(0, 5);
}

// ---------------------------------------------------------------- working copies

class Tree {
  constructor(options, index) {
    this.index = index;
    this.dir = join(options.work, `tree-${index}`);
    this.build = join(this.dir, "build");
    this.options = options;
    this.page = join(this.build, "viewer", "aut2dot.html");
  }

  async prepare(commit, jobs) {
    const o = this.options;
    const step = async (what, command, args, cwd) => {
      const r = await run(command, args, { cwd, env: process.env });
      if (r.code !== 0) throw new Error(`tree-${this.index}: ${what} failed:\n${r.output.slice(-4000)}`);
    };
    if (!existsSync(join(this.dir, ".git"))) {
      await step("git clone", "git", ["clone", "--quiet", "--no-checkout", o.repo, this.dir], o.work);
    } else {
      await step("git fetch", "git", ["fetch", "--quiet", o.repo, "+refs/heads/*:refs/remotes/origin/*"], this.dir);
    }
    await step("git checkout", "git", ["checkout", "--quiet", "--force", "--detach", commit], this.dir);
    await step("cmake configure", "cmake", ["-S", this.dir, "-B", this.build, "-DBUILD_TESTING=ON",
      "-DAUT2DOT_VIEWER=ON", "-DAUT2DOT_BROWSER_TESTS=ON"], this.dir);
    await step("cmake build", "cmake", ["--build", this.build, `-j${jobs}`], this.dir);
    const listing = JSON.parse(execFileSync("ctest", ["--test-dir", this.build, "--show-only=json-v1"],
      { encoding: "utf8", maxBuffer: 64 << 20 }));
    const test = (name) => {
      const t = listing.tests.find((x) => x.name === name);
      if (!t) throw new Error(`tree-${this.index}: ctest has no test ${name}`);
      const property = (p) => t.properties?.find((x) => x.name === p)?.value;
      const env = { ...process.env };
      for (const kv of property("ENVIRONMENT") ?? []) {
        const at = kv.indexOf("=");
        env[kv.slice(0, at)] = kv.slice(at + 1);
      }
      return { command: t.command[0], args: t.command.slice(1), cwd: property("WORKING_DIRECTORY") ?? this.build, env };
    };
    this.unit = test("viewer_model");
    this.browser = test("viewer_browser");
    this.originals = new Map();
    for (const file of o.files) {
      const path = join(this.dir, file);
      if (!existsSync(path)) throw new Error(`tree-${this.index}: no ${file} at ${commit}`);
      this.originals.set(file, readFileSync(path, "utf8"));
    }
  }

  apply(mutant) {
    const original = this.originals.get(mutant.file);
    writeFileSync(join(this.dir, mutant.file),
      original.slice(0, mutant.start) + mutant.replacement + original.slice(mutant.end));
  }

  restore(file) {
    writeFileSync(join(this.dir, file), this.originals.get(file));
  }

  restoreAll() {
    for (const file of this.originals?.keys() ?? []) this.restore(file);
  }

  runUnit(timeoutMs) {
    return run(this.unit.command, this.unit.args, { cwd: this.unit.cwd, env: this.unit.env, timeoutMs });
  }

  // Rebuilds the page from the modules as they are now, then runs the browser tests.
  async runBrowser(timeoutMs) {
    rmSync(this.page, { force: true }); // so that the page is rebuilt whatever the timestamps say
    const built = await run("cmake", ["--build", this.build, "--target", "viewer"],
      { cwd: this.dir, env: process.env, timeoutMs: 300_000 });
    if (built.code !== 0 || !existsSync(this.page)) return { built: false, ...built };
    const r = await run(this.browser.command, this.browser.args, { cwd: this.browser.cwd, env: this.browser.env, timeoutMs });
    return { built: true, buildMs: built.ms, ...r };
  }
}

// ---------------------------------------------------------------- the run

const keyOf = (m) => `${m.file}:${m.start}:${m.end}:${m.replacement}:${m.operator}`;
const seconds = (ms) => Math.round(ms / 100) / 10;
const clock = (ms) => {
  const s = Math.round(ms / 1000);
  return `${Math.floor(s / 60)}m${String(s % 60).padStart(2, "0")}s`;
};
const short = (text, n = 40) => (text.length > n ? `${text.slice(0, n - 1)}…` : text);

function summarise(mutants, files) {
  const rows = [];
  for (const file of [...files, null]) {
    const of = mutants.filter((m) => file === null || m.file === file);
    const killed = of.filter((m) => m.result === "killed").length;
    const survived = of.filter((m) => m.result === "survived" || m.result === "unit-survived").length;
    const judged = killed + survived;
    rows.push({ file: file ?? "total", mutants: of.length, killed, survived,
      killedPercent: judged === 0 ? null : Math.round((1000 * killed) / judged) / 10 });
  }
  return rows;
}

function table(rows, columns) {
  const widths = columns.map(([title, key]) => Math.max(title.length, ...rows.map((r) => String(r[key] ?? "-").length)));
  const line = (cells) => cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  ");
  return [line(columns.map(([t]) => t)), ...rows.map((r) => line(columns.map(([, k]) => String(r[k] ?? "-"))))].join("\n");
}

async function main() {
  const o = parseArguments(process.argv.slice(2));
  mkdirSync(o.work, { recursive: true });
  const wallStart = Date.now();
  const commit = git("-C", o.repo, "rev-parse", "--verify", `${o.commit}^{commit}`);

  // The mutants, from the files as they are at the commit.
  let mutants = [];
  const operatorCounts = Object.fromEntries(OPERATORS.map((k) => [k, 0]));
  const invalidCounts = {};
  for (const file of o.files) {
    // Exactly as committed (the git() helper trims), so that offsets match the working copies.
    const source = execFileSync("git", ["-C", o.repo, "show", `${commit}:${file}`], { encoding: "utf8", maxBuffer: 64 << 20 });
    const { mutants: found, invalid } = findMutants(source);
    for (const [k, n] of Object.entries(invalid)) invalidCounts[k] = (invalidCounts[k] ?? 0) + n;
    for (const m of found) mutants.push({ file, ...m });
  }
  if (o.operators) {
    for (const name of o.operators) if (!OPERATORS.includes(name)) throw new Error(`unknown operator ${name}`);
    mutants = mutants.filter((m) => o.operators.has(m.operator));
  }
  mutants = mutants.slice(0, o.limit);
  for (const m of mutants) operatorCounts[m.operator]++;
  mutants.forEach((m, i) => { m.id = i; });

  console.log(`commit ${commit}`);
  console.log(`${mutants.length} mutants in ${o.files.join(", ")}`);
  console.log(table(OPERATORS.map((k) => ({ operator: k, mutants: operatorCounts[k], dropped: invalidCounts[k] ?? 0 })),
    [["operator", "operator"], ["mutants", "mutants"], ["dropped (did not parse)", "dropped"]]));
  if (o.list) {
    for (const m of mutants)
      console.log(`${m.file}:${m.line}:${m.column}  ${short(m.original)} -> ${m.replacement || "(deleted)"}  [${m.operator}]  | ${m.sourceLine}`);
    return;
  }

  // Earlier results of the same commit.
  if (o.resume && existsSync(o.out)) {
    const old = JSON.parse(readFileSync(o.out, "utf8"));
    if (old.commit === commit) {
      const byKey = new Map(old.mutants.map((m) => [keyOf(m), m]));
      let reused = 0;
      for (const m of mutants) {
        const before = byKey.get(keyOf(m));
        if (before?.result && before.result !== "pending") {
          for (const k of ["result", "killedBy", "timedOut", "failures", "unitMs", "browserMs", "buildMs"])
            if (before[k] !== undefined) m[k] = before[k];
          reused++;
        }
      }
      console.log(`resumed: ${reused} results reused from ${o.out}`);
    }
  }

  // The working copies, built in parallel with the cores shared between them.
  const cores = availableParallelism();
  const trees = Array.from({ length: o.workers }, (_, i) => new Tree(o, i + 1));
  let t = Date.now();
  console.log(`preparing ${o.workers} working copies in ${o.work}/tree-N ...`);
  for (let i = 0; i < trees.length; i += 4) // a few at a time: the first build of each compiles everything
    await Promise.all(trees.slice(i, i + 4).map((tree) => tree.prepare(commit, Math.max(2, Math.floor(cores / Math.min(4, trees.length))))));
  const prepareMs = Date.now() - t;
  console.log(`working copies ready in ${clock(prepareMs)}`);

  const interrupted = () => {
    for (const child of running) try { process.kill(-child.pid, "SIGKILL"); } catch {}
    for (const tree of trees) tree.restoreAll();
    console.error("interrupted: the modules are restored");
    process.exit(130);
  };
  process.on("SIGINT", interrupted);
  process.on("SIGTERM", interrupted);

  // The baseline, in every working copy at once so that the times are those
  // of a loaded machine; every copy must pass unmutated.
  t = Date.now();
  const baseUnit = await Promise.all(trees.map((tree) => tree.runUnit(0)));
  const baseBrowser = o.unitOnly ? [] : await Promise.all(trees.map((tree) => tree.runBrowser(0)));
  for (const [i, r] of [...baseUnit.entries(), ...baseBrowser.entries()]) {
    if (r.code !== 0 || r.built === false)
      throw new Error(`tree-${i + 1}: the unmutated suite fails:\n${r.output.slice(-4000)}`);
  }
  const baseline = {
    unitMs: Math.max(...baseUnit.map((r) => r.ms)),
    browserMs: o.unitOnly ? null : Math.max(...baseBrowser.map((r) => r.ms)),
  };
  // A floor keeps a short part from timing out on the machine's noise.
  const timeouts = {
    unitMs: Math.max(Math.round(o.timeoutFactor * baseline.unitMs), 15_000),
    browserMs: o.unitOnly ? null : Math.max(Math.round(o.timeoutFactor * baseline.browserMs), 30_000),
  };
  console.log(`baseline (${o.workers} at once): unit ${seconds(baseline.unitMs)} s, browser ` +
    `${o.unitOnly ? "-" : seconds(baseline.browserMs)} s; timeouts ${seconds(timeouts.unitMs)} s and ` +
    `${o.unitOnly ? "-" : seconds(timeouts.browserMs)} s`);
  const baselineWallMs = Date.now() - t;

  const stages = {};
  const report = (final) => ({
    commit, repo: o.repo, files: o.files, workers: o.workers, cores, timeoutFactor: o.timeoutFactor,
    unitOnly: o.unitOnly, started: new Date(wallStart).toISOString(), complete: final,
    wallSeconds: seconds(Date.now() - wallStart), prepareSeconds: seconds(prepareMs),
    baselineSeconds: { unit: seconds(baseline.unitMs), browser: baseline.browserMs && seconds(baseline.browserMs),
      wall: seconds(baselineWallMs) },
    timeoutSeconds: { unit: seconds(timeouts.unitMs), browser: timeouts.browserMs && seconds(timeouts.browserMs) },
    stages, operators: operatorCounts, droppedUnparsable: invalidCounts,
    summary: summarise(mutants, o.files),
    mutants: mutants.map((m) => ({ id: m.id, file: m.file, line: m.line, column: m.column, original: m.original,
      replacement: m.replacement, operator: m.operator, result: m.result ?? "pending", killedBy: m.killedBy ?? null,
      timedOut: m.timedOut ?? false, failures: m.failures ?? [], unitMs: m.unitMs, buildMs: m.buildMs,
      browserMs: m.browserMs, start: m.start, end: m.end, sourceLine: m.sourceLine })),
  });
  let lastWrite = 0;
  const save = (final = false) => {
    if (!final && Date.now() - lastWrite < 10_000) return;
    lastWrite = Date.now();
    writeFileSync(`${o.out}.tmp`, JSON.stringify(report(final), null, 1));
    renameSync(`${o.out}.tmp`, o.out);
  };

  // One stage: every mutant of `todo` through `judge` on the free trees.
  const stage = async (name, todo, judge) => {
    const began = Date.now();
    let next = 0;
    let done = 0;
    let lastPrint = 0;
    const progress = () => {
      const now = Date.now();
      if (done !== todo.length && now - lastPrint < 30_000) return;
      lastPrint = now;
      const eta = done === 0 ? "?" : clock(((now - began) / done) * (todo.length - done));
      const killed = todo.slice(0, next).filter((m) => m.result === "killed").length;
      console.log(`  ${name}: ${done}/${todo.length} done, ${killed} killed, ${clock(now - began)} elapsed, ${eta} left`);
    };
    await Promise.all(trees.map(async (tree) => {
      while (next < todo.length) {
        const m = todo[next++];
        tree.apply(m);
        try {
          await judge(tree, m);
        } finally {
          tree.restore(m.file);
        }
        done++;
        progress();
        save();
      }
    }));
    stages[name] = { mutants: todo.length, wallSeconds: seconds(Date.now() - began) };
    console.log(`${name} stage: ${todo.length} mutants in ${clock(Date.now() - began)}`);
  };

  const unitTodo = mutants.filter((m) => m.result === undefined);
  await stage("unit", unitTodo, async (tree, m) => {
    const r = await tree.runUnit(timeouts.unitMs);
    m.unitMs = r.ms;
    if (r.code !== 0 || r.timedOut) {
      Object.assign(m, { result: "killed", killedBy: "unit", timedOut: r.timedOut, failures: failures(r.output) });
    } else {
      m.result = "unit-survived";
    }
  });

  if (!o.unitOnly) {
    const browserTodo = mutants.filter((m) => m.result === "unit-survived");
    await stage("browser", browserTodo, async (tree, m) => {
      const r = await tree.runBrowser(timeouts.browserMs);
      m.buildMs = r.buildMs;
      if (!r.built) {
        Object.assign(m, { result: "killed", killedBy: "page build", timedOut: r.timedOut, failures: [] });
        return;
      }
      m.browserMs = r.ms;
      if (r.code !== 0 || r.timedOut) {
        Object.assign(m, { result: "killed", killedBy: "browser", timedOut: r.timedOut, failures: failures(r.output) });
      } else {
        m.result = "survived";
      }
    });
    // Leave each working copy's page built from the unmutated modules.
    await Promise.all(trees.map((tree) => run("cmake", ["--build", tree.build, "--target", "viewer"], { cwd: tree.dir, env: process.env })));
  }

  save(true);
  const rows = summarise(mutants, o.files);
  console.log("");
  console.log(table(rows, [["file", "file"], ["mutants", "mutants"], ["killed", "killed"], ["survived", "survived"], ["killed %", "killedPercent"]]));
  const byPart = {};
  for (const m of mutants) if (m.result === "killed") byPart[m.killedBy] = (byPart[m.killedBy] ?? 0) + 1;
  const timedOut = mutants.filter((m) => m.timedOut).length;
  console.log(`killed by: ${Object.entries(byPart).map(([k, n]) => `${k} ${n}`).join(", ") || "none"}; of them by a timeout: ${timedOut}`);
  const survivors = mutants.filter((m) => m.result === "survived" || m.result === "unit-survived");
  console.log(`\n${survivors.length} survivors${o.unitOnly ? " of the unit stage" : ""}:`);
  for (const m of survivors)
    console.log(`${m.file}:${m.line}:${m.column}  ${short(m.original)} -> ${m.replacement || "(deleted)"}  | ${m.sourceLine}`);
  console.log(`\nwall time ${clock(Date.now() - wallStart)} (working copies ${clock(prepareMs)}, ` +
    `${Object.entries(stages).map(([k, s]) => `${k} stage ${clock(s.wallSeconds * 1000)}`).join(", ")}); results in ${o.out}`);
}

main().catch((e) => {
  console.error(e.stack ?? String(e));
  process.exit(1);
});
