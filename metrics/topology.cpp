/*
 * Counts the processors under each package id and gives the common count if there is one.
 */
#include "metrics/topology.hpp"

#include <fstream>
#include <map>

int processors_per_package(int processors, const std::string& cpu_folder) {
    std::map<long, int> sizes;
    for (int cpu = 0; cpu < processors; ++cpu) {
        std::ifstream file(cpu_folder + "/cpu" + std::to_string(cpu) +
                           "/topology/physical_package_id");
        long package = 0;
        if (!(file >> package)) return 0;
        ++sizes[package];
    }
    // Also covers `processors` of 0, where the map is empty and begin() below could not be
    // dereferenced.
    if (sizes.size() < 2) return 0;
    const int size = sizes.begin()->second;
    for (const auto& [package, count] : sizes)
        if (count != size) return 0;
    return size;
}
