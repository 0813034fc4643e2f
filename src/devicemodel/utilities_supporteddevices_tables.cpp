#include "devicemodel/modelrows.h"

#include "edition/devicetables.h"

#include <vector>

// The models the application supports and those whose firmware the update tool can update. The
// names the update tool knows them by are kept with the edition's device tables.
namespace KXModelTables {

// Both are flags of the model rows; the supported models keep the rows' order.
KeyList supportedModels()
{
    return groupModels(Supported);
}
KeyList updatableModels()
{
    return groupModels(Updatable);
}
// The update-tool names are the edition tables' rows that the model tables know.
KeyList updateToolSameNames()
{
    const auto keys = KXDeviceTables::updateToolSameNames(KXDeviceTables::ModelTablesLookup);
    return KeyList{keys.begin(), keys.size()};
}

KeyAndTextList updateToolOwnNames()
{
    static const std::vector<KeyAndText> rows = [] {
        std::vector<KeyAndText> list;
        for (const KXDeviceTables::KeyAndName &row :
             KXDeviceTables::updateToolRenames(KXDeviceTables::ModelTablesLookup))
            list.push_back({row.key, row.name});
        return list;
    }();
    return KeyAndTextList{rows.data(), qsizetype(rows.size())};
}

} // namespace KXModelTables
