#pragma once

#include <QPair>
#include <QString>

// The title sizes a key cell of a model starts with.
namespace ModelTitles {

// The default title sizes of a model: (key absent or state out of range, stored size 0).
QPair<int, int> defaultFontSizes(const QString &modelKey);

} // namespace ModelTitles
