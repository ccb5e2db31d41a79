#include "store/Index.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/VychoziSlozka.h"
#include "store/Projekt.h"
#include "store/Sklad.h"

#include <QDir>

namespace kvelo::Sklad {

QString indexText(const QList<Prepis>& prepisy, const KontrolaAI::Stav& stav,
                  const QString& koren) {
    // Exactly what AI clients may see, links into confidential projects and
    // out of the folder left out as the MCP server leaves them out.
    const QList<Prepis> viditelne = KontrolaAI::proAI(prepisy, stav, koren);
    QString text = QStringLiteral(
                       "# Přepisy schůzek\n\nAutomaticky generováno aplikací Kvelo. "
                       "Celkem ") +
                   QString::number(viditelne.size()) + QLatin1Char(' ') +
                   Format::tvarCesky(viditelne.size(), QStringLiteral("přepis"),
                                     QStringLiteral("přepisy"), QStringLiteral("přepisů")) +
                   QStringLiteral(
                       ".\n\n| Datum | Projekt | Název | Délka | Soubor |\n"
                       "|---|---|---|---|---|\n");
    const QString predpona = koren + QLatin1Char('/');
    for (const Prepis& p : viditelne) {
        QString cesta = p.url;
        cesta.remove(predpona);
        cesta.replace(QLatin1Char(' '), QStringLiteral("%20"));
        QString nazev = p.nazev;
        nazev.replace(QLatin1Char('|'), QLatin1Char('/'));
        text += QStringLiteral("| ") + Format::datumCesky(p.datum) + QStringLiteral(" | ") +
                (p.projekt.isEmpty() ? Projekt::nezarazeno : p.projekt) + QStringLiteral(" | ") +
                nazev + QStringLiteral(" | ") + Format::delka(p.delka) + QStringLiteral(" | [") +
                p.id + QStringLiteral("](") + cesta + QStringLiteral(") |\n");
    }
    return text;
}

namespace {

thread_local CteniIndexu* cteniIndexu = nullptr;
thread_local ZdrojIndexu* zdrojIndexu = nullptr;

}  // namespace

ZdrojIndexu::ZdrojIndexu(std::function<QList<Prepis>()> nacti)
    : nacti_(std::move(nacti)), predchozi_(zdrojIndexu) {
    zdrojIndexu = this;
}

ZdrojIndexu::~ZdrojIndexu() {
    zdrojIndexu = predchozi_;
}

CteniIndexu::CteniIndexu() : predchozi_(cteniIndexu) {
    cteniIndexu = this;
}

CteniIndexu::~CteniIndexu() {
    cteniIndexu = predchozi_;
}

void generujIndex() {
    // A transcripts folder that must not be read yet is not created for
    // the index either: it appears with the first transcript.
    if (VychoziSlozka::knihovnaSeNecte()) {
        return;
    }
    const QList<Prepis> prepisy = zdrojIndexu != nullptr ? zdrojIndexu->nacti_() : nactiVse();
    const KontrolaAI::Stav stav = KontrolaAI::stav();
    const QString koren = Cesty::prepisy();
    const QString text = indexText(prepisy, stav, koren);
    if (cteniIndexu != nullptr) {
        cteniIndexu->nactene_ = prepisy;
    }
    if (!QDir().mkpath(koren)) {
        return;
    }
    try {
        zapisAtomicky(koren + QStringLiteral("/INDEX.md"), text.toUtf8());
    } catch (const ChybaZapisu&) {
        // Ignored: the next change writes the index again.
    }
}

}  // namespace kvelo::Sklad
