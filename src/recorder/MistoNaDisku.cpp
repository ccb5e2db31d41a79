/*
 * Turns a free-space figure into decisions and sentences for the user. volno() gets the figure
 * from test variables or the file system; stav() and predStartem() class it without keeping state,
 * while HlidacMista remembers what a recording has already been told. During a recording the
 * caller asks maMerit(), measures, and passes the result to vyhodnot(). A failed measurement
 * neither prevents a start nor stops a recording.
 */
#include "recorder/MistoNaDisku.h"

#include "core/Identita.h"

#include <QFile>

#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvelo {

namespace MistoNaDisku {

namespace {

// Megabytes as text to whole bytes; a figure beyond the byte count's range
// is clamped rather than trusted to overflow.
std::optional<std::int64_t> zMegabajtu(const QString& text) {
    bool ok = false;
    const double mb = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(mb)) {
        return std::nullopt;
    }
    const double bajtu = std::trunc(mb * 1'000'000.0);
    // This lies just below the largest 64-bit signed value, about 9.22e18, so the casts stay in
    // range; converting a larger double would be undefined.
    constexpr double max = 9.2e18;
    if (bajtu >= max) {
        return static_cast<std::int64_t>(max);
    }
    if (bajtu <= -max) {
        return -static_cast<std::int64_t>(max);
    }
    return static_cast<std::int64_t>(bajtu);
}

std::optional<std::int64_t> testovaciVolno(const QProcessEnvironment& prostredi) {
    // The file is read on every call, so its figure can change during a run. If it can't be opened
    // or holds no number, the variable below is tried.
    const QString soubor = prostredi.value(QStringLiteral("KVELO_TEST_VOLNO_SOUBOR"));
    if (!soubor.isEmpty()) {
        QFile f(soubor);
        if (f.open(QIODevice::ReadOnly)) {
            if (const auto v = zMegabajtu(QString::fromUtf8(f.readAll()))) {
                return v;
            }
        }
    }
    const QString mb = prostredi.value(QStringLiteral("KVELO_TEST_VOLNO_MB"));
    if (!mb.isEmpty()) {
        // Text that is no number gives an absent value, and volno() then measures the real disk.
        return zMegabajtu(mb);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> volneBloky(const QString& slozka) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(slozka).constData(), &s) != 0) {
        return std::nullopt;
    }
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::uint64_t bloky = s.f_bavail;
    // f_bavail is counted in units of f_frsize; a reported zero becomes 1 so that the division
    // below is valid.
    const std::uint64_t velikost = std::max<std::uint64_t>(s.f_frsize, 1);
    // Dividing first finds an overflow before the multiplication could wrap around.
    if (bloky > max / velikost) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(bloky * velikost);
}

std::optional<std::int64_t> volno(const QString& slozka, const QProcessEnvironment& prostredi,
                                  const DotazNaVolno& dotaz) {
    if (!Identita::jeOstra() && !prostredi.isEmpty()) {
        if (const auto v = testovaciVolno(prostredi)) {
            return v;
        }
    }
    // Linux has no capacity for "important usage": the free blocks are all
    // there is.
    return pouzitelne(dotaz(slozka), std::nullopt);
}

std::optional<std::int64_t> pouzitelne(std::optional<std::int64_t> bloky,
                                       std::optional<std::int64_t> dulezite) {
    if (!bloky) {
        return dulezite;
    }
    // The larger figure counts only while at least 100 MB are free right now. With 5 GB available
    // on demand, 200 MB of free blocks give 5 GB, but 50 MB give 50 MB.
    if (dulezite && *dulezite > *bloky && *bloky >= nouzovaHranice) {
        return dulezite;
    }
    return bloky;
}

Stav stav(std::optional<std::int64_t> volno) {
    if (!volno) {
        return Stav::dost;
    }
    // The limits themselves belong to the better class: exactly 300 MB is malo and exactly 1 GB is
    // dost.
    if (*volno < prahZastaveni) {
        return Stav::kriticky;
    }
    return *volno < prahVarovani ? Stav::malo : Stav::dost;
}

