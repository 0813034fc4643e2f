#include "edition/kxcoreconfiguration.h"

#include "edition/devicetables.h"
#include "edition/editionsupport_p.h"
#include "edition/kxedition.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

// Shown names are made by one table per edition: every model key of the display-name table with
// the name it is shown by, and the way back. The way back is built from the same entries, so a
// name the forward lookup gives always leads to its model.

namespace {

struct ShownNames
{
    QHash<QString, QString> byKey;  // model key -> shown model name (without serial ending)
    QHash<QString, QString> byName; // shown model name -> model key
};

QStringList displayTableKeys()
{
    QStringList keys;
    for (QStringView key : KXDeviceTables::sameNameModels())
        keys << key.toString();
    for (const auto &row : KXDeviceTables::ownNameModels())
        keys << row.key.toString();
    for (const auto &model : KXDeviceTables::editionNamedModels())
        keys << model.key.toString();
    return keys;
}

// The display name without the edition name in front of it, whatever its case ("dustuv Mequal71E"
// and "DUSTUV Mequal71E" both give "Mequal71E").
QString modelName(const QString &displayName, const QString &editionName)
{
    const qsizetype prefix = editionName.size() + 1;
    if (displayName.size() > prefix && displayName.startsWith(editionName, Qt::CaseInsensitive)
        && displayName.at(editionName.size()) == QLatin1Char(' '))
        return displayName.mid(prefix);
    return displayName;
}

// The name the edition writes in front of its own models: its id, when at least one of its own
// display names already starts with it; empty for an edition that does not name its models so
// (an id that is itself a model's name, such as "JITEM-ONE", never becomes a prefix).
QString brandOf(const QSet<QString> &own)
{
    const QString editionName = KXCoreConfiguration::getSoftwareUUID().trimmed();
    if (editionName.isEmpty())
        return QString();
    for (const QString &name : own) {
        if (modelName(name, editionName) != name)
            return editionName;
    }
    return QString();
}

ShownNames buildShownNames()
{
    const QSet<QString> own = KXEditionSupport::ownDeviceNames();
    const QString editionName = brandOf(own);

    ShownNames names;
    QHash<QString, QString> displayNames;
    QHash<QString, QString> wanted;
    QHash<QString, int> claims;
    const QStringList keys = displayTableKeys();
    for (const QString &key : keys) {
        const QString display = KXCoreConfiguration::getDeviceInfoName(key);
        displayNames.insert(key, display);
        QString shown = display;
        if (!editionName.isEmpty() && own.contains(display))
            shown = editionName + QLatin1Char(' ') + modelName(display, editionName);
        wanted.insert(key, shown);
        claims[shown] += 1;
    }
    for (const QString &key : keys) {
        QString shown = wanted.value(key);
        const QString display = displayNames.value(key);
        if (shown != display) {
            // A new name that another model already answers to, or that two models would share,
            // would lead the way back to the wrong model: such a model keeps its display name.
            const QString owner = KXCoreConfiguration::getDeviceByDeviceInfoName(shown);
            if (claims.value(shown) > 1 || (!owner.isEmpty() && owner != key))
                shown = display;
        }
        names.byKey.insert(key, shown);
        // A display name leads back through the reverse table, which also decides between
        // models that share one.
        if (shown != display)
            names.byName.insert(shown, key);
    }
    return names;
}

// The table of the running edition, built on first use and kept while the edition stays.
ShownNames shownNames()
{
    static QMutex mutex;
    static QString heldEdition;
    static bool held = false;
    static ShownNames table;
    const QString edition = KXEdition::editionKey();
    {
        QMutexLocker locker(&mutex);
        if (held && heldEdition == edition)
            return table;
    }
    // Built outside the lock: it asks support decisions, which take locks of their own.
    ShownNames built = buildShownNames();
    QMutexLocker locker(&mutex);
    heldEdition = edition;
    held = true;
    table = std::move(built);
    return table;
}

// The model name and the serial ending of a shown name; the ending is empty for a bare name.
void splitEnding(const QString &text, QString *name, QString *ending)
{
    static const QRegularExpression withEnding(
        QRegularExpression::anchoredPattern(QStringLiteral("(.*)_([A-Za-z0-9]{4})")));
    const QRegularExpressionMatch match = withEnding.match(text);
    if (match.hasMatch()) {
        *name = match.captured(1);
        *ending = match.captured(2);
    } else {
        *name = text;
        ending->clear();
    }
}

QString keyOfModelName(const ShownNames &names, const QString &name)
{
    const QString key = names.byName.value(name);
    if (!key.isEmpty())
        return key;
    // Display names, also as earlier versions listed the edition's own models.
    return KXCoreConfiguration::getDeviceByDeviceInfoName(name);
}

// Model key and serial ending of a shown name of either form. A whole name that a model has
// ("Drijom_52") wins over reading its end as a serial ending.
QString resolve(const QString &text, QString *ending)
{
    const ShownNames names = shownNames();
    QString key = keyOfModelName(names, text);
    if (!key.isEmpty()) {
        ending->clear();
        return key;
    }
    QString name;
    splitEnding(text, &name, ending);
    if (ending->isEmpty())
        return QString();
    key = keyOfModelName(names, name);
    if (key.isEmpty())
        ending->clear();
    return key;
}

} // namespace

QString KXCoreConfiguration::getDeviceShownName(const QString &modelKey, const QString &serialNumber)
{
    const QString name = shownNames().byKey.value(modelKey);
    if (name.isEmpty() || serialNumber.isEmpty())
        return name;
    return name + QLatin1Char('_') + serialNumber.right(4);
}

QString KXCoreConfiguration::getDeviceNameToTell(const QString &modelKey, const QString &serialNumber)
{
    const QString shown = getDeviceShownName(modelKey, serialNumber);
    return shown.isEmpty() ? modelKey : shown;
}

QString KXCoreConfiguration::getDeviceByShownName(const QString &shownName)
{
    QString ending;
    return resolve(shownName, &ending);
}

QString KXCoreConfiguration::currentShownName(const QString &shownName)
{
    QString ending;
    const QString key = resolve(shownName, &ending);
    if (key.isEmpty())
        return shownName;
    return getDeviceShownName(key, ending);
}

QString KXCoreConfiguration::readableShownName(const QString &shownName)
{
    QString name;
    QString ending;
    splitEnding(shownName, &name, &ending);
    return ending.isEmpty() ? shownName.trimmed() : name.trimmed() + QLatin1Char('_') + ending;
}
