#pragma once

#include <cstdio>

// What --help and --version print.

// The usage: options, environment, resources and keys, on one screen.
void print_usage(std::FILE* stream);

// "cpu-dashboard VERSION", the version the build was made of.
void print_version(std::FILE* stream);

// Writes with `print` on `out` and says whether it reached its reader; when
// it did not, the error is reported on `err`, naming `what`.
bool print_all(void (*print)(std::FILE*), std::FILE* out, std::FILE* err, const char* what);
