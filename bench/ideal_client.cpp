// The lower bound of what showing the dashboard can cost: a client that
// draws nothing of its own but puts on its window exactly the pixels that
// changed from one of the dashboard's frames to the next, as MIT-SHM images
// of the 32 x 32 tiles that hold them, twice a second. It reads the same
// /proc files the dashboard reads at every tick, as any monitor must.
//
//   dashboard_ideal record FILE SECONDS [AFTER]
//       reads the dashboard's window on $DISPLAY for SECONDS, keeping each
//       new frame, from AFTER seconds (65 by default) after the window shows:
//       by then its sparklines and history hold measured samples alone, so
//       the frames are those a user sees all day
//   dashboard_ideal replay FILE
//       shows the frames in turn, for ever

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int width = 1024;
constexpr int height = 768;
constexpr int tile = 32;
constexpr char title[] = "CPU Dashboard - monitor";

using Frame = std::vector<uint32_t>;

Window find_window(Display* display, Window parent) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
        if (found == 0) found = find_window(display, children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
}

Frame read_frame(Display* display, Window window) {
    Frame frame(static_cast<size_t>(width) * height);
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y));
    XDestroyImage(image);
    return frame;
}

int record(const char* path, int seconds, int after) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    Window window = 0;
    for (int attempt = 0; attempt < 100 && window == 0; ++attempt) {
        window = find_window(display, DefaultRootWindow(display));
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window == 0) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(after));
    std::ofstream out(path, std::ios::binary);
    Frame last;
    int kept = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        Frame frame = read_frame(display, window);
        if (!frame.empty() && frame != last) {
            out.write(reinterpret_cast<const char*>(frame.data()),
                      static_cast<std::streamsize>(frame.size() * sizeof frame[0]));
            last = std::move(frame);
            ++kept;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "recorded %d frames\n", kept);
    XCloseDisplay(display);
    return kept > 1 ? 0 : 1;
}

// One frame's change from the one before it: the tiles that differ, and
// their pixels row by row, worked out once when the recording is loaded.
struct Step {
    std::vector<std::pair<int, int>> tiles;
    std::vector<uint32_t> pixels;
};

bool tile_differs(const Frame& before, const Frame& now, int tx, int ty) {
    for (int y = ty; y < ty + tile; ++y)
        if (std::memcmp(&before[static_cast<size_t>(y) * width + tx],
                        &now[static_cast<size_t>(y) * width + tx], tile * sizeof now[0]) != 0)
            return true;
    return false;
}

Step step_between(const Frame& before, const Frame& now) {
    Step step;
    for (int ty = 0; ty < height; ty += tile) {
        for (int tx = 0; tx < width; tx += tile) {
            if (!tile_differs(before, now, tx, ty)) continue;
            step.tiles.emplace_back(tx, ty);
            for (int y = ty; y < ty + tile; ++y) {
                const uint32_t* row = &now[static_cast<size_t>(y) * width + tx];
                step.pixels.insert(step.pixels.end(), row, row + tile);
            }
        }
    }
    return step;
}

// The steps from each recorded frame to the next, the last one leading
// back to the first so that the replay can go round for ever.
std::vector<Step> load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    Frame first(static_cast<size_t>(width) * height);
    if (!in.read(reinterpret_cast<char*>(first.data()),
                 static_cast<std::streamsize>(first.size() * sizeof first[0])))
        return {};
    std::vector<Step> steps;
    Frame before = first;
    Frame now(first.size());
    while (in.read(reinterpret_cast<char*>(now.data()),
                   static_cast<std::streamsize>(now.size() * sizeof now[0]))) {
        steps.push_back(step_between(before, now));
        std::swap(before, now);
    }
    steps.push_back(step_between(before, first));
    return steps;
}

// What every monitor reads at each tick, as the dashboard reads it: the
// files opened once and read again from their start.
void read_proc_files() {
    static int files[] = {open("/proc/stat", O_RDONLY), open("/proc/loadavg", O_RDONLY),
                          open("/proc/uptime", O_RDONLY)};
    char buffer[1 << 16];
    for (int fd : files) {
        off_t at = 0;
        for (ssize_t got; fd >= 0 && (got = pread(fd, buffer, sizeof buffer, at)) > 0;) at += got;
    }
}

int replay(const char* path) {
    const std::vector<Step> steps = load(path);
    if (steps.size() < 2) return 1;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) return 1;
    const int screen = DefaultScreen(display);
    Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, width, height, 1,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, "ideal client");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, nullptr, &segment, width, height);
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    GC gc = XCreateGC(display, window, 0, nullptr);
    const int fd = ConnectionNumber(display);
    for (size_t n = 0;; ++n) {
        const Step& step = steps[n % steps.size()];
        read_proc_files();
        const uint32_t* pixels = step.pixels.data();
        for (const auto& [tx, ty] : step.tiles) {
            for (int y = ty; y < ty + tile; ++y, pixels += tile)
                std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line + 4 * tx,
                            pixels, tile * sizeof pixels[0]);
            XShmPutImage(display, window, gc, image, tx, ty, tx, ty, tile, tile, False);
        }
        XFlush(display);
        // Half a second, with the window's events drained as they come.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            fd_set read_set;
            FD_ZERO(&read_set);
            FD_SET(fd, &read_set);
            timeval timeout{static_cast<time_t>(left.count() / 1000000),
                            static_cast<suseconds_t>(left.count() % 1000000)};
            if (select(fd + 1, &read_set, nullptr, nullptr, &timeout) > 0) {
                while (XPending(display) > 0) {
                    XEvent event;
                    XNextEvent(display, &event);
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool recording = (argc == 4 || argc == 5) && std::string(argv[1]) == "record";
    if (recording) return record(argv[2], std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 65);
    if (argc == 3 && std::string(argv[1]) == "replay") return replay(argv[2]);
    std::fprintf(stderr, "usage: %s record FILE SECONDS [AFTER] | replay FILE\n", argv[0]);
    return 2;
}
