/*
 * Sends an OpenFont and a QueryFont request for every name without waiting in between, and
 * collects what comes back in an Xlib async handler. Each name has a record with the sequence
 * numbers of its two requests, by which the handler tells whose reply or error has arrived. One
 * XSync after the last request brings in all that is outstanding; then the records are read out in
 * the order of the names. The handler and the records are locals of load_query_fonts, so the
 * handler has to be off the display's list before that function returns.
 */
#include "kit/font_requests.hpp"

// Xlib's own request and reply machinery: the only way to have several
// replies on their way at once.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>

#include <cstdlib>
#include <cstring>

namespace {

// One name's font while its answers are on their way. A null font with refused set means the
// server answered with an error; a null font without it means that no structure could be made for
// a font the server did open.
struct PendingFont {
    Font fid = 0;
    unsigned long open_sequence = 0;
    unsigned long query_sequence = 0;
    bool refused = false;
    XFontStruct* font = nullptr;
};

// The wire carries only the low 16 bits of a sequence number, while Xlib counts in an unsigned
// long: request 65541 comes back as 5.
bool same_sequence(unsigned long sent, unsigned short received) {
    return static_cast<unsigned short>(sent & 0xffff) == received;
}

XCharStruct char_struct(const xCharInfo& info) {
    XCharStruct c;
    c.lbearing = info.leftSideBearing;
    c.rbearing = info.rightSideBearing;
    c.width = info.characterWidth;
    c.ascent = info.ascent;
    c.descent = info.descent;
    c.attributes = info.attributes;
    return c;
}

// The font as Xlib builds it from a QueryFont reply, in memory that
// XFreeFont can release.
XFontStruct* font_from_reply(Font fid, const xQueryFontReply& reply, const char* rest) {
    auto* font = static_cast<XFontStruct*>(std::calloc(1, sizeof(XFontStruct)));
    if (font == nullptr) return nullptr;
    font->fid = fid;
    font->direction = reply.drawDirection;
    font->min_char_or_byte2 = reply.minCharOrByte2;
    font->max_char_or_byte2 = reply.maxCharOrByte2;
    font->min_byte1 = reply.minByte1;
    font->max_byte1 = reply.maxByte1;
    font->default_char = reply.defaultChar;
    font->all_chars_exist = reply.allCharsExist;
    font->ascent = reply.fontAscent;
    font->descent = reply.fontDescent;
    font->min_bounds = char_struct(reply.minBounds);
    font->max_bounds = char_struct(reply.maxBounds);
    font->n_properties = reply.nFontProps;
    if (reply.nFontProps > 0) {
        font->properties =
            static_cast<XFontProp*>(std::calloc(reply.nFontProps, sizeof(XFontProp)));
        for (int i = 0; font->properties != nullptr && i < reply.nFontProps; ++i) {
            xFontProp prop;
            // The records in rest are in wire layout, 8 bytes each, while XFontProp has unsigned
            // long members; so they are converted one by one instead of being copied as a block.
            std::memcpy(&prop, rest + i * SIZEOF(xFontProp), SIZEOF(xFontProp));
            font->properties[i].name = prop.name;
            font->properties[i].card32 = prop.value;
        }
    }
    // The character records follow the properties directly: after 3 properties they start at byte
    // 24.
    const char* infos = rest + reply.nFontProps * SIZEOF(xFontProp);
    // With no character records per_char stays null, which in Xlib means that every character has
    // the metrics in max_bounds.
    if (reply.nCharInfos > 0) {
        font->per_char =
            static_cast<XCharStruct*>(std::calloc(reply.nCharInfos, sizeof(XCharStruct)));
        for (CARD32 i = 0; font->per_char != nullptr && i < reply.nCharInfos; ++i) {
            xCharInfo info;
            std::memcpy(&info, infos + i * SIZEOF(xCharInfo), SIZEOF(xCharInfo));
            font->per_char[i] = char_struct(info);
        }
    }
    return font;
}

// Takes the replies and errors of the batch's requests as they arrive.
Bool take_font_response(Display* dpy, xReply* rep, char* buf, int len, XPointer data) {
    auto& fonts = *reinterpret_cast<std::vector<PendingFont>*>(data);
    const unsigned short sequence = rep->generic.sequenceNumber;
    for (PendingFont& pending : fonts) {
        if (rep->generic.type == X_Error) {
            if (!same_sequence(pending.open_sequence, sequence) &&
                !same_sequence(pending.query_sequence, sequence))
                continue;
            // A name the server lacks causes two errors, one for the open and one for the query of
            // the ID that was never opened. Both match this record, and returning True for both
            // keeps them from the program's error handler.
            pending.refused = true;
            return True;
        }
        if (rep->generic.type != X_Reply || !same_sequence(pending.query_sequence, sequence))
            continue;
        xQueryFontReply header;
        // Asks for the part of the reply beyond the generic 32 bytes, counted in 4-byte units: (60
        // - 32) >> 2 = 7. The False keeps the variable data that follows available for
        // _XGetAsyncData. The result may point into Xlib's buffer instead of at header, so only
        // the returned pointer is read.
        auto* reply = reinterpret_cast<xQueryFontReply*>(
            _XGetAsyncReply(dpy, reinterpret_cast<char*>(&header), rep, buf, len,
                            (SIZEOF(xQueryFontReply) - SIZEOF(xReply)) >> 2, False));
        // With 2 properties and 95 characters this is 2 * 8 + 95 * 12 = 1156 bytes.
        const size_t rest_length = static_cast<size_t>(reply->nFontProps) * SIZEOF(xFontProp) +
                                   static_cast<size_t>(reply->nCharInfos) * SIZEOF(xCharInfo);
        const xQueryFontReply fixed = *reply;
        std::vector<char> rest(rest_length + 1);  // never empty, so its data is never null
        _XGetAsyncData(dpy, rest.data(), buf, len, SIZEOF(xQueryFontReply),
                       static_cast<int>(rest_length), 0);
        pending.font = font_from_reply(pending.fid, fixed, rest.data());
        return True;
    }
    return False;
}

}  // namespace

