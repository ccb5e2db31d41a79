#pragma once

#include "store/Prepis.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Transcripts as plain text without Markdown marks, for copying, sharing and
// saving as a ".txt" file: a short header, then the paragraphs with their
// time stamps and speakers.
namespace kvelo::CistyText {

// The Markdown body as plain text, without a trailing line feed.
QString telo(const QString& markdown);

// The title, a line feed, the date in Czech, ", " and the length.
QString hlavicka(const QString& nazev, const QDateTime& datum, double delka);

// The header, an empty line, the plain body and a line feed.
QString text(const QString& nazev, const QDateTime& datum, double delka, const QString& telo);
QString text(const Prepis& prepis);

// Each transcript's text in turn, separated by a line of ten hyphens.
QString text(const QList<Prepis>& prepisy);

// The transcript's file name with ".txt" in place of ".md".
QString nazevSouboru(const Prepis& prepis);

}  // namespace kvelo::CistyText
