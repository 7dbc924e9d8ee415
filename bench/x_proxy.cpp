/*
 * Relays X11 connections over loopback TCP with a fixed delay in each direction, and measures the
 * traffic while doing so. A background thread accepts clients, opens one server connection for
 * each, and gives every chunk it reads a due time before writing it out unchanged. A copy of the
 * same bytes goes through a parser per direction, which cuts the stream into whole messages and
 * updates the request, reply, round-trip and pixel counts. Parsing state belongs to that thread,
 * while the counts are shared with callers and guarded by a mutex.
 */
#include "bench/x_proxy.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An X display number maps to a TCP port by adding it to this base, so display 5 is reached on
// port 6005.
constexpr int x_port_base = 6000;

// X protocol opcodes the counts look into.
enum Opcode : uint8_t {
    create_gc = 55,
    change_gc = 56,
    set_clip_rectangles = 59,
    clear_area = 61,
    copy_area = 62,
    poly_fill_rectangle = 70,
    put_image = 72,
};

// CreateGC and ChangeGC name the values they carry by mask bits; this is the bit for clip-mask.
constexpr uint32_t gc_clip_mask_bit = 1u << 19;

// The memcpy readers accept unaligned addresses and take the bytes in host order, so the counts
// are right only for clients that use this machine's byte order.
uint16_t u16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
int16_t s16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Edges are half-open: x2 and y2 lie just outside, so x 10 with width 5 gives x1 = 10 and x2 = 15.
struct Box {
    int x1, y1, x2, y2;
};

// Boxes that only touch or lie apart give a zero or negative width or height and count as 0. For
// {0,0,10,10} and {6,8,20,20}, w is 4 and h is 2, giving 8. The cast comes before the
// multiplication so that large areas do not overflow int.
int64_t overlap(const Box& a, const Box& b) {
    const int w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
    const int h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    return w > 0 && h > 0 ? static_cast<int64_t>(w) * h : 0;
}

// What a GC clips to: nothing, or rectangles (disjoint, as the dashboard
// sets them) at an origin.
struct GcClip {
    // While false, drawing counts in full. True with an empty box list means that nothing drawn is
    // counted.
    bool clipped = false;
    int origin_x = 0, origin_y = 0;
    // Relative to the origin, which is added only when an area is computed.
    std::vector<Box> boxes;
};

// Bytes held on their way until they are due.
struct Held {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
};

// One client's connection: its two sockets, what each way holds, and the
// parsing state of both streams.
struct Connection {
    int client = -1;
    int server = -1;
    // Each queue is in due order, because chunks are appended as they are read and all get the
    // same delay.
    std::deque<Held> to_server, to_client;
    // Bytes read but not yet parsed, usually the start of a message whose rest has still to
    // arrive.
    std::vector<uint8_t> client_stream, server_stream;
    bool client_setup_done = false;
    bool server_setup_done = false;
    bool waiting_since_request = false;  // the client sent something since the last reply
    std::map<uint32_t, GcClip> clips;
    uint16_t sequence = 0;                // of the last request, as replies give it
    std::map<uint16_t, uint8_t> opcodes;  // of the requests not yet answered, by sequence
};

