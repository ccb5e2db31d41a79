#pragma once

#include <QString>

// Texts that read as one item (a date, a length, a source) and so must not
// break across lines: their spaces made non-breaking.
namespace kvelo {

QString knBezZlomu(QString text);
// A length as Format::delka writes it, on one line.
QString knDelkaBezZlomu(double sekundy);

}  // namespace kvelo
