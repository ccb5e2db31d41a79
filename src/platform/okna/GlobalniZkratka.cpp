/*
 * Grabs one key combination on the X root window and reports its presses as a signal. registruj()
 * translates the letter into a key code through the server's keyboard map, grabs it once per
 * lock-key state and installs the object as a native event filter, which then emits stisknuta(). A
 * nonzero klavesa_ marks a completed registration, and the destructor uses it with modifikatory_
 * to undo the grabs. The requests go over Qt's own connection, so the grabbed presses arrive in
 * Qt's event loop.
 */
#include "platform/okna/GlobalniZkratka.h"

#include "core/Zkratky.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace kvelo {

namespace {

// The X modifiers of Zkratky::nahravani; the texts name the same keys.
constexpr std::uint16_t maskaX(Qt::KeyboardModifiers m) {
    // Control is 4, Mod1 8, Mod4 64 and Shift 1, so Ctrl, Alt and Super together give 76.
    return (m.testFlag(Qt::ControlModifier) ? XCB_MOD_MASK_CONTROL : 0) |
           (m.testFlag(Qt::AltModifier) ? XCB_MOD_MASK_1 : 0) |
           (m.testFlag(Qt::MetaModifier) ? XCB_MOD_MASK_4 : 0) |
           (m.testFlag(Qt::ShiftModifier) ? XCB_MOD_MASK_SHIFT : 0);
}
static_assert(Zkratky::nahravani.key() >= Qt::Key_A && Zkratky::nahravani.key() <= Qt::Key_Z,
              "the grab looks the key up by its lower-case letter");
// The X key symbol of the letter, lower case (X symbols of letters are ASCII).
constexpr xcb_keysym_t symbolKlavesy = 'a' + (Zkratky::nahravani.key() - Qt::Key_A);
constexpr std::uint16_t numLock = XCB_MOD_MASK_2;
constexpr std::uint16_t capsLock = XCB_MOD_MASK_LOCK;

// Null before the application object exists or on a platform other than X11. The connection
// belongs to Qt and must not be closed here.
xcb_connection_t* spojeni() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t koren(xcb_connection_t* c) {
    const xcb_screen_iterator_t i = xcb_setup_roots_iterator(xcb_get_setup(c));
    return i.rem > 0 ? i.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The first key code whose symbols include the shortcut's letter.
std::uint8_t kodKlavesy(xcb_connection_t* c) {
    const xcb_setup_t* nastaveni = xcb_get_setup(c);
    const std::uint8_t prvni = nastaveni->min_keycode;
    // Both ends are included: codes 8 to 255 make 248.
    const int pocet = nastaveni->max_keycode - prvni + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapa(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, prvni, pocet), nullptr),
        &std::free);
    if (!mapa) {
        return 0;
    }
    const xcb_keysym_t* symboly = xcb_get_keyboard_mapping_keysyms(mapa.get());
    const int naKlavesu = mapa->keysyms_per_keycode;
    for (int k = 0; k < pocet; ++k) {
        for (int s = 0; s < naKlavesu; ++s) {
            // The symbols form one flat table, a row per key code. With 7 symbols a row and first
            // code 8, index 133 is k = 19, s = 0, which gives code 27.
            if (symboly[k * naKlavesu + s] == symbolKlavesy) {
                return static_cast<std::uint8_t>(prvni + k);
            }
        }
    }
    // Zero can mean "not found" because X key codes start at 8.
    return 0;
}

}  // namespace

GlobalniZkratka::GlobalniZkratka(QObject* rodic) : QObject(rodic) {}

GlobalniZkratka::~GlobalniZkratka() {
    xcb_connection_t* c = spojeni();
    if (klavesa_ != 0 && c) {
        for (std::uint16_t navic :
             {std::uint16_t(0), numLock, capsLock, std::uint16_t(numLock | capsLock)}) {
            xcb_ungrab_key(c, klavesa_, koren(c), modifikatory_ | navic);
        }
        // Ungrab requests have no reply to wait for, so the flush is what sends them.
        xcb_flush(c);
    }
    if (qGuiApp) {
        qGuiApp->removeNativeEventFilter(this);
    }
}

bool GlobalniZkratka::registruj() {
    xcb_connection_t* c = spojeni();
    // A repeated call reports the existing registration without grabbing again.
    if (!c || klavesa_ != 0) {
        return klavesa_ != 0;
    }
    const std::uint8_t kod = kodKlavesy(c);
    const xcb_window_t okno = koren(c);
    if (kod == 0 || okno == XCB_WINDOW_NONE) {
        return false;
    }
    const std::uint16_t mody = maskaX(Zkratky::nahravani.keyboardModifiers());
    bool vse = true;
    for (std::uint16_t navic :
         {std::uint16_t(0), numLock, capsLock, std::uint16_t(numLock | capsLock)}) {
        // The checked form lets xcb_request_check wait for the server's verdict, so a refusal is
        // known before the next variant is tried.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, okno, mody | navic, kod, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* chyba = xcb_request_check(c, cookie)) {
            std::free(chyba);
            // Only the plain combination must be ours; a lock variant held
            // elsewhere costs that variant alone.
            if (navic == 0) {
                // The plain combination is tried first, so leaving here leaves no variant grabbed.
                vse = false;
                break;
            }
        }
    }
    if (!vse) {
        return false;
    }
    klavesa_ = kod;
    modifikatory_ = mody;
    qGuiApp->installNativeEventFilter(this);
    return true;
}

bool GlobalniZkratka::nativeEventFilter(const QByteArray& typ, void* zprava, qintptr*) {
    if (klavesa_ == 0 || typ != "xcb_generic_event_t") {
        return false;
    }
    const auto* udalost = static_cast<const xcb_generic_event_t*>(zprava);
    // The top bit only marks events sent by another client, so it is masked off.
    if ((udalost->response_type & 0x7f) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* stisk = reinterpret_cast<const xcb_key_press_event_t*>(udalost);
    // Lock keys are dropped before comparing: 92 (76 plus 16 for NumLock) becomes 76 again.
    const std::uint16_t mody = stisk->state & ~(numLock | capsLock);
    if (stisk->detail != klavesa_ || (mody & modifikatory_) != modifikatory_) {
        return false;
    }
    emit stisknuta();
    // True stops Qt from handling the press any further.
    return true;
}

}  // namespace kvelo
