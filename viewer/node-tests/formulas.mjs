// Labels for the unit tests: random formula trees, and a plain evaluator
// that shares nothing with sat.js.

// `label` (compact or input form) as a function of `value(number)`: read
// once, for labels evaluated under many assignments. Recursive: for the
// tests' small labels only.
export function compile(label) {
  let at = 0;
  const blanks = () => {
    while (/\s/.test(label[at] ?? "")) at++;
  };
  const formula = () => {
    blanks();
    const c = label[at++];
    switch (c) {
      case "t": return () => true;
      case "f": return () => false;
      case "!": { const x = formula(); return (v) => !x(v); }
      case "&": { const x = formula(); const y = formula(); return (v) => x(v) && y(v); }
      case "|": { const x = formula(); const y = formula(); return (v) => x(v) || y(v); }
      case "i": { const x = formula(); const y = formula(); return (v) => !x(v) || y(v); }
      case "e": { const x = formula(); const y = formula(); return (v) => x(v) === y(v); }
      case "p": {
        blanks();
        const m = /^[+-]?\d+/.exec(label.slice(at));
        at += m[0].length;
        const n = Number(m[0]) || 0;
        return (v) => v(n);
      }
      default: throw new Error(`bad label ${label}`);
    }
  };
  const result = formula();
  blanks();
  if (at !== label.length) throw new Error(`bad label ${label}`);
  return result;
}

// The value of `label` under `value(number)`.
export const evaluate = (label, value) => compile(label)(value);

// The distinct proposition numbers of a label.
export function propositions(label) {
  return [...new Set([...label.matchAll(/p\s*([+-]?\d+)/g)].map((m) => Number(m[1]) || 0))];
}

// A random formula of about `size` operands over `numbers`, in the compact
// form or (with `spaced`) in the input's form: blanks and non-canonical
// numbers.
export function randomLabel(random, numbers, size, spaced = false) {
  const gap = () => (spaced ? [" ", "\t", "\n", "  ", ""][random.below(5)] : "");
  const atom = () => {
    const r = random.below(10);
    if (r === 0) return "t";
    if (r === 1) return "f";
    const n = numbers[random.below(numbers.length)];
    if (!spaced) return `p${n}`;
    const written = n === 0 ? ["0", "-0", "+0", "000"][random.below(4)] : n > 0 && random.chance(0.3) ? `+00${n}` : `${n}`;
    return `p${gap()}${written}`;
  };
  const tree = (size) => {
    if (size <= 1) return atom();
    if (random.below(5) === 0) return `!${gap()}${tree(size - 1)}`;
    const left = 1 + random.below(size - 1);
    return `${"&|ie"[random.below(4)]}${gap()}${tree(left)}${gap()}${tree(size - left)}`;
  };
  return tree(size);
}

// The pigeonhole formula: `pigeons` pigeons in `holes` holes, one each, no
// two in one hole (unsatisfiable when pigeons > holes, hard for resolution:
// 11 in 10 is past the solver's default limits).
export function pigeonhole(pigeons, holes) {
  const p = (i, j) => `p${i * holes + j}`;
  const all = (items, op) => items.slice(1).reduce((formula, item) => `${op}${formula}${item}`, items[0]);
  const parts = [];
  for (let i = 0; i < pigeons; i++) parts.push(all([...Array(holes).keys()].map((j) => p(i, j)), "|"));
  for (let j = 0; j < holes; j++) {
    for (let i = 0; i < pigeons; i++) for (let k = i + 1; k < pigeons; k++) parts.push(`!&${p(i, j)}${p(k, j)}`);
  }
  return all(parts, "&");
}
