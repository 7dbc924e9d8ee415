#pragma once

#include "options/themes.hpp"

// Selects a theme (or none) for one test and restores the previous
// selection afterwards.
class ScopedTheme {
  public:
    explicit ScopedTheme(const Theme* theme) : old_(current_theme) { current_theme = theme; }
    ~ScopedTheme() { current_theme = old_; }
    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;

  private:
    const Theme* old_;
};
