#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <utility>

// What every built-in self-test suite shares: the check that turns one failed
// expectation into one failure text, and the printed forms of the values
// those texts embed. A suite is a function without arguments that returns
// its failure texts in the order of its checks; an empty list means passed.
namespace kvelo {

// The failure list of one suite. A failed check appends its text and the
// suite goes on with the next one; a check never stops a suite.
class Kontroly {
public:
    // `zprava` is a text or a function that builds it; a function runs only
    // when the check fails, so a message that formats a found value costs
    // nothing on success.
    template <typename Zprava>
    void over(bool podminka, Zprava&& zprava) {
        if (podminka) {
            return;
        }
        if constexpr (std::is_invocable_v<Zprava>) {
            selhani_.append(std::forward<Zprava>(zprava)());
        } else {
            selhani_.append(QString(std::forward<Zprava>(zprava)));
        }
    }

    void pridej(const QString& text) { selhani_.append(text); }

    const QStringList& selhani() const { return selhani_; }

private:
    QStringList selhani_;
};

// The forms in which the failure texts show values.
namespace SamotestHodnota {

// ["a", "b"]: each text in double quotation marks, separated by ", ".
QString seznam(const QStringList& texty);

// The shortest decimal that reads back as the same number, always with a
// fraction: "6.0", "0.42", "3725.0".
QString cislo(double hodnota);
// The same for a single-precision value: its own shortest form, so that
// 0.35355338 is not shown as the double it widens to.
QString cisloFloat(float hodnota);

// [6.0, 81.5]: each number as `cislo` gives it, separated by ", ".
QString seznamCisel(const QList<double>& cisla);

// Optional("text") when present, nil when absent.
QString volitelny(const std::optional<QString>& text);

// Optional(["a", "b"]) when present, nil when absent.
QString volitelnySeznam(const std::optional<QStringList>& texty);

}  // namespace SamotestHodnota

// Writes a fake program for a suite: a shell script with `telo` between its
// first line and a line end, executable (0755), in place of whatever was at
// the path; the folder is created when missing. Errors are left to the
// suite's checks, which then fail on their own expectations.
void samotestSkript(const QString& cesta, const QString& telo);

}  // namespace kvelo
