#include "store/Prepis.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"
#include "core/Zapojeni.h"
#include "store/HlavickyCache.h"
#include "store/ModelYAML.h"
#include "store/Projekt.h"
#include "store/SkladNazvy.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <atomic>
#include <cmath>

namespace kvelo {

namespace {

const QString oddelovac = QStringLiteral("---");

const QStringList& znamaPole() {
    static const QStringList pole = {
        QStringLiteral("id"),       QStringLiteral("nazev"), QStringLiteral("projekt"),
        QStringLiteral("datum"),    QStringLiteral("delka"), QStringLiteral("zdroj"),
        QStringLiteral("aplikace"), QStringLiteral("popis"), QStringLiteral("mluvci")};
    return pole;
}

QRegularExpression vzor(const QString& text) {
    return QRegularExpression(text, QRegularExpression::UseUnicodePropertiesOption);
}

const QRegularExpression& reOdstavec() {
    static const QRegularExpression re =
        vzor(QStringLiteral("^\\*\\*\\[(\\d+):(\\d\\d):(\\d\\d)\\] (.+?):\\*\\*\\s?(.*)$"));
    return re;
}

std::atomic<const NacitaniZeSkladu*> nacitani{nullptr};

bool jePrazdny(const QString& radek) {
    return radek.trimmed().isEmpty();
}

// A header value on one line: every line break becomes a space. A lone half
// of a surrogate pair reads as the file's name reads it.
QString ocisti(const QString& hodnota) {
    QString v = Unicode::celeZnaky(hodnota);
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return Unicode::orizniMezery(v);
}

QString skalar(const QString& v) {
    const QString cisty = ocisti(v);
    return ModelYAML::potrebujeUvozovky(cisty) ? ModelYAML::uvozovky(cisty) : cisty;
}

QString zapisDelku(double delka) {
    const double zaokrouhleno = std::isfinite(delka) ? std::round(delka) : 0;
    if (zaokrouhleno == 0) {
        return QStringLiteral("0");
    }
    return QString::number(zaokrouhleno, 'f', 0);
}

bool zacinaUvozovkou(const QString& v) {
    return v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''));
}

QString bezUvozovek(const QString& v) {
    if (zacinaUvozovkou(v)) {
        if (auto uvozeny = ModelYAML::ctiUvozovky(Unicode::skalary(v), 0)) {
            return uvozeny->text;
        }
    }
    return v;
}

// One front-matter entry: a "key: value" line with the lines that follow it.
struct Polozka {
    std::optional<QString> klic;
    QString hodnota;
    QStringList radky;
};

bool otviraPolozku(const QString& radek) {
    if (radek.isEmpty() || radek.at(0).isSpace() || radek.at(0) == QLatin1Char('-') ||
        radek.at(0) == QLatin1Char('#')) {
        return false;
    }
    return radek.contains(QLatin1Char(':'));
}

QList<Polozka> polozky(const QStringList& radky) {
    QList<Polozka> vysledek;
    for (const QString& radek : radky) {
        if (otviraPolozku(radek)) {
            const qsizetype dvojtecka = radek.indexOf(QLatin1Char(':'));
            vysledek.append({ModelYAML::text(radek.left(dvojtecka)),
                             Unicode::orizniMezery(radek.mid(dvojtecka + 1)),
                             {radek}});
        } else if (vysledek.isEmpty()) {
            vysledek.append({std::nullopt, QString(), {radek}});
        } else {
            vysledek.last().radky.append(radek);
        }
    }
    return vysledek;
}

QStringList pokracovani(const Polozka& p) {
    QStringList vysledek;
    for (qsizetype i = 1; i < p.radky.size(); ++i) {
        const QString radek = Unicode::orizniMezery(p.radky[i]);
        if (!radek.isEmpty() && !radek.startsWith(QLatin1Char('#'))) {
            vysledek.append(radek);
        }
    }
    return vysledek;
}

