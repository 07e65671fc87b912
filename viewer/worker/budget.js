// The time a product search may take, and its progress. The searches call
// tick() once per unit of work (a candidate transition tried), however
// the work is spread over pairs: a product of few pairs with thousands of
// transitions each looks at the clock as often as one of millions of
// pairs. The clock is read every few thousand units, a fraction of a
// microsecond; progress is reported every 250 ms, from the first on.

// Units of work between two looks at the clock.
const EVERY = 1 << 12;
// Time between two progress reports, in ms.
const REPORT_MS = 250;

export class Clock {
  /**
   * @param {number} ms the budget, in ms, from now or from `deadline - ms`
   * @param {((explored: number) => void) | null} report called with the work's count, at most every REPORT_MS
   * @param {number | null} deadline when the budget ends (performance.now()'s time), for a budget shared by several searches
   */
  constructor(ms, report = null, deadline = null) {
    this.ms = ms;
    this.report = report;
    this.deadline = deadline ?? performance.now() + ms;
    this.reported = performance.now();
    // The first tick looks: a budget already spent ends a search at once.
    this.left = 1;
  }

  // One unit of work done, `explored` the count progress reports: true
  // when the budget has passed.
  tick(/** @type {number} */ explored) {
    if (--this.left > 0) return false;
    this.left = EVERY;
    return this.past(explored);
  }

  // Whether the budget has passed (and progress reported, when due).
  past(/** @type {number} */ explored) {
    const now = performance.now();
    if (now > this.deadline) return true;
    if (this.report !== null && now - this.reported >= REPORT_MS) {
      this.reported = now;
      this.report(explored);
    }
    return false;
  }

  // The budget in words, as "past the budget of ..." says it.
  get said() {
    return `${this.ms / 1000} s`;
  }
}
