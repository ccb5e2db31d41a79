/*
 * Edits one named entry inside one named section of a JSON file by splicing its bytes, so that the
 * text around the edit keeps its formatting and comments. nacti parses the file, and hledej
 * classifies where the entry stands; sNastavenym and bezZaznamu choose from that class what to
 * insert, replace or cut. Offsets come from the parsed tree and refer to m_bajty, which is not
 * modified: the edits are made in a copy. overUpravu then parses a result again and compares it
 * with the original tree.
 */
#include "aiconnect/PAJsonDokument.h"

#include "core/Unicode.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace kvelo {

namespace {

// Refusals of a document whose entry cannot be edited without guessing.
PAJsonChyba odmitnuti(PAJsonNalez::Druh druh, const QString& sekce, const QString& jmeno) {
    // The position is 0 because the refusal concerns the document and not one byte. Of the
    // outcomes of hledej that the callers pass on, only dvojznacne reaches the default branch.
    switch (druh) {
        case PAJsonNalez::Druh::korenNeniObjekt:
            return PAJsonChyba(QStringLiteral("Kořen dokumentu není objekt"), 0);
        case PAJsonNalez::Druh::sekceNeniObjekt:
            return PAJsonChyba(QStringLiteral("Sekce %1 není objekt").arg(sekce), 0);
        default:
            return PAJsonChyba(
                QStringLiteral("Klíč %1 nebo %2 je v souboru víckrát").arg(sekce, jmeno), 0);
    }
}

bool jeMezera(char c) {
    return c == ' ' || c == '\t';
}

bool jeBilyZnak(char c) {
    return jeMezera(c) || c == '\n' || c == '\r';
}

}  // namespace

PAJsonDokument::PAJsonDokument(QByteArray bajty, std::optional<PAJsonUzel> koren, bool jeJsonc)
    : m_bajty(std::move(bajty)), m_koren(std::move(koren)), m_jeJsonc(jeJsonc) {}

// Strict reading comes first, so m_jeJsonc is set only for input that strict JSON refuses. If the
// second reading fails too, its error is the one the caller gets.
PAJsonDokument PAJsonDokument::nacti(const QByteArray& data, bool povolitJsonc) {
    try {
        return PAJsonDokument(data, PAJsonParser::parsuj(data, false), false);
    } catch (const PAJsonChyba&) {
        if (!povolitJsonc) {
            throw;
        }
    }
    return PAJsonDokument(data, PAJsonParser::parsuj(data, true), true);
}

// Sets sekceUzel only once the section is known to be an object, and index only for zaznam;
// callers may use them only for the outcomes that set them. The section pointer leads into
// m_koren.
PAJsonNalez::Druh PAJsonDokument::hledej(const QString& sekce, const QString& jmeno,
                                         const PAJsonUzel** sekceUzel, size_t* index) const {
    if (!m_koren) {
        return PAJsonNalez::Druh::prazdny;
    }
    const auto* clenoveKorene = m_koren->clenove();
    if (!clenoveKorene) {
        return PAJsonNalez::Druh::korenNeniObjekt;
    }
    const PAJsonUzel* nalezena = nullptr;
    for (const PAJsonClen& clen : *clenoveKorene) {
        if (Unicode::stejne(clen.klic, sekce)) {
            // The loop does not stop at the first match, because a second section of the same name
            // makes the edit ambiguous.
            if (nalezena) {
                return PAJsonNalez::Druh::dvojznacne;
            }
            nalezena = &clen.hodnota;
        }
    }
    if (!nalezena) {
        return PAJsonNalez::Druh::chybiSekce;
    }
    if (!nalezena->clenove()) {
        return PAJsonNalez::Druh::sekceNeniObjekt;
    }
    *sekceUzel = nalezena;
    std::optional<size_t> nalezenyIndex;
    const auto& clenove = *nalezena->clenove();
    for (size_t k = 0; k < clenove.size(); ++k) {
        if (Unicode::stejne(clenove[k].klic, jmeno)) {
            if (nalezenyIndex) {
                return PAJsonNalez::Druh::dvojznacne;
            }
            nalezenyIndex = k;
        }
    }
    if (!nalezenyIndex) {
        return PAJsonNalez::Druh::bezZaznamu;
    }
    *index = *nalezenyIndex;
    return PAJsonNalez::Druh::zaznam;
}

