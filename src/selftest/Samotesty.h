#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The built-in self-tests that `kvelo --test` runs: the table of suites in
// their running order, and the run that prints what they report.
namespace kvelo::Samotesty {

// One suite and the prefix its failures are printed behind.
struct Sada {
    QString predpona;
    std::function<QStringList()> spust;
};

// Every suite this build carries, in running order.
QList<Sada> tabulka();

// Runs the suites one after another on the calling thread, each to its end
// whatever the earlier ones reported. Nothing failed: hands "Všechny samotesty
// prošly." to `radek` and returns 0. Otherwise hands over one line per
// failure, "✗ " + prefix + text, in suite order and within a suite in check
// order, and returns 1.
int spust(const QList<Sada>& sady, const std::function<void(const QString&)>& radek);

}  // namespace kvelo::Samotesty
