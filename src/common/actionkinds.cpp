#include "common/actionkinds.h"

#include <QHash>

namespace ActionKinds {

namespace {

struct Store
{
    QList<Kind> kinds;
    QHash<QString, int> byUuid;
};

Store &store()
{
    static Store s;
    return s;
}

} // namespace

const QString &builtInPrefix()
{
    static const QString prefix = QStringLiteral("com.brenwick.kexora.");
    return prefix;
}

QString fullName(const char *shortName)
{
    const QString name = QString::fromUtf8(shortName);
    return name.startsWith(QLatin1String("com.")) ? name : builtInPrefix() + name;
}

QString folderName(const char *shortName)
{
    return fullName(shortName) + QStringLiteral(".kxPlugin");
}

Kind::Kind(const char *name, const char *folder)
    : uuid(fullName(name))
    , pluginFolder(folderName(folder))
{
}

bool Kind::availableHere() const
{
    return !systemFunction || TouchBarControl::isAvailable(*systemFunction);
}

bool add(const QList<Kind> &kinds)
{
    Store &s = store();
    for (const Kind &kind : kinds) {
        // A UUID registered twice keeps the later entry.
        const auto known = s.byUuid.constFind(kind.uuid);
        if (known != s.byUuid.constEnd()) {
            s.kinds[*known] = kind;
            continue;
        }
        s.byUuid.insert(kind.uuid, int(s.kinds.size()));
        s.kinds.append(kind);
    }
    return true;
}

const QList<Kind> &all()
{
    return store().kinds;
}

const Kind *find(const QString &uuid)
{
    const Store &s = store();
    const auto own = s.byUuid.constFind(uuid);
    if (own != s.byUuid.constEnd())
        return &s.kinds.at(*own);
    // The longest prefix entry wins, so a narrower family is not hidden by a wider one. A
    // prefix ends before a dot: the UUID's own are looked up, longest first, not every kind
    // compared (a plugin's action misses them all, on every press).
    for (qsizetype dot = uuid.lastIndexOf(QLatin1Char('.')); dot > 0;
         dot = uuid.lastIndexOf(QLatin1Char('.'), dot - 1)) {
        const auto prefix = s.byUuid.constFind(uuid.left(dot));
        if (prefix != s.byUuid.constEnd() && s.kinds.at(*prefix).matchesPrefix)
            return &s.kinds.at(*prefix);
    }
    return nullptr;
}

QList<const Kind *> ofFolder(const QString &pluginFolder)
{
    QList<const Kind *> kinds;
    for (const Kind &kind : store().kinds) {
        if (kind.pluginFolder == pluginFolder)
            kinds.append(&kind);
    }
    return kinds;
}

QStringList pluginFolders()
{
    QStringList folders;
    for (const Kind &kind : store().kinds) {
        if (!kind.pluginFolder.isEmpty() && !folders.contains(kind.pluginFolder))
            folders.append(kind.pluginFolder);
    }
    return folders;
}

namespace {

// A holder is never a family stem, so its own entry decides: one look-up, asked of every record
// a profile reads.
const Kind *ownEntry(const QString &uuid)
{
    const Store &s = store();
    const auto own = s.byUuid.constFind(uuid);
    return own != s.byUuid.constEnd() ? &s.kinds.at(*own) : nullptr;
}

} // namespace

bool holdsOtherActions(const QString &uuid)
{
    const Kind *kind = ownEntry(uuid);
    return kind && kind->holdsActions;
}

bool indexNamesStep(const QString &uuid)
{
    const Kind *kind = ownEntry(uuid);
    return kind && kind->indexNamesStep;
}

bool pressesAHotkey(const QString &uuid)
{
    // The families named below a stem press preset combinations: only an entry of its own counts.
    const Kind *kind = ownEntry(uuid);
    return kind && kind->isHotkey;
}

bool isUnavailableHere(const QString &uuid)
{
    const Kind *kind = find(uuid);
    return kind && !kind->availableHere();
}

bool isListedHere(const QString &uuid)
{
    const Kind *kind = find(uuid);
    return !kind || (kind->listedHere && kind->availableHere());
}

QJsonArray threeHotkeys(const QJsonObject &emptyHotkey)
{
    return QJsonArray{emptyHotkey, emptyHotkey, emptyHotkey};
}

} // namespace ActionKinds
