#include "app/pruvodce/UkazkaSchuzky.h"

#include "app/pruvodce/HraniNaVychozim.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "core/Spust.h"
#include "transcription/JazykPrepisu.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace kvelo::UkazkaSchuzky {

namespace {

// Only a guard against a tool that hangs: the clip takes ffmpeg a fraction
// of a second, but on a loaded machine (a build, a call, a slow disk) the
// same decode has taken more than five, and a clip given up then leaves the
// trial meeting without its other side.
constexpr double limitCteni = 60;

constexpr double frekvence = 48000;
// The decoded clip is held whole; the clips last well under a minute, and a
// decode that writes more than a minute of samples is no clip of ours.
constexpr qsizetype nejvysVzorku = static_cast<qsizetype>(60 * frekvence) * sizeof(float);

// The sample rate and the length as ffprobe reads the file's first audio
// stream; none when it does not read as audio.
std::optional<double> delkaZvuku(const QString& cesta) {
    const VysledekSpusteni p =
        spust(Cesty::ffprobe(),
              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
               QStringLiteral("a:0"), QStringLiteral("-show_entries"),
               QStringLiteral("stream=sample_rate:format=duration"), QStringLiteral("-of"),
               QStringLiteral("default=noprint_wrappers=1"), QStringLiteral("--"), cesta},
              std::nullopt, limitCteni);
    if (p.kod != 0) {
        return std::nullopt;
    }
    double frekvenceSouboru = 0;
    std::optional<double> delka;
    for (const QString& radek : p.vystup.split(QLatin1Char('\n'))) {
        const qsizetype rovna = radek.indexOf('=');
        bool ok = false;
        const double hodnota = radek.mid(rovna + 1).trimmed().toDouble(&ok);
        if (rovna < 0 || !ok) {
            continue;
        }
        if (radek.startsWith(QLatin1String("sample_rate="))) {
            frekvenceSouboru = hodnota;
        } else if (radek.startsWith(QLatin1String("duration=")) && hodnota > 0) {
            delka = hodnota;
        }
    }
    return frekvenceSouboru > 0 ? delka : std::nullopt;
}

}  // namespace

QString slozka(const QString& slozkaProgramu) {
    return QDir(slozkaProgramu).absoluteFilePath(QStringLiteral("../share/kvelo/ukazky"));
}

QString slozka() {
    return slozka(Cesty::slozkaProgramu());
}

std::optional<SouborUkazky> soubor(const QString& slozka, const QString& jazykPrepisu,
                                   const QStringList& kodySystemu) {
    const QString jazyk = PruvodceUkazkaSchuzky::jazyk(jazykPrepisu, kodySystemu);
    const QString cesta =
        QDir(slozka).filePath(QStringLiteral("zkusebni-schuzka-") + jazyk + QStringLiteral(".m4a"));
    if (!QFileInfo(cesta).isFile()) {
        return std::nullopt;
    }
    const std::optional<double> delka = delkaZvuku(cesta);
    if (!delka) {
        return std::nullopt;
    }
    return SouborUkazky{cesta, jazyk, *delka};
}

std::shared_ptr<void> prehraj(const QString& soubor, QString& chyba) {
    QByteArray pcm;
    const VysledekSpusteni ffmpeg =
        spustSDaty(Cesty::ffmpeg(),
                   {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                    QStringLiteral("-i"), soubor, QStringLiteral("-f"), QStringLiteral("f32le"),
                    QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                    QString::number(frekvence), QStringLiteral("-")},
                   nejvysVzorku, limitCteni, pcm);
    if (ffmpeg.kod != 0) {
        chyba = ffmpeg.chyby.trimmed();
        if (chyba.isEmpty()) {
            chyba = QStringLiteral("ffmpeg skončil s\u00A0kódem %1").arg(ffmpeg.kod);
        }
        return nullptr;
    }
    std::vector<float> vzorky(static_cast<std::size_t>(pcm.size()) / sizeof(float));
    std::memcpy(vzorky.data(), pcm.constData(), vzorky.size() * sizeof(float));
    return hrajNaVychozim(std::move(vzorky), frekvence, chyba);
}

std::optional<SouborUkazky> soubor(const Nastaveni& nastaveni) {
    return soubor(slozka(), nastaveni.cti(PolozkyNastaveni::jazykPrepisu),
                  kodySystemu(systemoveJazyky()));
}

}  // namespace kvelo::UkazkaSchuzky
