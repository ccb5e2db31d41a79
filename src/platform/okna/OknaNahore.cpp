/*
 * Asks the window manager to keep a window above the others and sticky, and reads and sets the
 * keyboard focus, all over Qt's X connection. The id from oknoSKlavesnici() can later be handed to
 * vratKlavesnici() to give the focus back. Without X11 the functions do nothing and return false,
 * nullopt or nothing.
 */
#include "platform/okna/OknaNahore.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kvelo::OknaNahore {

namespace {

xcb_connection_t* spojeni() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The 0 asks the server to create a missing atom, so XCB_ATOM_NONE here means the request failed.
// Each call waits for one round trip.
xcb_atom_t atom(xcb_connection_t* spojeni, const char* jmeno) {
    const xcb_intern_atom_cookie_t dotaz =
        xcb_intern_atom(spojeni, 0, static_cast<uint16_t>(std::strlen(jmeno)), jmeno);
    xcb_intern_atom_reply_t* odpoved = xcb_intern_atom_reply(spojeni, dotaz, nullptr);
    if (!odpoved) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t a = odpoved->atom;
    std::free(odpoved);
    return a;
}

}  // namespace

bool drzNahoreVsude(QWindow& okno) {
    // Qualified because the local variable already hides the function of the same name.
    xcb_connection_t* spojeni = OknaNahore::spojeni();
    if (!spojeni) {
        return false;
    }
    const xcb_atom_t stav = atom(spojeni, "_NET_WM_STATE");
    const xcb_atom_t nahore = atom(spojeni, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t vsude = atom(spojeni, "_NET_WM_STATE_STICKY");
    if (stav == XCB_ATOM_NONE) {
        return false;
    }
    const xcb_screen_t* obrazovka = xcb_setup_roots_iterator(xcb_get_setup(spojeni)).data;
    // A mapped window asks the window manager through the root window
    // (EWMH: data = action 1 "add", two properties, source 1 "application").
    xcb_client_message_event_t zprava{};
    zprava.response_type = XCB_CLIENT_MESSAGE;
    zprava.format = 32;
    // winId() creates the native window if there is none yet.
    zprava.window = static_cast<xcb_window_t>(okno.winId());
    zprava.type = stav;
    zprava.data.data32[0] = 1;
    zprava.data.data32[1] = nahore;
    zprava.data.data32[2] = vsude;
    zprava.data.data32[3] = 1;
    // The event goes to the root with the substructure masks because the window manager listens
    // there for such requests.
    xcb_send_event(spojeni, 0, obrazovka->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&zprava));
    xcb_flush(spojeni);
    // True means the request was sent, not that the window manager granted it.
    return true;
}

std::optional<quint32> oknoSKlavesnici() {
    xcb_connection_t* x = spojeni();
    if (!x) {
        return std::nullopt;
    }
    xcb_get_input_focus_reply_t* odpoved =
        xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    if (!odpoved) {
        return std::nullopt;
    }
    const xcb_window_t okno = odpoved->focus;
    std::free(odpoved);
    // These two values mean no focus and focus following the pointer; neither is a window to
    // return to.
    if (okno == XCB_NONE || okno == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return std::nullopt;
    }
    return okno;
}

void vratKlavesnici(quint32 okno) {
    xcb_connection_t* x = spojeni();
    if (!x) {
        return;
    }
    // Checked, so that a window closed meanwhile is an answer here and not
    // an error in the application's log.
    if (xcb_generic_error_t* chyba = xcb_request_check(
            x,
            xcb_set_input_focus_checked(x, XCB_INPUT_FOCUS_POINTER_ROOT, okno, XCB_CURRENT_TIME))) {
        std::free(chyba);
    }
}

}  // namespace kvelo::OknaNahore
