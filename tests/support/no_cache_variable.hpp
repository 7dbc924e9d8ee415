#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "kit/colors.hpp"

// PANELKIT_NO_CACHE set to a value (or unset) for one test, with the kit's
// setting unread, as at the start of a process; unset and unread again
// afterwards.
class NoCacheVariable {
  public:
    explicit NoCacheVariable(const std::optional<std::string>& value) {
        if (value) {
            setenv("PANELKIT_NO_CACHE", value->c_str(), 1);
        } else {
            unsetenv("PANELKIT_NO_CACHE");
        }
        cache_setting() = CacheSetting::unread;
    }
    ~NoCacheVariable() {
        unsetenv("PANELKIT_NO_CACHE");
        cache_setting() = CacheSetting::unread;
    }
    NoCacheVariable(const NoCacheVariable&) = delete;
    NoCacheVariable& operator=(const NoCacheVariable&) = delete;
};
