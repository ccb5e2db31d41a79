#include "transcription/PrepisWhisperem.h"

#include "core/AtomickyZapis.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PodrizeneProcesy.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/ZpChyba.h"
#include "processing/ZpSpust.h"
#include "transcription/WhisperNastroj.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpText.h"
#include "transcription/ZpWhisperJSON.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvelo {

namespace {

// The log lines and failure texts of the recogniser runs.
QString logPokracujiPrepisem(const QString& soubor) {
    return QStringLiteral("Whisper: nahrávání skončilo, pokračuji přepisem ") + soubor;
}
const QString logPokracujiJazykem =
    QStringLiteral("Whisper: nahrávání skončilo, pokračuji rozpoznáním jazyka");
QString logMeneVlaken(int vlakna) {
    return QStringLiteral("Whisper: nahrává se, přepis běží na ") + QString::number(vlakna) +
           QStringLiteral(" vláknech a s nižší prioritou");
}
QString logPreruseno(const QString& soubor) {
    return QStringLiteral("Whisper: přepis ") + soubor +
           QStringLiteral(" přerušilo nahrávání, po jeho konci ho spustím znovu");
}
QString logZaloha(const QString& selhala, int kod, const QString& radek, const QString& zaloha) {
    return QStringLiteral("Whisper: ") + selhala + QStringLiteral(" selhal (kód ") +
           QString::number(kod) + QStringLiteral(": ") + radek + QStringLiteral("), zkouším ") +
           zaloha;
}
const QString duvodZalohaUspela = QStringLiteral("selhal při přepisu, záložní uspěl");
const QString logBezTabulky =
    QStringLiteral("Whisper: v logu chybí tabulka vad_segment_info, časy jen po segmentech");
const QString chybaLimit = QStringLiteral("vypršel časový limit");
const QString chybaNecitelny = QStringLiteral("whisper nevrátil čitelný výsledek");
const QString chybaMocUseku =
    QStringLiteral("whisper vypsal víc úseků řeči, než jich zvuk může mít");

// Why a run failed: a killed recogniser writes nothing of its own, so the
// signal is named; its last line of standard error follows when there is one.
QString duvodSelhani(const ZpVystup& vystup) {
    const QString posledni = zpPosledniRadek(vystup.chyba);
    if (!vystup.signalem) {
        return posledni;
    }
    const char* zkratka = ::sigabbrev_np(vystup.kod);
    QString duvod = QStringLiteral("ukončen signálem %1").arg(vystup.kod);
    if (zkratka != nullptr) {
        duvod += QStringLiteral(" (SIG") + QLatin1String(zkratka) + QLatin1Char(')');
    }
    return posledni.isEmpty() ? duvod : duvod + QStringLiteral(": ") + posledni;
}

constexpr double minLimitPrepisu = 900;
constexpr double nasobekDelky = 3;

// The JSON result read at most. "-ojf" writes an object per token (its
// text, times, offsets, id, probability and DTW time), about 240 bytes with
// whisper's indentation; fast speech brings some 10 tokens a second,
// timestamps included, so 2.4 kB a second of speech, 8.6 MB an hour. This
// holds some 15 hours of dense speech, longer than any call: the recorder
// asks after 3 hours whether it still records, and again every hour.
constexpr qint64 nejvetsiVysledek = 128LL << 20;

// What a recognition run may write on each stream. whisper-cli prints a
// line per segment on standard output, and its progress, a row per stretch
// of speech and a few kB of start-up on standard error: well under 1 kB a
// second of audio each. The bound leaves room many times over; it counts on
// the run's time limit, three times the audio's length and at least 900 s,
// so that an unknown length has one too. Nothing reads standard output and
// the log shows the end of standard error: each keeps only its last 64 kB.
ZpMeze mezeRozpoznani(double limit) {
    const qint64 celkem = (4LL << 20) + static_cast<qint64>(limit * 4096);
    return {MezProudu::konec(PodrizenyProces::nejvysChyb, celkem),
            MezProudu::konec(PodrizenyProces::nejvysChyb, celkem)};
}

// The most voice-activity rows a run's audio can have: a stretch of speech
// lasts at least 250 ms and the silence after it 100 ms, so under three a
// second; four a second of the time limit leaves room many times over.
std::size_t nejviceUseku(double limit) {
    return 16 + static_cast<std::size_t>(4 * limit);
}
constexpr double limitJazyka = 120;
constexpr int maxRadkuJazyka = 400;

const QString znackaPrubehu = QStringLiteral("progress =");

bool ukoncuje() {
    return PodrizeneProcesy::ukoncuje();
}

// The percent of a progress line as a fraction from 0 to 1.
std::optional<double> prubehZRadku(const QString& radek) {
    const qsizetype pozice = radek.indexOf(znackaPrubehu);
    if (pozice < 0) {
        return std::nullopt;
    }
    QString hodnota = radek.mid(pozice + znackaPrubehu.size());
    hodnota.remove(QLatin1Char('%'));
    bool ok = false;
    const double procent = hodnota.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(procent)) {
        return std::nullopt;
    }
    return std::clamp(procent / 100, 0.0, 1.0);
}

