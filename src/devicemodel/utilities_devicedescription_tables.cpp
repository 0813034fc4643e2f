#include "devicemodel/modelkeytables.h"

#include "devicemodel/modelrows.h"

#include <vector>

// Key grids announced to plugins in the device descriptions, as an ordered list of steps; the
// first step that names a model decides. A step of its own is a field of the model's row; the
// others take a layout set or a group whole.
namespace KXModelTables {

SizeRuleList descriptionSizeRules()
{
    static const std::vector<SizeRule> rules = {
        {descriptionModels(1), 0, 5, 3},
        {layoutModels('D'), 0, 8, 4},
        {KeyList(), 10 /* Bajem90 family */, 8, 4},
        {descriptionModels(4), 0, 6, 3},
        {layoutModels('E'), 0, 4, 3},
        {descriptionModels(6), 0, 2, 3},
        {descriptionModels(7), 0, 1, 1},
        {layoutModels('G'), 0, 3, 5},
        {groupModels(Vipel107), 0, 4, 3},
        {KeyList(), 13 /* Kepov373 family */, 4, 3},
        {descriptionModels(11), 0, 4, 3},
        {descriptionModels(12), 0, 3, 2},
        {descriptionModels(13), 0, 3, 4},
    };
    return SizeRuleList{rules.data(), qsizetype(rules.size())};
}

} // namespace KXModelTables