QString hodnotaPolozky(const Polozka& p, const QStringList& dalsi) {
    if (dalsi.isEmpty()) {
        return ModelYAML::text(p.hodnota);
    }
    // A folded or literal block marker carries no text; both kinds of block
    // are read as one line, their lines joined by spaces.
    QStringList casti;
    if (!p.hodnota.startsWith(QLatin1Char('>')) && !p.hodnota.startsWith(QLatin1Char('|'))) {
        casti.append(p.hodnota);
    }
    casti.append(dalsi);
    return ModelYAML::text(casti.join(QLatin1Char(' ')));
}

QStringList mluvciPolozky(const Polozka& p, const QStringList& dalsi) {
    if (!p.hodnota.isEmpty() || dalsi.isEmpty()) {
        return ModelYAML::seznam(p.hodnota);
    }
    QStringList jmena;
    for (const QString& radek : dalsi) {
        if (radek.startsWith(QLatin1Char('-'))) {
            const QString jmeno = bezUvozovek(Unicode::orizniMezery(radek.mid(1)));
            if (!jmeno.isEmpty()) {
                jmena.append(jmeno);
            }
        }
    }
    return jmena;
}

// The lines of a text one at a time, as splitting at every line feed would
// give them, each with the offset where it starts, in characters and in
// bytes of UTF-8. Only the header is split into lines; the body, most of a
// transcript, is taken whole.
class CteniRadku {
public:
    explicit CteniRadku(const QString& text) : text_(text) {}

    bool konec() const { return pozice_ > text_.size(); }
    qsizetype pozice() const { return pozice_; }
    qsizetype bajt() const { return bajt_; }
    // The length of the next line with its line feed, found without
    // copying it.
    qsizetype delkaRadku() const { return konecRadku() + 1 - pozice_; }
    // The same in bytes of UTF-8.
    qsizetype bajtuRadku() const {
        return Unicode::bajtuUtf8(QStringView(text_).sliced(pozice_, konecRadku() - pozice_)) + 1;
    }

    QString dalsi() {
        bajt_ += bajtuRadku();
        const qsizetype lf = konecRadku();
        QString radek = text_.mid(pozice_, lf - pozice_);
        pozice_ = lf + 1;
        return radek;
    }

private:
    qsizetype konecRadku() const {
        const qsizetype lf = text_.indexOf(QLatin1Char('\n'), pozice_);
        return lf < 0 ? text_.size() : lf;
    }

    const QString& text_;
    qsizetype pozice_ = 0;
    qsizetype bajt_ = 0;
};

// The front-matter lines between the opening and the closing "---"; nothing
// when the text does not open with "---" or does not close it within
// Prepis::nejdelsiHlavicka bytes.
std::optional<QStringList> radkyHlavicky(CteniRadku& cteni) {
    if (Unicode::orizniMezery(cteni.dalsi()) != oddelovac) {
        return std::nullopt;
    }
    QStringList radky;
    while (!cteni.konec()) {
        // A line of more characters than the limit is over it in bytes too,
        // and is not measured.
        const qsizetype zbyva = Prepis::nejdelsiHlavicka - cteni.bajt();
        if (cteni.delkaRadku() > zbyva || cteni.bajtuRadku() > zbyva) {
            return std::nullopt;
        }
        QString radek = cteni.dalsi();
        if (Unicode::orizniMezery(radek) == oddelovac) {
            return radky;
        }
        radky.append(std::move(radek));
    }
    return std::nullopt;
}

// Where the body starts: after the empty lines and the title line that follow
// the front matter.
qsizetype zacatekTela(CteniRadku& cteni) {
    while (!cteni.konec()) {
        const qsizetype zacatek = cteni.pozice();
        const QString radek = cteni.dalsi();
        if (!jePrazdny(radek)) {
            return radek.startsWith(QLatin1String("# ")) ? cteni.pozice() : zacatek;
        }
    }
    return cteni.pozice();
}