// Voice activity is used only when its model is known: without one the
// recogniser hears the whole audio and its times are the audio's own.
bool pouzijVad(const ZpNastroje& nastroje, bool vad) {
    return vad && nastroje.vadModel.has_value();
}

QStringList argumentyPrepisu(const ZpNastroje& nastroje, const QString& wav, const QString& zaklad,
                             const QString& jazyk, const QString& prompt, bool vad, int vlakna,
                             std::optional<int> maxKontext) {
    QStringList a{QStringLiteral("-m"),  nastroje.model,
                  QStringLiteral("-l"),  jazyk,
                  QStringLiteral("-t"),  QString::number(vlakna),
                  QStringLiteral("-oj"), QStringLiteral("-ojf"),
                  QStringLiteral("-of"), zaklad,
                  QStringLiteral("-pp"), QStringLiteral("-sns")};
    if (pouzijVad(nastroje, vad)) {
        a << QStringLiteral("--vad") << QStringLiteral("-vm") << *nastroje.vadModel;
    }
    if (maxKontext) {
        a << QStringLiteral("-mc") << QString::number(*maxKontext);
    }
    if (!prompt.isEmpty()) {
        a << QStringLiteral("--prompt") << prompt;
        // The loop retry limits the context on purpose; carrying the prompt
        // through every window would undo that.
        if (Nastaveni::shared().cti(PolozkyNastaveni::slovnikCelouSchuzku) && !maxKontext) {
            a << QStringLiteral("--carry-initial-prompt");
        }
    }
    a << QStringLiteral("-f") << wav;
    return a;
}

struct Pokus {
    ZpVystup vystup;
    std::vector<ZpVadUsek> useky;
    bool mocUseku = false;
};

// Runs one build until a run ends other than by a starting recording.
Pokus spustPrepis(const QString& whisper, const ZpNastroje& nastroje, const QString& wav,
                  const QString& zaklad, const Segment& seg, const QString& jazyk,
                  const QString& prompt, bool vad, double limit, std::optional<int> maxKontext,
                  const std::function<void(double)>& prubeh) {
    const QString json = zaklad + QStringLiteral(".json");
    for (;;) {
        if (PrioritaPrepisu::pockejNaKonecNahravani(ukoncuje)) {
            log(logPokracujiPrepisem(seg.soubor));
        }
        ZpVadSbernik sbernik;
        sbernik.nejvic = nejviceUseku(limit);
        const int vlakna = PrioritaPrepisu::vlaknaTed();
        if (vlakna != PrioritaPrepisu::vlaknaBezne) {
            log(logMeneVlaken(vlakna));
        }
        const auto naRadek = [&](const QString& radek) {
            if (const auto usek = zpParsujVadRadek(radek)) {
                sbernik.pridej(*usek);
            } else if (const auto podil = prubehZRadku(radek); podil && prubeh) {
                prubeh(*podil);
            }
        };
        ZpVystup vystup =
            zpSpust(whisper,
                    argumentyPrepisu(nastroje, wav, zaklad, jazyk, prompt, vad, vlakna, maxKontext),
                    std::nullopt, limit, std::nullopt, true, naRadek, mezeRozpoznani(limit));
        if (vystup.kod == PrioritaPrepisu::kodPreruseno && !ukoncuje()) {
            log(logPreruseno(seg.soubor));
            QFile::remove(json);
            if (prubeh) {
                prubeh(0);
            }
            continue;
        }
        return {std::move(vystup), sbernik.useky(), sbernik.presahl};
    }
}

[[noreturn]] void selhal(const Segment& seg, const QString& duvod) {
    throw ZpChyba::whisper(zpMluvci(seg.stopa), duvod);
}

}  // namespace

