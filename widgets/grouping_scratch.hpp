#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// What grouping a list by its GC values (widgets/gc_order.hpp) works in,
// kept by its owner from one list to the next, so that a frame's
// grouping allocates nothing once the lists have been seen. What it holds
// between two lists means nothing.
struct GroupingScratch {
    std::vector<uint32_t> last;                        // by square, its latest link
    std::vector<uint32_t> latest_run;                  // by square, the latest run of its items
    std::vector<std::pair<uint32_t, uint32_t>> links;  // item, next link
    std::vector<uint32_t> wide;                        // items over many squares
    std::vector<uint32_t> run_of;                      // by item
    std::vector<uint32_t> seen_by;                     // by item
    std::vector<uint32_t> starts;                      // by run
};
