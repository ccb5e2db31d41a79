#pragma once

#include <QStringList>

// The rules that turn the projects step's typed names into the projects to
// create.
namespace kvelo::PruvodceProjekty {

// The step's name fields, and the most names kZalozeni returns.
inline constexpr int pocetPoli = 5;
// The longest name kept, in user-perceived characters.
inline constexpr int maxDelka = 60;

// The names that may never be created: the pseudo-project of transcripts
// without a project.
const QStringList& vychoziVyhrazene();

// The cleaned names of the fields, in their order, without the empty ones
// and without any that names the same project as an existing name, a
// reserved one or an earlier field (compared as the store compares project
// names, regardless of letter case and accents).
QStringList kZalozeni(const QStringList& pole, const QStringList& existujici,
                      const QStringList& vyhrazene = vychoziVyhrazene());

}  // namespace kvelo::PruvodceProjekty