void ZpVadSbernik::pridej(const ZpVadUsek& usek) {
    const std::lock_guard z(zamek);
    if (v.size() < nejvic) {
        v.push_back(usek);
    } else {
        presahl = true;
    }
}

std::vector<ZpVadUsek> ZpVadSbernik::useky() {
    std::vector<ZpVadUsek> serazene;
    {
        const std::lock_guard z(zamek);
        serazene = v;
    }
    std::stable_sort(serazene.begin(), serazene.end(),
                     [](const ZpVadUsek& a, const ZpVadUsek& b) { return a.orig0 < b.orig0; });
    return serazene;
}

std::optional<QString> zpVychoziZaloha(const QString& selhala) {
    return WhisperNastroj::zalohaZa(selhala);
}

double zpLimitPrepisu(double delka) {
    if (std::isnan(delka)) {
        return minLimitPrepisu;
    }
    return std::max(nasobekDelky * delka, minLimitPrepisu);
}

std::vector<ZpUsek> prepisWhisperem(const ZpNastroje& nastroje, const QString& wav,
                                    const QString& zaklad, const Segment& seg, const QString& jazyk,
                                    const QString& prompt, bool vad, double delka,
                                    std::optional<int> maxKontext,
                                    const std::function<void(double)>& prubeh,
                                    const ZpZaloha& zaloha) {
    const QString json = zaklad + QStringLiteral(".json");
    QFile::remove(json);
    const double limit = zpLimitPrepisu(delka);
    const auto pokus = [&](const QString& whisper) {
        return spustPrepis(whisper, nastroje, wav, zaklad, seg, jazyk, prompt, vad, limit,
                           maxKontext, prubeh);
    };

    Pokus vysledek = pokus(nastroje.whisper);
    const int kod = vysledek.vystup.kod;
    // A build that does not start or fails gets one stand-in. A run the time
    // limit ended would take as long again, one a recording ended is run
    // again anyway, and while the application quits nothing new is started.
    if (kod != 0 && kod != -2 && kod != PrioritaPrepisu::kodPreruseno && !ukoncuje()) {
        if (const auto jina = zaloha(nastroje.whisper)) {
            log(logZaloha(nastroje.whisper, kod, zpPosledniRadek(vysledek.vystup.chyba), *jina));
            QFile::remove(json);
            vysledek = pokus(*jina);
            if (vysledek.vystup.kod == 0) {
                WhisperNastroj::oznacVadny(nastroje.whisper, duvodZalohaUspela);
            }
        }
    }

    if (vysledek.vystup.kod == -2) {
        selhal(seg, chybaLimit);
    }
    if (vysledek.vystup.kod != 0) {
        selhal(seg, duvodSelhani(vysledek.vystup));
    }
    if (vysledek.mocUseku) {
        selhal(seg, chybaMocUseku);
    }

    const bool sVad = pouzijVad(nastroje, vad);
    ZpCasy casy = ZpCasy::primo();
    if (sVad) {
        if (!vysledek.useky.empty()) {
            try {
                zapisAtomicky(zaklad + QStringLiteral(".vad.json"),
                              zpVadTabulkaJSON(vysledek.useky), 0600);
            } catch (const ChybaZapisu&) {
                // The table only spares a later run; this one has it in memory.
            }
        }
        casy = ZpCasy::podleTabulky(vysledek.useky);
    }
    const SouborZvenku::Vysledek soubor =
        SouborZvenku::cti(json, nejvetsiVysledek, QStringLiteral("Whisper"));
    if (soubor.selhani == SouborZvenku::Selhani::prilisVelky) {
        selhal(seg, QStringLiteral("whisper vrátil výsledek větší než %1\u00A0MB")
                        .arg(nejvetsiVysledek >> 20));
    }
    if (!soubor.data) {
        selhal(seg, chybaNecitelny);
    }
    auto useky = zpParsujWhisperJSON(*soubor.data, seg.offset, seg.stopa, casy);
    if (!useky) {
        selhal(seg, chybaNecitelny);
    }
    if (sVad && vysledek.useky.empty() && !useky->empty()) {
        log(logBezTabulky);
    }
    return std::move(*useky);
}