QString nazevZeSouboru(const QString& url) {
    static const QRegularExpression datumACas =
        vzor(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{4} "));
    return QFileInfo(url).completeBaseName().remove(datumACas);
}

// The offset of a date from UTC in seconds: "Z", or a sign and hours with
// optional minutes and seconds, with or without colons.
std::optional<int> posun(const QString& text) {
    if (text == QLatin1String("Z")) {
        return 0;
    }
    QString cislice = text.mid(1);
    cislice.remove(QLatin1Char(':'));
    const int hodiny = cislice.mid(0, 2).toInt();
    const int minuty = cislice.mid(2, 2).toInt();
    const int sekundy = cislice.mid(4, 2).toInt();
    if (hodiny > 18 || minuty > 59 || sekundy > 59) {
        return std::nullopt;
    }
    const int znamenko = text.startsWith(QLatin1Char('-')) ? -1 : 1;
    return znamenko * (hodiny * 3600 + minuty * 60 + sekundy);
}

// The front matter's date: the internet date-time form that the writer uses,
// then the patterns of hand-written and older files, in this order:
// "yyyy-MM-dd'T'HH:mm:ss.SSSXXXXX", "yyyy-MM-dd'T'HH:mm:ss",
// "yyyy-MM-dd'T'HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm" and
// "yyyy-MM-dd", read with Western digits and in the local time zone unless an
// offset is given. The forms exclude each other, so one expression reads
// them all.
std::optional<QDateTime> ctiDatumPrepisu(const QString& text) {
    static const QRegularExpression re = vzor(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})"
                       "(?:T([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})"
                       "(?:(?:\\.([0-9]+))?(Z|[+-][0-9]{2}(?::?[0-9]{2}(?::?[0-9]{2})?)?))?)?"
                       "| ([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?")));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate den(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const bool sT = m.hasCaptured(4);
    const int hodina = sT ? m.captured(4).toInt() : m.captured(9).toInt();
    const int minuta = sT ? m.captured(5).toInt() : m.captured(10).toInt();
    const int sekunda = sT ? m.captured(6).toInt() : m.captured(11).toInt();
    const int milisekundy = m.captured(7).leftJustified(3, u'0').left(3).toInt();
    const QTime cas(hodina, minuta, sekunda, milisekundy);
    if (!den.isValid() || !cas.isValid()) {
        return std::nullopt;
    }
    if (!m.hasCaptured(8)) {
        return QDateTime(den, cas);
    }
    const auto sekund = posun(m.captured(8));
    if (!sekund) {
        return std::nullopt;
    }
    return QDateTime(den, cas, Qt::OffsetFromUTC, *sekund).toLocalTime();
}

double ctiDelku(const std::optional<QString>& hodnota) {
    if (!hodnota) {
        return 0;
    }
    bool ok = false;
    const double delka = hodnota->toDouble(&ok);
    // A length that is not a finite number would make the record unequal to
    // itself and is written as 0 anyway.
    return ok && std::isfinite(delka) ? delka : 0;
}

QDateTime ctiDatum(const std::optional<QString>& hodnota, const QString& id) {
    if (hodnota) {
        if (auto datum = ctiDatumPrepisu(*hodnota)) {
            return *datum;
        }
    }
    if (auto datum = Format::zIdSeance(id.left(15))) {
        return *datum;
    }
    // The distant past: the first day of the year 1.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

}  // namespace

