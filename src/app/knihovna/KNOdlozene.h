#pragma once

#include <QString>
#include <QStringList>

// A transcript whose file a sync service has not brought to this computer
// yet, as the library window's waiting view sees it: whether the file is
// still away, and asking for it. Any thread.
namespace kvelo::KNOdlozene {

// The file exists and its contents are not here yet.
bool jeOdlozeny(const QString& soubor);
// Asks for the file and returns at once; a second request for the same file
// within a minute does nothing.
void stahni(const QString& soubor);
// Whether the two paths name one file, told by their cleaned absolute form.
bool stejnySoubor(const QString& a, const QString& b);

// A sync service that keeps files away: while it lives the files given
// count as not downloaded, and asking for them brings nothing. The renders
// show the waiting view over it. One at a time; it takes the store's test
// seams and leaves them empty when it ends.
class Zadrzene {
public:
    explicit Zadrzene(const QStringList& soubory);
    ~Zadrzene();
    Zadrzene(const Zadrzene&) = delete;
    Zadrzene& operator=(const Zadrzene&) = delete;
};

}  // namespace kvelo::KNOdlozene
