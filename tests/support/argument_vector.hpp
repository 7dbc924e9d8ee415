/*
 * Turns a list of strings into the argc and argv a main function receives, null-terminated and
 * backed by strings the object owns.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

// A writable argument vector that starts with a program name.
struct Argv {
    std::vector<std::string> texts;
    std::vector<char*> pointers;

    explicit Argv(std::vector<std::string> arguments) : texts(std::move(arguments)) {
        texts.insert(texts.begin(), "cpu-dashboard");
        // Pointers are taken after the insert, which may move the strings.
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts.size()); }
    char** argv() { return pointers.data(); }
};
