import { test } from "node:test";
import assert from "node:assert/strict";

import { readable } from "../worker/readable.js";
import { compile, propositions, randomLabel } from "./formulas.mjs";
import { seeded } from "./random.mjs";

test("readable writes labels in infix with the parentheses they need and no others", () => {
  const rows = [
    ["&p0!p1", "p0 ∧ ¬p1"],
    ["|&p0p1!p2", "p0 ∧ p1 ∨ ¬p2"],
    ["&|p0p1p2", "(p0 ∨ p1) ∧ p2"],
    ["ip0ip1p2", "p0 → (p1 → p2)"],
    ["iip0p1p2", "(p0 → p1) → p2"],
    ["!&p0p1", "¬(p0 ∧ p1)"],
    ["ep0|p1t", "p0 ↔ p1 ∨ true"],
    ["&&p0p1p2", "p0 ∧ p1 ∧ p2"],
    ["&p0&p1p2", "p0 ∧ p1 ∧ p2"],
    ["|p0&p1p2", "p0 ∨ p1 ∧ p2"],
    ["&p0ip1p2", "p0 ∧ (p1 → p2)"],
    ["ep0ep1p2", "p0 ↔ (p1 ↔ p2)"],
    ["eip0p1p2", "(p0 → p1) ↔ p2"],
    ["i!p0!!p1", "¬p0 → ¬¬p1"],
    ["!ep0p1", "¬(p0 ↔ p1)"],
    ["&&&&&!p0!p1!p2!p3!p4!p5", "¬p0 ∧ ¬p1 ∧ ¬p2 ∧ ¬p3 ∧ ¬p4 ∧ ¬p5"],
    ["t", "true"],
    ["f", "false"],
    ["!f", "¬false"],
    ["p-2147483648", "p-2147483648"],
    ["&p12p0", "p12 ∧ p0"],
  ];
  for (const [label, infix] of rows) assert.equal(readable(label), infix, label);
  // Nesting of any depth.
  const deep = 100000;
  assert.equal(readable(`${"!".repeat(deep)}p0`), `${"¬".repeat(deep)}p0`);
  let nested = "p0 → p0";
  for (let k = 1; k < deep; k++) nested = `(${nested}) → p0`;
  assert.equal(readable(`${"i".repeat(deep)}${"p0".repeat(deep + 1)}`), nested);
  for (const label of ["", "&p0", "p", "x", "p0p1", "tt", "p2147483648"]) assert.throws(() => readable(label), SyntaxError, label);
  // Read as satisfiability reads a label: blanks between tokens, as the
  // input has them, and numbers as "%d" reads them.
  assert.equal(readable("& p0 ! p+01"), "p0 ∧ ¬p1");
});

// The readable notation read back, independently: ¬ before ∧ before ∨
// before → and ↔, which never stand next to each other unparenthesised.
function infixValue(text, value) {
  const tokens = text.match(/\(|\)|¬|∧|∨|→|↔|true|false|p-?\d+/g);
  assert.equal(tokens.join(""), text.replace(/ /g, ""), `${text}: unknown tokens`);
  let at = 0;
  const arrow = () => {
    const x = or();
    if (tokens[at] !== "→" && tokens[at] !== "↔") return x;
    const op = tokens[at++];
    const y = or();
    assert.ok(tokens[at] !== "→" && tokens[at] !== "↔", `${text}: arrows side by side`);
    return op === "→" ? !x || y : x === y;
  };
  const or = () => {
    let x = and();
    while (tokens[at] === "∨") {
      at++;
      x = and() || x;
    }
    return x;
  };
  const and = () => {
    let x = unary();
    while (tokens[at] === "∧") {
      at++;
      x = unary() && x;
    }
    return x;
  };
  const unary = () => {
    const t = tokens[at++];
    if (t === "¬") return !unary();
    if (t === "(") {
      const x = arrow();
      assert.equal(tokens[at++], ")", text);
      return x;
    }
    if (t === "true") return true;
    if (t === "false") return false;
    return value(Number(t.slice(1)));
  };
  const result = arrow();
  assert.equal(at, tokens.length, text);
  return result;
}

test("readable labels mean what the converter's do, on seeded random labels", () => {
  const random = seeded(43);
  for (let round = 0; round < 3000; round++) {
    const numbers = [0, 1, 2, 3, -1, 7].slice(0, 1 + random.below(6));
    const label = randomLabel(random, numbers, 1 + random.below(16));
    const infix = readable(label);
    const occurring = propositions(label);
    const prefix = compile(label);
    for (let row = 0; row < 2 ** occurring.length; row++) {
      const values = new Map(occurring.map((n, j) => [n, ((row >> j) & 1) === 1]));
      assert.equal(infixValue(infix, (n) => values.get(n)), prefix((n) => values.get(n)), `${label} as ${infix}`);
    }
  }
});
