#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace kvelo {

// The editing view of the transcript detail: a hint line and a plain-text
// editor over the transcript's body, saved through the library. Main thread
// only.
class KNEditorPrepisu final : public QWidget {
    Q_OBJECT

public:
    explicit KNEditorPrepisu(KnihovnaModel& knihovna, QWidget* rodic = nullptr);

    // The library's model the editor saves through.
    KnihovnaModel& knihovna() const { return knihovna_; }

    // Starts editing the body of the transcript as the library holds it.
    void zacni(const Prepis& prepis);
    const Prepis& prepis() const { return prepis_; }
    QString koncept() const;
    // The edited text differs from the body it started from.
    bool zmeneno() const;

    // Saves the text as typed; ulozeno() follows once the library shows it.
    // After a failure the editor stays as it is with its text. When the
    // transcript is gone meanwhile it offers to save the text as the
    // transcript again; when it changed elsewhere, to keep both (the edit
    // as a copy, which ulozeno() then names) or to overwrite it. Any other
    // failure shows the store's sentence in the library's alert. Without a
    // save that went through, ulozeniSelhalo() follows. A second save while
    // one runs is ignored.
    void uloz();

    QLabel* napoveda() const { return napoveda_; }
    QPlainTextEdit* pole() const { return pole_; }

signals:
    void ulozeno(const Prepis& prepis);
    void ulozeniSelhalo();

private:
    // Runs the save `ulozeni` starts with the outcome's handler.
    void zapis(const std::function<void(KnihovnaModel::PoUlozeni)>& ulozeni);
    void poSelhani();

    KnihovnaModel& knihovna_;
    Prepis prepis_;
    bool uklada_ = false;
    QLabel* napoveda_ = nullptr;
    QPlainTextEdit* pole_ = nullptr;
};

// Whether the detail may leave an edit: when the text is unchanged, at
// once; else it asks "Uložit změny?". "Zahodit" leaves; "Uložit" saves and
// leaves only once the save went through (`pak` then runs), and a failed
// save keeps the edit; "Zrušit" stays. True when the detail may leave now.
bool knSmiOdejit(KNEditorPrepisu& editor, std::function<void()> pak);

}  // namespace kvelo
