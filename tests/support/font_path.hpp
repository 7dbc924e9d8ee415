#pragma once

#include <X11/Xlib.h>

#include <string>
#include <utility>
#include <vector>

// A private font directory that replaces a server's whole font path, so a
// test decides which core fonts exist. Fonts are copied from the server's
// own font path by their exact names; bitmap scaling is off, so a size the
// directory lacks really is missing. The directory goes with the object.
class FontDirectory {
  public:
    FontDirectory();
    ~FontDirectory();
    FontDirectory(const FontDirectory&) = delete;
    FontDirectory& operator=(const FontDirectory&) = delete;

    // Copies the font the server knows under exactly this name; throws when
    // the server's font path does not list it.
    void add_font(Display* display, const std::string& name);
    void add_alias(const std::string& alias, const std::string& name);
    // Writes the index files and makes this directory the server's only
    // font path; fonts opened before stay open.
    void install(Display* display) const;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::vector<std::pair<std::string, std::string>> fonts_;  // file, name
    std::vector<std::pair<std::string, std::string>> aliases_;
};
