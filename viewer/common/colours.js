// The colours of the differences view, which the worker draws and the
// page's legend explains.
export const DIFF_COLOURS = { added: "#15803d", removed: "#b91c1c", changed: "#d97706" };
