#include "main/Vstup.h"

#include "core/PromennaKvelo.h"
#include "core/TestovaciBeh.h"
#include "main/Napoveda.h"
#include "main/TabulkaRezimu.h"
#include "main/Vypis.h"

#include <QRegularExpression>

namespace kvelo {

namespace {

QStringList& ulozene() {
    static QStringList a;
    return a;
}

}  // namespace

const QStringList& argumenty() {
    return ulozene();
}

QString hodnota(const QString& volba) {
    const QStringList& a = argumenty();
    const qsizetype i = a.indexOf(volba);
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
}

std::optional<qint32> celeCislo(const QString& text) {
    // Decimal digits with an optional sign and nothing else: toInt() alone
    // would also take spaces around them.
    static const QRegularExpression cislo(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int hodnota = text.toInt(&ok);
    if (!ok || !cislo.match(text).hasMatch()) {
        return std::nullopt;
    }
    return hodnota;
}

int vstup(int& argc, char** argv, int (*snimky)(int&, char**)) {
    QStringList& a = ulozene();
    for (int i = 0; i < argc; ++i) {
        a.append(QString::fromLocal8Bit(argv[i]));
    }
    // The log flushes its queue by itself when the process exits, so every
    // exit below keeps the last lines of a mode.

    // A settings redirection that opens no domain ends every mode, the
    // application too, before anything reads or writes a setting.
    if (const auto presmerovani = promennaKvelo("KVELO_NASTAVENI")) {
        if (const auto vadne = vadnePresmerovaniNastaveni(*presmerovani)) {
            vypisChybu(QStringLiteral("Kvelo: ") + *vadne);
            return 2;
        }
    }

    const Rezim& rezim = zvolRezim(argumenty());
    // The guard decides first: a refused run learns nothing about its
    // command line.
    strazRezimu(rezim);
    if (rezim.platnaHodnota != nullptr &&
        !rezim.platnaHodnota(hodnota(QString::fromUtf8(rezim.volba)))) {
        vypis(Napoveda::pouzitiRezimu(rezim));
        return 2;
    }
    // The mode runs only when the rest of the command line is its own.
    Napoveda::vyzadujPrikazovouRadku(argumenty(), rezim);
    KontextRezimu kontext{argc, argv, snimky};
    return rezim.spust(kontext);
}

}  // namespace kvelo
