// The cycle of an accepted lasso, written out the one way both the
// acceptance reading (acceptance.js) and the products' search on the fly
// (emptiness.js) write it: from the component's `entry`, the shortest path
// inside the component to the nearest node of a set not met yet, and so on
// until every set is met, then the shortest path back to `entry`.

/**
 * The sets met so far: `meet(v)` takes node v's, `done()` says whether
 * every set is met, `wanted(v)` whether v is in one not met yet.
 * @typedef {{ meet: (v: number) => void, done: () => boolean, wanted: (v: number) => boolean }} SetsMet
 */

// The cycle's parts, in order: each what `path(from, goal)` gives for the
// shortest path inside the component from node `from` to a node for which
// `goal` holds, `end(part)` the node it ends at.
/**
 * @template Part
 * @param {number} entry
 * @param {SetsMet} sets
 * @param {(from: number, goal: (v: number) => boolean) => Part} path
 * @param {(part: Part) => number} end
 * @returns {Part[]}
 */
export function cycleThrough(entry, sets, path, end) {
  const parts = [];
  let at = entry;
  sets.meet(entry);
  while (!sets.done()) {
    const part = path(at, sets.wanted);
    parts.push(part);
    at = end(part);
    sets.meet(at);
  }
  parts.push(path(at, (v) => v === entry));
  return parts;
}
