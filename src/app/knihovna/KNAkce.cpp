/*
 * Carries out the user's actions on the library: importing recordings, copying or showing paths,
 * moving transcripts, and deleting them with a way back. Callers pass keys or file paths, prepisy
 * turns keys into the transcripts listed now, and the library does the work and calls back;
 * poPoslednim joins the callbacks of a batch into one. A deletion is remembered as the last one in
 * KNStav and, given an undo stack, as an entry there; both ways back end in vrat. Imports run on
 * the global thread pool and report their errors on the main thread.
 */
#include "app/knihovna/KNAkce.h"

#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "core/Unicode.h"
#include "library/KNDatum.h"
#include "library/KNPrehravac.h"
#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"
#include "store/Knihovna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <memory>

namespace kvelo::KNAkce {

namespace {

// Calls `hotovo` once the last of `pocet` parts has finished (at once for
// none).
std::function<void()> poPoslednim(qsizetype pocet, Hotovo hotovo) {
    // Copies of the returned function share this count. It is a plain number, so the parts must
    // finish on one thread. With 3 parts it goes 2, 1, 0, and hotovo runs on the third call.
    auto zbyva = std::make_shared<qsizetype>(pocet);
    if (pocet == 0 && hotovo) {
        hotovo();
    }
    return [zbyva, hotovo = std::move(hotovo)] {
        if (--*zbyva == 0 && hotovo) {
            hotovo();
        }
    };
}

// The undo entry of a deletion. It was done before it was pushed, so it has
// no redo; undoing it makes it obsolete, which takes it off the stack and
// leaves nothing to redo.
class PrikazSmazani final : public QUndoCommand {
public:
    PrikazSmazani(Knihovna& knihovna, KNStav& stav, KNSmazani smazani)
        : QUndoCommand(nazevSmazani),
          knihovna_(knihovna),
          stav_(stav),
          smazani_(std::move(smazani)) {}

    // QUndoStack::push calls redo at once, so this has to do nothing.
    void redo() override {}
    void undo() override {
        vrat(knihovna_, stav_, smazani_);
        setObsolete(true);
    }

private:
    // Held by reference, so the library and the state must outlive the entry on the undo stack.
    Knihovna& knihovna_;
    KNStav& stav_;
    KNSmazani smazani_;
};

}  // namespace

QString Texty::existuje(const QString& nazev) {
    return QStringLiteral("Projekt „") + nazev + QStringLiteral("“ už existuje. Vyber jiný název.");
}

// The result follows the library's order, and keys no longer in the library are left out without
// an error.
QList<Prepis> prepisy(const Knihovna& knihovna, const QSet<QString>& ids) {
    QList<Prepis> vysledek;
    for (const Prepis& p : knihovna.prepisy()) {
        if (ids.contains(knihovna.klic(p))) {
            vysledek.append(p);
        }
    }
    return vysledek;
}

// Content is asked first, then the extension, and either is enough. A recording with a wrong
// extension passes by its content; a text file named x.mp3 fails by content but still passes by
// its extension.
bool jeNahravka(const QString& soubor) {
    const QMimeDatabase databaze;
    const auto zvukNeboVideo = [](const QMimeType& typ) {
        if (!typ.isValid()) {
            return false;
        }
        // A type whose own name starts otherwise still counts when it derives from an audio or
        // video type.
        QStringList nazvy = typ.allAncestors();
        nazvy.prepend(typ.name());
        return std::any_of(nazvy.cbegin(), nazvy.cend(), [](const QString& n) {
            return n.startsWith(QStringLiteral("audio/")) || n.startsWith(QStringLiteral("video/"));
        });
    };
    const QMimeType podleObsahu = databaze.mimeTypeForFile(soubor, QMimeDatabase::MatchContent);
    if (podleObsahu.isValid() && !podleObsahu.isDefault()) {
        if (zvukNeboVideo(podleObsahu)) {
            return true;
        }
    }
    return zvukNeboVideo(databaze.mimeTypeForFile(soubor, QMimeDatabase::MatchExtension));
}

void importuj(const std::optional<QString>& projekt, KNAplikace::Import import) {
    const QString zprava =
        projekt ? QStringLiteral("Vyber nahrávky. Kvelo je přepíše a\u00A0zařadí do projektu ") +
                      *projekt + QLatin1Char('.')
                : QStringLiteral(
                      "Vyber nahrávky z\u00A0telefonu, diktafonu nebo jiného zdroje. Kvelo "
                      "je přepíše a\u00A0zařadí.");
    // The filter goes by extension only; importujSoubory tests each chosen file again with
    // jeNahravka.
    const QStringList soubory = Dialogy::aktualni().otevriSoubory(
        QStringLiteral("Importovat"), zprava,
        QStringLiteral(
            "Zvuk a\u00A0video (*.m4a *.mp3 *.wav *.aac *.flac *.ogg *.opus *.caf *.aiff "
            "*.mp4 *.mov *.mkv *.webm *.avi)"));
    if (!soubory.isEmpty()) {
        importujSoubory(soubory, projekt, std::move(import));
    }
}

std::pair<QString, QString> textChybImportu(const QStringList& chyby) {
    const QString zprava = chyby.size() == 1
                               ? QStringLiteral("Soubor se nepodařilo importovat")
                               : QStringLiteral("Některé soubory se nepodařilo importovat");
    // At most eight errors are listed: of 10, the first 8 lines are followed by a line counting
    // the other 2.
    QString text = chyby.mid(0, 8).join(QLatin1Char('\n'));
    if (chyby.size() > 8) {
        text += QStringLiteral("\nA\u00A0dalších ") + QString::number(chyby.size() - 8) +
                QLatin1Char('.');
    }
    return {zprava, text};
}

// Without an import function, or with no recording among the files, nothing starts and hotovo is
// not called.
void importujSoubory(const QStringList& soubory, const std::optional<QString>& projekt,
                     KNAplikace::Import import, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!import) {
        return;
    }
    QStringList nahravky;
    for (const QString& s : soubory) {
        if (jeNahravka(s)) {
            nahravky.append(s);
        }
    }
    if (nahravky.isEmpty()) {
        return;
    }
    log(QStringLiteral("Import z UI: [") + QString::number(nahravky.size()) +
        QStringLiteral(" souborů") +
        (projekt ? QStringLiteral(" do zvoleného projektu") : QString()) + QLatin1Char(']'));
    // The files are imported one after another in a single job, so import is called off the main
    // thread. One failure does not stop the rest.
    QThreadPool::globalInstance()->start([nahravky, projekt, import = std::move(import),
                                          hotovo = std::move(hotovo)] {
        QStringList chyby;
        for (const QString& s : nahravky) {
            QString chyba;
            if (!import(s, projekt, chyba)) {
                chyby.append(chyba);
            }
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [chyby, hotovo] {
                // This goes before the warning, so that hotovo does not wait for the user to
                // answer the dialog.
                if (hotovo) {
                    hotovo();
                }
                if (!chyby.isEmpty()) {
                    const auto [zprava, text] = textChybImportu(chyby);
                    Dialogy::aktualni().varovani(zprava, text, QStringLiteral("Rozumím"));
                }
            },
            Qt::QueuedConnection);
    });
}

