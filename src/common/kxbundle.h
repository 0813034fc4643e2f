#pragma once

#include <QString>

// Files that ship beside the program (the icon, the default plugins, the preload page): the
// "Resources" folder next to the program's folder.
namespace KXBundle {

// applicationDirPath() + "/../Resources", with native separators.
QString resourcesPath();

// Test seam: while set (non-empty), resourcesPath() answers this folder. Not for the product.
void setResourcesPathForTesting(const QString &folder);

} // namespace KXBundle