// Adds up the overlap with each clip rectangle, which gives the true area only while those
// rectangles are disjoint. A box {0,0,10,10} under a clip rectangle {0,0,3,10} with origin 5,0
// meets {5,0,8,10} and counts 30 pixels. A GC that is unknown or unclipped counts the whole box;
// the limits there are half the int range so that subtracting them cannot overflow.
int64_t clipped_area(const Connection& connection, uint32_t gc, const Box& box) {
    auto found = connection.clips.find(gc);
    if (found == connection.clips.end() || !found->second.clipped)
        return overlap(box, Box{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
    const GcClip& clip = found->second;
    int64_t area = 0;
    for (const Box& b : clip.boxes) {
        area += overlap(box, Box{b.x1 + clip.origin_x, b.y1 + clip.origin_y, b.x2 + clip.origin_x,
                                 b.y2 + clip.origin_y});
    }
    return area;
}

// The clip-mask value among a GC's values, when the mask names it.
void note_gc_values(Connection& connection, uint32_t gc, uint32_t mask, const uint8_t* values,
                    const uint8_t* end) {
    if ((mask & gc_clip_mask_bit) == 0) return;
    // Values are packed in ascending bit order with only the named ones present, so the position
    // equals the number of lower bits set. With bits 2 and 19 set, the clip-mask is value 1, at
    // byte offset 4.
    int index = 0;
    for (uint32_t bit = 1; bit != gc_clip_mask_bit; bit <<= 1)
        if (mask & bit) ++index;
    // A request too short to hold the value leaves the recorded clip untouched.
    if (values + 4 * index + 4 > end) return;
    GcClip& clip = connection.clips[gc];
    clip.clipped = u32(values + 4 * index) != 0;  // a pixmap: counted as no clip
    if (!clip.clipped) clip.boxes.clear();
}

// Expects one whole request, as cut out by parse_client, and updates both the counts and the clip
// state that later drawing requests are measured against. Requests must therefore arrive here in
// stream order.
void count_request(Connection& connection, const uint8_t* request, size_t length,
                   WireCounts& counts) {
    const uint8_t opcode = request[0];
    // Incremented first, so the first request after setup is number 1, as the protocol numbers it.
    // The 16-bit counter wraps just like the sequence field in replies.
    connection.opcodes[++connection.sequence] = opcode;
    if (connection.opcodes.size() > 4096) connection.opcodes.erase(connection.opcodes.begin());
    ++counts.requests;
    ++counts.requests_by_opcode[opcode];
    counts.bytes_by_opcode[opcode] += static_cast<int64_t>(length);
    // With BIG-REQUESTS a zero length is followed by the real one.
    const uint8_t* body = u16(request + 2) == 0 ? request + 4 : request;
    // Measured from the request, not from the shifted body, since the length covers the extra
    // length word as well.
    const uint8_t* end = request + length;
    switch (opcode) {
        case create_gc:
            note_gc_values(connection, u32(body + 4), u32(body + 12), body + 16, end);
            break;
        case change_gc:
            note_gc_values(connection, u32(body + 4), u32(body + 8), body + 12, end);
            break;
        case set_clip_rectangles: {
            GcClip& clip = connection.clips[u32(body + 4)];
            clip.clipped = true;
            clip.origin_x = s16(body + 8);
            clip.origin_y = s16(body + 10);
            // The request replaces the whole list. One with no rectangles leaves the GC clipped to
            // nothing, so its drawing counts 0.
            clip.boxes.clear();
            // Rectangles take 8 bytes each: signed x and y, then unsigned width and height. Their
            // number follows from the request length.
            for (const uint8_t* r = body + 12; r + 8 <= end; r += 8)
                clip.boxes.push_back(
                    Box{s16(r), s16(r + 2), s16(r) + u16(r + 4), s16(r + 2) + u16(r + 6)});
            break;
        }
        case clear_area:
            // ClearArea carries no GC, so no clip applies to its width times height.
            counts.pixels += static_cast<int64_t>(u16(body + 12)) * u16(body + 14);
            break;
        case copy_area: {
            // The destination position, since the pixels written are what is counted.
            const int x = s16(body + 20), y = s16(body + 22);
            counts.pixels += clipped_area(connection, u32(body + 12),
                                          Box{x, y, x + u16(body + 24), y + u16(body + 26)});
            break;
        }
        case poly_fill_rectangle:
            // Each rectangle is clipped and added on its own, so pixels covered by two of them
            // count twice.
            for (const uint8_t* r = body + 12; r + 8 <= end; r += 8) {
                const int x = s16(r), y = s16(r + 2);
                counts.pixels += clipped_area(connection, u32(body + 8),
                                              Box{x, y, x + u16(r + 4), y + u16(r + 6)});
            }
            break;
        case put_image: {
            const int x = s16(body + 16), y = s16(body + 18);
            counts.pixels += clipped_area(connection, u32(body + 8),
                                          Box{x, y, x + u16(body + 12), y + u16(body + 14)});
            break;
        }
        default:
            break;
    }
}

// Takes the whole requests off the client's stream and counts them.
void parse_client(Connection& connection, WireCounts& counts) {
    std::vector<uint8_t>& stream = connection.client_stream;
    size_t at = 0;
    if (!connection.client_setup_done) {
        if (stream.size() < 12) return;
        auto padded = [](size_t n) { return (n + 3) & ~size_t{3}; };
        // The setup message is a 12-byte header followed by two strings, each padded to a multiple
        // of 4. Lengths of 18 and 16 give 12 + 20 + 16 = 48 bytes. Requests begin only after it.
        const size_t setup = 12 + padded(u16(&stream[6])) + padded(u16(&stream[8]));
        if (stream.size() < setup) return;
        at = setup;
        connection.client_setup_done = true;
    }
    while (stream.size() - at >= 4) {
        // Lengths count 4-byte units and include the header, so a field of 5 means 20 bytes.
        size_t length = 4 * static_cast<size_t>(u16(&stream[at + 2]));
        if (length == 0) {
            // The extended length sits in the second word, so 8 bytes must be present before it
            // can be read.
            if (stream.size() - at < 8) break;
            length = 4 * static_cast<size_t>(u32(&stream[at + 4]));
        }
        if (length == 0 || stream.size() - at < length) break;
        count_request(connection, &stream[at], length, counts);
        at += length;
    }
    // Erased once after the loop, not per request; an incomplete request stays at the front for
    // the next call.
    stream.erase(stream.begin(), stream.begin() + static_cast<long>(at));
}

// Takes the whole messages off the server's stream and counts the replies.
void parse_server(Connection& connection, WireCounts& counts) {
    std::vector<uint8_t>& stream = connection.server_stream;
    size_t at = 0;
    if (!connection.server_setup_done) {
        if (stream.size() < 8) return;
        // The server's setup answer is 8 bytes plus the number of 4-byte units given at offset 6.
        const size_t setup = 8 + 4 * static_cast<size_t>(u16(&stream[6]));
        if (stream.size() < setup) return;
        at = setup;
        connection.server_setup_done = true;
    }
    while (stream.size() - at >= 32) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        const uint8_t type = stream[at] & 0x7F;
        size_t length = 32;
        // Messages are 32 bytes, but replies (1) and generic events (35) may carry more, given in
        // 4-byte units. A length field of 2 makes 40 bytes; ignoring it would misread the extra
        // data as new messages.
        if (type == 1 || type == 35) length += 4 * static_cast<size_t>(u32(&stream[at + 4]));
        if (stream.size() - at < length) break;
        if (type == 1) {
            ++counts.replies;
            // Only the first reply after client data counts as a round trip. Three requests read
            // together and answered by three replies add 3 to replies but 1 to round_trips,
            // charged to the opcode of the first one answered, or to 0 if its sequence number is
            // not on record.
            if (connection.waiting_since_request) {
                ++counts.round_trips;
                auto found = connection.opcodes.find(u16(&stream[at + 2]));
                ++counts
                      .round_trips_by_opcode[found != connection.opcodes.end() ? found->second : 0];
            }
            connection.waiting_since_request = false;
        }
        at += length;
    }
    stream.erase(stream.begin(), stream.begin() + static_cast<long>(at));
}

// Returns a connected loopback socket that the caller must close, or -1 on failure.
int connect_to(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    int one = 1;
    // Without this, small writes could be held back by the kernel, adding latency beyond the
    // configured delay.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

int listen_on(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Tests by really binding the port and then releasing it, so the answer holds only for that moment
// and reserves nothing.
bool port_free(int port) {
    int fd = listen_on(port);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Sends what is due; false when the socket is gone.
bool send_due(int fd, std::deque<Held>& held, Clock::time_point now) {
    // Looking at the front is enough because due times never decrease along the queue.
    while (!held.empty() && held.front().due <= now) {
        const std::vector<uint8_t>& bytes = held.front().bytes;
        size_t sent = 0;
        // A write may accept only part of the chunk, so it repeats until the chunk is out. The
        // reference into the queue stays valid because the pop comes afterwards.
        while (sent < bytes.size()) {
            ssize_t n = write(fd, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        held.pop_front();
    }
    return true;
}

}  // namespace

// An opcode that is not in the table comes back as "ext" plus its number, such as "ext200".
std::string x_request_name(int opcode) {
    static const std::map<int, const char*> names{
        {1, "CreateWindow"},
        {2, "ChangeWindowAttributes"},
        {3, "GetWindowAttributes"},
        {4, "DestroyWindow"},
        {8, "MapWindow"},
        {10, "UnmapWindow"},
        {12, "ConfigureWindow"},
        {14, "GetGeometry"},
        {15, "QueryTree"},
        {16, "InternAtom"},
        {18, "ChangeProperty"},
        {20, "GetProperty"},
        {38, "QueryPointer"},
        {43, "GetInputFocus"},
        {45, "OpenFont"},
        {47, "QueryFont"},
        {48, "QueryTextExtents"},
        {49, "ListFonts"},
        {50, "ListFontsWithInfo"},
        {53, "CreatePixmap"},
        {54, "FreePixmap"},
        {55, "CreateGC"},
        {56, "ChangeGC"},
        {57, "CopyGC"},
        {58, "SetDashes"},
        {59, "SetClipRectangles"},
        {60, "FreeGC"},
        {61, "ClearArea"},
        {62, "CopyArea"},
        {64, "PolyPoint"},
        {65, "PolyLine"},
        {66, "PolySegment"},
        {67, "PolyRectangle"},
        {68, "PolyArc"},
        {69, "FillPoly"},
        {70, "PolyFillRectangle"},
        {71, "PolyFillArc"},
        {72, "PutImage"},
        {73, "GetImage"},
        {74, "PolyText8"},
        {76, "ImageText8"},
        {84, "AllocColor"},
        {91, "QueryColors"},
        {98, "QueryExtension"},
        {119, "GetModifierMapping"},
        {127, "NoOperation"},
    };
    auto found = names.find(opcode);
    return found != names.end() ? found->second : "ext" + std::to_string(opcode);
}

// Tries 500 numbers starting at from and throws if none has a free port.
int free_tcp_display(int from) {
    for (int number = from; number < from + 500; ++number) {
        if (port_free(x_port_base + number)) return number;
    }
    throw std::runtime_error("no free TCP port for a display");
}

XProxy::XProxy(Xvfb& server, std::chrono::milliseconds one_way_delay)
    : server_port_(x_port_base + server.display_number()), delay_(one_way_delay) {
    const int server_display = server.display_number();
    // Starts just above the server's own display and stops at the first port that binds, leaving
    // display_ at the matching number. The loop runs only while listener_ is negative.
    for (int number = server_display + 1; listener_ < 0 && number < server_display + 500;
         ++number) {
        listener_ = listen_on(x_port_base + number);
        display_ = number;
    }
    if (listener_ < 0) throw std::runtime_error("the proxy found no port to listen on");
    server.admit_through(display_);
    // Started last, because the thread uses the listener, port and delay at once.
    thread_ = std::thread([this] { serve(); });
}

XProxy::~XProxy() {
    stopping_ = true;
    // The thread must end before the listener is closed, since it polls and accepts on it. It sees
    // the flag soon because its poll waits at most about a millisecond.
    thread_.join();
    close(listener_);
}

std::string XProxy::display_name() const {
    return "127.0.0.1:" + std::to_string(display_);
}

WireCounts XProxy::counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

void XProxy::reset_counts() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clears only the totals. Clip state and sequence numbers live with each connection, so
    // parsing carries on correctly.
    counts_ = WireCounts{};
}

void XProxy::serve() {
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<uint8_t> chunk(1 << 16);
    while (!stopping_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const auto& c : connections) {
            fds.push_back({c->client, POLLIN, 0});
            fds.push_back({c->server, POLLIN, 0});
        }
        // The 1 ms timeout lets held bytes go out on time, and the stop flag be noticed, even when
        // no socket has news.
        poll(fds.data(), fds.size(), 1);
        // One time is used for the whole pass, so with a zero delay a chunk is due in the same
        // pass that reads it.
        const Clock::time_point now = Clock::now();
        if (fds[0].revents & POLLIN) {
            int client = accept(listener_, nullptr, nullptr);
            // A client is kept only if the server side connects too; otherwise its socket is
            // closed straight away.
            int server = client >= 0 ? connect_to(server_port_) : -1;
            if (client >= 0 && server >= 0) {
                int one = 1;
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto connection = std::make_unique<Connection>();
                connection->client = client;
                connection->server = server;
                connections.push_back(std::move(connection));
            } else if (client >= 0) {
                close(client);
            }
        }
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = *connections[i];
            bool open = true;
            for (bool from_client : {true, false}) {
                const pollfd& fd = fds[1 + 2 * i + (from_client ? 0 : 1)];
                // Hang-ups and errors also lead to the read, whose result of 0 or less then ends
                // the connection.
                if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
                ssize_t n = read(fd.fd, chunk.data(), chunk.size());
                if (n <= 0) {
                    open = false;
                    break;
                }
                std::vector<uint8_t> bytes(chunk.begin(), chunk.begin() + n);
                // Covers the count updates and parsing for this chunk, and is released before
                // send_due runs, so a slow write does not block callers of counts().
                std::lock_guard<std::mutex> lock(mutex_);
                if (from_client) {
                    counts_.bytes_to_server += n;
                    c.waiting_since_request = true;
                    c.client_stream.insert(c.client_stream.end(), bytes.begin(), bytes.end());
                    parse_client(c, counts_);
                    // The move must come after the copy into client_stream, as it empties bytes.
                    // The chunk is queued as read, whether or not it ends on a request boundary.
                    c.to_server.push_back(Held{now + delay_, std::move(bytes)});
                } else {
                    counts_.bytes_to_client += n;
                    c.server_stream.insert(c.server_stream.end(), bytes.begin(), bytes.end());
                    parse_server(c, counts_);
                    c.to_client.push_back(Held{now + delay_, std::move(bytes)});
                }
            }
            open = open && send_due(c.server, c.to_server, now) &&
                   send_due(c.client, c.to_client, now);
            if (!open) {
                close(c.client);
                close(c.server);
                connections.erase(connections.begin() + static_cast<long>(i));
                --i;
            }
        }
    }
    // On shutdown the remaining sockets are closed and bytes still held are dropped.
    for (const auto& c : connections) {
        close(c->client);
        close(c->server);
    }
}
