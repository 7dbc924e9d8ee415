#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

// Whether an executable of that name lies in one of the PATH's folders.
inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::filesystem::path candidate = folder.empty() ? "." : folder;
        if (access((candidate / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Why a test that runs these programs cannot run here: the first of them
// that is not on the PATH, named for the skip message. Nothing when all are.
inline std::optional<std::string> why_programs_are_missing(
    std::initializer_list<const char*> programs) {
    for (const char* program : programs) {
        if (!on_path(program))
            return std::string("needs ") + program + ", which is not on the PATH";
    }
    return std::nullopt;
}
