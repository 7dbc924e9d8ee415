#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Fixture files laid over system files (/proc/stat and the like) for one
// child process only: the child gets a private mount namespace and
// bind-mounts each fixture over its target, in order, a folder with what
// was bound inside it before. Needs root.

struct BoundFile {
    std::string fixture;
    std::string target;
};
using BoundFiles = std::vector<BoundFile>;

// Why the files cannot be bound on this machine (not root, or the private
// namespace or a bind mount refused), tried in a throw-away child; nullopt
// when they can.
std::optional<std::string> why_files_cannot_be_bound(const BoundFiles& files);

// Enters a private mount namespace and binds the files; for a child between
// fork and exec. Gives the failing step's message, nullopt on success.
std::optional<std::string> bind_files_privately(const BoundFiles& files);
