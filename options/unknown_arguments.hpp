#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Arguments that no pass of the command line took are ignored, with a word
// on `err` for each ("cpu-dashboard: ignoring unknown option '-fg'", or
// "ignoring argument" for one that is not an option), once however often it
// was given.
void report_unknown_arguments(const std::vector<std::string>& arguments, std::FILE* err = stderr);
