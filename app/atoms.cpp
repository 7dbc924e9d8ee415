/*
 * Interns a fixed list of X atom names in one batch and hands the results back as a struct filled
 * by position.
 */
#include "app/atoms.hpp"

DashboardAtoms intern_atoms(Display* display) {
    // The order here must match the field order of DashboardAtoms: entry 1, WM_PROTOCOLS, reaches
    // wm_protocols through atoms[1].
    char* names[] = {
        const_cast<char*>("WM_DELETE_WINDOW"),  const_cast<char*>("WM_PROTOCOLS"),
        const_cast<char*>("WM_LOCALE_NAME"),    const_cast<char*>("_NET_WM_PID"),
        const_cast<char*>("_NET_WM_NAME"),      const_cast<char*>("_NET_WM_ICON_NAME"),
        const_cast<char*>("UTF8_STRING"),       const_cast<char*>("_NET_WM_ICON"),
        const_cast<char*>("_NET_WORKAREA"),     const_cast<char*>("_NET_CURRENT_DESKTOP"),
        const_cast<char*>("_NET_SUPPORTED"),    const_cast<char*>("_NET_REQUEST_FRAME_EXTENTS"),
        const_cast<char*>("_NET_FRAME_EXTENTS")};
    constexpr int count = sizeof names / sizeof names[0];
    Atom atoms[count] = {};
    // False has the server create a name it does not know yet, rather than give None for it.
    XInternAtoms(display, names, count, False, atoms);
    return DashboardAtoms{atoms[0], atoms[1], atoms[2], atoms[3],  atoms[4],  atoms[5], atoms[6],
                          atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};
}
