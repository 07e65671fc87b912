// The questions the comparison worker answers, declared once: the replies
// that answer each, its budget (a search: a word's check or the common
// word's, which a new input or Cancel stops) and the element its progress
// is shown in. The page's bookkeeping
// (page/comparison.js, page/state.js's isCurrent) and the searches' budgets
// are read from here.

/** @typedef {import("./protocol.js").CompareQuestion} CompareQuestion */

/**
 * @type {Record<CompareQuestion, { replies: string[], budgetMs?: number, progress?: string }>}
 */
export const QUESTIONS = {
  word: { replies: ["word", "word-error"], budgetMs: 10_000, progress: "word-progress" },
  common: { replies: ["common"], budgetMs: 10_000, progress: "intersection" },
  diff: { replies: ["diff"] },
  "diff-view": { replies: ["diff-view"] },
};

// The question each answer is to.
export const QUESTION_OF = /** @type {Record<string, CompareQuestion>} */ (Object.fromEntries(
  Object.entries(QUESTIONS).flatMap(([question, { replies }]) => replies.map((reply) => [reply, question]))));

// Whether a question is a search, which runs up to its budget.
export const isSearch = (/** @type {CompareQuestion} */ question) => QUESTIONS[question].budgetMs !== undefined;