PredStartem predStartem(std::optional<std::int64_t> volno) {
    // 2 GB starts silently, 1.5 GB starts with a warning, and 299 MB is refused. The refusal uses
    // the limit that stops a running recording, so one is not started just to be stopped by its
    // first measurement.
    if (!volno || *volno >= prahPredStartem) {
        return VPoradku{};
    }
    if (*volno >= prahZastaveni) {
        return Varovat{QStringLiteral("Na disku zbývá jen ") + text(*volno) +
                       QStringLiteral(". Hodina nahrávky zabere asi 1,4\u00A0GB. Až zbude ") +
                       text(prahZastaveni) +
                       QStringLiteral(", nahrávání se samo zastaví a\u00A0uloží.")};
    }
    return Nespoustet{
        QStringLiteral("Na disku zbývá jen ") + text(*volno) +
        QStringLiteral(", nahrávání se nespustilo. Uvolni místo a\u00A0zkus to znovu.")};
}

bool varovaniPredStartemHlasite(std::optional<std::int64_t> volno) {
    // The limit here is 1 GB, not the 2 GB of predStartem(): at 1.5 GB that function returns a
    // warning while this one answers false.
    return volno && *volno < prahVarovani;
}

QString vetaVarovani(std::int64_t volno) {
    return QStringLiteral("Na disku zbývá jen ") + text(volno) + QStringLiteral(". Až zbude ") +
           text(prahZastaveni) + QStringLiteral(", nahrávání se samo zastaví a\u00A0uloží.");
}

QString vetaZastaveni(std::int64_t volno) {
    return QStringLiteral("Nahrávání se zastavilo, na disku zbývá jen ") + text(volno) +
           QStringLiteral(
               ". Co se nahrálo, je uložené. Přepis se dokončí, až na disku uvolníš "
               "místo.");
}

QString text(std::int64_t bajtu) {
    if (bajtu >= 1'000'000'000) {
        // The integer division cuts to tenths, so the text never promises more than there is:
        // 1,990,000,000 bytes become 19 and then "1,9 GB".
        const double gb = static_cast<double>(bajtu / 100'000'000) / 10.0;
        return QString::asprintf("%.1f\u00A0GB", gb).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    // Whole megabytes, also cut: 999,999,999 bytes read "999 MB", and a negative figure reads "0
    // MB".
    return QString::number(std::max<std::int64_t>(bajtu / 1'000'000, 0)) +
           QStringLiteral("\u00A0MB");
}

std::int64_t potrebaZpracovani(double delka, int stop) {
    // An hour with two tracks needs 3600 × 32,000 × 2 × 2.2, about 507 MB, plus the fixed 200 MB.
    // A negative length counts as zero and a track count below one as one, so the result is at
    // least 200 MB.
    const double bajtu = std::max(delka, 0.0) * 32'000.0 * std::max(stop, 1) * 2.2;
    return static_cast<std::int64_t>(std::trunc(bajtu)) + 200'000'000;
}

}  // namespace MistoNaDisku

bool HlidacMista::maMerit(double ted) {
    if (zastaveno || ted < dalsiMereni) {
        return false;
    }
    // Counted from this call rather than from the missed due time, so a late measurement is not
    // followed by extra ones to catch up.
    dalsiMereni = ted + MistoNaDisku::interval;
    return true;
}

HlidacMista::Akce HlidacMista::vyhodnot(std::optional<std::int64_t> volno) {
    if (zastaveno || !volno) {
        return Nic{};
    }
    // Tested before the warning, so a fall from 1.2 GB to 200 MB stops at once without one. After
    // that maMerit() answers false and this method returns Nic.
    if (*volno < MistoNaDisku::prahZastaveni) {
        zastaveno = true;
        return Zastavit{*volno};
    }
    // varovano can already be true from the constructor, in which case this recording gives no
    // warning of its own.
    if (*volno < MistoNaDisku::prahVarovani && !varovano) {
        varovano = true;
        return Varovat{*volno};
    }
    return Nic{};
}

}  // namespace kvelo
