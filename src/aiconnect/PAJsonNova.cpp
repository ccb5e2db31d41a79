/*
 * Builds JSON values out of objects, arrays and strings, turns them into text, and compares them
 * with parsed nodes. The three factories set the kind and the one payload field that belongs to
 * it; the writer and the comparisons branch on that kind and recurse into the payload. The writer
 * takes indentation and line break from its caller, so that the text fits the document around it.
 * Objects and arrays are compared position by position, ending at the first difference.
 */
#include "aiconnect/PAJsonNova.h"

#include "aiconnect/Uvozovky.h"
#include "core/Unicode.h"

namespace kvelo {

PAJsonNova PAJsonNova::objekt(std::vector<PAJsonNovaPar> pary) {
    PAJsonNova nova;
    nova.druh = Druh::objekt;
    nova.pary = std::move(pary);
    return nova;
}

PAJsonNova PAJsonNova::pole(std::vector<PAJsonNova> prvky) {
    PAJsonNova nova;
    nova.druh = Druh::pole;
    nova.prvky = std::move(prvky);
    return nova;
}

PAJsonNova PAJsonNova::retezec(QString text) {
    PAJsonNova nova;
    nova.druh = Druh::retezec;
    nova.text = std::move(text);
    return nova;
}

// Compares the payload fields the kind does not use as well; values made by the factories leave
// those empty, so for them only the kind and its own payload decide. Texts are compared by plain
// QString equality here, whereas shoda() goes through Unicode::stejne.
bool PAJsonNova::operator==(const PAJsonNova& jina) const {
    return druh == jina.druh && pary == jina.pary && prvky == jina.prvky && text == jina.text;
}

bool PAJsonNovaPar::operator==(const PAJsonNovaPar& jiny) const {
    return klic == jiny.klic && hodnota == jiny.hodnota;
}

bool PAJsonNova::shoda(const PAJsonUzel& uzel) const {
    switch (druh) {
        case Druh::objekt: {
            const auto* clenove = uzel.clenove();
            // The sizes must agree before the loop indexes both lists with one counter. It also
            // means that an extra member in the file makes the entry differ.
            if (!clenove || clenove->size() != pary.size()) {
                return false;
            }
            for (size_t k = 0; k < pary.size(); ++k) {
                // Members are paired by position, so "command" before "args" does not match the
                // same two members the other way round.
                if (!Unicode::stejne((*clenove)[k].klic, pary[k].klic) ||
                    !pary[k].hodnota.shoda((*clenove)[k].hodnota)) {
                    return false;
                }
            }
            return true;
        }
        case Druh::pole: {
            const auto* prvkyUzlu = uzel.prvky();
            if (!prvkyUzlu || prvkyUzlu->size() != prvky.size()) {
                return false;
            }
            for (size_t k = 0; k < prvky.size(); ++k) {
                if (!prvky[k].shoda((*prvkyUzlu)[k])) {
                    return false;
                }
            }
            return true;
        }
        case Druh::retezec: {
            const auto textUzlu = uzel.text();
            return textUzlu && Unicode::stejne(*textUzlu, text);
        }
    }
    return false;
}

QString paJsonVysaz(const PAJsonNova& hodnota, const QString& odsazeni, const QString& jednotka,
                    const QString& nl, bool kompaktne) {
    // The first line gets no indentation, since the caller has already written what stands before
    // the value. With `odsazeni` and `jednotka` of two spaces each, members are indented by four
    // and the closing brace by two.
    switch (hodnota.druh) {
        case PAJsonNova::Druh::retezec:
            return paJsonRetezec(hodnota.text);
        case PAJsonNova::Druh::pole: {
            QStringList prvky;
            for (const PAJsonNova& prvek : hodnota.prvky) {
                // Passing true keeps an object inside an array on one line too.
                prvky << paJsonVysaz(prvek, odsazeni, jednotka, nl, true);
            }
            return u'[' + prvky.join(QStringLiteral(", ")) + u']';
        }
        case PAJsonNova::Druh::objekt: {
            // Without this case an empty object would be spread over several lines with a blank
            // one between its braces.
            if (hodnota.pary.empty()) {
                return QStringLiteral("{}");
            }
            QStringList radky;
            if (kompaktne) {
                for (const PAJsonNovaPar& par : hodnota.pary) {
                    radky << paJsonRetezec(par.klic) + QStringLiteral(": ") +
                                 paJsonVysaz(par.hodnota, odsazeni, jednotka, nl, true);
                }
                return u'{' + radky.join(QStringLiteral(", ")) + u'}';
            }
            const QString vnitrni = odsazeni + jednotka;
            for (const PAJsonNovaPar& par : hodnota.pary) {
                radky << vnitrni + paJsonRetezec(par.klic) + QStringLiteral(": ") +
                             paJsonVysaz(par.hodnota, vnitrni, jednotka, nl, false);
            }
            return u'{' + nl + radky.join(u',' + nl) + nl + odsazeni + u'}';
        }
    }
    return {};
}

QString paJsonRetezec(const QString& text) {
    // Line and paragraph separators end lines in JavaScript, and some readers
    // of these files are written in it.
    return vUvozovkach(
        text, [](char16_t c) { return c < 0x20 || c == 0x2028 || c == 0x2029; }, false);
}

bool paJsonStejne(const PAJsonUzel& a, const PAJsonUzel& b) {
    if (a.druh != b.druh) {
        return false;
    }
    switch (a.druh) {
        case PAJsonDruh::objekt: {
            if (a.clenoveObjektu.size() != b.clenoveObjektu.size()) {
                return false;
            }
            for (size_t k = 0; k < a.clenoveObjektu.size(); ++k) {
                if (!Unicode::stejne(a.clenoveObjektu[k].klic, b.clenoveObjektu[k].klic) ||
                    !paJsonStejne(a.clenoveObjektu[k].hodnota, b.clenoveObjektu[k].hodnota)) {
                    return false;
                }
            }
            return true;
        }
        case PAJsonDruh::pole: {
            if (a.prvkyPole.size() != b.prvkyPole.size()) {
                return false;
            }
            for (size_t k = 0; k < a.prvkyPole.size(); ++k) {
                if (!paJsonStejne(a.prvkyPole[k], b.prvkyPole[k])) {
                    return false;
                }
            }
            return true;
        }
        case PAJsonDruh::retezec:
            return Unicode::stejne(a.hodnotaTextu, b.hodnotaTextu);
        case PAJsonDruh::cislo:
            // Numbers are compared as the text kept for them, without conversion to a double, so
            // long ones lose no digits; 1 and 1.0 held as such differ.
            return a.hodnotaTextu == b.hodnotaTextu;
        case PAJsonDruh::logicka:
            return a.logicka == b.logicka;
        case PAJsonDruh::null:
            return true;
    }
    return false;
}

}  // namespace kvelo
