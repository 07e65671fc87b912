// The format's blanks and digits, as the converter classifies bytes (C's
// isspace and isdigit in the default locale), for character codes.
export const isSpace = (c) => c === 32 || (c >= 9 && c <= 13);
export const isDigit = (c) => c >= 48 && c <= 57;
