#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// Software updates: where the feed, the public key and the channel come from,
// which addresses may be fetched, and when the application counts as busy.
namespace kvelo::Aktualizace {

// The information-list keys of the feed address and the public key.
QString klicAdresy();  // "ZXAdresaAppcastu"
QString klicKlice();   // "ZXVerejnyKlic"

// The feed address and the Base64 Ed25519 public key of the build; test
// builds take KVELO_TEST_APPCAST and KVELO_TEST_VEREJNY_KLIC instead.
std::optional<QString> adresaAppcastu();
std::optional<QString> verejnyKlic();
// The channel: the setting kanalAktualizaci, else the information-list value
// ZXKanalAktualizaci, trimmed; empty for none.
QString kanal();
// Updates are configured: both feed and key present and not empty.
bool kDispozici();

// Whether this build may fetch from the address: HTTPS in the production
// build; besides it only plain HTTP to the loopback interface in test
// builds. The application's one HTTP client fetches nothing else.
bool smiStahnout(const QUrl& adresa);

// The application is busy, read from disk so that any process can tell: a
// stored recording waits for or is in processing, a recording is in progress
// (its files grow), or the tray application runs in another process (its run
// record names a live process of this boot). The test override, when set, decides alone.
bool zaneprazdnena();
bool zaneprazdnenaNaDisku();

// The test override of the busy rule: busy until this moment.
void nastavTestZaneprazdnenaDo(const std::optional<QDateTime>& cas);
std::optional<QDateTime> testZaneprazdnenaDo();

}  // namespace kvelo::Aktualizace
