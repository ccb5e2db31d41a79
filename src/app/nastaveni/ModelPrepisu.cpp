#include "app/nastaveni/ModelPrepisu.h"

#include "models/ModelWhisper.h"
#include "naming/Pojmenovani.h"
#include "transcription/JazykPrepisu.h"

namespace kvelo::ModelPrepisu {

QString patickaPrepisu(const QString& jazyk) {
    const JazykPrepisu j = jazykZTextu(jazyk).value_or(JazykPrepisu::cs);
    const QString prvni =
        j == JazykPrepisu::automaticky
            ? QStringLiteral("Jazyk pozná zvlášť u tebe a u ostatních.")
            : QStringLiteral("Přepisuje se jazykem: ") + nazevJazyka(j).toLower() +
                  QStringLiteral(". Pro schůzky v různých jazycích zvol Automaticky.");
    return prvni + QStringLiteral(
                       " Do slovníku napiš jména lidí, firem a produktů, která se v tvých "
                       "schůzkách opakují. Odděl je čárkou a přepis je pak napíše správně. "
                       "Přepis běží v tomto počítači a nic nestojí.");
}

QString patickaPojmenovani(UrovenPojmenovani uroven) {
    if (uroven == UrovenPojmenovani::claude) {
        return QStringLiteral(
            "Claude navrhne název, jednu větu popisu a projekt. Do služby Anthropic se k tomu "
            "pošle text přepisu se jmény mluvčích, seznam tvých projektů (názvy, popisy a "
            "klíčová slova), název aplikace a schůzky, datum a délka. Zvuk nikdy. Jede přes "
            "claude -p z tvého předplatného, nikdy přes placené API. Když je vypnuto, dostane "
            "přepis název podle schůzky nebo času.");
    }
    return QStringLiteral(
        "Kvelo navrhne název, jednu větu popisu a projekt. Přes server Kvelou se k tomu do "
        "služby Anthropic pošle text přepisu se jmény mluvčích, seznam tvých projektů (názvy, "
        "popisy, klíčová slova a témata posledních schůzek), název aplikace a schůzky, datum a "
        "délka. Zvuk nikdy a server si text neukládá. Když je vypnuto, dostane přepis název "
        "podle schůzky nebo času.");
}

UrovenPojmenovani uroven(const ModelNastaveni& model) {
    const QString text = model.nahled()
                             ? model.nahled()->uroven
                             : model.nastaveni().cti(PolozkyNastaveni::urovenPojmenovani);
    return urovenZTextu(text).value_or(UrovenPojmenovani::server);
}

VolbyPojmenovani pojmenovani(const ModelNastaveni& model, bool claudeVMacu) {
    VolbyPojmenovani p{uroven(model)};
    const bool claude = p.uroven == UrovenPojmenovani::claude;
    p.volbaModelu = claude;
    p.volbaUrovne = claude || (!model.nahled() && claudeVMacu);
    if (model.nahled()) {
        return p;
    }
    p.duvod = kvelo::Pojmenovani::duvodNedostupnosti(p.uroven, claudeVMacu);
    if (p.duvod && !claude && claudeVMacu) {
        *p.duvod += QStringLiteral(" Nebo níž přepni na Claude Code v tomhle počítači.");
    }
    return p;
}

const QList<int>& dny() {
    static const QList<int> d{7, 14, 30, 60, 90, 180, 365};
    return d;
}

QString popisDni(int dni) {
    return dni > 0 ? QString::number(dni) + QStringLiteral("\u00a0dní") : QStringLiteral("Navždy");
}

const QList<QPair<QString, QString>>& modely() {
    static const QList<QPair<QString, QString>> m{
        {QStringLiteral("haiku"), QStringLiteral("Haiku, rychlý")},
        {QStringLiteral("sonnet"), QStringLiteral("Sonnet")},
        {QStringLiteral("opus"), QStringLiteral("Opus")},
    };
    return m;
}

SouhrnModelu pripraveno() {
    SouhrnModelu s;
    s.faze.druh = SouhrnModelu::Faze::Druh::pripraven;
    for (const ModelWhisper& m : ModelWhisper::vychozi()) {
        s.celkem += m.velikost;
    }
    s.stazeno = s.celkem;
    return s;
}

}  // namespace kvelo::ModelPrepisu
