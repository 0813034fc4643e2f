#include "devicemodel/folderbackkeys.h"

#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_keylayout_tables.h"

#include <QList>
#include <QStringView>

namespace FolderBackKeys {

namespace {

// The models of the shared five-by-three and six-by-three grids of the key layout.
bool isFiveByThreeLayout(const QString &modelKey)
{
    return KXModelTables::layoutSetA().contains(modelKey);
}

bool isXustor338SLayout(const QString &modelKey)
{
    return KXModelTables::layoutSetB().contains(modelKey);
}

// The rows are tried in order and the first that holds the model decides: by a key it names or
// by a group it takes whole.
struct BackKeyRow
{
    QList<QStringView> models;
    bool (*group)(const QString &modelKey);
    int column;
    int row;
};

const QList<BackKeyRow> &backKeyRows()
{
    static const QList<BackKeyRow> rows{
        {{u"Tajen569"}, isFiveByThreeLayout, 0, 2},
        {{u"Vavral471_1V3"}, isXustor338SLayout, 2, 2},
        {{u"Vavral471-1"}, nullptr, 2, 0},
        {{u"Trobex-47"}, nullptr, 0, 0},
        {{u"Bajem90Mini"}, nullptr, 0, 0},
        {{}, ModelGroups::isKrezek7LayoutModel, 0, 0},
        {{}, ModelGroups::isYiflan8ProFamily, 1, 1},
        {{u"Vubril-233"}, nullptr, 0, 0},
        {{}, ModelGroups::isBajem90Family, 0, 0},
        {{u"Fujum583"}, nullptr, 2, 1},
        {{u"Drijom_52"}, ModelGroups::isZatrek77Family, 0, 2},
        {{u"Kvasal-Vralo88"}, nullptr, 2, 0},
        {{u"Jalsu64", u"Gequa-415", u"Flajok-81", u"Plezel513"}, nullptr, 2, 4},
    };
    return rows;
}

} // namespace

QString backKeyPlace(const QString &modelKey)
{
    for (const BackKeyRow &row : backKeyRows()) {
        if (row.models.contains(QStringView(modelKey)) || (row.group && row.group(modelKey)))
            return QStringLiteral("%1,%2").arg(row.column).arg(row.row);
    }
    return QStringLiteral("0,0");
}

} // namespace FolderBackKeys
