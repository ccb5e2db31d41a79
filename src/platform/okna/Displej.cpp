/*
 * Settles Qt's platform through the environment and probes the X server over a short-lived
 * connection.
 */
#include "platform/okna/Displej.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace kvelo::Displej {

void zvolPlatformu() {
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

bool naDosah() {
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    if (!platforma.isEmpty() && !platforma.startsWith("xcb")) {
        return true;
    }
    // xcb_connect never returns null; failure shows only in the error state, and even a failed
    // connection must be disconnected.
    xcb_connection_t* spojeni = xcb_connect(nullptr, nullptr);
    const bool odpovida = xcb_connection_has_error(spojeni) == 0;
    xcb_disconnect(spojeni);
    return odpovida;
}

}  // namespace kvelo::Displej
