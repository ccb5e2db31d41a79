#include "store/Index.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/VychoziSlozka.h"
#include "store/Projekt.h"
#include "store/Sklad.h"

#include <QDir>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kvelo::Sklad {

QString indexText(const QList<Prepis>& prepisy, const KontrolaAI::Stav& stav, const QString& koren,
                  const KontrolaAI::ZnameSoubory& znameSoubory) {
    return indexText(
        prepisy.size(), [&](qsizetype i) -> const Prepis& { return prepisy.at(i); }, stav, koren,
        znameSoubory);
}

QString indexText(qsizetype pocet, const std::function<const Prepis&(qsizetype)>& prepis,
                  const KontrolaAI::Stav& stav, const QString& koren,
                  const KontrolaAI::ZnameSoubory& znameSoubory) {
    // Exactly what AI clients may see, links into confidential projects and
    // out of the folder left out as the MCP server leaves them out.
    const std::vector<qsizetype> viditelne =
        KontrolaAI::proAI(pocet, prepis, stav, koren, znameSoubory);
    const auto pocetViditelnych = static_cast<qsizetype>(viditelne.size());
    QString text = QStringLiteral(
                       "# Přepisy schůzek\n\nAutomaticky generováno aplikací Kvelo. "
                       "Celkem ") +
                   QString::number(pocetViditelnych) + QLatin1Char(' ') +
                   Format::tvarCesky(pocetViditelnych, QStringLiteral("přepis"),
                                     QStringLiteral("přepisy"), QStringLiteral("přepisů")) +
                   QStringLiteral(
                       ".\n\n| Datum | Projekt | Název | Délka | Soubor |\n"
                       "|---|---|---|---|---|\n");
    const QString predpona = koren + QLatin1Char('/');
    for (const qsizetype i : viditelne) {
        const Prepis& p = prepis(i);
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

thread_local OdlozeniIndexu* odlozeniIndexu = nullptr;
thread_local ZdrojIndexu* zdrojIndexu = nullptr;

// The table needs no bodies: each file is read to the end of its header, so
// a rewrite neither decodes nor holds the whole library's text.
QList<Prepis> nactiHlavicky() {
    return nactiVsePres([](const QString& cesta) { return Prepis::nactiBezTela(cesta); });
}

const Prepis& zaznam(const Prepis& prepis) {
    return prepis;
}
const Prepis& zaznam(const std::shared_ptr<const Prepis>& prepis) {
    return *prepis;
}

// `nacti` gives the transcripts, or pointers to them.
template <typename Nacti>
void zapisIndex(const Nacti& nacti, const KontrolaAI::ZnameSoubory& znameSoubory = {}) {
    // A transcripts folder that must not be read yet is not created for
    // the index either: it appears with the first transcript.
    if (VychoziSlozka::knihovnaSeNecte()) {
        return;
    }
    const auto prepisy = nacti();
    const KontrolaAI::Stav stav = KontrolaAI::stav();
    const QString koren = Cesty::prepisy();
    const QString text = indexText(
        prepisy.size(), [&](qsizetype i) -> const Prepis& { return zaznam(prepisy.at(i)); }, stav,
        koren, znameSoubory);
    if (!QDir().mkpath(koren)) {
        return;
    }
    try {
        zapisAtomicky(koren + QStringLiteral("/INDEX.md"), text.toUtf8());
    } catch (const ChybaZapisu&) {
        // Ignored: the next change writes the index again.
    }
}

// One thread that rewrites the index whenever asked, under the store's
// lock, so that it reads no change halfway; from the first request until the
// application's quit ends it. A rewrite asked after that is written on the
// asking thread.
class Zapisovac {
public:
    static Zapisovac& jediny() {
        // Never destroyed: a request may come from anywhere up to the end.
        static auto* z = new Zapisovac();
        return *z;
    }

    void pozadej() {
        {
            const std::lock_guard drzeni(zamek_);
            if (!konec_) {
                pozadano_ = true;
                zmena_.notify_all();
                return;
            }
        }
        prepis();
    }

    void dopis() {
        std::unique_lock drzeni(zamek_);
        zmena_.wait(drzeni, [this] { return !pozadano_ && !pise_; });
    }

    void ukonci() {
        {
            const std::lock_guard drzeni(zamek_);
            konec_ = true;
        }
        zmena_.notify_all();
        if (vlakno_.joinable()) {
            vlakno_.join();
        }
    }

private:
    Zapisovac() : vlakno_([this] { smycka(); }) {}

    static void prepis() {
        const Drzeni skladu;
        zapisIndex(nactiHlavicky);
    }

    void smycka() {
        std::unique_lock drzeni(zamek_);
        while (true) {
            zmena_.wait(drzeni, [this] { return pozadano_ || konec_; });
            // What was asked before the end is still written.
            if (!pozadano_) {
                return;
            }
            pozadano_ = false;
            pise_ = true;
            drzeni.unlock();
            prepis();
            drzeni.lock();
            pise_ = false;
            zmena_.notify_all();
        }
    }

    std::mutex zamek_;
    std::condition_variable zmena_;
    bool pozadano_ = false;
    bool pise_ = false;
    bool konec_ = false;
    std::thread vlakno_;
};

}  // namespace

ZdrojIndexu::ZdrojIndexu(std::function<Prepisy()> nacti, KontrolaAI::ZnameSoubory znameSoubory)
    : nacti_(std::move(nacti)), znameSoubory_(std::move(znameSoubory)), predchozi_(zdrojIndexu) {
    zdrojIndexu = this;
}

ZdrojIndexu::~ZdrojIndexu() {
    zdrojIndexu = predchozi_;
}

OdlozeniIndexu::OdlozeniIndexu() : predchozi_(odlozeniIndexu) {
    odlozeniIndexu = this;
}

OdlozeniIndexu::~OdlozeniIndexu() {
    odlozeniIndexu = predchozi_;
}

void generujIndex() {
    if (odlozeniIndexu != nullptr) {
        Zapisovac::jediny().pozadej();
    } else {
        if (zdrojIndexu != nullptr) {
            zapisIndex(zdrojIndexu->nacti_, zdrojIndexu->znameSoubory_);
        } else {
            zapisIndex(nactiHlavicky);
        }
    }
}

void dopisIndex() {
    Zapisovac::jediny().dopis();
}

void ukonciIndex() {
    Zapisovac::jediny().ukonci();
}

}  // namespace kvelo::Sklad
