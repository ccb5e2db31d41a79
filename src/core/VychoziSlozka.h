#pragma once

#include <QString>

#include <functional>
#include <optional>

// Where transcripts go. On a first start the default is chosen: the Documents
// folder of the application's iCloud container when there is one, else
// "Kvelo" in the documents folder. The source of the stored folder is kept,
// so that an iCloud folder that has gone away can be reported, and the
// Documents default is not read before the application has created it.
//
// Linux has no iCloud: a production build never finds a container. Test
// builds reach the iCloud branch through KVELO_TEST_ICLOUD.
namespace kvelo::VychoziSlozka {

// Beside the folder itself, what it keeps in the settings is where the
// default came from (PolozkyNastaveni::slozkaPrepisuVychozi) and whether the
// Documents default has been created (slozkaPrepisuZalozena).

// The identifier of the application's iCloud container.
extern const QString kontejner;

struct Volba {
    enum class Druh { icloud, dokumenty };
    Druh druh = Druh::dokumenty;
    QString url;  // the folder

    bool operator==(const Volba&) const = default;

    // The text stored as where the default came from.
    QString zdroj() const;
};

// What keeps a folder in sync.
enum class Synchronizace {
    mistni,            // a local folder
    kontejnerKvelo,    // inside the application's own iCloud container
    icloudDrive,       // elsewhere in iCloud Drive
    jinyPoskytovatel,  // a folder of another sync provider
};

// The root of the application's iCloud container, or nothing.
std::optional<QString> najdiKontejner();

// The default for a container (or none) and the Documents default.
Volba rozhodni(const std::optional<QString>& kontejnerURL, const QString& dokumenty);

// The first-start choice. When a folder is stored already, `hotovo` gets
// nothing at once. Otherwise the container is looked up on a background
// thread and, back on the main thread, the choice is stored and logged and
// handed to `hotovo`, unless a folder was stored in the meantime. The folder
// itself is not created.
void priStartu(const std::function<void(std::optional<Volba>)>& hotovo = {});

// The same choice made on the calling thread, without logging.
std::optional<Volba> priStartuSynchronne();

// Whether a stored iCloud default is still in reach, checked at start:
// `hotovo` gets the warning sentence, or nothing, on the main thread. A
// folder of another source, no folder stored, and a redirected library get
// nothing at once; otherwise the container is looked up on a background
// thread.
void zkontrolujKontejner(const std::function<void(std::optional<QString>)>& hotovo);

// The warning sentence when the container is gone or now lies elsewhere.
std::optional<QString> vetaOKontejneru(const std::optional<QString>& kontejnerURL,
                                       const QString& ulozena);

// True while the transcripts folder must not be read yet: the Documents
// default that the application has not created.
bool knihovnaSeNecte();

// The rule behind knihovnaSeNecte.
bool cekaNaPrvniZapis(bool prebitoProstredim, const std::optional<QString>& ulozena,
                      const std::optional<QString>& zdroj, bool zalozena, const QString& dokumenty);

// Records that the transcripts folder exists now.
void oznacZalozenou();

// Records that the user chose the transcripts folder.
void zvolenaUzivatelem();

// Short descriptions for people: "iCloud Drive › Kvelo", "Dokumenty › Kvelo",
// "~/Prace" or the path itself. `domov` is the home folder, by default the
// user's real one.
QString popis(const QString& slozka, const std::optional<QString>& domov = std::nullopt);

Synchronizace synchronizace(const QString& slozka,
                            const std::optional<QString>& domov = std::nullopt);

// The footer of the storage settings for the chosen folder.
QString patickaUloziste(const QString& slozka, const std::optional<QString>& domov = std::nullopt);

bool jeSynchronizovana(const QString& slozka, const std::optional<QString>& domov = std::nullopt);

}  // namespace kvelo::VychoziSlozka

namespace kvelo::Cesty {

// Creates the application's folders: the support folder, the recordings
// folder, the log's folder, and with `knihovna` the transcripts folder when
// it may be read now. Folders that cannot be created are left missing; their
// writers report their own errors later.
void priprav(bool knihovna);

}  // namespace kvelo::Cesty
