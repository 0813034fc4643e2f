#include "devicemodel/folderbackkeys.h"

#include "devicemodel/modelgroups.h"

#include <QList>
#include <QStringView>

namespace FolderBackKeys {

namespace {

bool isKvegev534OrFeflev961(const QString &modelKey)
{
    return ModelGroups::isKvegev534Family(modelKey) || ModelGroups::isFeflev961Family(modelKey);
}

bool isKrezek7Layout(const QString &modelKey)
{
    return ModelGroups::isKrezek7Family(modelKey) || ModelGroups::isKrezek7SceneModel(modelKey)
           || modelKey == QLatin1String("Vubril233");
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
        {{u"Kexora[Xustor338V2]", u"Xustor338V25", u"Xustor338V3", u"zikitXustor338V3", u"KrohovXustor338V3",
          u"Povok53Vision02_Xustor338V3", u"Brukvo436V3", u"Xustor338V3E", u"ZETOLXustor338V3",
          u"GukvonXustor338V3", u"PedruvQuobraPro", u"Brukvo-436", u"Povok53Vision02", u"PrajanZakdol",
          u"Fezud317", u"Fezud317-Pro", u"Fezud317D", u"Tajen569", u"TRAFLAXXustor338-ARA",
          u"TRAFLAXXustor338_O"},
         isKvegev534OrFeflev961, 0, 2},
        {{u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29",
          u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3", u"Vroron65_Xustor338SV3",
          u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device",
          u"Nokviv198", u"Xustor338S-R", u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891", u"JITEM-ONE",
          u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3", u"Vavral471_1V3", u"Povok53Xustor338sV3",
          u"Hurox75", u"Povok53Vision01", u"TRAFLAXXustor338S-ARA", u"HEGAV-Nokviv198", u"Xamon49", u"Xamon49E",
          u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324"},
         nullptr, 2, 2},
        {{u"Vavral471-1"}, nullptr, 2, 0},
        {{u"Trobex-47"}, nullptr, 0, 0},
        {{u"Bajem90Mini"}, nullptr, 0, 0},
        {{}, isKrezek7Layout, 0, 0},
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
