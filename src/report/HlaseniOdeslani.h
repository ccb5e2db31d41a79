#pragma once

#include "report/Hlaseni.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// Turning a built package into a message that the user sends: the subject
// and body, the choice of the way, the mailto: link, and, outside the
// production build working on real data, a text file in place of the
// message. Nothing here sends anything.
namespace kvelo::Hlaseni {

// The ways a report leaves: a text file in a test folder; the user's mail
// client with the zip attached; a mailto: link with the zip shown in the
// file manager for the user to attach by hand.
struct DoSouboru {
    QString slozka;
    bool operator==(const DoSouboru&) const = default;
};
struct PostovniProgram {
    bool operator==(const PostovniProgram&) const = default;
};
struct OdkazASpravce {
    bool operator==(const OdkazASpravce&) const = default;
};
using ZpusobOdeslani = std::variant<DoSouboru, PostovniProgram, OdkazASpravce>;

QString predmet(const Udaje& udaje);
// The body, without a final line feed.
QString teloEmailu(const QString& popis, const QString& email, const Udaje& udaje);

QString vetaPredanoPoste();
QString vetaBezPosty();

std::optional<QUrl> mailto(const QString& predmet, const QString& telo,
                           const QString& komu = QString());

// `ostryProvoz`: the production build on real data; `testovaciSlozka`: the
// value of KVELO_TEST_HLASENI; `postaUmi`: the mail client takes the zip.
std::optional<ZpusobOdeslani> zpusob(bool ostryProvoz,
                                     const std::optional<QString>& testovaciSlozka, bool postaUmi);

// The value of KVELO_TEST_HLASENI, read only in a build that is not the
// production build.
std::optional<QString> testovaciSlozka();

// Writes hlaseni.eml.txt into `slozka` and returns its path. Throws
// ChybaHlaseni.
QString zapisTestovaci(const QString& slozka, const QString& predmet, const QString& telo,
                       const std::optional<QString>& priloha);

}  // namespace kvelo::Hlaseni
