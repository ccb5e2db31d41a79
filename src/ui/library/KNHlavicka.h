#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNPrejmenovatMluvciho.h"
#include "ui/library/KNVzhled.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kvelo {

class Knihovna;
class KNMeta;
class KNTok;

// The top of the transcript's page: the title, renamed in place; the
// description; the meta line (project chip with its menu, date, length,
// source); the speakers' chips, each renaming its speaker. Every change goes
// straight to the library, which saves and reloads; the header shows
// whatever record it is given next.
class KNHlavicka final : public QWidget {
    Q_OBJECT

public:
    KNHlavicka(KnihovnaModel& knihovna, QWidget* rodic = nullptr);

    void nastav(const Prepis& prepis, const QHash<QString, KNHlas>& hlasy,
                const QList<Odstavec>& odstavce);

    // The speakers of the front matter, then of the paragraphs, each once,
    // empty names left out.
    static QStringList mluvci(const Prepis& prepis, const QList<Odstavec>& odstavce);
    // The source's text and symbol.
    static std::pair<QString, QString> zdroj(const Prepis& prepis);
    // The meta line's texts with no-break spaces.
    static QString textDatumu(const Prepis& prepis);
    static QString textDelky(const Prepis& prepis);

    // --- The title editor
    void upravNazev();
    // Commits the edited title: trimmed; nothing saved when it is empty or
    // the old one.
    void ulozNazev();
    void zrusNazev();
    bool upravujeNazev() const { return upravujeNazev_; }

    // --- Speakers
    void prejmenovatMluvciho(const QString& jmeno);
    // The open rename window, if any.
    KNPrejmenovatMluvciho* okenkoMluvciho() const { return okenko_; }

    QLabel* titulek() const { return titulek_; }
    QLineEdit* poleNazvu() const { return poleNazvu_; }
    QLabel* popis() const { return popis_; }
    QToolButton* projekt() const { return projekt_; }
    QList<KNMeta*> meta() const;
    // The chips' names, in order.
    QStringList cipy() const;
    QToolButton* cip(const QString& jmeno) const;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void postavMenuProjektu();
    void postavMluvci(const QHash<QString, KNHlas>& hlasy, const QStringList& mluvci);

    KnihovnaModel& knihovna_;
    Prepis prepis_;
    bool upravujeNazev_ = false;
    QLabel* titulek_ = nullptr;
    QLineEdit* poleNazvu_ = nullptr;
    QLabel* popis_ = nullptr;
    KNTok* metaRadek_ = nullptr;
    QToolButton* projekt_ = nullptr;
    KNMeta* datum_ = nullptr;
    KNMeta* delka_ = nullptr;
    KNMeta* zdroj_ = nullptr;
    QWidget* mluvciRadek_ = nullptr;
    QList<QToolButton*> cipy_;
    QPointer<KNPrejmenovatMluvciho> okenko_;
};

}  // namespace kvelo
