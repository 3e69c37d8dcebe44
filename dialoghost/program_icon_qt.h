// Icons embedded in the program as Qt resources, grouped by their numeric id: every
// image under ":/icons/<id>/" is one size of that icon.
#pragma once

#include <QIcon>

namespace dialoghost {

// Null icon when the program holds no icon of that id.
QIcon LoadIcon(int id);

}  // namespace dialoghost
