#pragma once

#include "core/DomenaNastaveni.h"
#include "core/PolozkyNastaveni.h"
#include "core/RezimDetekce.h"
#include "core/Vzhled.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kvelo {

// How a setting's value is kept under its key: integers, Booleans, texts,
// dates and lists of texts as such, the detection mode and the appearance as their raw
// texts. The settings object and the guide's store both keep the table's
// settings in this one form, so that either reads what the other wrote.
QVariant doUlozeni(int hodnota);
QVariant doUlozeni(qint64 hodnota);
QVariant doUlozeni(const QDateTime& hodnota);
QVariant doUlozeni(bool hodnota);
QVariant doUlozeni(const QString& hodnota);
QVariant doUlozeni(const QStringList& hodnota);
QVariant doUlozeni(RezimDetekce hodnota);
QVariant doUlozeni(Vzhled hodnota);

// The value a stored one stands for. A value of another kind reads as
// missing, and so do an integer outside the range of int and a text that is
// none of a choice's raw texts.
template <typename T>
std::optional<T> zUlozeni(const QVariant& ulozena);

template <>
std::optional<int> zUlozeni(const QVariant& ulozena);
template <>
std::optional<qint64> zUlozeni(const QVariant& ulozena);
template <>
std::optional<QDateTime> zUlozeni(const QVariant& ulozena);
template <>
std::optional<bool> zUlozeni(const QVariant& ulozena);
template <>
std::optional<QString> zUlozeni(const QVariant& ulozena);
template <>
std::optional<QStringList> zUlozeni(const QVariant& ulozena);
template <>
std::optional<RezimDetekce> zUlozeni(const QVariant& ulozena);
template <>
std::optional<Vzhled> zUlozeni(const QVariant& ulozena);

// A setting as the domain `d` holds it at this moment, another process's
// writes included: for code in another process, or code that must see
// such writes. Nothing when its key is missing or holds no value of the
// setting.
template <typename T>
std::optional<T> ulozenoVDomene(const DomenaNastaveni& d, const Polozka<T>& polozka) {
    return zUlozeni<T>(d.ulozena(polozka.klic));
}

// The same, or the setting's default.
template <typename T>
T ctiZDomeny(const DomenaNastaveni& d, const Polozka<T>& polozka) {
    return ulozenoVDomene(d, polozka).value_or(polozka.vychozi(d));
}

}  // namespace kvelo
