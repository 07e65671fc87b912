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
// of numbers is several times slower, and larger). Each slot holds a key
// and its value side by side, so that a probe reads one cache line, in an
// Int32Array when the keys are below 2^31 (`keySpace`), else a
// Float64Array; an empty slot's key is -1.
export class KeyIndex {
  constructor(/** @type {number} */ keySpace = 2 ** 53) {
    this.Type = keySpace <= 2 ** 31 ? Int32Array : Float64Array;
    this.bits = 10;
    /** @type {Int32Array | Float64Array} */
    this.slots = new this.Type(2 << this.bits).fill(-1);
    this.size = 0;
  }

  // Where the slot of `key` starts, or that of the empty place where it
  // would go.
  slot(/** @type {number} */ key) {
    const slots = this.slots;
    const mask = (2 << this.bits) - 2;
    // The low and the high 32 bits, mixed, and their top bits taken.
    const mixed = Math.imul((key >>> 0) ^ Math.imul((key / 4294967296) >>> 0, 0x27d4eb2d), 0x9e3779b1);
    let at = (mixed >>> (31 - this.bits)) & mask;
    while (slots[at] !== key && slots[at] !== -1) at = (at + 2) & mask;
    return at;
  }

  get(/** @type {number} */ key) {
    const at = this.slot(key);
    return this.slots[at] === -1 ? -1 : this.slots[at + 1];
  }

  // Adds `key`, which is not there yet, as `value`.
  add(/** @type {number} */ key, /** @type {number} */ value) {
    if (2 * (this.size + 1) > 1 << this.bits) {
      const old = this.slots;
      this.bits++;
      this.slots = new this.Type(2 << this.bits).fill(-1);
      for (let k = 0; k < old.length; k += 2) {
        if (old[k] === -1) continue;
        const at = this.slot(old[k]);
        this.slots[at] = old[k];
        this.slots[at + 1] = old[k + 1];
      }
    }
    const at = this.slot(key);
    this.slots[at] = key;
    this.slots[at + 1] = value;
    this.size++;
  }
}

// The pairs seen, numbered from 0 in the order they were first seen, by
// key: a table when the keys are few enough, else a KeyIndex.
export class Pairs {
  constructor(/** @type {number} */ keySpace) {
    this.dense = keySpace <= 1 << 24 ? new Int32Array(keySpace).fill(-1) : null;
    this.index = this.dense === null ? new KeyIndex(keySpace) : null;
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
