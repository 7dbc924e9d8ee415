// Writes the icon at each of its sizes as a PNG file in the layout of an
// icon theme, DIR/NxN/apps/cpu-dashboard.png, for the build to install.
// Usage: write_icons DIR
//
// The image data goes into stored (uncompressed) deflate blocks: the files
// are a few kilobytes, and the build needs no compression library for them.
// The output depends on the pixels alone, so builds stay reproducible.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/icon.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

void append_be32(Bytes& bytes, uint32_t value) {
    for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

uint32_t crc32(const unsigned char* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void append_chunk(Bytes& png, const char* type, const Bytes& data) {
    append_be32(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    append_be32(png, crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored blocks, each at most 65535 bytes long.
Bytes stored_zlib(const Bytes& data) {
    Bytes stream{0x78, 0x01};
    size_t offset = 0;
    do {
        size_t length = std::min<size_t>(65535, data.size() - offset);
        bool last = offset + length == data.size();
        stream.push_back(last ? 1 : 0);
        for (uint32_t value : {static_cast<uint32_t>(length), ~static_cast<uint32_t>(length)}) {
            stream.push_back(static_cast<unsigned char>(value));
            stream.push_back(static_cast<unsigned char>(value >> 8));
        }
        stream.insert(stream.end(), data.begin() + offset, data.begin() + offset + length);
        offset += length;
    } while (offset < data.size());
    append_be32(stream, adler32(data));
    return stream;
}

// An 8-bit RGBA PNG of size x size ARGB pixels.
Bytes encode_png(const std::vector<uint32_t>& pixels, int size) {
    Bytes header;
    append_be32(header, static_cast<uint32_t>(size));
    append_be32(header, static_cast<uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});

    Bytes rows;
    for (int row = 0; row < size; ++row) {
        rows.push_back(0);  // no filter
        for (int column = 0; column < size; ++column) {
            uint32_t pixel = pixels[static_cast<size_t>(row) * size + column];
            for (int shift : {16, 8, 0, 24})
                rows.push_back(static_cast<unsigned char>(pixel >> shift));
        }
    }

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", stored_zlib(rows));
    append_chunk(png, "IEND", {});
    return png;
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_icons DIR\n");
        return 2;
    }
    for (int size : icon_sizes) {
        std::string side = std::to_string(size);
        std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::path file = folder / "cpu-dashboard.png";
        if (error || !write_file(file, encode_png(render_icon(size), size))) {
            std::fprintf(stderr, "write_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
