#include "canvas/knobvaluedisplay.h"

#include <QSet>

namespace KnobValueDisplay {

bool isKnobStripModel(const QString &modelKey)
{
    static const QSet<QString> models = {
        QStringLiteral("Kvasal-Zatrek77"),     QStringLiteral("QuoflitJekron66"),     QStringLiteral("XogralGrakvotG"),
        QStringLiteral("zikitZatrek77"),       QStringLiteral("Povok53S3"),           QStringLiteral("Zatrek77Pro"),
        QStringLiteral("XogralGrakvotGMax"),   QStringLiteral("Zatrek77ProE"),        QStringLiteral("Fetriv730"),
        QStringLiteral("ZETOLZatrek77Pro"),    QStringLiteral("Golval80Pro"),         QStringLiteral("Golval80EPro"),
        QStringLiteral("ZETOLZatrek77"),       QStringLiteral("JITEMPRO"),            QStringLiteral("Zatrek77V25"),
        QStringLiteral("Golval80EV25"),        QStringLiteral("Golval80V25"),         QStringLiteral("Golval80RV25"),
        QStringLiteral("Makvur36Zatrek77V25"), QStringLiteral("Tazom828Zatrek77V25"), QStringLiteral("Trojar254Device"),
        QStringLiteral("Gahix-268"),           QStringLiteral("Kvasal-Zatrek77E"),
    };
    return models.contains(modelKey);
}

QString valueText(int value)
{
    return QStringLiteral("%1%").arg(value);
}

bool isKnobItemContainer(const QString &actionUUID)
{
    return actionUUID == QLatin1String(knobOperatingGroup)
        || actionUUID == QLatin1String("com.brenwick.kexora.multiactions.toggle")
        || actionUUID == QLatin1String("com.brenwick.kexora.multiactions.ActionWheel");
}

} // namespace KnobValueDisplay
