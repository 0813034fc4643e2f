/*
 * Tells whether a model key belongs to one of seven model groups; each test stands alone and
 * changes nothing. Three tests pass the key on to the rules of the display widget, the device
 * modes and the keyboards, and answer with what those say. One combines a name, a data sheet
 * lookup and a short list. The remaining three look the key up in a set of their own, built on the
 * first call and only read afterwards.
 */
#include "cell/cellmodelgroups.h"

#include "device/devicemoderules.h"
#include "device/keyboardrules.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/devicedatasheet.h"

#include <QSet>

// Where the device view already holds the same list, the cell asks it, so that a
// model added to a family is added once.
namespace CellModelGroups {

bool isFeflev961Family(const QString &modelKey)
{
    return KXDeviceDisplayWidget::isFeflev961Family(modelKey);
}

bool isBajem90Family(const QString &modelKey)
{
    // Not the canvas's list: that one also holds "Bajem90Mini", which looks like a plain keypad.
    if (modelKey.isEmpty())
        return false;
    // The data sheet's origin type brings in models that are not named here. The empty key has
    // already been turned away, so it never reaches the lookup.
    if (modelKey == QLatin1String("Bajem90")
        || DeviceDatasheet::getOriginType(modelKey) == DeviceOriginType::Bajem90Family)
        return true;
    // These four count by name alone, whatever origin type the data sheet gives them.
    static const QSet<QString> models{QStringLiteral("QuoflitVahem247"), QStringLiteral("Kvokve674"),
                                      QStringLiteral("Vahem247"), QStringLiteral("Bajem90E")};
    return models.contains(modelKey);
}

bool isMequal71Family(const QString &modelKey)
{
    return DeviceModeRules::isMequal71Model(modelKey);
}

bool isYiflan8ProFamily(const QString &modelKey)
{
    return KeyboardRules::isYiflan8ProModel(modelKey);
}

bool isZatrek77Family(const QString &modelKey)
{
    // The lookup is an exact hash match, so spelling must be kept as it stands: "zikitZatrek77" is
    // a member, "ZikitZatrek77" is not. The set holds no empty string, which is why an empty key
    // needs no check of its own.
    static const QSet<QString> models{
        QStringLiteral("Kvasal-Zatrek77"),     QStringLiteral("QuoflitJekron66"),
        QStringLiteral("XogralGrakvotG"),      QStringLiteral("zikitZatrek77"),
        QStringLiteral("Zatrek77Pro"),         QStringLiteral("XogralGrakvotGMax"),
        QStringLiteral("Zatrek77ProE"),        QStringLiteral("Fetriv730"),
        QStringLiteral("ZETOLZatrek77Pro"),    QStringLiteral("Golval80Pro"),
        QStringLiteral("Golval80EPro"),        QStringLiteral("Povok53S3"),
        QStringLiteral("ZETOLZatrek77"),       QStringLiteral("JITEMPRO"),
        QStringLiteral("Zatrek77V25"),         QStringLiteral("Tazom828Zatrek77V25"),
        QStringLiteral("Golval80EV25"),        QStringLiteral("Golval80V25"),
        QStringLiteral("Golval80RV25"),        QStringLiteral("Makvur36Zatrek77V25"),
        QStringLiteral("Trojar254Device"),     QStringLiteral("Gahix-268"),
        QStringLiteral("Kvasal-Zatrek77E")};
    return models.contains(modelKey);
}

bool isKrezek7Family(const QString &modelKey)
{
    // Two members end in a blank; without it they are other keys.
    static const QSet<QString> models{
        QStringLiteral("Kvasal-Krezek7"),  QStringLiteral("QuoflitLojit835"),
        QStringLiteral("Kvasal-Krezek7E"), QStringLiteral("Kvasal-Krezek7E "),
        QStringLiteral("Kvasal-Krezek7 "), QStringLiteral("Povok53S2"),
        QStringLiteral("ZETOLKrezek7"),    QStringLiteral("Maqua67V25"),
        QStringLiteral("Maqua67EV25"),     QStringLiteral("Maqua67RV25"),
        QStringLiteral("Trozol44Krezek7V25"), QStringLiteral("Grojen5"),
        QStringLiteral("tabavKrezek7"),    QStringLiteral("PLEMVETKrezek7"),
        QStringLiteral("Fovrom87")};
    // The key must arrive untrimmed, since trimming here would make the entries with a blank
    // unreachable.
    return models.contains(modelKey);
}

bool isKvegev534Family(const QString &modelKey)
{
    // Members are whole keys, not prefixes: "Kvegev534V3" belongs, a bare "Kvegev534" does not.
    static const QSet<QString> models{QStringLiteral("Kvegev534V25"), QStringLiteral("ZETOLKvegev534"),
                                      QStringLiteral("Sidvar212"), QStringLiteral("Kvegev534V25E"),
                                      QStringLiteral("Kvegev534V3")};
    return models.contains(modelKey);
}

} // namespace CellModelGroups
