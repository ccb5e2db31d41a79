#pragma once

#include "report/Hlaseni.h"

namespace kvelo::test {

// The environment of a report as the tests describe it.
inline Hlaseni::Udaje udaje() {
    Hlaseni::Udaje u;
    u.verze = QStringLiteral("1.4.2");
    u.build = QStringLiteral("142");
    u.balicek = QStringLiteral("com.kvelo.mac.test");
    u.system = QStringLiteral("Debian GNU/Linux 12 (bookworm), jádro 6.1.0");
    u.modelPocitace = QStringLiteral("LENOVO 20XW");
    u.stavModelu = QStringLiteral("přepis připraven, rozpoznání řeči chybí");
    u.prepisovac = QStringLiteral("k dispozici");
    u.povoleni =
        QStringLiteral("mikrofon povoleno, zvuk počítače nelze zjistit, oznámení povoleno");
    u.jazykPrepisu = QStringLiteral("cs");
    u.volnoGB = QStringLiteral("212.4 GB");
    return u;
}

}  // namespace kvelo::test
