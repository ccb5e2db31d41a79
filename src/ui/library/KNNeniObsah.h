#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kvelo {

// What a column of the library window shows where it has nothing to show:
// a picture, a heading (none when it is empty), a sentence that says what to
// do and, under it, a row of actions or a progress indicator, all centred.
class KNNeniObsah : public QWidget {
    Q_OBJECT

public:
    // With a symbol of the symbol table as its picture.
    KNNeniObsah(const QString& symbol, const QString& titulek, const QString& popis,
                QWidget* rodic = nullptr);
    // With a picture of its own (which it takes).
    KNNeniObsah(QWidget* obrazek, const QString& titulek, const QString& popis,
                QWidget* rodic = nullptr);

    void nastavPopis(const QString& popis);
    QLabel* popisek() const { return popis_; }
    // Puts a control into the row under the description.
    void pridejAkci(QWidget* akce);

    // The texts it shows, top to bottom: heading, description, the
    // actions' labels.
    QStringList texty() const;

private:
    QLabel* titulek_ = nullptr;
    QLabel* popis_ = nullptr;
    QHBoxLayout* akce_ = nullptr;
};

}  // namespace kvelo
