// The unit tests' seeded random numbers and random automata, written as the
// converter's DOT, so that every run checks the same cases.

// mulberry32: a small generator with a full 32-bit period.
export function seeded(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { next, below: (n) => Math.floor(next() * n), chance: (p) => next() < p };
}

// The DOT the converter writes for `records` ({ number, filled, tags,
// edges: [{ target, label }] }), in order.
export function writeDot(records) {
  let dot = "digraph g {\n";
  for (const r of records) {
    const tags = r.tags.length === 0 ? "" : `\\n${r.tags.join(",")}`;
    dot += `${r.number}[${r.filled ? "style=filled," : ""}label="${r.number}${tags}"];\n`;
    for (const e of r.edges) dot += `${r.number}->${e.target}[label="${e.label}"];\n`;
  }
  return dot + "}\n";
}

// A random automaton of up to `maxStates` state numbers: some numbers have
// two records, some are only targets, some are large. `label(random)` makes
// each transition's label.
export function randomRecords(random, { maxStates, maxTags = 3, label = () => "t", edgeChance = 0.3 }) {
  const states = 1 + random.below(maxStates);
  const pool = [];
  for (let i = 0; i < states; i++) pool.push(random.chance(0.2) ? 4294967295 - random.below(1000) : random.below(2 * states));
  const numbers = [...new Set(pool)];
  const records = [];
  for (const number of numbers) {
    const copies = random.chance(0.15) ? 2 : random.chance(0.15) ? 0 : 1;
    for (let c = 0; c < copies; c++) {
      const tags = [];
      for (let t = random.below(maxTags + 1); t > 0; t--) tags.push(random.below(maxTags + 1));
      const edges = [];
      for (const target of numbers) {
        while (random.chance(edgeChance)) edges.push({ target, label: label(random) });
      }
      records.push({ number, filled: random.chance(0.3), tags, edges });
    }
  }
  // Records in any order, as the input may give them.
  for (let i = records.length - 1; i > 0; i--) {
    const j = random.below(i + 1);
    [records[i], records[j]] = [records[j], records[i]];
  }
  return records;
}

// A seeded random automaton: `states` states, state 0 filled, `transitions`
// transitions to random targets, labelled with one proposition each.
export function randomAutomaton(states, transitions, seed = 1) {
  const random = seeded(seed);
  const out = Array.from({ length: states }, () => []);
  for (let e = 0; e < transitions; e++) out[e % states].push(`${random.below(states)} p${random.below(4)}`);
  let text = `${states} 0\n`;
  for (let s = 0; s < states; s++) text += `${s} ${s === 0 ? 1 : 0} -1 ${out[s].join(" ")} -1\n`;
  return text;
}
