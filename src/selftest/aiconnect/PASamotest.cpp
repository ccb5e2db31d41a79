/*
 * Runs the self-test of the AI connection and holds helpers its scenarios share. samotest passes
 * one Kontroly through the parser checks and then through each scenario in turn, and returns the
 * failures gathered in it. The helpers reduce files and results to something that can be compared
 * or printed: json and objekt answer with an empty value where a file has the wrong shape, and the
 * popis overloads word states and results for failure texts.
 */
#include "selftest/aiconnect/PASamotest.h"

#include "aiconnect/PAJson.h"
#include "selftest/aiconnect/PASamotestPomoc.h"

#include <QDir>
#include <QJsonDocument>

namespace kvelo::PASamotest {

namespace {

// Folds both ways of refusing a text, an empty result and a thrown PAChyba, into false.
bool dava(const QString& text, bool jsonc) {
    try {
        return PAJsonParser::parsuj(text.toUtf8(), jsonc).has_value();
    } catch (const PAChyba&) {
        return false;
    }
}

void parser(Kontroly& k) {
    for (const char* platny :
         {"{\"a\": [1, -2.5e3, true, null, \"é😀\\n\"]}", "  {}  ", "[]", "\"text\""}) {
        k.over(dava(s(platny), false), [&] { return s("parser: platné ") + s(platny); });
    }
    // Each text breaks one rule of JSON: a trailing comma, a missing colon, a leading zero, a raw
    // line break in a string, a cut-off literal, text after the value, a comment, and half of a
    // surrogate pair.
    for (const char* neplatny :
         {"{\"a\": 1,}", "{\"a\" 1}", "{\"a\": 01}", "{\"a\": \"x\ny\"}", "{\"a\": tru}",
          "{\"a\": 1} x", "/* x */ {}", "{\"a\": \"\\ud800\"}"}) {
        k.over(!dava(s(neplatny), false), [&] { return s("parser: neplatné ") + s(neplatny); });
    }
    k.over(dava(s("// hlava\n{ /* x */ \"a\": [1, 2,], \"b\": {\"c\": 1,}, }"), true),
           "parser: JSONC");
    k.over(!dava(s("{ /* neukončený }"), true), "parser: neukončený komentář");
    // 400 opening and 400 matching closing brackets are well-formed JSON, so only a limit on
    // nesting can refuse them.
    k.over(!dava(QString(400, u'[') + QString(400, u']'), false),
           "parser: příliš hluboké vnoření se odmítne");

    std::optional<PAJsonUzel> escape;
    try {
        escape = PAJsonParser::parsuj(QByteArray(R"({"k": "a\"b\\c\/d"})"), false);
    } catch (const PAChyba&) {
    }
    // Without this return the next step would dereference an empty optional.
    if (!escape) {
        k.pridej(s("parser: escape sekvence nejdou přečíst"));
        return;
    }
    // Three escapes must become one character each: a\"b\\c\/d in the file is read as a"b\c/d.
    const PAJsonUzel* hodnota = escape->clen(QStringLiteral("k"));
    k.over(hodnota && hodnota->text() == QStringLiteral(R"(a"b\c/d)"), "parser: escape sekvence");
}

}  // namespace

std::optional<QJsonObject> json(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Qt's own strict parser judges the file here, so a mistake in PAJsonParser cannot hide
    // itself. Comments, trailing commas and a root that is not an object all give none.
    QJsonParseError chyba;
    const QJsonDocument dokument = QJsonDocument::fromJson(text->toUtf8(), &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        return std::nullopt;
    }
    return dokument.object();
}

QJsonObject objekt(const std::optional<QJsonObject>& objekt, const QString& klic) {
    // A missing key or a value of another type gives an empty object, so calls can be nested
    // without a check at each level.
    return objekt ? objekt->value(klic).toObject() : QJsonObject();
}

QStringList zalohy(const PANahradniProstredi& prostredi, PAKlientID klient) {
    // Hidden and system files count too, so no stray file is overlooked. A folder that does not
    // exist gives an empty list, which is what the checks for no backup expect.
    QStringList nazvy = QDir(prostredi.slozkaZaloh() + u'/' + textKlienta(klient))
                            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    nazvy.sort();
    return nazvy;
}

QString popis(const PAStav& stav) {
    // The table is indexed by the numeric value of Druh, so its order must match the enum. A kind
    // added there needs a name here, or the lookup reads past the end.
    static const char* const nazvy[] = {"jinaKopie",       "obsazeno",    "nezname",   "zjistuji",
                                        "nenainstalovano", "nepripojeno", "pripojeno", "rozsireni"};
    QString text = s(nazvy[static_cast<int>(stav.druh)]);
    // Only these three kinds print the text they carry; for the others the name is the whole
    // description.
    if (stav.druh == PAStav::Druh::jinaKopie || stav.druh == PAStav::Druh::obsazeno ||
        stav.druh == PAStav::Druh::nezname) {
        text += QStringLiteral("(\"") + stav.text + QStringLiteral("\")");
    }
    return text;
}

QString popis(const PAZjisteni& z) {
    return QStringLiteral("PAZjisteni(stav: ") + popis(z.stav) + QStringLiteral(", automaticky: ") +
           (z.automaticky ? s("true") : s("false")) + QStringLiteral(", soubor: ") +
           SamotestHodnota::volitelny(z.soubor) + QStringLiteral(", aplikace: ") +
           SamotestHodnota::volitelny(z.aplikace) + u')';
}

QString popis(const PAVysledek& v) {
    return v.hotovo
               ? QStringLiteral("hotovo(zmeneno: ") + (v.zmeneno ? s("true") : s("false")) + u')'
               : QStringLiteral("chyba(\"") + v.chyba + QStringLiteral("\")");
}

QString popis(const QJsonObject& objekt) {
    return QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact));
}

QStringList samotest() {
    Kontroly k;
    parser(k);
    // The loop has no early exit, so a scenario with failed checks does not keep the later ones
    // from running. A new scenario runs only once it is listed here.
    for (const auto scenar : {claudeDesktop,
                              claudeDesktopBezSouboru,
                              poskozenyJson,
                              ciziServer,
                              jinaKopie,
                              vscodeJsonc,
                              komentarZaZaznamem,
                              cursorSKomentarem,
                              symlink,
                              konceRadkuAJedenRadek,
                              prazdnySoubor,
                              duplicitniKlic,
                              codex,
                              codexStaryBlok,
                              codexNejasne,
                              codexBezSouboru,
                              claudeCode,
                              docasneUmisteni,
                              rozsireniClaude,
                              zalohyARotace,
                              zmenaMezitim,
                              model,
                              sledovaniAplikaci,
                              rychlyProces}) {
        scenar(k);
    }
    return k.selhani();
}

}  // namespace kvelo::PASamotest
