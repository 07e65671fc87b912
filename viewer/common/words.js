// Counts in words, for both sides of the thread line: every count the page
// writes agrees in number through these.

// `one` or `many` as `n` asks.
export const agree = (n, one, many = `${one}s`) => (n === 1 ? one : many);

// `n` and its noun: "1 state", "2 states", "0 states".
export const plural = (n, one, many = `${one}s`) => `${n} ${agree(n, one, many)}`;
