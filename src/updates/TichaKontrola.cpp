/*
 * Performs one update check synchronously for a caller without an interface. It tests the
 * configuration first, then runs a BehAktualizace inside a local event loop, and the code that the
 * run ends with leaves the loop as the return value. Every line, from the early refusals to the
 * run's own progress, goes through pis, which stamps and cleans it.
 */
#include "updates/TichaKontrola.h"

#include "core/Balicek.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/PromennaKvelo.h"
#include "core/Unicode.h"
#include "updates/Aktualizace.h"
#include "updates/BehAktualizace.h"
#include "updates/InstalaceAktualizace.h"

#include <QEventLoop>

namespace kvelo {

namespace {

// The variable counts only outside the production identity and only as a positive number: "2.5"
// gives 2.5 s, while "abc", "0" or "-1" fall back to 300.
double limitSekund() {
    if (!Identita::jeOstra()) {
        if (const auto t = promennaKvelo("KVELO_TEST_LIMIT_AKTUALIZACI")) {
            bool ok = false;
            const double s = t->toDouble(&ok);
            if (ok && s > 0) {
                return s;
            }
        }
    }
    return 300;
}

}  // namespace

QString radekAktualizace(const QString& text) {
    // The lines carry the feed's texts and the server's words; on a terminal
    // none of them may clear the screen, move the cursor or start a line.
    return QStringLiteral("[aktualizace ") + Hodiny::ted().toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("] ") + Unicode::bezRidicichZnaku(text);
}

int zkontrolujAktualizaceBezRozhrani(bool instalovat, std::optional<double> zaneprazdnenaSekund,
                                     const std::function<void(const QString&)>& vypis) {
    const auto pis = [&](const QString& t) { vypis(radekAktualizace(t)); };
    if (!Aktualizace::kDispozici()) {
        pis(QStringLiteral("v tomhle sestavení nejsou nastavené (") + Aktualizace::klicAdresy() +
            QStringLiteral(", ") + Aktualizace::klicKlice() + QLatin1Char(')'));
        return 1;
    }
    if (zaneprazdnenaSekund) {
        // Set before the run starts, so that the run meets the simulated busy state; 1.5 seconds
        // become 1500 ms from now.
        Aktualizace::nastavTestZaneprazdnenaDo(
            Hodiny::ted().addMSecs(static_cast<qint64>(*zaneprazdnenaSekund * 1000)));
    }
    // The address and the key are dereferenced without a test, relying on kDispozici having
    // answered true above.
    const QUrl appcast(*Aktualizace::adresaAppcastu());
    const auto klic = InstalaceAktualizace::dekodujKlic(*Aktualizace::verejnyKlic());
    if (!klic) {
        pis(jmenoAktualizatoru() +
            QStringLiteral(" se nespustil: veřejný klíč není platný klíč Ed25519"));
        return 1;
    }
    if (!Aktualizace::smiStahnout(appcast)) {
        pis(jmenoAktualizatoru() + QStringLiteral(" se nespustil: appcast ") + appcast.toString() +
            QStringLiteral(" není adresa HTTPS"));
        return 1;
    }
    pis(QStringLiteral("verze ") + Balicek::verze() + QStringLiteral(" (build ") +
        Balicek::verze() + QStringLiteral("), appcast ") + appcast.toString());
    // Declared before the run, whose callback refers to it, so the loop is also destroyed after
    // the run.
    QEventLoop smycka;
    BehAktualizace beh({instalovat, *klic, appcast, limitSekund()}, pis,
                       [&smycka](int kod) { smycka.exit(kod); });
    beh.spust();
    return smycka.exec();
}

}  // namespace kvelo
