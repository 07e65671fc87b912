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

// The tokens of `text`: { kind, text, at (index), column (from 1, in
// characters) }; blanks between them dropped. A character that starts no
// token is a token of kind "bad".
function tokens(/** @type {string} */ text) {
  const out = [];
  const pattern = /\s+|(<->|->|cycle\b|true\b|false\b|p-?\d+\b|[01](?![\w])|[!&^|(){};])|([A-Za-z_]\w*)|(.)/gsuy;
  let column = 1;
  for (let m; (m = pattern.exec(text)) !== null;) {
    const [all, symbol, name, bad] = m;
    const at = m.index;
    if (symbol !== undefined) out.push({ kind: symbol.startsWith("p") && symbol !== "p" ? "p" : symbol, text: symbol, at, column });
    else if (name !== undefined) out.push({ kind: "name", text: name, at, column });
    else if (bad !== undefined) out.push({ kind: "bad", text: bad, at, column });
    column += all.length === 1 ? 1 : [...all].length;
  }
  out.push({ kind: "end", text: "", at: text.length, column });
  return out;
}

// The binary operators, from the loosest: their precedence, whether they
// group to the right, and the prefix text they make of their operands.
const BINARY = {
  "<->": { precedence: 1, right: false, write: (x, y) => `e${x}${y}` },
  "->": { precedence: 2, right: true, write: (x, y) => `i${x}${y}` },
  "|": { precedence: 3, right: false, write: (x, y) => `|${x}${y}` },
  "^": { precedence: 4, right: false, write: (x, y) => `!e${x}${y}` },
  "&": { precedence: 5, right: false, write: (x, y) => `&${x}${y}` },
};

// Reads `text` as a word. Throws a WordError for anything else.
/** @returns {Word} */
export function readWord(/** @type {string} */ text) {
  const list = tokens(text);
  let k = 0;
  const peek = () => list[k];
  // What was expected at the token next, and it was not there. An unknown
  // name where a letter's operand goes is said to be one.
  const fail = (expected) => {
    const t = peek();
    if (t.kind === "name" && expected === OPERAND) throw new WordError(t.column, `a proposition p0, p1, …, not the unknown name ${t.text}`);
    throw new WordError(t.column, t.kind === "end" ? `${expected}, not the end of the word` : `${expected}, not '${t.text}'`);
  };
  const take = (kind, expected) => {
    if (peek().kind !== kind) fail(expected);
    return list[k++];
  };

  // One letter, in the prefix text sat.js reads, by operator precedence
  // with explicit stacks (a word of any depth is read without recursion):
  // the operands read, and the operators waiting for their right operand,
  // "!" and "(" among them.
  const letter = () => {
    /** @type {string[]} */
    const operands = [];
    /** @type {string[]} */
    const operators = [];
    let open = 0;
    const reduce = () => {
      const y = /** @type {string} */ (operands.pop());
      const x = /** @type {string} */ (operands.pop());
      operands.push(BINARY[/** @type {string} */ (operators.pop())].write(x, y));
    };
    // An operand is complete: the negations before it apply.
    const negate = () => {
      while (operators.at(-1) === "!") {
        operators.pop();
        operands.push(`!${operands.pop()}`);
      }
    };
    for (;;) {
      // An operand.
      const t = peek();
      if (t.kind === "!" || t.kind === "(") {
        k++;
        operators.push(t.kind);
        if (t.kind === "(") open++;
        continue;
      }
      if (t.kind === "true" || t.kind === "1") operands.push("t");
      else if (t.kind === "false" || t.kind === "0") operands.push("f");
      else if (t.kind === "p") {
        const number = Number(t.text.slice(1));
        if (number < -2147483648 || number > 2147483647) throw new WordError(t.column, "a proposition number in the 32-bit signed range");
        operands.push(`p${number}`);
      } else {
        fail(OPERAND);
      }
      k++;
      negate();
      // Then an operator, or the ends of parentheses.
      for (;;) {
        const kind = peek().kind;
        if (kind === ")" && open > 0) {
          k++;
          while (operators.at(-1) !== "(") reduce();
          operators.pop();
          open--;
          negate();
          continue;
        }
        const binary = BINARY[kind];
        if (binary === undefined) {
          if (open > 0) fail("an operator or ')'");
          while (operators.length > 0) reduce();
          return /** @type {string} */ (operands.pop());
        }
        k++;
        for (;;) {
          const top = BINARY[operators.at(-1) ?? ""];
          if (top === undefined || top.precedence < binary.precedence || (top.precedence === binary.precedence && binary.right)) break;
          reduce();
        }
        operators.push(kind);
        break;
      }
    }
  };

  // One letter, and the text it was written with.
  const read = (/** @type {string[]} */ written) => {
    const from = peek().at;
    const compact = letter();
    written.push(text.slice(from, peek().at).trim());
    return compact;
  };
  const word = { prefix: [], cycle: [], written: { prefix: [], cycle: [] } };
  while (peek().kind !== "cycle") {
    if (peek().kind === "end") fail("a letter, or cycle{…} for the word's cycle");
    word.prefix.push(read(word.written.prefix));
    take(";", "an operator or ';' after the letter");
    if (peek().kind === "end") fail("the next letter, or cycle{…} for the word's cycle");
  }
  k++;
  take("{", "'{' after cycle");
  for (;;) {
    word.cycle.push(read(word.written.cycle));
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
