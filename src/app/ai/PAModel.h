#pragma once

// The AI connection panel gets all it shows through this header: the
// model's rows and operations, the clients' catalogue they are made of
// (PAKatalog), what was found out about each (PAZjisteni) and every text of
// the panel (PATexty). The manager that finds it out and the environment it
// runs programs in stay behind the model.
#include "aiconnect/PAKatalog.h"
#include "aiconnect/PATexty.h"
#include "aiconnect/PAZjisteni.h"
#include "app/ai/PAKontrola.h"
#include "app/ai/PASluzby.h"
#include "core/SeriovaFronta.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kvelo {

class CasovacHodin;
class PAProstredi;
class PASpravce;

// The message of a row's last finished action.
struct PAZprava {
    bool ok = false;
    QString text;

    friend bool operator==(const PAZprava&, const PAZprava&) = default;
};

// One client's row of the panel.
struct PARadek {
    PAKlientID id = PAKlientID::claudeDesktop;
    PAZjisteni zjisteni;
    // A connect or disconnect of this client runs.
    bool pracuje = false;
    // It is queued behind this client's action, which still runs.
    std::optional<PAKlientID> cekaNa;
    // The client's running application has not read the last change yet.
    bool restart = false;
    std::optional<PAZprava> zprava;

    const PAKlient& klient() const { return PAKatalog::klient(id); }
    // A row still being found out counts as installed.
    bool nainstalovano() const { return zjisteni.stav.druh != PAStav::Druh::nenainstalovano; }

    friend bool operator==(const PARadek&, const PARadek&) = default;
};

// Which clients' applications run, and since when: what the model compares
// between two looks at the process table.
using PABezici = std::map<PAKlientID, std::optional<QDateTime>>;

// The state behind the panel that connects the AI clients: one row per
// client of the catalogue, kept fresh off the main thread, the connect and
// disconnect actions with their messages, restart hints and announcements,
// and the small services of the views (copying with a short-lived mark,
// showing a configuration file, the manual snippet, short paths). Its own
// serial queue runs every detection and every action; results come back to
// the main thread and are applied to the row of that client. Main thread
// only, except where a member says otherwise. The synchronous forms of the
// operations are for previews and renders, which do not mix them with the
// asynchronous ones.
class PAModel final : public QObject {
    Q_OBJECT

public:
    // How often the process table is looked at while watching, the pause
    // after the last launch or quit before the refresh, and how long a copy
    // is marked, in seconds of the one clock. A client that starts or quits
    // shows in its row within 3.5 s; looking more often would cost the
    // shown tab more than its share of a core on a busy machine.
    static constexpr double periodaSledovani = 3;
    static constexpr double odkladObnovy = 0.5;
    static constexpr double dobaZkopirovani = 1.4;

    // Detects nothing yet. With `sledovat` false watching never starts.
    PAModel(PASpravce& spravce, PASluzby& sluzby, bool sledovat = false, QObject* rodic = nullptr);
    ~PAModel() override;

    PASpravce& spravce() const { return spravce_; }
    PAProstredi& prostredi() const;
    QString binarka() const;

    const QList<PARadek>& radky() const { return radky_; }
    const std::set<PAKlientID>& rozbaleno() const { return rozbaleno_; }
    const std::optional<QString>& zkopirovano() const { return zkopirovano_; }
    // The access check on display, none when the host gave none.
    const std::optional<PAKontrola>& kontrola() const { return kontrola_; }

    // The rows not known to be uninstalled, in row order.
    QList<PARadek> nainstalovane() const;
    // The catalogue entries of the rows known to be uninstalled.
    std::vector<PAKlient> nenainstalovane() const;
    // Some row is still being found out.
    bool zjistuje() const;

    // Watching the clients' applications start and quit: the process table
    // is compared every periodaSledovani seconds, and a change of a client
    // refreshes the rows odkladObnovy seconds after the last one.
    void zacniSledovat();
    void prestanSledovat();
    bool sleduje() const { return sledovani_ != nullptr; }
    // A client's application (by executable name or desktop-file id) started
    // or quit: schedules the delayed refresh. False for none or a name no
    // client has.
    bool zmenaAplikace(const std::optional<QString>& aplikace);
    // Compares a look at the process table with the previous one and calls
    // zmenaAplikace for each client whose application started, quit or was
    // started anew. The first look only sets what the next is compared with.
    void porovnejBezici(const PABezici& bezici);
    // Every client's application's start, from the environment. Any thread.
    PABezici bezici() const;

    // Detects every client; requests while one pass runs are folded into
    // one more pass after it.
    void obnov(bool synchronne = false);
    // Ignored for a row whose action runs.
    void pripoj(PAKlientID id, bool synchronne = false);
    void odpoj(PAKlientID id, bool synchronne = false);

    void prepniPostup(PAKlientID id);
    // To the clipboard, marked as copied for dobaZkopirovani seconds.
    void kopiruj(const QString& text);
    // Shows the client's configuration file, when it has one.
    void ukazSoubor(PAKlientID id);
    // Shows the AI access journal.
    void ukazDenik();
    // What the user pastes to set the client up by hand.
    QString ukazka(PAKlientID id) const;
    // The path with the home folder written as "~".
    QString zkrat(const QString& cesta) const;

    // The check the panel shows, and how it is rebuilt (none: never). With
    // no check but a way to build one, the first rebuild builds it.
    void nastavKontrolu(std::optional<PAKontrola> kontrola, PAKontrola::Priprava priprava = {});
    // Rebuilds the check off the main thread, unless it is a fixed sample or
    // there is no way to rebuild it.
    void obnovKontrolu();

signals:
    void radkyZmeneny();
    void rozbalenoZmeneno();
    void zkopirovanoZmeneno();
    void kontrolaZmenena();

private:
    struct Zjisteno {
        PAZjisteni zjisteni;
        bool restart = false;
    };
    using Mapa = std::map<PAKlientID, Zjisteno>;

    // On the queue (or the synchronous caller's thread).
    Zjisteno zjisti(const PAKlient& klient) const;
    Mapa zjistiVse() const;
    bool potrebujeRestart(const PAKlient& klient) const;

    void pouzij(const Mapa& mapa);
    void proved(PAKlientID id, bool pripojit, bool synchronne);
    void dokonci(PAKlientID id, bool pripojit, const PAVysledek& vysledek, bool bezi,
                 const Zjisteno& zjisteno);
    void podivejSeNaProcesy();
    PARadek* radek(PAKlientID id);
    void nastavZkopirovano(std::optional<QString> text);

    PASpravce& spravce_;
    PASluzby& sluzby_;
    const bool smiSledovat_;
    QList<PARadek> radky_;
    std::set<PAKlientID> rozbaleno_;
    std::optional<QString> zkopirovano_;
    std::optional<PAKontrola> kontrola_;
    PAKontrola::Priprava priprava_;

    // Read and written only by the work of the queue.
    std::map<PAKlientID, QDateTime> zapsano_;

    bool obnovaBezi_ = false;
    bool obnovaZnovu_ = false;
    bool pohledBezi_ = false;
    std::optional<PABezici> naposledyBezelo_;
    std::unique_ptr<CasovacHodin> sledovani_;
    std::unique_ptr<CasovacHodin> odlozenaObnova_;
    // One mark timer per copy, by the number of the copy.
    std::map<int, std::unique_ptr<CasovacHodin>> znacky_;
    int dalsiZnacka_ = 0;

    // Last: destroyed first, it finishes the queued work while everything
    // that work touches still lives.
    std::unique_ptr<SeriovaFronta> fronta_;
};

}  // namespace kvelo