QString Prepis::markdown() const {
    QStringList radky = {
        oddelovac,
        QStringLiteral("id: ") + id,
        QStringLiteral("nazev: ") + skalar(nazev),
        QStringLiteral("projekt: ") + skalar(projekt),
        QStringLiteral("datum: ") + Format::iso(datum),
        QStringLiteral("delka: ") + zapisDelku(delka),
        QStringLiteral("zdroj: ") + skalar(zdroj),
    };
    if (aplikace && !ocisti(*aplikace).isEmpty()) {
        radky.append(QStringLiteral("aplikace: ") + skalar(*aplikace));
    }
    if (popis && !ocisti(*popis).isEmpty()) {
        radky.append(QStringLiteral("popis: ") + skalar(*popis));
    }
    QStringList jmena;
    for (const QString& jmeno : mluvci) {
        const QString ciste = ocisti(jmeno);
        if (!ciste.isEmpty()) {
            jmena.append(ModelYAML::uvozovky(ciste));
        }
    }
    radky.append(QStringLiteral("mluvci: [") + jmena.join(QStringLiteral(", ")) + QLatin1Char(']'));
    radky.append(navic);
    radky.append(oddelovac);
    radky.append(QString());
    radky.append(QStringLiteral("# ") + ocisti(nazev));
    radky.append(QString());
    radky.append(telo.trimmed());
    return radky.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<Prepis> Prepis::parsuj(QString text, const QString& url) {
    QString normalni = std::move(text);
    // Searching for a single character is much faster than for the pair.
    if (normalni.contains(QLatin1Char('\r'))) {
        normalni.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    CteniRadku cteni(normalni);
    const auto hlavicka = radkyHlavicky(cteni);
    if (!hlavicka) {
        return std::nullopt;
    }

    QHash<QString, QString> hodnoty;
    std::optional<QStringList> mluvci;
    QStringList navic;
    for (const Polozka& p : polozky(*hlavicka)) {
        if (!p.klic || !znamaPole().contains(*p.klic)) {
            navic.append(p.radky);
            continue;
        }
        const QStringList dalsi = pokracovani(p);
        if (*p.klic == QLatin1String("mluvci")) {
            mluvci = mluvciPolozky(p, dalsi);
        } else {
            hodnoty.insert(*p.klic, hodnotaPolozky(p, dalsi));
        }
    }
    while (!navic.isEmpty() && jePrazdny(navic.first())) {
        navic.removeFirst();
    }
    while (!navic.isEmpty() && jePrazdny(navic.last())) {
        navic.removeLast();
    }

    const QString id = hodnoty.value(QStringLiteral("id"));
    if (!platneId(id)) {
        return std::nullopt;
    }
    auto hodnota = [&](const char* klic) -> std::optional<QString> {
        const auto it = hodnoty.constFind(QLatin1String(klic));
        if (it == hodnoty.constEnd()) {
            return std::nullopt;
        }
        return *it;
    };

    Prepis p;
    p.id = id;
    p.datum = ctiDatum(hodnota("datum"), id);
    const QString nazev = hodnota("nazev").value_or(QString());
    p.nazev = nazev.isEmpty() ? nazevZeSouboru(url) : nazev;
    p.projekt = projektPodleCesty(url);
    p.delka = ctiDelku(hodnota("delka"));
    const QString zdroj = hodnota("zdroj").value_or(QString());
    p.zdroj = zdroj.isEmpty() ? QStringLiteral("mac") : zdroj;
    p.aplikace = hodnota("aplikace");
    p.popis = hodnota("popis");
    p.mluvci = mluvci.value_or(QStringList());
    // In place when the text is this call's alone: a huge transcript is not
    // held twice.
    normalni.remove(0, zacatekTela(cteni));
    p.telo = std::move(normalni).trimmed();
    p.url = url;
    p.navic = navic;
    p.zaklad = p.otisk();
    return p;
}

namespace {

// The store's side of a load, and for a file that is not downloaded yet its
// placeholder record; nothing when the file is to be read.
struct PredCtenim {
    const NacitaniZeSkladu* sklad = nullptr;
    std::optional<Sklad::StavSouboru> stav;
    std::optional<Prepis> zastupny;
};

PredCtenim predCtenim(const QString& url) {
    PredCtenim pred;
    pred.sklad = nacitani.load(std::memory_order_acquire);
    if (pred.sklad) {
        pred.stav = pred.sklad->stavSouboru(url);
        if (pred.stav && pred.stav->odlozeny) {
            pred.zastupny = pred.sklad->zastupny(url, *pred.stav);
        }
    }
    return pred;
}

// A file's text, with a leading byte-order mark (which some editors add)
// dropped; nothing when the bytes are not UTF-8. A sequence cut at the end
// of the bytes is left out.
std::optional<QString> dekoduj(const QByteArray& bajty) {
    QStringDecoder dekoder(QStringDecoder::Utf8);
    QString text = dekoder.decode(bajty);
    if (dekoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Parses a file's text, remembering its header for the store's cache.
std::optional<Prepis> parsujAZapamatuj(const PredCtenim& pred, QString text, const QString& url) {
    const std::optional<QString> hlavicka =
        pred.sklad && pred.stav ? Sklad::hlavicka(text) : std::optional<QString>();
    auto prepis = Prepis::parsuj(std::move(text), url);
    if (prepis && hlavicka) {
        pred.sklad->zapamatujHlavicku(url, *hlavicka, *pred.stav);
    }
    return prepis;
}

// Whether the whole lines of a file's beginning hold all that a read of its
// header looks at: the front matter to its closing "---", and after it the
// title line or the five lines that may hold it. A beginning that opens
// with something else is enough too: no later byte makes a transcript of it.
bool zacatekStaci(const QString& radky) {
    QStringList r = radky.split(QLatin1Char('\n'));
    r.removeLast();  // after the last line feed
    for (QString& radek : r) {
        if (radek.endsWith(QLatin1Char('\r'))) {
            radek.chop(1);
        }
    }
    if (r.isEmpty()) {
        return false;
    }
    if (Unicode::orizniMezery(r.first()) != oddelovac) {
        return true;
    }
    for (qsizetype i = 1; i < r.size(); ++i) {
        if (Unicode::orizniMezery(r[i]) == oddelovac || r[i].trimmed() == oddelovac) {
            for (qsizetype j = i + 1; j < r.size(); ++j) {
                if (r[j].startsWith(QLatin1String("# ")) || j >= i + 5) {
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

}  // namespace

std::optional<Prepis> Prepis::nacti(const QString& url) {
    Zapojeni::over("Prepis::nacti");
    const PredCtenim pred = predCtenim(url);
    if (pred.zastupny) {
        return pred.zastupny;
    }
    std::optional<QString> text;
    {
        // The bytes go as soon as they are decoded, and the text becomes the
        // body: a huge transcript is never held three times.
        const std::optional<QByteArray> bajty =
            SouborZvenku::cti(url, nejvetsiSoubor, QStringLiteral("Knihovna")).data;
        if (!bajty) {
            return std::nullopt;
        }
        text = dekoduj(*bajty);
    }
    if (!text) {
        return std::nullopt;
    }
    return parsujAZapamatuj(pred, std::move(*text), url);
}

std::optional<Prepis> Prepis::nactiBezTela(const QString& url) {
    Zapojeni::over("Prepis::nactiBezTela");
    const PredCtenim pred = predCtenim(url);
    if (pred.zastupny) {
        return pred.zastupny;
    }
    // A header is a few hundred bytes; a longer one (many extra fields)
    // takes a read or two more. A beginning longer than any header is
    // parsed as it is: its front matter either closed within it or the file
    // is no transcript.
    for (qint64 bajtu = 1024;; bajtu *= 8) {
        const SouborZvenku::Vysledek precteno =
            SouborZvenku::ctiZacatek(url, nejvetsiSoubor, bajtu, QStringLiteral("Knihovna"));
        if (!precteno.data) {
            return std::nullopt;
        }
        std::optional<QString> text = dekoduj(*precteno.data);
        if (!text) {
            return std::nullopt;
        }
        if (!precteno.cely) {
            text->truncate(text->lastIndexOf(QLatin1Char('\n')) + 1);
            if (!zacatekStaci(*text) && bajtu <= qint64{nejdelsiHlavicka}) {
                continue;
            }
        }
        std::optional<Prepis> prepis = parsujAZapamatuj(pred, std::move(*text), url);
        if (prepis) {
            prepis->pustTelo();
            const SouborZvenku::Stav& s = precteno.stav;
            prepis->zaklad->teloOtisk = qHashMulti(0, s.velikost, s.zmenaNs, s.inode, s.zarizeni);
        }
        return prepis;
    }
}

void Prepis::pustTelo() {
    if (!odlozeny) {
        telo = QString();
        teloVSouboru = true;
    }
}

std::optional<Prepis> Prepis::sTelem() const {
    if (!teloVSouboru) {
        return *this;
    }
    std::optional<Prepis> cely = nacti(url);
    if (!cely || cely->id != id) {
        return std::nullopt;
    }
    return cely;
}

QList<Odstavec> Prepis::odstavce() const {
    return parsujOdstavce(telo);
}

QList<Odstavec> Prepis::parsujOdstavce(const QString& text) {
    QList<Odstavec> vysledek;
    proOdstavce(text, [&](Odstavec&& o) {
        vysledek.append(std::move(o));
        return true;
    });
    return vysledek;
}

void Prepis::proOdstavce(const QString& text, const std::function<bool(Odstavec&&)>& dalsi) {
    // One line at a time and one paragraph at a time: a search that shows a
    // few places of a huge transcript holds neither all its lines nor all
    // its paragraphs at once.
    auto cislo = [](QStringView skupina) {
        bool ok = false;
        const qlonglong n = skupina.toLongLong(&ok);
        return ok ? static_cast<double>(n) : 0.0;
    };
    std::optional<Odstavec> rozepsany;
    int pocet = 0;
    for (qsizetype od = 0; od <= text.size();) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), od);
        if (lf < 0) {
            lf = text.size();
        }
        const QString radek = text.mid(od, lf - od);
        od = lf + 1;
        // Only a line that opens with "**[" can be a timed paragraph; the
        // check spares the expression the empty lines between paragraphs.
        const QRegularExpressionMatch m = radek.startsWith(QLatin1String("**["))
                                              ? reOdstavec().match(radek)
                                              : QRegularExpressionMatch();
        if (m.hasMatch()) {
            if (rozepsany && !dalsi(*std::exchange(rozepsany, std::nullopt))) {
                return;
            }
            rozepsany = Odstavec{pocet++,
                                 cislo(m.capturedView(1)) * 3600 + cislo(m.capturedView(2)) * 60 +
                                     cislo(m.capturedView(3)),
                                 m.captured(4), m.captured(5)};
        } else if (!Unicode::orizniMezery(radek).isEmpty()) {
            if (!rozepsany) {
                rozepsany = Odstavec{pocet++, 0, QString(), radek};
            } else {
                QString& predchozi = rozepsany->text;
                if (!predchozi.isEmpty()) {
                    predchozi.append(QLatin1Char('\n'));
                }
                predchozi.append(radek);
            }
        }
    }
    if (rozepsany) {
        dalsi(std::move(*rozepsany));
    }
}

QString telo(const QList<Odstavec>& odstavce) {
    QStringList bloky;
    bloky.reserve(odstavce.size());
    for (const Odstavec& o : odstavce) {
        if (o.mluvci.isEmpty()) {
            bloky.append(o.text);
        } else {
            bloky.append(QStringLiteral("**[") + Format::casovaZnacka(o.cas) +
                         QStringLiteral("] ") + o.mluvci + QStringLiteral(":** ") + o.text);
        }
    }
    return bloky.join(QStringLiteral("\n\n"));
}

bool Prepis::platneId(const QString& id) {
    static const QRegularExpression nahravka = vzor(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8}-[0-9]{6}(-[A-Za-z0-9]+)*")));
    static const QRegularExpression plaud =
        vzor(QRegularExpression::anchoredPattern(QStringLiteral("plaud-[A-Za-z]+_[A-Za-z0-9]+")));
    return id.size() <= nejdelsiId && (nahravka.match(id).hasMatch() || plaud.match(id).hasMatch());
}

QString Prepis::projektPodleCesty(const QString& url) {
    if (const auto uvnitr = Sklad::relativniCesta(url, Cesty::prepisy())) {
        return uvnitr->size() < 2 ? Projekt::nezarazeno : uvnitr->first();
    }
    return QFileInfo(QFileInfo(url).absolutePath()).fileName();
}

QString Prepis::nazevSouboru(const QDateTime& datum, const QString& nazev) {
    return Format::souborDatum(datum) + QLatin1Char(' ') + Sklad::bezpecnyNazev(nazev) +
           QStringLiteral(".md");
}

Prepis::Zaklad Prepis::otisk() const {
    return {nazev, projekt, datum, delka, zdroj, aplikace, popis, mluvci, navic, qHash(telo)};
}

QString Prepis::audioURL() const {
    return Cesty::nahravky() + QLatin1Char('/') + id + QStringLiteral("/mix.m4a");
}

bool Prepis::maAudio() const {
    return QFileInfo::exists(audioURL());
}

int Prepis::pocetSlov() const {
    int pocet = 0;
    for (const QString& radek : telo.split(QLatin1Char('\n'))) {
        pocet += static_cast<int>(radek.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    return pocet;
}

void nastavNacitaniZeSkladu(const NacitaniZeSkladu* sklad) {
    nacitani.store(sklad, std::memory_order_release);
}

}  // namespace kvelo
