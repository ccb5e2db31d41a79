#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace kvelo {

// A step of installing an update failed; `what()` says why.
class ChybaInstalace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Verifying, unpacking and putting in place a downloaded update. The archive
// is a zip of the installation folder (bin/kvelo and what lies beside it).
namespace InstalaceAktualizace {

// The parts of a relative path that stays inside its folder; nothing when
// it is empty or absolute, or holds "", ".", "..", a backslash or a zero.
std::optional<QStringList> castiCesty(const QString& cesta);

// The Base64 public key as its 32 bytes; nothing when it is not one.
std::optional<QByteArray> dekodujKlic(const QString& base64);

// The archive's bytes carry a valid Ed25519 signature of that key.
bool podpisSedi(const QByteArray& data, const QByteArray& podpis, const QByteArray& klic);

// Unpacks the zip into the folder `cil`, which must not exist yet. Refused,
// before anything is written: names that are absolute, hold ".." or a
// backslash, or lead through a link of the archive; links that, followed
// through the archive's other links, leave the folder or end at something the
// archive does not hold; special files; duplicate names; more than 4 GiB.
// No entry is written past the size it declares: one that holds more, or
// less, is damaged. Throws ChybaInstalace, and `cil` is gone then.
void rozbal(const QString& archiv, const QString& cil);

// A fresh private folder inside the installation, on the same file system
// as the files an update replaces, for the download and the unpacked tree.
QString pracovniSlozka(const QString& instalace);

}  // namespace InstalaceAktualizace
}  // namespace kvelo
