/*
 * Gathers the environment that a report describes and turns each reading into display text.
 * Udaje::aktualni() runs the readings one after another: application identity, operating system,
 * firmware, sound devices, speech models, permissions, the stored language and free disk space.
 * The helpers swap a missing value for a Czech fallback word or an empty list, so one failed
 * reading does not stop the others. modelPocitace() and zvukovaZarizeni() can also be called on
 * their own.
 */
#include "report/Hlaseni.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "core/PolozkyNastaveni.h"
#include "models/ModelWhisper.h"
#include "models/SpravceModelu.h"
#include "permissions/KontrolaPovoleni.h"
#include "platform/zvuk/ZvukovySystem.h"
#include "recorder/MistoNaDisku.h"
#include "transcription/WhisperNastroj.h"

#include <QFile>
#include <QSysInfo>

namespace kvelo::Hlaseni {

namespace {

// One line of the firmware's description of the computer; empty when it
// cannot be read.
QString udajFirmwaru(const QString& nazev) {
    QFile f(QStringLiteral("/sys/class/dmi/id/") + nazev);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // At most 256 bytes are taken, and simplified() drops the line feed that ends the value.
    return QString::fromUtf8(f.read(256)).simplified();
}

QString zjistiStavModelu() {
    // The caller passes both word forms because they must agree with the Czech noun: "přepis"
    // takes "připraven", "rozpoznání" takes "připraveno".
    const auto stav = [](const ModelWhisper& model, const QString& chybi, const QString& je) {
        return SpravceModelu::hotovyModel(model) ? je : chybi;
    };
    return QStringLiteral("přepis ") +
           stav(ModelWhisper::prepis(), QStringLiteral("chybí"), QStringLiteral("připraven")) +
           QStringLiteral(", rozpoznání řeči ") +
           stav(ModelWhisper::vad(), QStringLiteral("chybí"), QStringLiteral("připraveno"));
}

QString zjistiPovoleni() {
    // The microphone has a state in every case; the sound and notification states may be absent,
    // and each has its own wording for that.
    const KontrolaPovoleni::Stav stav = KontrolaPovoleni::aktualni();
    return QStringLiteral("mikrofon ") + text(stav.mikrofon) + QStringLiteral(", zvuk počítače ") +
           (stav.zvuk ? text(*stav.zvuk) : QStringLiteral("nelze zjistit")) +
           QStringLiteral(", oznámení ") +
           (stav.oznameni ? text(*stav.oznameni) : QStringLiteral("nezjištěno"));
}

QString zjistiVolno() {
    const auto volno = MistoNaDisku::volno(Cesty::nahravky());
    // Decimal gigabytes with one decimal place: 12345000000 bytes read "12.3 GB".
    return volno ? QString::number(double(*volno) / 1e9, 'f', 1) + QStringLiteral(" GB")
                 : QStringLiteral("neznámé");
}

}  // namespace

QString modelPocitace() {
    // Simplifying the joined text removes the space left over when one half is missing, and leaves
    // nothing when both are, which selects the fallback.
    const QString model = (udajFirmwaru(QStringLiteral("sys_vendor")) + u' ' +
                           udajFirmwaru(QStringLiteral("product_name")))
                              .simplified();
    return model.isEmpty() ? QStringLiteral("neznámý") : model;
}

QStringList zvukovaZarizeni(ZvukovySystem& zvuk) {
    const auto pristroje = zvuk.pristroje();
    if (!pristroje) {
        return {};
    }
    const auto vychoziVstup = zvuk.vychoziVstup();
    const auto vychoziVystup = zvuk.vychoziVystup();
    QStringList radky;
    for (const ZvukovyPristroj& p : *pristroje) {
        // A device without a name would give a line starting with a bare colon, so it is left out.
        if (p.nazev.isEmpty()) {
            continue;
        }
        QStringList znacky;
        if (!p.vystup) {
            znacky.append(p.id == vychoziVstup ? QStringLiteral("vstup (výchozí)")
                                               : QStringLiteral("vstup"));
        } else {
            znacky.append(p.id == vychoziVystup ? QStringLiteral("výstup (výchozí)")
                                                : QStringLiteral("výstup"));
        }
        // A rate of zero or less adds no tag. A default input "Mic" at 48000 Hz ends up as "Mic:
        // vstup (výchozí), 48000 Hz".
        if (p.frekvence > 0) {
            znacky.append(QString::number(static_cast<qint64>(p.frekvence)) +
                          QStringLiteral(" Hz"));
        }
        radky.append(p.nazev + QStringLiteral(": ") + znacky.join(QStringLiteral(", ")));
    }
    return radky;
}

Udaje Udaje::aktualni() {
    Udaje u;
    // The full qualification is needed: inside this namespace a plain Balicek means the built
    // package's struct.
    const QString verze = ::kvelo::Balicek::verze();
    u.verze = verze.isEmpty() ? QStringLiteral("?") : verze;
    u.build = ::kvelo::Balicek::informace(QStringLiteral("CFBundleVersion"))
                  .value_or(QStringLiteral("?"));
    u.balicek = ::kvelo::Balicek::identifikator().value_or(QStringLiteral("bez balíčku"));
    u.system =
        QSysInfo::prettyProductName() + QStringLiteral(", jádro ") + QSysInfo::kernelVersion();
    // Without the namespace the name would find this struct's own field, which hides the function.
    u.modelPocitace = Hlaseni::modelPocitace();
    u.zarizeni = zvukovaZarizeni(*sdilenyZvukovySystem());
    u.stavModelu = zjistiStavModelu();
    u.prepisovac =
        WhisperNastroj::cesta() ? QStringLiteral("k dispozici") : QStringLiteral("chybí");
    u.povoleni = zjistiPovoleni();
    // A settings object of its own: the shared one belongs to the GUI thread
    // and this runs on the caller's.
    u.jazykPrepisu = Nastaveni::ulozene().cti(PolozkyNastaveni::jazykPrepisu);
    u.volnoGB = zjistiVolno();
    return u;
}

}  // namespace kvelo::Hlaseni
