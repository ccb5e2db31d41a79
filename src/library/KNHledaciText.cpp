#include "library/KNHledaciText.h"

#include "core/Paralelne.h"
#include "core/VraceniPameti.h"
#include "mcp/SlozenyText.h"

#include <QDateTime>

namespace kvelo {

KNHledaciText::~KNHledaciText() {
    // Ten thousand texts folded on every core lie in every thread's heap.
    for (Dil& d : dily_) {
        const Zamek drzeni(d.zamek);
        d.zaznamy = {};
    }
    texty_.uloz({}, nullptr);
    vratUvolnenouPamet();
}

QByteArray KNHledaciText::slozeny(const Prepis& p) {
    // A body left in its file is known by the hash its read took, so
    // neither is it read nor hashed again while the file is the same.
    const bool vSouboru = p.teloVSouboru && p.zaklad;
    Dil& d = dil(p.id);
    {
        const Zamek drzeni(d.zamek);
        const auto it = d.zaznamy.constFind(p.id);
        if (it != d.zaznamy.cend() && it->podpis.nazev == p.nazev && it->podpis.popis == p.popis &&
            it->podpis.mluvci == p.mluvci && it->podpis.url == p.url &&
            (vSouboru ? it->podpis.delkaTela < 0 && it->podpis.otiskTela == p.zaklad->teloOtisk
                      : it->podpis.delkaTela == p.telo.size() &&
                            // The same buffer is the same body: nobody can
                            // change a shared string in place.
                            it->telo.constData() == p.telo.constData())) {
            return it->text;
        }
    }
    const Podpis podpis{p.nazev,
                        p.popis,
                        p.mluvci,
                        p.url,
                        vSouboru ? -1 : p.telo.size(),
                        vSouboru ? p.zaklad->teloOtisk : qHash(p.telo)};
    {
        const Zamek drzeni(d.zamek);
        auto it = d.zaznamy.find(p.id);
        if (it != d.zaznamy.end() && it->podpis == podpis) {
            it->telo = p.telo;
            return it->text;
        }
    }
    // A file gone or changed since the list was read is searched by what it
    // holds now, or by its heading alone.
    const QString telo = vSouboru ? p.sTelem().value_or(p).telo : p.telo;
    const QString spojeny = p.nazev + QLatin1Char('\n') + p.popis.value_or(QString()) +
                            QLatin1Char('\n') + p.projekt + QLatin1Char('\n') +
                            p.mluvci.join(QLatin1Char(' ')) + QLatin1Char('\n') + telo;
    QByteArray text = sloz(spojeny).toUtf8();
    // The conversion reserves three bytes a character; the text stays for
    // the window's life.
    text.squeeze();
    const Zamek drzeni(d.zamek);
    d.zaznamy.insert(p.id, Zaznam{podpis, p.telo, text});
    return text;
}

KNHledaciText::Texty KNHledaciText::slozene(const QList<Prepis>& prepisy,
                                            const std::atomic<bool>* zruseno) {
    if (Texty znama = texty_.najdi(prepisy)) {
        return znama;
    }
    auto texty = std::make_shared<std::vector<QByteArray>>(static_cast<size_t>(prepisy.size()));
    Paralelne::pro(
        texty->size(),
        [&](std::size_t i) {
            if (zruseno == nullptr || !zruseno->load(std::memory_order_relaxed)) {
                (*texty)[i] = slozeny(prepisy.at(static_cast<qsizetype>(i)));
            }
        },
        64);
    if (zruseno != nullptr && zruseno->load()) {
        return nullptr;
    }
    texty_.uloz(prepisy, texty);
    return texty;
}

KNHledaciText::Datumy KNHledaciText::datumy(const QList<Prepis>& prepisy) {
    if (Datumy znama = datumy_.najdi(prepisy)) {
        return znama;
    }
    // Converting a local time asks the C library, which looks at the time
    // zone file again each time (microseconds each, over ten thousand
    // dates). The offset from UTC is the same all day except on the days
    // the clocks change, so it is asked once per day; the dates of a day
    // whose offset changes convert one by one.
    QHash<qint64, std::optional<int>> posunyDnu;
    const auto posunDne = [&posunyDnu](const QDate& den) {
        auto it = posunyDnu.constFind(den.toJulianDay());
        if (it == posunyDnu.cend()) {
            const QDateTime rano(den, QTime(0, 0));
            const QDateTime vecer(den, QTime(23, 59, 59, 999));
            std::optional<int> posun;
            if (rano.isValid() && vecer.isValid() &&
                rano.offsetFromUtc() == vecer.offsetFromUtc()) {
                posun = rano.offsetFromUtc();
            }
            it = posunyDnu.insert(den.toJulianDay(), posun);
        }
        return *it;
    };
    auto datumy = std::make_shared<std::vector<qint64>>();
    datumy->reserve(static_cast<size_t>(prepisy.size()));
    for (const Prepis& p : prepisy) {
        const std::optional<int> posun = p.datum.isValid() && p.datum.timeSpec() == Qt::LocalTime
                                             ? posunDne(p.datum.date())
                                             : std::nullopt;
        if (posun) {
            const qint64 mistni =
                QDateTime(p.datum.date(), p.datum.time(), Qt::UTC).toMSecsSinceEpoch();
            datumy->push_back(mistni - qint64{*posun} * 1000);
        } else {
            datumy->push_back(p.datum.toMSecsSinceEpoch());
        }
    }
    datumy_.uloz(prepisy, datumy);
    return datumy;
}

}  // namespace kvelo
