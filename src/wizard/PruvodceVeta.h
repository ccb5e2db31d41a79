#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

#include <optional>

namespace kvelo {

// The sentence the user sends the other participants to tell them the
// meeting is recorded, in Czech and in English. Each is the sentence of its
// own language whatever language the interface speaks, so neither is
// translated.
namespace PruvodceVeta {

enum class Jazyk { cs, en };

// cs, then en: the order the picker lists them.
const QList<Jazyk>& vsechny();
QString kod(Jazyk jazyk);
// The language whose code is exactly `kod` ("cs", "en"); nothing for any
// other text ("CS", "en-US", "").
std::optional<Jazyk> zKodu(const QString& kod);
QString nazev(Jazyk jazyk);
QString text(Jazyk jazyk);
// The language offered first: Czech for a Czech locale, English for every
// other one.
Jazyk vychozi(const QLocale& locale = QLocale());

}  // namespace PruvodceVeta

// The wizard's outside links; never stored.
namespace PruvodceOdkazy {
// The privacy policy under the naming choice; without it no link is shown.
inline std::optional<QUrl> zasadySoukromi;
}  // namespace PruvodceOdkazy

}  // namespace kvelo
