#pragma once

#include "app/nastaveni/ModelNastaveni.h"
#include "app/nastaveni/VelikostAudia.h"

#include <QObject>

#include <functional>
#include <optional>

namespace kvelo {

// The Storage tab's state: the transcripts folder shown, the audio size
// sentence and whether old audio is being deleted. Counting and deleting run
// on the thread pool and publish on the main thread; the last count to
// finish wins. Main thread.
class ModelUloziste : public QObject {
    Q_OBJECT

public:
    // What the tab reaches below the controller; tests put in their own.
    struct Sluzby {
        std::function<VelikostAudia()> spocitej;
        // Deletes the audio older than the retention; may take long.
        std::function<void()> uklid;
        // After a new transcripts folder is stored: records that the user
        // chose it, prepares it and reloads the library from it.
        std::function<void()> pouzijSlozku;
        std::function<void()> zobrazPrepisy;
        std::function<void()> zobrazNahravky;
    };
    // The disk and the desktop, with the clean-up and the library the
    // settings window's model was given.
    static Sluzby skutecne(const ModelNastaveni& model);

    explicit ModelUloziste(ModelNastaveni& model, QObject* rodic = nullptr);
    ModelUloziste(ModelNastaveni& model, Sluzby sluzby, QObject* rodic = nullptr);

    ModelNastaveni& model() const { return model_; }
    // The transcripts folder shown: the one in force when the tab was made,
    // then the one chosen here.
    QString slozka() const { return slozka_; }
    // KVELO_KNIHOVNA fixes the folder: it cannot be changed here.
    static bool prebitoProstredim();
    // Whether the tab says so: preview values show what a user sees, whose
    // folder is theirs to change, whatever the run that shows them.
    bool slozkaDanaZvenku() const { return !model_.nahled() && prebitoProstredim(); }
    // None until the first count arrives.
    std::optional<QString> velikost() const { return velikost_; }
    bool uklizi() const { return uklizi_; }

    // The preview's sentence, or a count in the background.
    void spocitej();
    // Deletes old audio and counts again; nothing with preview values.
    void smazStareAudio();
    void zmenSlozku(const QString& slozka);
    void zobrazPrepisy() { sluzby_.zobrazPrepisy(); }
    void zobrazNahravky() { sluzby_.zobrazNahravky(); }

signals:
    void velikostChanged();
    void ukliziChanged();
    void slozkaChanged();

private:
    void nastavVelikost(const VelikostAudia& v);
    void nastavUklizi(bool uklizi);

    ModelNastaveni& model_;
    Sluzby sluzby_;
    QString slozka_;
    std::optional<QString> velikost_;
    bool uklizi_ = false;
};

}  // namespace kvelo
