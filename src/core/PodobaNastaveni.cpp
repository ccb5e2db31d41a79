/*
 * Converts settings between their C++ types and the QVariant kept in storage, one overload or
 * specialization per type. Writing cannot fail; reading checks the variant's exact type first and
 * gives nullopt on a mismatch, so QVariant's own lenient conversions never run on a wrong kind.
 * The two choice types travel as text in both directions, and their readers build on the QString
 * one.
 */
#include "core/PodobaNastaveni.h"

#include <limits>

namespace kvelo {

QVariant doUlozeni(int hodnota) {
    return hodnota;
}
QVariant doUlozeni(qint64 hodnota) {
    return hodnota;
}
QVariant doUlozeni(const QDateTime& hodnota) {
    return hodnota;
}
QVariant doUlozeni(bool hodnota) {
    return hodnota;
}
QVariant doUlozeni(const QString& hodnota) {
    return hodnota;
}
QVariant doUlozeni(const QStringList& hodnota) {
    return hodnota;
}
QVariant doUlozeni(RezimDetekce hodnota) {
    return textRezimu(hodnota);
}
QVariant doUlozeni(Vzhled hodnota) {
    return textVzhledu(hodnota);
}

template <>
std::optional<int> zUlozeni(const QVariant& ulozena) {
    // Both integer widths are accepted, so a value written as qint64 still reads as int when it
    // fits. An invalid variant has neither type and stops here too.
    if (ulozena.typeId() != QMetaType::Int && ulozena.typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    // Widening to 64 bits before the range check keeps the cast from changing the value:
    // 3000000000 exceeds 2147483647 and gives nullopt.
    const qint64 c = ulozena.toLongLong();
    if (c < std::numeric_limits<int>::min() || c > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(c);
}
template <>
std::optional<qint64> zUlozeni(const QVariant& ulozena) {
    if (ulozena.typeId() != QMetaType::Int && ulozena.typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    return ulozena.toLongLong();
}
template <>
std::optional<QDateTime> zUlozeni(const QVariant& ulozena) {
    return ulozena.typeId() == QMetaType::QDateTime ? std::optional(ulozena.toDateTime())
                                                    : std::nullopt;
}
template <>
std::optional<bool> zUlozeni(const QVariant& ulozena) {
    // The text "true" or the number 1 gives nullopt, though toBool would convert either.
    return ulozena.typeId() == QMetaType::Bool ? std::optional(ulozena.toBool()) : std::nullopt;
}
template <>
std::optional<QString> zUlozeni(const QVariant& ulozena) {
    return ulozena.typeId() == QMetaType::QString ? std::optional(ulozena.toString())
                                                  : std::nullopt;
}
template <>
std::optional<QStringList> zUlozeni(const QVariant& ulozena) {
    return ulozena.typeId() == QMetaType::QStringList ? std::optional(ulozena.toStringList())
                                                      : std::nullopt;
}
template <>
std::optional<RezimDetekce> zUlozeni(const QVariant& ulozena) {
    // A choice stored as a number fails here, before any text is matched.
    const std::optional<QString> text = zUlozeni<QString>(ulozena);
    return text ? rezimZTextu(*text) : std::nullopt;
}
template <>
std::optional<Vzhled> zUlozeni(const QVariant& ulozena) {
    const std::optional<QString> text = zUlozeni<QString>(ulozena);
    return text ? vzhledZTextu(*text) : std::nullopt;
}

}  // namespace kvelo
