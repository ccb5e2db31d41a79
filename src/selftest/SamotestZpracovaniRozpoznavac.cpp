/*
 * Checks how the recogniser's output turns into timed segments. The JSON reader is tried with
 * damaged text, with nonsense and with word-level tokens, and the parser of voice-activity log
 * lines with a matching and a foreign line. Because the recogniser works on audio with the silence
 * cut out, a shared table maps its times back to the recording. The same table first serves the
 * mapping on its own and then the splitting of a segment into sentences.
 */
#include "core/Samotest.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"
#include "transcription/PrepisWhisperem.h"
#include "transcription/ZpCasy.h"
#include "transcription/ZpWhisperJSON.h"

#include <cmath>

namespace kvelo::SamotestZpracovani {

namespace {

using SamotestHodnota::cislo;
using SamotestHodnota::seznamCisel;

// The recogniser's row of the voice-activity table as its JSON names it.
QString popisVad(const std::optional<ZpVadUsek>& u) {
    if (!u) {
        return QStringLiteral("nil");
    }
    return QStringLiteral("Optional(ZpVadUsek(orig0: ") + cislo(u->orig0) +
           QStringLiteral(", orig1: ") + cislo(u->orig1) + QStringLiteral(", vad0: ") +
           cislo(u->vad0) + QStringLiteral(", vad1: ") + cislo(u->vad1) + QStringLiteral("))");
}

// A failed parse becomes an empty list, so the failure texts can be built without testing the
// optional first.
QStringList texty(const std::optional<std::vector<ZpUsek>>& useky) {
    return SamotestPomoc::texty(useky.value_or(std::vector<ZpUsek>()));
}

// One token of the word-level output, written as the recogniser writes it.
QByteArray tok(const char* text, int od, int konec) {
    // The text goes in unescaped, so it must not contain quotes or backslashes. Times are in
    // milliseconds.
    return QByteArrayLiteral("{\"text\":\"") + text +
           QByteArrayLiteral("\",\"offsets\":{\"from\":") + QByteArray::number(od) +
           QByteArrayLiteral(",\"to\":") + QByteArray::number(konec) +
           QByteArrayLiteral("},\"p\":0.9}");
}

// Each row holds start and end in the recording, then start and end in the shortened audio. The
// second row is shifted by 6.98 - 6.48 = 0.5 s and the third by 19.97 - 12.75 = 7.22 s. Between
// them, 6.92 s of silence shrink to 0.2 s.
const std::vector<ZpVadUsek> tabulka = {
    {0, 0.77, 0, 0.77},
    {6.98, 13.05, 6.48, 12.55},
    {19.97, 20.54, 12.75, 13.32},
};

void json(Kontroly& k) {
    // The second text carries a raw tab, which JSON forbids inside a string, and a lone 0xC5, the
    // first byte of an unfinished UTF-8 character. The third text is only spaces and must yield no
    // segment, so two remain.
    const QByteArray dokument =
        QByteArrayLiteral(
            "{\"transcription\":[{\"timestamps\":{\"from\":\"00:00:00,160\","
            "\"to\":\"00:00:03,610\"},\"offsets\":{\"from\":160,\"to\":3610},"
            "\"text\":\" ") +
        QStringLiteral("Dobrý den, Petře.").toUtf8() +
        QByteArrayLiteral("\"},{\"offsets\":{\"from\":3610,\"to\":5000},\"text\":\" ") +
        QStringLiteral("Druhá").toUtf8() + '\t' + QByteArrayLiteral("v") +
        QStringLiteral("ěta").toUtf8() + '\xC5' +
        QByteArrayLiteral(
            "\"},{\"offsets\":{\"from\":5000,\"to\":6000},"
            "\"text\":\"   \"}]}");
    const auto useky = zpParsujWhisperJSON(dokument, 10, Stopa::mic, ZpCasy::bezTabulky());
    // An unreadable document and a wrong count are reported apart, and only a list of exactly two
    // is indexed.
    if (!useky) {
        k.pridej(QStringLiteral("whisper JSON: nečitelný"));
    } else if (useky->size() != 2) {
        k.pridej(QStringLiteral("whisper JSON: čekám 2 úseky, mám ") +
                 QString::number(useky->size()));
    } else {
        const ZpUsek& prvni = (*useky)[0];
        const ZpUsek& druhy = (*useky)[1];
        // Offsets are milliseconds from the start of the file, which itself begins at 10 s: 160 ms
        // gives 10.16 and 3610 ms gives 13.61.
        k.over(std::abs(prvni.od - 10.16) <= 0.001 && std::abs(prvni.konec - 13.61) <= 0.001, [&] {
            return QStringLiteral("whisper JSON: časy ") + cislo(prvni.od) + u'–' +
                   cislo(prvni.konec);
        });
        k.over(prvni.text == QStringLiteral("Dobrý den, Petře."),
               [&] { return QStringLiteral("whisper JSON: text '") + prvni.text + u'\''; });
        // The tab has become a space and the broken byte is gone, while the rest of the text is
        // kept.
        k.over(druhy.text == QStringLiteral("Druhá věta"),
               [&] { return QStringLiteral("whisper JSON: text 2 '") + druhy.text + u'\''; });
        k.over(druhy.stopa == Stopa::mic, QStringLiteral("whisper JSON: stopa"));
    }
    // An escaped quote must not end the string for the repair: the raw
    // control character behind it is still inside and becomes a space (the
    // JSON reader would keep it in the text).
    const auto uvozovky = zpParsujWhisperJSON(
        QByteArrayLiteral("{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1000},"
                          "\"text\":\" Řekl \\\"ano\x01"
                          "a šel.\"}]}"),
        0, Stopa::mic, ZpCasy::bezTabulky());
    // The literal in the input is split after \x01 because a hex escape would otherwise take the
    // following a as another digit.
    k.over(uvozovky && uvozovky->size() == 1 &&
               uvozovky->front().text == QStringLiteral("Řekl \"ano a šel."),
           [&] {
               return QStringLiteral("whisper JSON: uvozovka a řídicí znak v jednom textu → ") +
                      (uvozovky && !uvozovky->empty() ? uvozovky->front().text
                                                      : QStringLiteral("nil"));
           });
    // Unreadable input must return no value, which callers can tell apart from a valid document
    // without speech.
    k.over(!zpParsujWhisperJSON(QByteArrayLiteral("nesmysl"), 0, Stopa::mono, ZpCasy::bezTabulky()),
           QStringLiteral("whisper JSON: nesmysl má vrátit nil"));
}

void vadRadky(Kontroly& k) {
    const auto radek = zpParsujVadRadek(QStringLiteral(
        "whisper_vad: vad_segment_info: orig_start: 6.98, orig_end: 13.05, vad_start: 6.48, "
        "vad_end: 12.55"));
    k.over(radek == ZpVadUsek{6.98, 13.05, 6.48, 12.55},
           [&] { return QStringLiteral("VAD řádek: ") + popisVad(radek); });
    // Progress lines share the log with the table rows, so the parser has to turn them down.
    k.over(!zpParsujVadRadek(QStringLiteral("whisper_print_progress_callback: progress =  42%")),
           QStringLiteral("VAD řádek: průběh není tabulka"));
}

void vadMapa(Kontroly& k) {
    struct Pripad {
        double t;
        double ocekavany;
        const char* text;
    };
    // A time inside a row takes that row's shift: 12.78 + 7.22 = 20.0 and 6.52 + 0.5 = 7.02. In
    // the gap from 12.55 to 12.75 the nearer row decides, so 12.58 gets 0.5, while the midpoint
    // 12.65 already gets 7.22. Past the last row its shift goes on: 14.32 becomes 21.54.
    const Pripad pripady[] = {
        {12.78, 20.0, "VAD mapa: 12.78 → "},
        {6.52, 7.02, "VAD mapa: 6.52 → "},
        {12.65, 19.87, "VAD mapa: mezera 12.65 → "},
        {12.58, 13.08, "VAD mapa: mezera u konce úseku 12.58 → "},
        {14.32, 21.54, "VAD mapa: za koncem → "},
    };
    for (const Pripad& p : pripady) {
        const double cas = zpMapujCas(p.t, tabulka);
        k.over(std::abs(cas - p.ocekavany) <= 0.001,
               [&] { return QString::fromUtf8(p.text) + cislo(cas); });
    }
}

// The segment text is passed in apart from the fixed tokens, so a caller can make the two disagree
// on purpose.
QByteArray dokumentSlov(const char* text) {
    QByteArray tokeny;
    // The tokens include markers in square brackets that are not speech, a word split in two (Dob
    // and rý) and a comma that takes no time.
    const QByteArray casti[] = {
        tok("[_BEG_]", 0, 0),     tok(" Ahoj", 10, 400),    tok(".", 400, 450),
        tok(" Dob", 6520, 6760),  tok("rý", 6760, 6900),    tok(" den", 6920, 7130),
        tok(",", 7320, 7320),     tok(" tady", 7400, 7600), tok("[_TT_500]", 7600, 7600),
        tok(" já", 12780, 12900), tok(".", 12900, 13000),
    };
    for (const QByteArray& t : casti) {
        tokeny += (tokeny.isEmpty() ? "" : ",") + t;
    }
    return QByteArrayLiteral(
               "{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":24540},\"text\":\"") +
           text + QByteArrayLiteral("\",\"tokens\":[") + tokeny + QByteArrayLiteral("]}]}");
}

void slova(Kontroly& k) {
    const QByteArray dokument = dokumentSlov(" Ahoj. Dobrý den, tady já.");
    const auto useky =
        zpParsujWhisperJSON(dokument, 100, Stopa::mic, ZpCasy::podleTabulky(tabulka));
    const QStringList vety = texty(useky);
    // The break before já has no full stop to go by: tady ends at 7.6 + 0.5 = 8.1 s of the
    // recording and já starts only at 20.0.
    k.over(vety == QStringList{QStringLiteral("Ahoj."), QStringLiteral("Dobrý den, tady"),
                               QStringLiteral("já.")},
           [&] { return QStringLiteral("-ojf věty: ") + SamotestHodnota::seznam(vety); });
    if (useky && useky->size() == 3) {
        // The file offset of 100 is added after the mapping: 6.52 becomes 7.02 and then 107.02,
        // and 12.78 becomes 120.0.
        const double ocekavane[] = {100.01, 107.02, 120.0};
        QList<double> zacatky;
        bool sedi = true;
        // All starts are collected even after a mismatch, so the failure text shows the complete
        // list.
        for (size_t i = 0; i < 3; ++i) {
            zacatky.append((*useky)[i].od);
            sedi = sedi && std::abs((*useky)[i].od - ocekavane[i]) <= 0.01;
        }
        k.over(sedi, [&] { return QStringLiteral("-ojf časy: ") + seznamCisel(zacatky); });
    }

    const auto bezTabulky = zpParsujWhisperJSON(dokument, 0, Stopa::mic, ZpCasy::bezTabulky());
    // Without a table the tokens do not split the segment, and its end is its own offset, 24540
    // ms.
    k.over(bezTabulky && bezTabulky->size() == 1 && bezTabulky->front().konec == 24.54, [&] {
        return QStringLiteral("-ojf bez tabulky: celý segment ") +
               SamotestHodnota::seznam(texty(bezTabulky));
    });

    // This text has six words but the tokens form only five, as jsem is missing. Times could then
    // land on the wrong words, so the segment has to stay whole.
    const auto nesouhlasny = zpParsujWhisperJSON(dokumentSlov(" Ahoj. Dobrý den, tady jsem já."), 0,
                                                 Stopa::mic, ZpCasy::podleTabulky(tabulka));
    k.over(nesouhlasny && nesouhlasny->size() == 1,
           QStringLiteral("-ojf: nesouhlasný počet slov → celý segment"));
}

}  // namespace

void rozpoznavac(Kontroly& k) {
    json(k);
    vadRadky(k);
    vadMapa(k);
    slova(k);
}

}  // namespace kvelo::SamotestZpracovani
