/*
 * Picks the canvas style sheet by an exact, case-sensitive match of the edition key; any other
 * key, even empty, gets the common sheet.
 */
#include "canvas/canvasstyle.h"

namespace CanvasStyle {

QString styleSheetResource(const QString &editionKey)
{
    if (editionKey == QLatin1String("SKEGROV_DECK"))
        return QStringLiteral(":/qss/ActionCanvasWidget_SKEGROV_DECK.qss");
    if (editionKey == QLatin1String("Kvotot"))
        return QStringLiteral(":/qss/ActionCanvasWidget_Kvotot.qss");
    return QStringLiteral(":/qss/ActionCanvasWidget.qss");
}

} // namespace CanvasStyle
