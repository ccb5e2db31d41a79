/*
 * Works out the texts and choices of the Transcription tab from the stored settings or the preview
 * values. The naming level is resolved first, and the controls' state builds on it by adding the
 * reason naming cannot run. Stored texts that are not recognised fall back to Czech or to the
 * server level, so the tab has something valid to show. The remaining functions give fixed lists,
 * retention texts and a ready-made model summary, and nothing here writes a setting.
 */
#include "app/nastaveni/ModelPrepisu.h"

#include "models/ModelWhisper.h"
#include "naming/Pojmenovani.h"
#include "transcription/JazykPrepisu.h"

namespace kvelo::ModelPrepisu {

QString patickaPrepisu(const QString& jazyk) {
    const JazykPrepisu j = jazykZTextu(jazyk).value_or(JazykPrepisu::cs);
    const QString prvni =
        j == JazykPrepisu::automaticky
            ? QStringLiteral("Jazyk pozná zvlášť u\u00A0tebe a\u00A0u\u00A0ostatních.")
            : QStringLiteral("Jazyk přepisu: ") + nazevJazyka(j).toLower() +
                  QStringLiteral(". Pro schůzky v\u00A0různých jazycích zvol „Automaticky“.");
    return prvni +
           QStringLiteral(
               " Do slovníku napiš jména lidí, firem a\u00A0produktů, která se v\u00A0tvých "
               "schůzkách opakují. Odděl je čárkou a\u00A0přepis je pak napíše správně. "
               "Přepis běží v\u00A0tomhle počítači a\u00A0nic nestojí.");
}

QString patickaPojmenovani(UrovenPojmenovani uroven) {
    // Both texts tell the user which data leaves the computer and by what route, so they have to
    // change together with what naming sends. A level other than claude gets the server's text.
    if (uroven == UrovenPojmenovani::claude) {
        return QStringLiteral(
            "Claude navrhne název, jednu větu popisu a\u00A0projekt. Do služby Anthropic se "
            "k\u00A0tomu pošle text přepisu se jmény mluvčích, seznam tvých projektů (názvy, "
            "popisy a\u00A0klíčová slova), název aplikace a\u00A0schůzky, datum a\u00A0délka. Zvuk "
            "se neposílá nikdy. Jede přes Claude Code z\u00A0tvého předplatného, nikdy přes "
            "placené "
            "API. Když je vypnuto, dostane přepis název podle schůzky nebo času.");
    }
    return QStringLiteral(
        "Kvelo navrhne název, jednu větu popisu a\u00A0projekt. Přes server Kvela se k\u00A0tomu "
        "do služby Anthropic pošle text přepisu se jmény mluvčích, seznam tvých projektů (názvy, "
        "popisy, klíčová slova a\u00A0témata posledních schůzek), název aplikace a\u00A0schůzky, "
        "datum a\u00A0délka. Zvuk se neposílá nikdy a\u00A0server si text neukládá. Když je "
        "vypnuto, dostane přepis název podle schůzky nebo času.");
}

UrovenPojmenovani uroven(const ModelNastaveni& model) {
    if (model.nahled()) {
        return model.nahled()->uroven;
    }
    return urovenZTextu(model.nastaveni().cti(PolozkyNastaveni::urovenPojmenovani))
        .value_or(UrovenPojmenovani::server);
}

VolbyPojmenovani pojmenovani(const ModelNastaveni& model, bool claudeVMacu) {
    // The reason starts empty, and a preview returns with it so, whatever the computer has.
    VolbyPojmenovani p{uroven(model)};
    if (model.nahled()) {
        return p;
    }
    p.duvod = kvelo::Pojmenovani::duvodNedostupnosti(p.uroven, claudeVMacu);
    // The hint is added when naming is blocked at the server level and the claude program is here,
    // since switching would then help. It begins with a space because it follows the reason's own
    // sentence.
    if (p.duvod && p.uroven != UrovenPojmenovani::claude && claudeVMacu) {
        *p.duvod += QStringLiteral(" Nebo níž přepni na Claude Code v\u00A0tomhle počítači.");
    }
    return p;
}

QList<QPair<QString, QString>> jazyky() {
    QList<QPair<QString, QString>> j;
    for (const JazykPrepisu jazyk : vsechnyJazykyPrepisu()) {
        // The stored text comes first and the label second; swapped, the label would end up in the
        // settings.
        j.append({textJazyka(jazyk), nazevJazyka(jazyk)});
    }
    return j;
}

const QList<int>& dny() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<int> d{7, 14, 30, 60, 90, 180, 365};
    return d;
}

QString popisDni(int dni) {
    // The form "dní" is right for the choices offered, which start at 7; Czech uses other forms
    // for 1 and for 2 to 4.
    return dni > 0 ? QString::number(dni) + QStringLiteral("\u00a0dní") : QStringLiteral("Navždy");
}

QString patickaAudia(int dni) {
    return dni > 0 ? PolozkyNastaveni::uchovatAudioDni.popis.napoveda.toString()
                   : QStringLiteral("Audio se nemaže. Nahrávky i\u00A0přepisy zůstanou navždy.");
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
    // Received is set equal to the total, so the summary agrees with its ready phase: models of
    // 500 and 75 MB would give 575 of 575.
    for (const ModelWhisper& m : ModelWhisper::vychozi()) {
        s.celkem += m.velikost;
    }
    s.stazeno = s.celkem;
    return s;
}

}  // namespace kvelo::ModelPrepisu
