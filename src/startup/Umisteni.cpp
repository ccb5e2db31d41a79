#include "startup/Umisteni.h"

#include "core/Identita.h"
#include "core/Log.h"
#include "platform/procesy/ZivotProcesu.h"
#include "startup/Spousteni.h"

#include <QDir>

#include <cstdlib>

namespace kvelo::Umisteni {

namespace {

bool podSlozkou(const QString& cesta, const QString& slozka) {
    const QString s = QDir::cleanPath(slozka);
    return !s.isEmpty() && s != QLatin1String("/") && cesta.startsWith(s + QLatin1Char('/'));
}

}  // namespace

bool jeDocasne(const QString& cesta, const QString& docasna) {
    if (cesta.contains(QLatin1String("/AppTranslocation/")) ||
        cesta.contains(QLatin1String("/.mount_"))) {
        return true;
    }
    for (const char* zacatek :
         {"/Volumes/", "/private/var/folders/", "/tmp/", "/var/tmp/", "/media/", "/run/media/"}) {
        if (cesta.startsWith(QLatin1String(zacatek))) {
            return true;
        }
    }
    return podSlozkou(cesta, docasna);
}

bool jeDocasne(const QString& cesta) {
    return jeDocasne(cesta, QDir::tempPath());
}

bool jeDocasne() {
    return jeDocasne(Spousteni::cestaProgramu());
}

QString zprava() {
    return QStringLiteral("Nejdřív přesuň Kvelo do Aplikací");
}

QString informace() {
    return QStringLiteral(
        "Kvelo teď běží přímo z obrazu disku. Takhle by se po přihlášení nespouštěl a nešel by "
        "aktualizovat. V okně disku ho přetáhni na složku Aplikace a otevři ho odtamtud.");
}

void vyzviAKonci(
    const std::function<bool(const QString& zprava, const QString& informace)>& zeptejSe) {
    log(QStringLiteral("Kvelo běží z dočasného umístění (") + Spousteni::cestaProgramu() +
        QStringLiteral("): vyzývám k přesunu do Aplikací a končím"));
    logVyprazdni();
    if (zeptejSe(zprava(), informace())) {
        const QString aplikace = Identita::domov() + QStringLiteral("/Applications");
        QDir().mkpath(aplikace);
        ZivotProcesu::spustOdpojene(QStringLiteral("/usr/bin/xdg-open"), {aplikace});
    }
    std::exit(0);
}

}  // namespace kvelo::Umisteni
