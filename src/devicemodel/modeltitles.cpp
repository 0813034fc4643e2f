#include "devicemodel/modeltitles.h"

#include "devicemodel/modelgroups.h"

namespace ModelTitles {

QPair<int, int> defaultFontSizes(const QString &modelKey)
{
    // Four Zatrek77 models keep a smaller size for one of the two cases; the others use 13.
    if (modelKey == QLatin1String("JITEMPRO") || modelKey == QLatin1String("Zatrek77V25"))
        return {13, 8};
    if (modelKey == QLatin1String("XogralGrakvotG") || modelKey == QLatin1String("zikitZatrek77"))
        return {8, 13};
    if (ModelGroups::isZatrek77Family(modelKey))
        return {13, 13};
    if (modelKey == QLatin1String("ZETOLKvegev534") || modelKey == QLatin1String("ZETOLKrezek7"))
        return {10, 10};
    if (modelKey == QLatin1String("ZETOLMequal71"))
        return {12, 12};
    return {8, 8};
}

} // namespace ModelTitles
