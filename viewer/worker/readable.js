// Transition labels as people read them: the converter's prefix text
// (`&&p0!p1p2`) in infix, in the notation of the lasso's listing (`p0 ∧ ¬p1
// ∧ p2`). ¬ binds tightest, then ∧, then ∨, then → and ↔; a binary operator
// has one space on each side, ¬ none; parentheses only where they are
// needed: an ∨ (or weaker) operand of ∧, a binary operand of ¬, an operand
// of → or ↔ that is itself → or ↔ (neither is taken to associate). Read
// without recursion, so a label nested any deep costs memory, not stack.

// Binding strength: what an operand weaker than its operator needs
// parentheses for.
const ATOM = 5;
const NOT = 4;
const AND = 3;
const OR = 2;
const ARROW = 1;
const BINARY = { "&": [" ∧ ", AND], "|": [" ∨ ", OR], i: [" → ", ARROW], e: [" ↔ ", ARROW] };

/** @typedef {{ text: string, strength: number }} Part */

const wrap = (/** @type {Part} */ part, /** @type {boolean} */ needed) => (needed ? `(${part.text})` : part.text);

// `label`, the converter's compact text of a formula, in infix. Throws a
// SyntaxError for anything else.
export function readable(/** @type {string} */ label) {
  const fail = () => {
    throw new SyntaxError(`not a compact formula: ${JSON.stringify(label.slice(0, 40))}`);
  };
  /** @type {string[]} the operators still waiting for operands */
  const ops = [];
  /** @type {(Part | null)[]} the first operand of each, once read */
  const firsts = [];
  let at = 0;
  for (;;) {
    const c = label[at++];
    /** @type {Part} */
    let value;
    if (c === "t") value = { text: "true", strength: ATOM };
    else if (c === "f") value = { text: "false", strength: ATOM };
    else if (c === "p") {
      const number = /^-?\d+/.exec(label.slice(at, at + 12));
      if (number === null) fail();
      at += number[0].length;
      value = { text: `p${number[0]}`, strength: ATOM };
    } else if (c === "!" || c in BINARY) {
      ops.push(c);
      firsts.push(null);
      continue;
    } else {
      fail();
    }
    // A complete operand: it finishes every operator it completes.
    for (;;) {
      if (ops.length === 0) {
        if (at !== label.length) fail();
        return value.text;
      }
      const op = ops[ops.length - 1];
      if (op === "!") {
        ops.pop();
        firsts.pop();
        value = { text: `¬${wrap(value, value.strength < NOT)}`, strength: NOT };
      } else if (firsts[firsts.length - 1] === null) {
        firsts[firsts.length - 1] = value;
        break;
      } else {
        ops.pop();
        const first = firsts.pop();
        const [symbol, strength] = BINARY[op];
        const needed = (/** @type {Part} */ part) => part.strength < strength || (strength === ARROW && part.strength === ARROW);
        value = { text: `${wrap(first, needed(first))}${symbol}${wrap(value, needed(value))}`, strength };
      }
    }
  }
}
