#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kvelo {

// The "arguments" object of one tool call, read only through typed accessors.
// Every accessor throws MCPChybaNastroje (without a kind) with an English text
// that names the argument when the value cannot be used; JSON types other than
// the accepted ones (objects, arrays, booleans where a text or number is
// expected) are such values.
class MCPArgumenty {
public:
    explicit MCPArgumenty(QJsonObject a = {}) : a(std::move(a)) {}

    // Absent, null or blank after trimming: nothing. A number stands for its
    // decimal text, so an id sent as a JSON number still finds the transcript.
    std::optional<QString> text(const QString& klic) const;
    QString povinnyText(const QString& klic) const;

    // The longest query a search takes, in characters. A query is a word or
    // a phrase; the time of a search and the length of its answer grow with
    // its words, so a longer one is refused as a request line past its
    // limit is.
    static constexpr qsizetype nejdelsiDotaz = 1000;

    // The "query" argument as `text` and `povinnyText` read it, refused when
    // it is longer than nejdelsiDotaz.
    std::optional<QString> dotaz() const;
    QString povinnyDotaz() const;

    // Whole numbers from 1 (or 0) up; a larger value than `max` becomes `max`.
    int cislo(const QString& klic, int vychozi, int max) const;
    int cisloOdNuly(const QString& klic, int vychozi, int max) const;

    bool ano(const QString& klic) const;

    // True for plain text, false for Markdown (the default).
    bool format() const;

    // The start of the given day (YYYY-MM-DD) in local time.
    std::optional<QDateTime> den(const QString& klic) const;

    QJsonObject a;

private:
    static std::optional<QString> omezenyDotaz(std::optional<QString> dotaz);
    int celeCislo(const QString& klic, int vychozi, int min, int max) const;
};

}  // namespace kvelo