std::optional<ZjistenyJazyk> zpZjistiJazyk(const ZpNastroje& nastroje, const QString& wav,
                                           bool vad) {
    QStringList argumenty{QStringLiteral("-m"),
                          nastroje.model,
                          QStringLiteral("-l"),
                          QStringLiteral("auto"),
                          QStringLiteral("-dl"),
                          QStringLiteral("-t"),
                          QString::number(PrioritaPrepisu::vlaknaTed())};
    if (pouzijVad(nastroje, vad)) {
        argumenty << QStringLiteral("--vad") << QStringLiteral("-vm") << *nastroje.vadModel;
    }
    argumenty << QStringLiteral("-f") << wav;

    if (PrioritaPrepisu::pockejNaKonecNahravani(ukoncuje)) {
        log(logPokracujiJazykem);
    }
    ZpRadky radky;
    int pocet = 0;
    const auto naRadek = [&](const QString& radek) {
        if (pocet < maxRadkuJazyka && (radek.contains(QLatin1String("auto-detected language")) ||
                                       radek.contains(QLatin1String("total duration of speech")))) {
            radky.pridej(radek);
            ++pocet;
        }
    };
    const ZpVystup vystup = zpSpust(nastroje.whisper, argumenty, std::nullopt, limitJazyka,
                                    std::nullopt, true, naRadek);
    const QString text = radky.snimek().join(QLatin1Char('\n')) + QLatin1Char('\n') + vystup.chyba +
                         QLatin1Char('\n') + vystup.vystup;

    auto zjisteno = JazykLogika::parsujZjisteni(text);
    if (zjisteno && vad) {
        zjisteno->reci = JazykLogika::parsujDelkuReci(text);
    }
    return zjisteno;
}

std::optional<QString> zpJazykZWhisperJSON(const QByteArray& bajty) {
    static const QRegularExpression kod(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}")));
    const QJsonDocument dokument =
        QJsonDocument::fromJson(zpOpravJSON(Unicode::zUtf8(bajty)).toUtf8());
    const QJsonValue jazyk = dokument.object()
                                 .value(QLatin1String("result"))
                                 .toObject()
                                 .value(QLatin1String("language"));
    if (!jazyk.isString() || !kod.match(jazyk.toString()).hasMatch()) {
        return std::nullopt;
    }
    return jazyk.toString();
}

const QRegularExpression& zpVadRadek() {
    static const QRegularExpression vzor(QStringLiteral(
        R"(vad_segment_info:\s*orig_start:\s*([\d.]+),\s*orig_end:\s*([\d.]+),\s*vad_start:\s*([\d.]+),\s*vad_end:\s*([\d.]+))"));
    return vzor;
}

std::optional<ZpVadUsek> zpParsujVadRadek(const QString& radek) {
    if (!radek.contains(QLatin1String("vad_segment_info"))) {
        return std::nullopt;
    }
    const QRegularExpressionMatch shoda = zpVadRadek().match(radek);
    double cisla[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        cisla[i] = shoda.captured(i + 1).toDouble(&ok);
        if (!ok) {
            return std::nullopt;  // also without a match, whose groups are empty
        }
    }
    return ZpVadUsek{cisla[0], cisla[1], cisla[2], cisla[3]};
}

QByteArray zpVadTabulkaJSON(const std::vector<ZpVadUsek>& useky) {
    QJsonArray pole;
    for (const ZpVadUsek& u : useky) {
        pole.append(QJsonObject{{QStringLiteral("orig0"), u.orig0},
                                {QStringLiteral("orig1"), u.orig1},
                                {QStringLiteral("vad0"), u.vad0},
                                {QStringLiteral("vad1"), u.vad1}});
    }
    return QJsonDocument(pole).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<ZpVadUsek>> zpCtiVadTabulku(const QByteArray& bajty) {
    const QJsonDocument dokument = QJsonDocument::fromJson(bajty);
    if (!dokument.isArray()) {
        return std::nullopt;
    }
    std::vector<ZpVadUsek> useky;
    for (const QJsonValue& hodnota : dokument.array()) {
        const QJsonObject o = hodnota.toObject();
        double cisla[4] = {};
        const char* klice[4] = {"orig0", "orig1", "vad0", "vad1"};
        for (int i = 0; i < 4; ++i) {
            const QJsonValue cislo = o.value(QLatin1String(klice[i]));
            if (!cislo.isDouble()) {
                return std::nullopt;
            }
            cisla[i] = cislo.toDouble();
        }
        useky.push_back({cisla[0], cisla[1], cisla[2], cisla[3]});
    }
    return useky;
}

}  // namespace kvelo
