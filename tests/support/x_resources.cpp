/*
 * Asks the X server, through the X-Resource extension, how many pixmaps a client holds and how
 * many bytes they take. Both queries first check that the extension is there and that some
 * client's id range holds the resource, and give nullopt when a step fails.
 */
#include "tests/support/x_resources.hpp"

#include <X11/extensions/XRes.h>

// The queries return a Status: non-zero when they succeed.

namespace {

bool has_resource_extension(Display* display) {
    int event_base = 0, error_base = 0;
    return XResQueryExtension(display, &event_base, &error_base) != 0;
}

// The resource base of the client that made `resource`; nullopt when no
// client's range holds it.
std::optional<XID> client_base(Display* display, XID resource) {
    int count = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(display, &count, &clients)) return std::nullopt;
    std::optional<XID> base;
    for (int i = 0; i < count && !base; ++i) {
        // The bits outside the mask name the client: with mask 0x1fffff, resource 0x400003 gives
        // 0x400000, the base of its maker.
        if ((resource & ~clients[i].resource_mask) == clients[i].resource_base)
            base = clients[i].resource_base;
    }
    XFree(clients);
    return base;
}

}  // namespace

std::optional<unsigned long> client_pixmap_bytes(Display* display, XID resource) {
    if (!has_resource_extension(display) || !client_base(display, resource)) return std::nullopt;
    unsigned long bytes = 0;
    if (!XResQueryClientPixmapBytes(display, resource, &bytes)) return std::nullopt;
    return bytes;
}

std::optional<int> client_pixmap_count(Display* display, XID resource) {
    if (!has_resource_extension(display)) return std::nullopt;
    const std::optional<XID> base = client_base(display, resource);
    if (!base) return std::nullopt;
    int types = 0;
    XResType* counts = nullptr;
    if (!XResQueryClientResources(display, *base, &types, &counts)) return std::nullopt;
    const Atom pixmap = XInternAtom(display, "PIXMAP", False);
    // A client with no entry of type PIXMAP has none, so the answer is 0 and not nullopt.
    int pixmaps = 0;
    for (int i = 0; i < types; ++i)
        if (counts[i].resource_type == pixmap) pixmaps = static_cast<int>(counts[i].count);
    XFree(counts);
    return pixmaps;
}
