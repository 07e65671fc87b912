// The questions the comparison worker answers, declared once: the replies
// that answer each, its budget (a search: a word's check or the common
// word's, which a new input or Cancel stops), the element its progress is
// shown in, and the view that draws its answer. The page's bookkeeping
// (page/comparison.js, page/state.js's isCurrent) and the searches' budgets
// are read from here.

/** @typedef {import("./protocol.js").CompareQuestion} CompareQuestion */

/**
 * @type {Record<CompareQuestion, { replies: string[], budgetMs?: number, progress?: string, view?: "run" | "differences" }>}
 */
export const QUESTIONS = {
  word: { replies: ["word", "word-error"], budgetMs: 10_000, progress: "word-progress", view: "run" },
  common: { replies: ["common"], budgetMs: 10_000, progress: "intersection", view: "run" },
  diff: { replies: ["diff"], view: "differences" },
  "diff-view": { replies: ["diff-view"], view: "differences" },
};

// The question each answer is to.
export const QUESTION_OF = /** @type {Record<string, CompareQuestion>} */ (Object.fromEntries(
  Object.entries(QUESTIONS).flatMap(([question, { replies }]) => replies.map((reply) => [reply, question]))));

// Whether a question is a search, which runs up to its budget.
export const isSearch = (/** @type {CompareQuestion} */ question) => QUESTIONS[question].budgetMs !== undefined;
