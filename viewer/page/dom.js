// The page's small helpers over the document: elements by id, the scripts
// and bytes the build inlined into the page, downloads, and numbers in
// words.

/** The element `id` of the page (its markup, page.html, has them all). */
export const $ = (/** @type {string} */ id) => /** @type {any} */ (document.getElementById(id));

export const utf8 = new TextEncoder();
export const text = new TextDecoder("utf-8");

// The bytes inlined as base64 in the element `id`.
export function base64Bytes(/** @type {string} */ id) {
  const binary = atob($(id).textContent.trim());
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// A worker running the script inlined in the element `id`.
export function inlinedWorker(/** @type {string} */ id) {
  const url = URL.createObjectURL(new Blob([$(id).textContent], { type: "text/javascript" }));
  return new Worker(url);
}

export function download(/** @type {string} */ name, /** @type {string} */ type, /** @type {string | Uint8Array} */ data) {
  const url = URL.createObjectURL(new Blob([/** @type {BlobPart} */ (data)], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export const seconds = (/** @type {number} */ ms) => `${(ms / 1000).toFixed(ms < 10000 ? 2 : 1)} s`;
export const megabytes = (/** @type {number} */ bytes) =>
  bytes < 1024 * 1024 ? `${(bytes / 1024).toFixed(0)} KB` : `${(bytes / 1024 / 1024).toFixed(1)} MB`;

// A control that disappears or is disabled while it has the focus hands it
// on to `to`, so that a keyboard user is not sent back to the top.
export function keepFocus(/** @type {HTMLElement} */ from, /** @type {HTMLElement} */ to) {
  if (document.activeElement === from) to.focus();
}
