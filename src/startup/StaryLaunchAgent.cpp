/*
 * Removes the two files through which the former identifier was started at login, and stops its
 * systemd user unit. odstran() goes through soubory(), lets krok() decide for each file and has
 * the unit stopped in the background after the loop. What matters throughout is whether this very
 * process runs under the old unit: its files may then go, but the unit must keep running.
 */
#include "startup/StaryLaunchAgent.h"

#include "core/Identita.h"
#include "core/Log.h"
#include "core/Spust.h"
#include "platform/procesy/ZivotProcesu.h"
#include "startup/KonfiguraceUzivatele.h"

#include <QFile>
#include <QFileInfo>

#include <thread>

namespace kvelo::StaryLaunchAgent {

namespace {

QString jednotkaStare() {
    return Identita::stareID() + QStringLiteral(".service");
}

void vylozVPozadi() {
    // A detached thread, so the caller does not wait for systemctl. Any exit status but 0 is
    // logged as a service that was not running.
    std::thread([] {
        QStringList argv = prikazVylozeni();
        const QString program = argv.takeFirst();
        const VysledekSpusteni v = spust(program, argv, std::nullopt, 10);
        log(QStringLiteral("Migrace: služba ") + jednotkaStare() +
            (v.kod == 0 ? QStringLiteral(" zastavena přes systemctl")
                        : QStringLiteral(" v systemd neběžela")));
    }).detach();
}

}  // namespace

QString soubor() {
    return KonfiguraceUzivatele::slozka() + QStringLiteral("/autostart/") + Identita::stareID() +
           QStringLiteral(".desktop");
}

QStringList soubory() {
    return {soubor(),
            KonfiguraceUzivatele::slozka() + QStringLiteral("/systemd/user/") + jednotkaStare()};
}

bool bezimPodNim(const QString& jednotka) {
    return !jednotka.isEmpty() && (jednotka == jednotkaStare() ||
                                   jednotka == QStringLiteral("app-") + Identita::stareID() +
                                                   QStringLiteral("@autostart.service"));
}

bool bezimPodNim() {
    return bezimPodNim(ZivotProcesu::vlastniJednotka());
}

std::variant<Smazat, Nic> krok(bool existuje, bool podNim) {
    if (!existuje) {
        return Nic{};
    }
    // Stopping the unit this process belongs to would end the process, so the file goes and the
    // unit stays.
    return Smazat{!podNim};
}

QStringList prikazVylozeni() {
    return {QStringLiteral("/usr/bin/systemctl"), QStringLiteral("--user"), QStringLiteral("stop"),
            jednotkaStare()};
}

std::optional<QString> odstran() {
    std::optional<QString> veta;
    bool vylozit = false;
    for (const QString& cesta : soubory()) {
        const QFileInfo info(cesta);
        // exists() follows links and is false for a dangling one, so the link itself is checked
        // too.
        const auto k = krok(info.exists() || info.isSymLink(), bezimPodNim());
        if (std::holds_alternative<Nic>(k)) {
            continue;
        }
        const QString nazev = info.fileName();
        QFile f(cesta);
        if (!f.remove()) {
            log(QStringLiteral("Migrace: starý záznam spuštění ") + nazev +
                QStringLiteral(" nejde odstranit: ") + f.errorString());
            veta = QStringLiteral("Starý záznam spuštění ") + nazev +
                   QStringLiteral(" nejde odstranit (") + f.errorString() + QLatin1Char(')');
            // A file that stays does not ask for the unit to be stopped; the other file is still
            // tried.
            continue;
        }
        QString text =
            QStringLiteral("Starý záznam spuštění ") + nazev + QStringLiteral(" odstraněn");
        if (!std::get<Smazat>(k).vylozit) {
            text += QStringLiteral(", služba běží dál do odhlášení (aplikace pod ní právě běží)");
        } else if (Identita::ostryProvoz()) {
            text += QStringLiteral(", služba se zastavuje přes systemctl");
            vylozit = true;
        } else {
            text += QStringLiteral(" (testovací běh: systemctl se nevolá)");
        }
        log(QStringLiteral("Migrace: ") + text);
        // One sentence is returned, so the later file replaces the earlier one's; the log has
        // both. With neither file present the result stays empty.
        veta = text;
    }
    // After the loop, so both files have been dealt with and the unit is stopped once even when
    // both were removed.
    if (vylozit) {
        vylozVPozadi();
    }
    return veta;
}

}  // namespace kvelo::StaryLaunchAgent
