// What a search of a product keeps of the pairs it has seen: their keys,
// numbered in the order they were first seen, and growable arrays of
// numbers for what it keeps of each.

// A growable array of numbers.
export class Numbers {
  /** @param {Int32ArrayConstructor | Uint32ArrayConstructor | Uint8ArrayConstructor | Float64ArrayConstructor} Type */
  constructor(Type = Int32Array) {
    this.Type = Type;
    /** @type {Int32Array | Uint32Array | Uint8Array | Float64Array} */
    this.items = new Type(1024);
    this.length = 0;
  }

  push(/** @type {number} */ x) {
    if (this.length === this.items.length) {
      const bigger = new this.Type(2 * this.length);
      bigger.set(this.items);
      this.items = bigger;
    }
    this.items[this.length++] = x;
  }
}

// Numbers below 2^53 to the order in which they were added: open
// addressing with linear probing, at most half full (a Map holding millions
// of numbers is several times slower, and larger).
export class KeyIndex {
  constructor() {
    this.bits = 10;
    this.keys = new Float64Array(1 << this.bits).fill(-1);
    this.values = new Int32Array(1 << this.bits);
    this.size = 0;
  }

  // The slot of `key`, or of the empty place where it would go.
  slot(/** @type {number} */ key) {
    const mask = (1 << this.bits) - 1;
    // The low and the high 32 bits, mixed, and their top bits taken.
    const mixed = Math.imul((key >>> 0) ^ Math.imul((key / 4294967296) >>> 0, 0x27d4eb2d), 0x9e3779b1);
    let at = (mixed >>> (32 - this.bits)) & mask;
    while (this.keys[at] !== key && this.keys[at] !== -1) at = (at + 1) & mask;
    return at;
  }

  get(/** @type {number} */ key) {
    const at = this.slot(key);
    return this.keys[at] === -1 ? -1 : this.values[at];
  }

  // Adds `key`, which is not there yet, as `value`.
  add(/** @type {number} */ key, /** @type {number} */ value) {
    if (2 * (this.size + 1) > 1 << this.bits) {
      const [keys, values] = [this.keys, this.values];
      this.bits++;
      this.keys = new Float64Array(1 << this.bits).fill(-1);
      this.values = new Int32Array(1 << this.bits);
      for (let k = 0; k < keys.length; k++) {
        if (keys[k] === -1) continue;
        const at = this.slot(keys[k]);
        this.keys[at] = keys[k];
        this.values[at] = values[k];
      }
    }
    const at = this.slot(key);
    this.keys[at] = key;
    this.values[at] = value;
    this.size++;
  }
}

// The pairs seen, numbered from 0 in the order they were first seen, by
// key: a table when the keys are few enough, else a KeyIndex.
export class Pairs {
  constructor(/** @type {number} */ keySpace) {
    this.dense = keySpace <= 1 << 24 ? new Int32Array(keySpace).fill(-1) : null;
    this.index = this.dense === null ? new KeyIndex() : null;
    /** @type {number[]} the key of each pair, by number */
    this.keys = [];
  }

  // The number of the pair `key`, or -1 when it has not been seen.
  indexOf(/** @type {number} */ key) {
    return this.dense !== null ? this.dense[key] : /** @type {KeyIndex} */ (this.index).get(key);
  }

  // Numbers `key`, not seen yet; returns its number.
  add(/** @type {number} */ key) {
    const v = this.keys.push(key) - 1;
    if (this.dense !== null) this.dense[key] = v;
    else /** @type {KeyIndex} */ (this.index).add(key, v);
    return v;
  }
}
