#include "library/KNHledaciText.h"

#include "mcp/SlozenyText.h"

namespace kvelo {

QByteArray KNHledaciText::slozeny(const Prepis& p) {
    Dil& d = dil(p.id);
    {
        const Zamek drzeni(d.zamek);
        const auto it = d.zaznamy.constFind(p.id);
        if (it != d.zaznamy.cend() && it->podpis.delkaTela == p.telo.size() &&
            it->podpis.nazev == p.nazev && it->podpis.popis == p.popis &&
            it->podpis.mluvci == p.mluvci && it->podpis.url == p.url) {
            // The same buffer is the same body: nobody can change a shared
            // string in place.
            if (it->telo.constData() == p.telo.constData()) {
                return it->text;
            }
        }
    }
    const Podpis podpis{p.nazev, p.popis, p.mluvci, p.url, p.telo.size(), qHash(p.telo)};
    {
        const Zamek drzeni(d.zamek);
        auto it = d.zaznamy.find(p.id);
        if (it != d.zaznamy.end() && it->podpis == podpis) {
            it->telo = p.telo;
            return it->text;
        }
    }
    const QString spojeny = p.nazev + QLatin1Char('\n') + p.popis.value_or(QString()) +
                            QLatin1Char('\n') + p.projekt + QLatin1Char('\n') +
                            p.mluvci.join(QLatin1Char(' ')) + QLatin1Char('\n') + p.telo;
    QByteArray text = sloz(spojeny).toUtf8();
    const Zamek drzeni(d.zamek);
    d.zaznamy.insert(p.id, Zaznam{podpis, p.telo, text});
    return text;
}

}  // namespace kvelo
