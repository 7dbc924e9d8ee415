#include "kit/font_requests.hpp"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct PendingFont {
    Font fid = 0;
    xcb_void_cookie_t open;
    xcb_query_font_cookie_t query;
};

XCharStruct char_struct(const xcb_charinfo_t& info) {
    XCharStruct c;
    c.lbearing = info.left_side_bearing;
    c.rbearing = info.right_side_bearing;
    c.width = info.character_width;
    c.ascent = info.ascent;
    c.descent = info.descent;
    c.attributes = info.attributes;
    return c;
}

// The font as XLoadQueryFont builds it from the QueryFont reply, in memory
// that XFreeFont can release.
XFontStruct* font_from_reply(Font fid, const xcb_query_font_reply_t* reply) {
    auto* font = static_cast<XFontStruct*>(std::calloc(1, sizeof(XFontStruct)));
    if (font == nullptr) return nullptr;
    font->fid = fid;
    font->direction = reply->draw_direction;
    font->min_char_or_byte2 = reply->min_char_or_byte2;
    font->max_char_or_byte2 = reply->max_char_or_byte2;
    font->min_byte1 = reply->min_byte1;
    font->max_byte1 = reply->max_byte1;
    font->default_char = reply->default_char;
    font->all_chars_exist = reply->all_chars_exist;
    font->ascent = reply->font_ascent;
    font->descent = reply->font_descent;
    font->min_bounds = char_struct(reply->min_bounds);
    font->max_bounds = char_struct(reply->max_bounds);
    const int properties = xcb_query_font_properties_length(reply);
    const xcb_fontprop_t* props = xcb_query_font_properties(reply);
    if (properties > 0) {
        font->properties = static_cast<XFontProp*>(std::calloc(properties, sizeof(XFontProp)));
        for (int i = 0; font->properties != nullptr && i < properties; ++i) {
            font->properties[i].name = props[i].name;
            font->properties[i].card32 = props[i].value;
        }
        if (font->properties != nullptr) font->n_properties = properties;
    }
    const int chars = xcb_query_font_char_infos_length(reply);
    const xcb_charinfo_t* infos = xcb_query_font_char_infos(reply);
    if (chars > 0) {
        font->per_char = static_cast<XCharStruct*>(std::calloc(chars, sizeof(XCharStruct)));
        for (int i = 0; font->per_char != nullptr && i < chars; ++i)
            font->per_char[i] = char_struct(infos[i]);
    }
    return font;
}

}  // namespace

std::vector<XFontStruct*> load_query_fonts(Display* display,
                                           const std::vector<std::string>& names) {
    if (names.empty()) return {};
    // The connection beneath Xlib's: through it, the replies of every
    // request can be on their way at once. Xlib's own requests still
    // waiting in its buffer go out ahead of these.
    xcb_connection_t* connection = XGetXCBConnection(display);
    std::vector<PendingFont> fonts(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        PendingFont& pending = fonts[i];
        pending.fid = xcb_generate_id(connection);
        // Checked, so that a name the server has no font for comes back
        // here instead of reaching Xlib's error handler.
        pending.open = xcb_open_font_checked(connection, static_cast<uint32_t>(pending.fid),
                                             static_cast<uint16_t>(name.size()), name.data());
        pending.query = xcb_query_font(connection, static_cast<uint32_t>(pending.fid));
    }
    std::vector<XFontStruct*> result;
    result.reserve(fonts.size());
    for (const PendingFont& pending : fonts) {
        // The first reply waited for sends the batch; the others are on
        // their way behind it.
        xcb_generic_error_t* query_error = nullptr;
        xcb_query_font_reply_t* reply =
            xcb_query_font_reply(connection, pending.query, &query_error);
        // The query's reply or error comes after the open's, so the check
        // waits for nothing more.
        xcb_generic_error_t* open_error = xcb_request_check(connection, pending.open);
        XFontStruct* font = nullptr;
        if (reply != nullptr) font = font_from_reply(pending.fid, reply);
        if (font == nullptr && open_error == nullptr) XUnloadFont(display, pending.fid);
        result.push_back(font);
        std::free(reply);
        std::free(query_error);
        std::free(open_error);
    }
    return result;
}