void kopirujCestu(const QList<Prepis>& prepisy) {
    QStringList cesty;
    for (const Prepis& p : prepisy) {
        cesty.append(p.url);
    }
    Plocha::aktualni().doSchranky(cesty.join(QLatin1Char('\n')));
}

void zobrazVeSpravci(const QList<Prepis>& prepisy) {
    QStringList cesty;
    for (const Prepis& p : prepisy) {
        cesty.append(p.url);
    }
    Plocha::aktualni().zobrazSoubory(cesty);
}

void presun(Knihovna& knihovna, const QSet<QString>& ids, const QString& projekt,
            Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    QList<Prepis> kPresunu;
    for (const Prepis& p : prepisy(knihovna, ids)) {
        // Transcripts already in the target project are skipped. If none is left to move,
        // poPoslednim calls hotovo at once.
        if (p.projekt != projekt) {
            kPresunu.append(p);
        }
    }
    const auto hotovyJeden = poPoslednim(kPresunu.size(), std::move(hotovo));
    for (const Prepis& p : kPresunu) {
        // The result of a move is not looked at: hotovo says that all moves have ended, not that
        // they succeeded.
        knihovna.presun(p, projekt, [hotovyJeden](const auto&) { hotovyJeden(); });
    }
}

bool presunSoubory(Knihovna& knihovna, const QStringList& soubory, const QString& projekt,
                   Hotovo hotovo) {
    QSet<QString> cesty;
    for (const QString& s : soubory) {
        // Both sides are cleaned before they are compared, so /a/b/../c.wav finds the transcript
        // at /a/c.wav. Symbolic links are not resolved.
        cesty.insert(QDir::cleanPath(QFileInfo(s).absoluteFilePath()));
    }
    QSet<QString> ids;
    for (const Prepis& p : knihovna.prepisy()) {
        if (cesty.contains(QDir::cleanPath(p.url))) {
            ids.insert(knihovna.klic(p));
        }
    }
    if (ids.isEmpty()) {
        if (hotovo) {
            hotovo();
        }
        return false;
    }
    presun(knihovna, ids, projekt, std::move(hotovo));
    // True means that some file belongs to the library, even when its transcript was already in
    // the project.
    return true;
}

bool prijmi(Knihovna& knihovna, const QStringList& soubory, const QString& projekt,
            KNAplikace::Import import) {
    QStringList nahravky;
    QStringList ostatni;
    for (const QString& s : soubory) {
        (jeNahravka(s) ? nahravky : ostatni).append(s);
    }
    importujSoubory(nahravky, projekt, std::move(import));
    const bool presunuto = presunSoubory(knihovna, ostatni, projekt);
    // The answer does not wait for the import. One recording is enough for true; otherwise one of
    // the other files must belong to a transcript in the library.
    return presunuto || !nahravky.isEmpty();
}