std::vector<XFontStruct*> load_query_fonts(Display* dpy, const std::vector<std::string>& names) {
    std::vector<PendingFont> fonts(names.size());
    if (names.empty()) return {};
    // In place before the first request goes out, so that Xlib hands every
    // reply of the batch to it.
    _XAsyncHandler handler;
    LockDisplay(dpy);
    handler.next = dpy->async_handlers;
    handler.handler = take_font_response;
    handler.data = reinterpret_cast<XPointer>(&fonts);
    dpy->async_handlers = &handler;
    UnlockDisplay(dpy);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        LockDisplay(dpy);
        xOpenFontReq* open;
        GetReq(OpenFont, open);
        fonts[i].fid = open->fid = XAllocID(dpy);
        open->nbytes = static_cast<CARD16>(name.size());
        // Request lengths count 4-byte units, and GetReq has already counted the fixed part; the 5
        // bytes of "fixed" add (5 + 3) >> 2 = 2.
        open->length += static_cast<CARD16>((name.size() + 3) >> 2);
        Data(dpy, name.data(), static_cast<long>(name.size()));
        fonts[i].open_sequence = dpy->request;
        xResourceReq* query;
        GetResReq(QueryFont, fonts[i].fid, query);
        fonts[i].query_sequence = dpy->request;
        UnlockDisplay(dpy);
        // Readies the next resource ID, as after any request that took one.
        SyncHandle();
    }
    // One wait: every reply before that of the sync passes the handler.
    XSync(dpy, False);
    LockDisplay(dpy);
    DeqAsyncHandler(dpy, &handler);
    UnlockDisplay(dpy);
    std::vector<XFontStruct*> result;
    for (const PendingFont& pending : fonts) {
        XFontStruct* font = pending.refused ? nullptr : pending.font;
        // The server holds this font open although there is no structure to return, so its ID is
        // closed here; nobody else would know it.
        if (font == nullptr && !pending.refused) XUnloadFont(dpy, pending.fid);
        result.push_back(font);
    }
    return result;
}
