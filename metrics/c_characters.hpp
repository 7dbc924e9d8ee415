#pragma once

// The white space and the decimal digits of the C locale, which the program
// never leaves: what strtoll and formatted stream input skip and take, so
// that the readers can test bytes without a locale look-up.
constexpr bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// isprint in the C locale: the ASCII characters from the space to the tilde.
constexpr bool is_c_print(char c) {
    return c >= ' ' && c <= '~';
}

constexpr bool is_c_digit(char c) {
    return c >= '0' && c <= '9';
}
