// Counts in words, for both sides of the thread line: every count the page
// writes agrees in number through these.

// `one` or `many` as `n` asks.
export const agree = (n, one, many = `${one}s`) => (n === 1 ? one : many);

// `n` and its noun: "1 state", "2 states", "0 states".
export const plural = (n, one, many = `${one}s`) => `${n} ${agree(n, one, many)}`;

// The same with the number grouped by thousands: "2,000,000 pairs".
export const counted = (n, one, many = `${one}s`) => `${n.toLocaleString("en")} ${agree(n, one, many)}`;
