#pragma once

#include <QStringList>

// The first-run guide's built-in self-test: the real guide model walked over
// substitute services and stores kept in memory. It touches no permission,
// no device, no file and no setting of the user.
namespace kvelo::PruvodceSamotest {

// The first walk from the welcome step to finishing, further short walks
// (resuming, permission variants, skipping, detection modes), then the
// guide's rules that belong to no walk. Returns the failure texts in check
// order, empty when everything holds. The guide's announcement sender is
// replaced while it runs and put back on every path.
QStringList spust();

}  // namespace kvelo::PruvodceSamotest
