#pragma once

#include <QString>

// Where the back key of a new folder goes on each model.
namespace FolderBackKeys {

// "column,row" of the back key; "0,0" for a model no row names.
QString backKeyPlace(const QString &modelKey);

} // namespace FolderBackKeys
