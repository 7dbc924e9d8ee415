/*
 * Builds a temporary directory of core fonts and makes it the X server's only font path. Fonts and
 * aliases are gathered first, the files being copied at once but the names kept in memory; install
 * then writes both index files and points the server at them. Names added later need another
 * install.
 */
#include "tests/support/font_path.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The file that a font directory's fonts.dir lists under `name`, or empty.
std::string find_in_fonts_dir(const fs::path& directory, const std::string& name) {
    std::ifstream index(directory / "fonts.dir");
    std::string line;
    std::getline(index, line);  // the count
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string file;
        fields >> file;
        std::string listed;
        // Takes the rest of the line, so a font name with spaces stays whole.
        std::getline(fields >> std::ws, listed);
        if (listed == name) return (directory / file).string();
    }
    return {};
}

// Font path elements may carry attributes after a colon ("dir:unscaled").
fs::path element_directory(const std::string& element) {
    // The search starts at index 1, so a leading colon is kept. Without a colon the whole element
    // is returned.
    return element.substr(0, element.find(':', 1));
}

}  // namespace

FontDirectory::FontDirectory() {
    std::string pattern = (fs::temp_directory_path() / "font-directory-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

FontDirectory::~FontDirectory() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void FontDirectory::add_font(Display* display, const std::string& name) {
    int count = 0;
    char** elements = XGetFontPath(display, &count);
    std::string source;
    for (int i = 0; i < count && source.empty(); ++i) {
        source = find_in_fonts_dir(element_directory(elements[i]), name);
    }
    XFreeFontPath(elements);
    if (source.empty()) throw std::runtime_error("the server has no font named " + name);
    // The server ignores symbolic links in font directories, so copy.
    fs::path target = fs::path(path_) / fs::path(source).filename();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    fonts_.emplace_back(target.filename().string(), name);
}

void FontDirectory::add_alias(const std::string& alias, const std::string& name) {
    aliases_.emplace_back(alias, name);
}

void FontDirectory::install(Display* display) const {
    std::ofstream fonts_dir(fs::path(path_) / "fonts.dir");
    fonts_dir << fonts_.size() << '\n';
    for (const auto& [file, name] : fonts_) fonts_dir << file << ' ' << name << '\n';
    // Closing flushes the index to disk before the server is told to read it.
    fonts_dir.close();
    std::ofstream fonts_alias(fs::path(path_) / "fonts.alias");
    for (const auto& [alias, name] : aliases_) fonts_alias << alias << ' ' << name << '\n';
    fonts_alias.close();

    std::string element = path_ + ":unscaled";
    char* elements[] = {element.data()};
    XSetFontPath(display, elements, 1);
    // Waits until the server has handled the new path, so fonts opened next are looked up there.
    XSync(display, False);
}
