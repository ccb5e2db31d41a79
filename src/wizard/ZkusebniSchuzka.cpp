/*
 * Chooses the sample meeting's script by language and judges the levels recorded in the test.
 * vyhodnot() splits the samples by time into the clip's window and the tail after it; nalezOkna()
 * judges the window, nekdoJaNahlas() the tail. overeno() uses the same loudness threshold but
 * answers which tracks were heard at all.
 */
#include "wizard/ZkusebniSchuzka.h"

#include <algorithm>

namespace kvelo {

const QString PruvodceUkazkaSchuzky::textCesky = QStringLiteral(
    "Ahoj, vítej na zkušební schůzce. Až domluvím, řekni mi nahlas, na čem tento týden "
    "pracuješ.");
const QString PruvodceUkazkaSchuzky::textAnglicky = QStringLiteral(
    "Hi, welcome to your test meeting. When I finish, tell me out loud what you are working on "
    "this week.");

const QStringList& PruvodceUkazkaSchuzky::jazyky() {
    static const QStringList j{QStringLiteral("cs"), QStringLiteral("en"), QStringLiteral("sk"),
                               QStringLiteral("de"), QStringLiteral("pl")};
    return j;
}

const QMap<QString, QString>& PruvodceUkazkaSchuzky::texty() {
    // Built on the first call from copies of textCesky and textAnglicky, so a call during static
    // initialization elsewhere could find them still empty.
    static const QMap<QString, QString> t{
        {QStringLiteral("cs"), textCesky},
        {QStringLiteral("en"), textAnglicky},
        {QStringLiteral("sk"),
         QStringLiteral("Ahoj, vitaj na skúšobnej schôdzke. Keď dohovorím, povedz mi nahlas, na "
                        "čom tento týždeň pracuješ.")},
        {QStringLiteral("de"),
         QStringLiteral("Hallo, willkommen zu deinem Testmeeting. Wenn ich fertig bin, sag mir "
                        "bitte laut, woran du diese Woche arbeitest.")},
        {QStringLiteral("pl"),
         QStringLiteral("Cześć, witaj na spotkaniu testowym. Kiedy skończę, powiedz mi na głos, "
                        "nad czym pracujesz w tym tygodniu.")},
    };
    return t;
}

QString PruvodceUkazkaSchuzky::jazyk(const QString& jazykPrepisu, const QStringList& kodySystemu) {
    const QString anglicky = QStringLiteral("en");
    const bool automaticky = jazykPrepisu.isEmpty() || jazykPrepisu == QStringLiteral("auto");
    // Only the first system language counts: a later one is a fallback the
    // user did not choose to hear first.
    const QString kod = automaticky ? kodySystemu.value(0) : jazykPrepisu;
    // With "auto", the list {"sk", "en"} gives sk and {"fr", "cs"} gives en; an empty list gives
    // an empty code, which has no script and ends at English too.
    return texty().contains(kod) ? kod : anglicky;
}

QString PruvodceUkazkaSchuzky::textJazyka(const QString& jazyk) {
    return texty().value(jazyk, textAnglicky);
}

namespace ZkusebniSchuzka {

namespace {

bool nahlas(double uroven) {
    return uroven >= prah;
}

// A clip of zero length counts as no clip. Callers dereference the optional only after this
// returned true.
bool pouzitelna(const std::optional<PruvodceUkazkaSchuzky>& ukazka) {
    return ukazka && ukazka->delka > 0;
}

// The sample window: the clip and half a second of its echo after it, both
// ends included.
double konecOkna(const PruvodceUkazkaSchuzky& u) {
    return u.konec() + 0.5;
}

bool vOkne(const Vzorek& v, const PruvodceUkazkaSchuzky& u) {
    return v.cas >= u.zacatek && v.cas <= konecOkna(u);
}

bool nekdoJaNahlas(const QList<Vzorek>& vzorky) {
    return std::any_of(vzorky.begin(), vzorky.end(), [](const Vzorek& v) { return nahlas(v.ja); });
}

std::optional<Nalez> nalezOkna(const QList<Vzorek>& okno) {
    QList<Vzorek> ostatniNahlas;
    for (const Vzorek& v : okno) {
        if (nahlas(v.ostatni)) {
            ostatniNahlas.append(v);
        }
    }
    if (ostatniNahlas.isEmpty()) {
        return Nalez::ostatniMlci;
    }
    const auto oboji = std::count_if(ostatniNahlas.begin(), ostatniNahlas.end(),
                                     [](const Vzorek& v) { return nahlas(v.ja); });
    // The share is taken of the samples loud on the others' track, not of the whole window: of 10
    // such samples, 5 also loud on the microphone are leakage, 4 are not. The return above keeps
    // the divisor nonzero.
    if (static_cast<double>(oboji) / static_cast<double>(ostatniNahlas.size()) >=
        podilProsakovani) {
        return Nalez::prosakovani;
    }
    return std::nullopt;
}

}  // namespace

QList<Nalez> vyhodnot(const QList<Vzorek>& vzorky,
                      const std::optional<PruvodceUkazkaSchuzky>& ukazka) {
    if (!pouzitelna(ukazka)) {
        // Without a clip only the microphone can be judged, and having no samples is no evidence
        // of silence.
        if (vzorky.isEmpty() || nekdoJaNahlas(vzorky)) {
            return {};
        }
        return {Nalez::jaMlci};
    }
    QList<Vzorek> okno;
    QList<Vzorek> po;
    for (const Vzorek& v : vzorky) {
        if (vOkne(v, *ukazka)) {
            okno.append(v);
        } else if (v.cas > konecOkna(*ukazka)) {
            po.append(v);
        }
    }
    // A recording stopped before the sample reached the others' track tells
    // nothing about either track.
    if (okno.isEmpty()) {
        return {};
    }
    QList<Nalez> nalezy;
    if (const auto n = nalezOkna(okno)) {
        nalezy.append(*n);
    }
    // The user's answer is judged only when the recording went on for two
    // seconds after the sample: a shorter tail leaves no time to speak.
    if (!po.isEmpty() && po.last().cas - po.first().cas >= 2 && !nekdoJaNahlas(po)) {
        nalezy.append(Nalez::jaMlci);
    }
    return nalezy;
}

// One loud sample proves a track. The microphone counts over the whole recording, the others'
// track only inside the window, so without a usable clip ostatni is false.
Overeno overeno(const QList<Vzorek>& vzorky, const std::optional<PruvodceUkazkaSchuzky>& ukazka) {
    const bool ostatni =
        pouzitelna(ukazka) && std::any_of(vzorky.begin(), vzorky.end(), [&](const Vzorek& v) {
            return vOkne(v, *ukazka) && nahlas(v.ostatni);
        });
    return {nekdoJaNahlas(vzorky), ostatni};
}

}  // namespace ZkusebniSchuzka
}  // namespace kvelo
