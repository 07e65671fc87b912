// Transition labels as people read them: the converter's prefix text
// (`&&p0!p1p2`) in infix, in the notation of the lasso's listing (`p0 ∧ ¬p1
// ∧ p2`). ¬ binds tightest, then ∧, then ∨, then → and ↔; a binary operator
// has one space on each side, ¬ none; parentheses only where they are
// needed: an ∨ (or weaker) operand of ∧, a binary operand of ¬, an operand
// of → or ↔ that is itself → or ↔ (neither is taken to associate). Read
// by the labels' one reader, without recursion, so a label nested any deep
// costs memory, not stack.

import { readLabel } from "./label-reader.js";

// Binding strength: what an operand weaker than its operator needs
// parentheses for.
const ATOM = 5;
const NOT = 4;
const AND = 3;
const OR = 2;
const ARROW = 1;
// The binary operators by their character code in the prefix text (& | i e).
const BINARY = { 38: [" ∧ ", AND], 124: [" ∨ ", OR], 105: [" → ", ARROW], 101: [" ↔ ", ARROW] };

/** @typedef {{ text: string, strength: number }} Part */

const wrap = (/** @type {Part} */ part, /** @type {boolean} */ needed) => (needed ? `(${part.text})` : part.text);

// The infix text as one more reading of the label (label-reader.js): each
// value the number of its part.
class InfixAlgebra {
  constructor() {
    /** @type {Part[]} */
    this.parts = [{ text: "true", strength: ATOM }, { text: "false", strength: ATOM }];
    this.TRUE = 0;
    this.FALSE = 1;
  }

  add(/** @type {Part} */ part) {
    return this.parts.push(part) - 1;
  }

  proposition(/** @type {number} */ number) {
    return this.add({ text: `p${number}`, strength: ATOM });
  }

  not(/** @type {number} */ x) {
    const part = this.parts[x];
    return this.add({ text: `¬${wrap(part, part.strength < NOT)}`, strength: NOT });
  }

  combine(/** @type {number} */ op, /** @type {number} */ x, /** @type {number} */ y) {
    const [symbol, strength] = BINARY[op];
    const needed = (/** @type {Part} */ part) => part.strength < strength || (strength === ARROW && part.strength === ARROW);
    const [first, second] = [this.parts[x], this.parts[y]];
    return this.add({ text: `${wrap(first, needed(first))}${symbol}${wrap(second, needed(second))}`, strength });
  }
}

// `label`, the converter's compact text of a formula (or the input's form,
// with blanks and signed numbers), in infix. Throws a SyntaxError for
// anything else.
export function readable(/** @type {string} */ label) {
  const algebra = new InfixAlgebra();
  return algebra.parts[readLabel(label, algebra)].text;
}
