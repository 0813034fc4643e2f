#pragma once

#include <QString>

namespace CanvasStyle {

// The style sheet of the canvas for an edition key.
QString styleSheetResource(const QString &editionKey);

} // namespace CanvasStyle