PAJsonNalez PAJsonDokument::najdi(const QString& sekce, const QString& jmeno) const {
    const PAJsonUzel* sekceUzel = nullptr;
    size_t index = 0;
    PAJsonNalez nalez;
    nalez.druh = hledej(sekce, jmeno, &sekceUzel, &index);
    if (nalez.druh == PAJsonNalez::Druh::zaznam) {
        nalez.uzel = sekceUzel->clenoveObjektu[index].hodnota;
    }
    return nalez;
}

// For "ab\ncd" and p = 4 the search starts at 3, finds the break at 2 and gives 3; with no break,
// -1 + 1 gives 0. Position 0 is handled apart, because a start of -1 would make lastIndexOf search
// from the last byte.
qint64 PAJsonDokument::zacatekRadku(qint64 p) const {
    return p <= 0 ? 0 : m_bajty.lastIndexOf('\n', p - 1) + 1;
}

// Where the rest of the line after p holds comments and nothing else, the
// start of the next line; a block comment that runs on to the next line
// leaves no line of one's own there.
std::optional<qint64> PAJsonDokument::radekZaKomentarem(qint64 p) const {
    bool komentar = false;
    while (p < m_bajty.size()) {
        const char c = m_bajty[p];
        if (jeMezera(c) || c == '\r') {
            ++p;
        } else if (c == '\n') {
            // A line break without a comment before it gives nothing, so the new member goes
            // straight behind the value or comma.
            return komentar ? std::optional<qint64>(p + 1) : std::nullopt;
        } else if (m_bajty.mid(p, 2) == "//") {
            // It runs to a line break: the closing brace comes after it.
            return m_bajty.indexOf('\n', p) + 1;
        } else if (m_bajty.mid(p, 2) == "/*") {
            const qint64 konec = m_bajty.indexOf("*/", p + 2);
            const qint64 zlom = m_bajty.indexOf('\n', p);
            if (konec < 0 || (zlom >= 0 && zlom < konec)) {
                return std::nullopt;
            }
            komentar = true;
            p = konec + 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Returns the leading spaces and tabs of the line that holds p, even when p lies far behind them.
QString PAJsonDokument::odsazeniRadku(qint64 p) const {
    const qint64 zacatek = zacatekRadku(p);
    qint64 konec = zacatek;
    while (konec < m_bajty.size() && jeMezera(m_bajty[konec])) {
        ++konec;
    }
    return QString::fromLatin1(m_bajty.constData() + zacatek, konec - zacatek);
}

// Tells whether p is the first thing on its line; a position at the very start of a line counts
// too.
bool PAJsonDokument::jenOdsazeniPred(qint64 p) const {
    for (qint64 k = zacatekRadku(p); k < p; ++k) {
        if (!jeMezera(m_bajty[k])) {
            return false;
        }
    }
    return true;
}

bool PAJsonDokument::jenBileZnaky(qint64 a, qint64 b) const {
    for (qint64 k = a; k < b; ++k) {
        if (!jeBilyZnak(m_bajty[k])) {
            return false;
        }
    }
    return true;
}

// The end of the input counts as an empty rest. The returned end includes the line break, so a cut
// up to it removes the whole line; if other text follows, od comes back unchanged.
PAJsonDokument::KonecRadku PAJsonDokument::zbytekRadkuPrazdny(qint64 od) const {
    qint64 k = od;
    while (k < m_bajty.size() && (jeMezera(m_bajty[k]) || m_bajty[k] == '\r')) {
        ++k;
    }
    if (k == m_bajty.size()) {
        return {true, k};
    }
    if (m_bajty[k] == '\n') {
        return {true, k + 1};
    }
    return {false, od};
}

// One CRLF anywhere is enough for the inserted lines to use CRLF.
QString PAJsonDokument::nl() const {
    return m_bajty.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

// One level of indentation is read off the first member of the root, which sits one level deep.
// Two spaces serve when that member shares its line with other text or is not indented.
QString PAJsonDokument::jednotka() const {
    if (m_koren && m_koren->clenove() && !m_koren->clenoveObjektu.empty()) {
        const qint64 klic = m_koren->clenoveObjektu.front().klicStart;
        if (jenOdsazeniPred(klic)) {
            const QString odsazeni = odsazeniRadku(klic);
            if (!odsazeni.isEmpty()) {
                return odsazeni;
            }
        }
    }
    return QStringLiteral("  ");
}

// Returns edits with offsets into the unchanged m_bajty, to be carried out by aplikuj. An empty
// object is opened up over several lines, a one-line object stays on one line, and in a multi-line
// object the new member copies the indentation of the first.
std::vector<PAJsonDokument::Uprava> PAJsonDokument::vlozeni(const PAJsonUzel& o,
                                                            const QString& klic,
                                                            const PAJsonNova& hodnota) const {
    const QString jedn = jednotka();
    const QString konecRadku = nl();
    const auto clen = [&](const QString& odsazeni) {
        return paJsonRetezec(klic) + QStringLiteral(": ") +
               paJsonVysaz(hodnota, odsazeni, jedn, konecRadku, false);
    };
    const auto& clenove = o.clenoveObjektu;
    if (clenove.empty()) {
        const QString odsazeni = odsazeniRadku(o.start);
        const QString vnitrni = odsazeni + jedn;
        const QString text = konecRadku + vnitrni + clen(vnitrni) + konecRadku + odsazeni;
        const qint64 uvnitr = o.start + 1;
        const qint64 zavorka = o.konec - 1;
        // Plain white space between the braces is replaced. Anything else there must be a comment,
        // which is kept, and the member goes in front of it.
        if (jenBileZnaky(uvnitr, zavorka)) {
            return {{uvnitr, zavorka, text}};
        }
        return {{uvnitr, uvnitr, text}};
    }
    const PAJsonClen& prvni = clenove.front();
    const PAJsonClen& posledni = clenove.back();
    // Multi-line means that the first key starts its own line and that a break lies between the
    // opening brace and that key.
    const bool viceradkove = jenOdsazeniPred(prvni.klicStart) &&
                             m_bajty.indexOf('\n', o.start) >= 0 &&
                             m_bajty.indexOf('\n', o.start) < prvni.klicStart;
    if (!viceradkove) {
        // Inserting behind the value, and before a trailing comma if there is one, keeps the
        // commas right: {"a": 1,} becomes {"a": 1, "b": 2,}.
        const qint64 e = posledni.hodnota.konec;
        return {{e, e,
                 QStringLiteral(", ") + paJsonRetezec(klic) + QStringLiteral(": ") +
                     paJsonVysaz(hodnota, QString(), jedn, konecRadku, true)}};
    }
    const QString odsazeni = odsazeniRadku(prvni.klicStart);
    const QString text = clen(odsazeni);
    // Comments behind the last member belong to it; the new member then
    // gets a line of its own after theirs. Otherwise it follows
    // the last member's comma (or one added for it), so that removing it
    // again, from that comma to the end of its value, gives back the bytes.
    if (posledni.carkaPo) {
        const qint64 zaCarkou = *posledni.carkaPo + 1;
        // The last member already had a trailing comma, so the new one gets a trailing comma as
        // well.
        if (const auto radek = radekZaKomentarem(zaCarkou)) {
            return {{*radek, *radek, odsazeni + text + u',' + konecRadku}};
        }
        return {{zaCarkou, zaCarkou, konecRadku + odsazeni + text + u','}};
    }
    const qint64 e = posledni.hodnota.konec;
    if (const auto radek = radekZaKomentarem(e)) {
        // The comma goes right behind the value, since appended after a line comment it would
        // become part of that comment. The member itself goes on the line below.
        return {{e, e, QStringLiteral(",")}, {*radek, *radek, odsazeni + text + konecRadku}};
    }
    return {{e, e, u',' + konecRadku + odsazeni + text}};
}

// Applies the edits from the highest offset down, so that a replacement does not shift the offsets
// of those still to come.
QByteArray PAJsonDokument::aplikuj(std::vector<Uprava> upravy) const {
    std::stable_sort(upravy.begin(), upravy.end(),
                     [](const Uprava& a, const Uprava& b) { return a.od > b.od; });
    QByteArray vysledek = m_bajty;
    for (const Uprava& u : upravy) {
        vysledek.replace(u.od, u.po - u.od, u.text.toUtf8());
    }
    return vysledek;
}

// Lists the ranges to cut for member k, the later range first, because bezZaznamu removes them in
// this order without adjusting offsets. An index outside the object gives no ranges.
std::vector<PAJsonDokument::Rozsah> PAJsonDokument::vystrizeni(const PAJsonUzel& z,
                                                               size_t k) const {
    if (k >= z.clenoveObjektu.size()) {
        return {};
    }
    const PAJsonClen& m = z.clenoveObjektu[k];
    qint64 a = m.klicStart;
    // A member that starts its own line is cut from the start of that line, and up to the next
    // line if nothing else follows. One that shares its line loses only its own text.
    const bool radkovy = jenOdsazeniPred(a);
    if (radkovy) {
        a = zacatekRadku(a);
    }
    const auto konecPo = [&](qint64 e) {
        if (radkovy) {
            const KonecRadku zbytek = zbytekRadkuPrazdny(e);
            if (zbytek.prazdny) {
                return zbytek.konecVcetneNL;
            }
        }
        return e;
    };
    // A member with nothing but white space between it and the comma of the
    // member before goes from that comma to the end of its value; its own
    // comma, if any, then serves the member before. This is exactly what
    // inserting a member after another adds, whatever line breaks the file
    // mixes, so adding and removing give back the same bytes.
    const std::optional<qint64> carkaPred = k > 0 ? z.clenoveObjektu[k - 1].carkaPo : std::nullopt;
    // In {"a": 1, "b": 2, "c": 3}, removing b cuts from the comma after 1 to the end of 2, which
    // leaves {"a": 1, "c": 3}.
    if (carkaPred && jenBileZnaky(*carkaPred + 1, m.klicStart)) {
        return {{*carkaPred, m.hodnota.konec}};
    }
    // Reached by the first member, or by one with a comment between it and the comma before. It
    // takes its own comma along and the comment stays.
    if (m.carkaPo) {
        return {{a, konecPo(*m.carkaPo + 1)}};
    }
    // The member before, now the last, gives up its comma.
    std::vector<Rozsah> rezy = {{a, konecPo(m.hodnota.konec)}};
    // This comma lies before the range above, so it comes second in the list. Left in place, it
    // would become a trailing comma, which strict JSON refuses.
    if (carkaPred) {
        rezy.push_back({*carkaPred, *carkaPred + 1});
    }
    return rezy;
}

// Returns the new bytes, or nothing when the entry already matches the value and the file can stay
// as it is. Documents that hledej cannot place the entry in are refused with an exception.
std::optional<QByteArray> PAJsonDokument::sNastavenym(const QString& sekce, const QString& jmeno,
                                                      const PAJsonNova& hodnota) const {
    const PAJsonUzel* sekceUzel = nullptr;
    size_t index = 0;
    const PAJsonNalez::Druh druh = hledej(sekce, jmeno, &sekceUzel, &index);
    switch (druh) {
        case PAJsonNalez::Druh::zaznam: {
            const PAJsonUzel& u = sekceUzel->clenoveObjektu[index].hodnota;
            if (hodnota.shoda(u)) {
                return std::nullopt;
            }
            // An object that stood on one line is written back in compact form; a value that
            // spanned lines, or was no object, is not.
            const bool kompaktne = u.druh == PAJsonDruh::objekt &&
                                   !m_bajty.mid(u.start, u.konec - u.start).contains('\n');
            return aplikuj(
                {{u.start, u.konec,
                  paJsonVysaz(hodnota, odsazeniRadku(u.start), jednotka(), nl(), kompaktne)}});
        }
        case PAJsonNalez::Druh::bezZaznamu:
            return aplikuj(vlozeni(*sekceUzel, jmeno, hodnota));
        case PAJsonNalez::Druh::chybiSekce:
            // m_koren is set here and is an object, because hledej reports chybiSekce only after
            // checking both.
            return aplikuj(vlozeni(*m_koren, sekce, PAJsonNova::objekt({{jmeno, hodnota}})));
        case PAJsonNalez::Druh::prazdny: {
            const PAJsonNova dokument =
                PAJsonNova::objekt({{sekce, PAJsonNova::objekt({{jmeno, hodnota}})}});
            const QByteArray text = (paJsonVysaz(dokument, QString(), QStringLiteral("  "),
                                                 QStringLiteral("\n"), false) +
                                     u'\n')
                                        .toUtf8();
            // Blank input is replaced outright. Otherwise the file holds comments or a byte order
            // mark, which stay in front; the added line break also ends a line comment that had
            // none.
            if (jenBileZnaky(0, m_bajty.size())) {
                return text;
            }
            return m_bajty + '\n' + text;
        }
        default:
            throw odmitnuti(druh, sekce, jmeno);
    }
}

// Nothing is returned when there is no entry to remove. A section left empty by the removal stays
// in the file.
std::optional<QByteArray> PAJsonDokument::bezZaznamu(const QString& sekce,
                                                     const QString& jmeno) const {
    const PAJsonUzel* sekceUzel = nullptr;
    size_t index = 0;
    const PAJsonNalez::Druh druh = hledej(sekce, jmeno, &sekceUzel, &index);
    switch (druh) {
        case PAJsonNalez::Druh::prazdny:
        case PAJsonNalez::Druh::chybiSekce:
        case PAJsonNalez::Druh::bezZaznamu:
            return std::nullopt;
        case PAJsonNalez::Druh::zaznam: {
            QByteArray vysledek = m_bajty;
            for (const Rozsah& rez : vystrizeni(*sekceUzel, index)) {
                vysledek.remove(rez.od, rez.po - rez.od);
            }
            return vysledek;
        }
        default:
            throw odmitnuti(druh, sekce, jmeno);
    }
}

// Produces the tree without the entry, so that the rest of two documents can be compared. It works
// on its own copy of the root and leaves a root or section that is not an object alone.
std::optional<PAJsonUzel> PAJsonDokument::bezKvelo(std::optional<PAJsonUzel> koren,
                                                   const QString& sekce, const QString& jmeno) {
    if (!koren || !koren->clenove()) {
        return koren;
    }
    auto& clenoveKorene = koren->clenoveObjektu;
    const auto sekceClen =
        std::find_if(clenoveKorene.begin(), clenoveKorene.end(),
                     [&](const PAJsonClen& c) { return Unicode::stejne(c.klic, sekce); });
    if (sekceClen == clenoveKorene.end() || !sekceClen->hodnota.clenove()) {
        return koren;
    }
    auto& clenove = sekceClen->hodnota.clenoveObjektu;
    std::erase_if(clenove, [&](const PAJsonClen& c) { return Unicode::stejne(c.klic, jmeno); });
    // An emptied section is dropped too. A file that gained the section together with the entry
    // then compares equal to the original, which had neither.
    if (clenove.empty()) {
        clenoveKorene.erase(sekceClen);
    }
    return koren;
}

// Checks that the new bytes parse, that the entry has the expected value, or is absent when
// ocekavany is empty, and that the rest of the tree is unchanged. False means the result failed
// one of these checks.
bool PAJsonDokument::overUpravu(const QByteArray& nove, const QString& sekce, const QString& jmeno,
                                const std::optional<PAJsonNova>& ocekavany) const {
    std::optional<PAJsonUzel> novyKoren;
    try {
        // The mode of the original is used, so an edit that brought comments or trailing commas
        // into a strict file fails here.
        novyKoren = PAJsonParser::parsuj(nove, m_jeJsonc);
    } catch (const PAJsonChyba&) {
        return false;
    }
    if (!novyKoren) {
        return false;
    }
    const PAJsonNalez nalez = PAJsonDokument(nove, novyKoren, m_jeJsonc).najdi(sekce, jmeno);
    if (ocekavany) {
        if (nalez.druh != PAJsonNalez::Druh::zaznam || !ocekavany->shoda(*nalez.uzel)) {
            return false;
        }
    } else if (nalez.druh != PAJsonNalez::Druh::bezZaznamu &&
               nalez.druh != PAJsonNalez::Druh::chybiSekce) {
        return false;
    }
    // The root may be moved only now, after the lookup above has received it by copy.
    const auto novyBez = bezKvelo(std::move(novyKoren), sekce, jmeno);
    // Both trees are compared without the entry. If the original held no value at all, the new
    // document has to be an object with nothing left in it.
    if (m_koren) {
        if (!novyBez || !paJsonStejne(*bezKvelo(m_koren, sekce, jmeno), *novyBez)) {
            return false;
        }
    } else if (!novyBez || !novyBez->clenove() || !novyBez->clenoveObjektu.empty()) {
        return false;
    }
    if (!m_jeJsonc) {
        // An independent strict reader: a file that was plain JSON must stay
        // readable by the plain JSON readers of the client it belongs to.
        QJsonParseError chyba;
        QJsonDocument::fromJson(nove, &chyba);
        if (chyba.error != QJsonParseError::NoError) {
            return false;
        }
    }
    return true;
}

}  // namespace kvelo
