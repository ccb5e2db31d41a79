#pragma once

#include <QByteArray>
#include <QString>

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

// The Base64 public key as its 32 bytes; nothing when it is not one.
std::optional<QByteArray> dekodujKlic(const QString& base64);

// The archive's bytes carry a valid Ed25519 signature of that key.
bool podpisSedi(const QByteArray& data, const QByteArray& podpis, const QByteArray& klic);

// Unpacks the zip into the folder `cil`, which must not exist yet. Refused,
// before anything is written: names that are absolute, hold ".." or a
// backslash, or lead through a link of the archive; links that, followed
// through the archive's other links, leave the folder or end at something the
// archive does not hold; special files; duplicate names; more than 4 GiB. Throws
// ChybaInstalace; the caller removes `cil` then.
void rozbal(const QString& archiv, const QString& cil);

// A fresh private folder beside the installation, on the same file system,
// for the download and the unpacked tree.
QString pracovniSlozka(const QString& instalace);

// Puts the unpacked tree in the installation's place in one step (the old
// one, if any, takes the tree's place and is removed). Throws ChybaInstalace.
void vymen(const QString& strom, const QString& instalace);

}  // namespace InstalaceAktualizace
}  // namespace kvelo