QString popisSmazani(const QList<Prepis>& smazane) {
    if (smazane.size() == 1) {
        return QStringLiteral("„") + smazane.first().nazev + QStringLiteral("“ je v\u00A0Koši");
    }
    return knSklon(smazane.size(), QStringLiteral("přepis"), QStringLiteral("přepisy"),
                   QStringLiteral("přepisů")) +
           QStringLiteral(" v\u00A0Koši");
}

void smaz(Knihovna& knihovna, KNStav& stav, const QSet<QString>& ids, QUndoStack* undo,
          Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QList<Prepis> vybrane = prepisy(knihovna, ids);
    if (const auto& id = stav.prehravac().idPrepisu();
        id && std::any_of(vybrane.cbegin(), vybrane.cend(),
                          [&id](const Prepis& p) { return p.id == *id; })) {
        // No file of a deleted transcript may stay open.
        stav.prehravac().uvolni();
    }
    // The confidential projects as they are listed now: by the time the
    // deletion is undone, the project itself may be gone.
    QList<Projekt> duverne;
    for (const Prepis& p : vybrane) {
        const auto projekt = knihovna.projekt(p.projekt);
        if (projekt && projekt->duverny && !duverne.contains(*projekt)) {
            duverne.append(*projekt);
        }
    }
    // The callbacks of the single deletions fill this, and the last one reads it. It is shared
    // because they may come after smaz has returned.
    struct Sber {
        QList<Prepis> smazane;
        QList<Sklad::Vyhozeno> polozky;
    };
    auto sber = std::make_shared<Sber>();
    // The library and the state are captured by reference and must live until the last deletion
    // reports. The undo stack may go earlier, so it is held by a QPointer.
    const auto hotovyJeden = poPoslednim(
        vybrane.size(),
        [&knihovna, &stav, sber, duverne, undo = QPointer(undo), hotovo = std::move(hotovo)] {
            // When nothing was really deleted, no undo entry is made and the previous last
            // deletion stays on offer.
            if (!sber->polozky.isEmpty()) {
                KNSmazani smazani{QUuid::createUuid(), popisSmazani(sber->smazane), sber->polozky,
                                  duverne};
                stav.nastavPosledniSmazani(smazani);
                if (undo) {
                    undo->push(new PrikazSmazani(knihovna, stav, std::move(smazani)));
                }
            }
            if (hotovo) {
                hotovo();
            }
        });
    for (const Prepis& p : vybrane) {
        knihovna.smaz(p, [sber, p, hotovyJeden](const QList<Sklad::Vyhozeno>& vyhozene) {
            if (!vyhozene.isEmpty()) {
                // The bar counts what really went, not what was asked.
                sber->smazane.append(p);
                sber->polozky.append(vyhozene);
            }
            hotovyJeden();
        });
    }
    QSet<QString> vyber = stav.vyber();
    // The selection loses the deleted keys at once, without waiting for the library; other
    // selected transcripts stay selected.
    vyber.subtract(ids);
    stav.nastavVyber(vyber);
}

void vrat(Knihovna& knihovna, KNStav& stav, const KNSmazani& smazani, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The library's queue runs these in order: each entry is back in the
    // list, confidential, before the first file returns into its folder.
    for (const Projekt& puvodni : smazani.duverne) {
        // Also when the entry is still shown: a removal of the project may
        // be queued before this.
        Projekt p = knihovna.projekt(puvodni.nazev).value_or(puvodni);
        // An entry still listed is taken as it is now, so later changes to the project are kept;
        // the remembered one serves only when it is gone. Both are marked confidential.
        p.duverny = true;
        knihovna.pridejProjekt(p);
    }
    knihovna.vratZKose(smazani.polozky, std::move(hotovo));
    // Cleared only while it still holds these items, so undoing an older deletion leaves a newer
    // one on offer.
    if (stav.posledniSmazani() && stav.posledniSmazani()->polozky == smazani.polozky) {
        stav.nastavPosledniSmazani(std::nullopt);
    }
}

void vratPosledniSmazani(Knihovna& knihovna, KNStav& stav, QUndoStack* undo) {
    // The stack is used only when its next entry is a deletion, so that no other change is undone
    // by mistake. Its undo calls vrat and takes the entry off the stack.
    if (undo != nullptr && undo->canUndo() && undo->undoText() == nazevSmazani) {
        undo->undo();
        return;
    }
    // A copy is needed here: vrat clears the last deletion in the state while it still holds a
    // reference to what it was given.
    if (const auto smazani = stav.posledniSmazani()) {
        vrat(knihovna, stav, *smazani);
    }
}

}  // namespace kvelo::KNAkce
