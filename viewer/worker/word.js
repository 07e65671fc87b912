// Ultimately periodic words, as users write them to ask whether an
// automaton accepts one: `letter; letter; ...; cycle{letter; ...}` (the
// prefix may be empty: `cycle{p0}`), the cycle repeated forever. A letter
// is a Boolean formula over the propositions p0, p1, ... (p-1 too, as the
// format has them) with, from the tightest: `!`, `&`, `^` (xor), `|`, `->`
// (to the right: a -> b -> c is a -> (b -> c)), `<->`; `true`, `false`,
// `1`, `0` and parentheses. A letter stands for every assignment that
// satisfies it. Blanks may stand between any two tokens.

/**
 * A word read: each letter as the converter's compact prefix text (which
 * sat.js reads) and as written.
 * @typedef {{ prefix: string[], cycle: string[], written: { prefix: string[], cycle: string[] } }} Word
 */

/** Where a word cannot be read: the column (from 1, in characters) and what was expected there. */
export class WordError extends Error {
  constructor(/** @type {number} */ column, /** @type {string} */ expected) {
    super(`column ${column}: expected ${expected}`);
    this.column = column;
    this.expected = expected;
  }
}

const OPERAND = "a letter: a proposition (p0, p1, …), true, false, 1, 0, ! or (";
// Parentheses nested deeper than this are refused rather than read by a
// deep recursion.
const MAX_NESTING = 1000;

// The tokens of `text`: { kind, text, at (index), column (from 1, in
// characters) }; blanks between them dropped. A character that starts no
// token is a token of kind "bad".
function tokens(/** @type {string} */ text) {
  const out = [];
  const pattern = /\s+|(<->|->|cycle\b|true\b|false\b|p-?\d+\b|[01](?![\w])|[!&^|(){};])|([A-Za-z_]\w*)|(.)/gsuy;
  let column = 1;
  for (let m; (m = pattern.exec(text)) !== null;) {
    const [all, symbol, name, bad] = m;
    if (symbol !== undefined) out.push({ kind: symbol.startsWith("p") && symbol !== "p" ? "p" : symbol, text: symbol, column });
    else if (name !== undefined) out.push({ kind: "name", text: name, column });
    else if (bad !== undefined) out.push({ kind: "bad", text: bad, column });
    column += [...all].length;
  }
  out.push({ kind: "end", text: "", column });
  return out;
}

// Reads `text` as a word. Throws a WordError for anything else.
/** @returns {Word} */
export function readWord(/** @type {string} */ text) {
  const list = tokens(text);
  let k = 0;
  const peek = () => list[k];
  const fail = (expected) => {
    const t = peek();
    if (t.kind === "name") throw new WordError(t.column, `a proposition p0, p1, …, not the unknown name ${t.text}`);
    if (t.kind === "bad") throw new WordError(t.column, `${expected}, not '${t.text}'`);
    throw new WordError(t.column, t.kind === "end" ? `${expected}, not the end of the word` : `${expected}, not '${t.text}'`);
  };
  const take = (kind, expected) => {
    if (peek().kind !== kind) fail(expected);
    return list[k++];
  };

  // A letter, by precedence climbing: each level reads the tighter one.
  const binary = (next, operator, prefix) => (depth) => {
    let x = next(depth);
    while (peek().kind === operator) {
      k++;
      x = prefix(x, next(depth));
    }
    return x;
  };
  const atom = (depth) => {
    const t = peek();
    if (t.kind === "!") {
      k++;
      return `!${atom(depth)}`;
    }
    if (t.kind === "(") {
      if (depth >= MAX_NESTING) throw new WordError(t.column, `at most ${MAX_NESTING} nested parentheses`);
      k++;
      const x = iff(depth + 1);
      take(")", "an operator or ')'");
      return x;
    }
    k++;
    if (t.kind === "true" || (t.kind === "1")) return "t";
    if (t.kind === "false" || (t.kind === "0")) return "f";
    if (t.kind === "p") {
      const number = Number(t.text.slice(1));
      if (number < -2147483648 || number > 2147483647) {
        k--;
        throw new WordError(t.column, "a proposition number in the 32-bit signed range");
      }
      return `p${number}`;
    }
    k--;
    return fail(OPERAND);
  };
  const and = binary(atom, "&", (x, y) => `&${x}${y}`);
  const xor = binary(and, "^", (x, y) => `!e${x}${y}`);
  const or = binary(xor, "|", (x, y) => `|${x}${y}`);
  const implies = (depth) => {
    const x = or(depth);
    if (peek().kind !== "->") return x;
    k++;
    return `i${x}${implies(depth)}`;
  };
  const iff = binary(implies, "<->", (x, y) => `e${x}${y}`);

  // One letter, and the text it was written with.
  const letter = (written) => {
    const from = peek().column;
    const compact = iff(0);
    written.push([...text].slice(from - 1, peek().column - 1).join("").trim());
    return compact;
  };
  const word = { prefix: [], cycle: [], written: { prefix: [], cycle: [] } };
  while (peek().kind !== "cycle") {
    if (peek().kind === "end") fail("a letter, or cycle{…} for the word's cycle");
    word.prefix.push(letter(word.written.prefix));
    take(";", "an operator or ';' after the letter");
    if (peek().kind === "end") fail("the next letter, or cycle{…} for the word's cycle");
  }
  k++;
  take("{", "'{' after cycle");
  for (;;) {
    word.cycle.push(letter(word.written.cycle));
    if (peek().kind === "}") break;
    take(";", "an operator, ';' or '}'");
  }
  k++;
  take("end", "the end of the word after the cycle's '}'");
  return word;
}

// A letter that is one assignment, as a common word writes it: the
// propositions true and false in `assignment` (a Map from number to
// boolean), ascending, as a conjunction of literals (`p0 & !p2`); `true`
// when it names none.
export function assignmentLetter(/** @type {Map<number, boolean>} */ assignment) {
  const numbers = [...assignment.keys()].sort((a, b) => a - b);
  if (numbers.length === 0) return "true";
  return numbers.map((n) => (assignment.get(n) ? `p${n}` : `!p${n}`)).join(" & ");
}

// A word in the syntax readWord reads, from its letters as written.
export const writeWord = (/** @type {string[]} */ prefix, /** @type {string[]} */ cycle) =>
  `${prefix.map((l) => `${l}; `).join("")}cycle{${cycle.join("; ")}}`;
