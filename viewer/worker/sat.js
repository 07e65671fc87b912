// Exact satisfiability of a transition label, with one satisfying
// assignment, for the acceptance reading: a transition whose label no
// assignment satisfies can never be taken.
//
// Labels are read by label-reader.js, without recursion. A label over at
// most five propositions (most of them) is decided by its truth table,
// all 32 assignments at once in the bits of one integer, straight from its
// text (truth-table.js). Any other is read into a circuit of two-input AND
// and XOR gates (circuit.js), and a decision diagram of limited size
// decides it (diagram.js), or, past its limit, a small CDCL solver decides
// the circuit's Tseitin clauses (solver.js). Past a limit on the gates or
// on the solver's work the answer is "undecided", never a guess.

import { circuitLimit, cone, Circuit, FALSE, TooLarge, TRUE } from "./circuit.js";
import { BDD_FULL, BDD_MAX_INPUTS, decideByDiagram } from "./diagram.js";
import { readLabel } from "./label-reader.js";
import { decideBySearch } from "./solver.js";
import { rowsOf, TableAlgebra, TooManyPropositions } from "./truth-table.js";

// The ways of deciding a label, tried in this order; a label goes on to the
// next when one cannot decide it (docs/hacking.md says what each decides
// that the others do not).
export const METHODS = Object.freeze([
  "text table", // all 32 assignments at once, straight from the text: at most five propositions
  "diagram", // a decision diagram of limited size
  "search", // the CDCL solver on the circuit's clauses
]);

const DEFAULT_LIMITS = {
  methods: METHODS, // those to try, in METHODS' order
  gates: 2_000_000, // variables of the circuit: beyond this, "label too large"
  bddNodes: 100_000, // decision diagram nodes: beyond this, the next method
  conflicts: 100_000, // the solver's conflicts: beyond this, "search too long"
  visits: 30_000_000, // clauses the solver looks at (about a second's work): beyond this, too
  // The solver's tuning, which changes its path but never its answer: the
  // conflicts before the first restart (later ones follow the Luby
  // sequence), and the activity at which all activities are scaled down.
  restartBase: 100,
  activityLimit: 1e100,
};

// Whether some assignment of the propositions satisfies `label`:
// { status: "sat" | "unsat" | "undecided", assignment: a Map from
// proposition number to boolean for "sat" (the propositions the label
// depends on, and, when its own truth table decides a label of at most
// five, every one it names; any other is free), reason: why, for
// "undecided" }.
// `limits` overrides DEFAULT_LIMITS. Throws a SyntaxError for text that is
// not a formula. Blanks may stand between tokens and around the label, as
// in the input (the converter's DOT has none).
export function satisfy(label, limits = {}) {
  const options = { ...DEFAULT_LIMITS, ...limits };
  const { methods, gates, bddNodes } = options;
  if (methods.includes("text table")) {
    // Most labels are small: their truth table, read straight from the text.
    const table = new TableAlgebra();
    try {
      const bits = readLabel(label, table) & rowsOf(table.numbers.length);
      const assignment = new Map();
      if (bits === 0) return { status: "unsat", assignment };
      const row = 31 - Math.clz32(bits & -bits);
      table.numbers.forEach((number, j) => assignment.set(number, ((row >>> j) & 1) === 1));
      return { status: "sat", assignment };
    } catch (error) {
      if (!(error instanceof TooManyPropositions)) throw error;
    }
  }
  const circuit = new Circuit(circuitLimit(gates));
  let root;
  try {
    root = readLabel(label, circuit);
  } catch (error) {
    if (!(error instanceof TooLarge)) throw error;
    return { status: "undecided", assignment: new Map(), reason: "label too large" };
  }
  if (root === TRUE) return { status: "sat", assignment: new Map() };
  if (root === FALSE) return { status: "unsat", assignment: new Map() };
  const used = cone(circuit, root);
  const inputs = [];
  const numbers = [];
  for (const [number, v] of circuit.propositions) {
    if (used[v]) {
      inputs.push(v);
      numbers.push(number);
    }
  }
  const assignment = new Map();
  if (methods.includes("diagram") && inputs.length <= BDD_MAX_INPUTS) {
    try {
      const path = decideByDiagram(circuit, root, used, inputs, bddNodes);
      if (path === null) return { status: "unsat", assignment };
      for (const [j, value] of path) assignment.set(numbers[j], value);
      return { status: "sat", assignment };
    } catch (error) {
      if (error !== BDD_FULL) throw error;
    }
  }
  if (!methods.includes("search")) return { status: "undecided", assignment, reason: "no method given decides it" };
  const { status, value } = decideBySearch(circuit, root, used, options);
  if (status === "undecided") return { status, assignment, reason: "search too long" };
  if (status === "sat") numbers.forEach((number, j) => assignment.set(number, value(inputs[j])));
  return { status, assignment };
}

// An assignment as text, propositions in ascending order: "p0 ∧ ¬p3", or
// "true" when it constrains nothing.
export function formatAssignment(assignment) {
  const numbers = [...assignment.keys()].sort((a, b) => a - b);
  if (numbers.length === 0) return "true";
  return numbers.map((n) => (assignment.get(n) ? `p${n}` : `¬p${n}`)).join(" ∧ ");
}
