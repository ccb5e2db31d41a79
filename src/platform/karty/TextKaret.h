#pragma once

#include <QString>

namespace kvelo {

// Builds the tab text that every tab source answers: one line "A", tab,
// address, tab, title for the front tab, then one line "K", tab, address,
// tab, title per tab; each line ends with a line feed. Line breaks inside an
// address or title become blanks, so a page cannot add lines of its own.
class TextKaret {
public:
    void aktivni(const QString& url, const QString& titulek) { radek('A', url, titulek); }
    void karta(const QString& url, const QString& titulek) { radek('K', url, titulek); }
    const QString& text() const { return text_; }

private:
    void radek(char druh, const QString& url, const QString& titulek);
    QString text_;
};

}  // namespace kvelo
