#include "library/KNHledaciText.h"

#include "mcp/SlozenyText.h"

namespace kvelo {

namespace {

QString polePodpisu(const Prepis& p) {
    return p.nazev + QLatin1Char('|') + p.popis.value_or(QString()) + QLatin1Char('|') +
           p.mluvci.join(QLatin1Char(',')) + QLatin1Char('|') + p.url;
}

}  // namespace

QByteArray KNHledaciText::slozeny(const Prepis& p) {
    const QString pole = polePodpisu(p);
    std::size_t otisk = 0;
    {
        const Zamek drzeni(zamek_);
        const auto it = zaznamy_.constFind(p.id);
        if (it != zaznamy_.cend() && it->podpis.pole == pole &&
            it->podpis.delkaTela == p.telo.size()) {
            // The same buffer is the same body: nobody can change a shared
            // string in place.
            if (it->telo.constData() == p.telo.constData()) {
                return it->text;
            }
        }
    }
    otisk = qHash(p.telo);
    const Podpis podpis{pole, p.telo.size(), otisk};
    {
        const Zamek drzeni(zamek_);
        auto it = zaznamy_.find(p.id);
        if (it != zaznamy_.end() && it->podpis == podpis) {
            it->telo = p.telo;
            return it->text;
        }
    }
    const QString spojeny = p.nazev + QLatin1Char('\n') + p.popis.value_or(QString()) +
                            QLatin1Char('\n') + p.projekt + QLatin1Char('\n') +
                            p.mluvci.join(QLatin1Char(' ')) + QLatin1Char('\n') + p.telo;
    QByteArray text = sloz(spojeny).toUtf8();
    const Zamek drzeni(zamek_);
    zaznamy_.insert(p.id, Zaznam{podpis, p.telo, text});
    return text;
}

}  // namespace kvelo
