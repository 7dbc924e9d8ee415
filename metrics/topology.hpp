#pragma once

#include <string>

// How many processors a package (a socket) holds, read from
// `cpu_folder`/cpuN/topology/physical_package_id for processors 0 to
// `processors` - 1: the size of every package where the machine has two or
// more of the same size, else 0 (one package, a missing or unreadable file,
// packages of different sizes).
int processors_per_package(int processors,
                           const std::string& cpu_folder = "/sys/devices/system/cpu");
