#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace kvelo::Json {

// A JSON text or one of its values is not what the reader expects; `what()`
// says which key or position, never the value itself.
class ChybaCteni : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole JSON document. Throws ChybaCteni on a syntax error, on
// invalid UTF-8 and on a document that is not an object.
QJsonObject objekt(const QByteArray& bajty);

// Strict accessors: a missing key or a value of another type throws
// ChybaCteni. The `volitelny…` forms give nothing for a missing key but still
// throw for a present key of the wrong type (null counts as wrong type).
// Lenient readers read each entry through these and drop the entry that throws.
QString text(const QJsonObject& o, const QString& klic);
double cislo(const QJsonObject& o, const QString& klic);
qint64 celeCislo(const QJsonObject& o, const QString& klic);
bool logicka(const QJsonObject& o, const QString& klic);
QStringList texty(const QJsonObject& o, const QString& klic);
QJsonObject podobjekt(const QJsonObject& o, const QString& klic);

std::optional<QString> volitelnyText(const QJsonObject& o, const QString& klic);
std::optional<double> volitelneCislo(const QJsonObject& o, const QString& klic);

}  // namespace kvelo::Json
