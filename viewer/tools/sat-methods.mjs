// What each of satisfiability's ways of deciding a label (METHODS in
// worker/sat.js) decides that the others do not, and what it saves: on the
// labels of the real automata in cpp-tests/corpus and on seeded random
// families, each family decided with every method, with each method alone,
// and with all but one, at the default limits, timed as the best of three
// runs. Prints a table for docs/hacking.md.
//   node tools/sat-methods.mjs
import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { METHODS, satisfy } from "../worker/sat.js";
import { pigeonhole, randomLabel } from "../node-tests/formulas.mjs";
import { seeded } from "../node-tests/random.mjs";

const corpus = fileURLToPath(new URL("../../cpp-tests/corpus", import.meta.url));
const corpusLabels = new Set();
for (const name of readdirSync(corpus).filter((f) => f.endsWith(".dot"))) {
  for (const m of readFileSync(`${corpus}/${name}`, "utf8").matchAll(/->\d+\[label="([^"]*)"\]/g)) corpusLabels.add(m[1]);
}

const random = seeded(7);
const numbers = (n) => Array.from({ length: n }, (_, i) => i);
const chain = (op, items) => op.repeat(items.length - 1) + items.join("");
const literal = (n) => `${random.chance(0.5) ? "!" : ""}p${random.below(n)}`;
const families = {
  "the corpus's labels": [...corpusLabels],
  "small random trees (1-10 propositions, 1-24 operands)": Array.from({ length: 2000 }, () =>
    randomLabel(random, numbers(1 + random.below(10)), 1 + random.below(24))),
  "large random trees (11-16 propositions, 60-200 operands)": Array.from({ length: 300 }, () =>
    randomLabel(random, numbers(11 + random.below(6)), 60 + random.below(141))),
  "sums of products (20 propositions, 4-40 products of 3-8 literals)": Array.from({ length: 300 }, () =>
    chain("|", Array.from({ length: 4 + random.below(37) }, () =>
      chain("&", Array.from({ length: 3 + random.below(6) }, () => literal(20)))))),
  "random 3-literal clauses near the threshold (30-45 propositions)": Array.from({ length: 40 }, () => {
    const n = 30 + random.below(16);
    return chain("&", Array.from({ length: Math.round(n * 4.26) }, () => `||${literal(n)}${literal(n)}${literal(n)}`));
  }),
  "parity against a reordered parity (20-60 propositions)": Array.from({ length: 20 }, () => {
    const ps = numbers(20 + random.below(41)).map((i) => `p${i}`);
    const shuffled = [...ps].sort(() => random.next() - 0.5);
    return `!e${chain("e", ps)}${chain("e", shuffled)}`;
  }),
  "pigeonholes (n+1 in n, n = 4-7)": [4, 5, 6, 7].map((n) => pigeonhole(n + 1, n)),
};

// How many of `labels` the methods decide, and the time they take (the
// best of three runs, after a first one that lets the engine compile).
function decide(labels, methods, runs = 3) {
  let decided = null;
  let best = Infinity;
  for (let run = 0; run <= runs; run++) {
    const start = performance.now();
    const answers = labels.map((label) => satisfy(label, { methods }).status !== "undecided");
    if (run > 0) best = Math.min(best, performance.now() - start);
    decided = answers;
  }
  return { decided, ms: best };
}

const rows = [];
for (const [family, labels] of Object.entries(families)) {
  const all = decide(labels, METHODS);
  const row = { family, labels: labels.length, decided: all.decided.filter(Boolean).length, ms: all.ms, methods: {} };
  for (const method of METHODS) {
    const alone = decide(labels, [method], 0);
    const without = decide(labels, METHODS.filter((m) => m !== method));
    row.methods[method] = {
      alone: alone.decided.filter(Boolean).length,
      // Decided with it, not without it.
      only: without.decided.filter((d, i) => all.decided[i] && !d).length,
      withoutMs: without.ms,
    };
  }
  rows.push(row);
}

const ms = (t) => (t < 10 ? t.toFixed(1) : Math.round(t).toLocaleString("en"));
console.log(`| labels | decided (all methods, ms) | ${METHODS.map((m) => `${m}: alone / only it / ms without it`).join(" | ")} |`);
console.log(`|---|---|${METHODS.map(() => "---").join("|")}|`);
for (const row of rows) {
  const cells = METHODS.map((m) => {
    const r = row.methods[m];
    return `${r.alone} / ${r.only} / ${ms(r.withoutMs)}`;
  });
  console.log(`| ${row.family}: ${row.labels} | ${row.decided} (${ms(row.ms)}) | ${cells.join(" | ")} |`);
}
