#include "plugin/pluginmanifestcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>

namespace PluginManifestCheck {

namespace {

Problem problem(const QString &field, const QString &reason)
{
    return Problem{field, reason};
}

// Members read as text by the application.
const char *const textMembers[] = {
    "Author",      "Category",    "CategoryIcon", "CodePath", "CodePathLin",           "CodePathMac",
    "CodePathWin", "Description", "Icon",         "Name",     "PropertyInspectorPath", "URL",
    "Version",
};

} // namespace

Problem checkManifest(const QJsonObject &manifest)
{
    if (manifest.isEmpty())
        return problem(QStringLiteral("manifest.json"), QStringLiteral("holds no members"));

    const auto actions = manifest.constFind(QLatin1String("Actions"));
    if (actions != manifest.constEnd()) {
        if (!actions->isArray())
            return problem(QStringLiteral("Actions"), QStringLiteral("is not a list"));
        const QJsonArray list = actions->toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString field = QStringLiteral("Actions[%1]").arg(i);
            if (!list.at(i).isObject())
                return problem(field, QStringLiteral("is not an object"));
            const QJsonValue uuid = list.at(i).toObject().value(QLatin1String("UUID"));
            if (!uuid.isString() || uuid.toString().trimmed().isEmpty())
                return problem(field + QStringLiteral(".UUID"), QStringLiteral("is not a non-empty text"));
        }
    }

    for (const char *name : textMembers) {
        const auto it = manifest.constFind(QLatin1String(name));
        if (it != manifest.constEnd() && !it->isString())
            return problem(QString::fromLatin1(name), QStringLiteral("is not a text"));
    }

    const auto privateApi = manifest.constFind(QLatin1String("PrivateAPI"));
    if (privateApi != manifest.constEnd() && !privateApi->isBool())
        return problem(QStringLiteral("PrivateAPI"), QStringLiteral("is not true or false"));

    const auto sdk = manifest.constFind(QLatin1String("SDKVersion"));
    if (sdk != manifest.constEnd() && !sdk->isDouble())
        return problem(QStringLiteral("SDKVersion"), QStringLiteral("is not a number"));

    const auto os = manifest.constFind(QLatin1String("OS"));
    if (os != manifest.constEnd()) {
        if (!os->isArray())
            return problem(QStringLiteral("OS"), QStringLiteral("is not a list"));
        const QJsonArray list = os->toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list.at(i).isObject())
                return problem(QStringLiteral("OS[%1]").arg(i), QStringLiteral("is not an object"));
        }
    }

    for (const char *name : {"Software", "ApplicationsToMonitor"}) {
        const auto it = manifest.constFind(QLatin1String(name));
        if (it != manifest.constEnd() && !it->isObject())
            return problem(QString::fromLatin1(name), QStringLiteral("is not an object"));
    }
    return Problem();
}

CodeKind codeKind(const QString &codePath)
{
    const QString lower = codePath.trimmed().toLower();
    if (lower.isEmpty())
        return CodeKind::None;
    if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
        return CodeKind::WebPage;
    if (lower.endsWith(QLatin1String(".js")) || lower.endsWith(QLatin1String(".mjs"))
        || lower.endsWith(QLatin1String(".cjs")))
        return CodeKind::Script;
    return CodeKind::Program;
}

CodeChoice chooseCode(const QJsonObject &manifest)
{
    return chooseCode(manifest, QString());
}

CodeChoice chooseCode(const QJsonObject &manifest, const QString &folderPath)
{
    CodeChoice choice;
    const QString platformPath = manifest.value(QLatin1String("CodePathLin")).toString().trimmed();
    const QString common = manifest.value(QLatin1String("CodePath")).toString().trimmed();
    const bool fromLinuxEntry = !platformPath.isEmpty();
    const QString path = fromLinuxEntry ? platformPath : common;
    const QString field = fromLinuxEntry ? QStringLiteral("CodePathLin") : QStringLiteral("CodePath");
    if (path.isEmpty()) {
        choice.refusal = problem(QStringLiteral("CodePath"), QStringLiteral("names no code to run"));
        return choice;
    }
    const QString lower = path.toLower();
    const QString trimmedEnd = lower.endsWith(QLatin1Char('/')) ? lower.chopped(1) : lower;
    if (trimmedEnd.endsWith(QLatin1String(".app"))) {
        choice.refusal = problem(field, QStringLiteral("names a macOS application bundle, which cannot run here"));
        return choice;
    }
    if (lower.endsWith(QLatin1String(".exe"))) {
        choice.refusal = problem(field, QStringLiteral("names a Windows program, which cannot run here"));
        return choice;
    }
    // The code is the plugin's own: nothing outside its folder is run or made executable.
    const QString cleaned = QDir::cleanPath(path);
    if (QDir::isAbsolutePath(path) || cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))) {
        choice.refusal = problem(field, QStringLiteral("names a file outside the plugin folder"));
        return choice;
    }
    QString resolved = path;
    if (!folderPath.isEmpty() && !QFileInfo::exists(folderPath + QLatin1Char('/') + path)) {
        for (const char *suffix : {".html", ".js", ".mjs", ".cjs"}) {
            if (QFileInfo::exists(folderPath + QLatin1Char('/') + path + QLatin1String(suffix))) {
                resolved = path + QLatin1String(suffix);
                break;
            }
        }
    }
    if (!folderPath.isEmpty()) {
        // Links are followed: one that leads out of the folder is refused like a path that does.
        const QFileInfo target(folderPath + QLatin1Char('/') + resolved);
        const QString folder = QFileInfo(folderPath).canonicalFilePath();
        if (target.exists() && !target.canonicalFilePath().startsWith(folder + QLatin1Char('/'))) {
            choice.refusal = problem(field, QStringLiteral("leads to a file outside the plugin folder"));
            return choice;
        }
    }
    const CodeKind kind = codeKind(resolved);
    if (kind == CodeKind::Program && !fromLinuxEntry) {
        choice.refusal = problem(QStringLiteral("CodePathLin"),
                                 QStringLiteral(
                                     "is missing: a program plugin needs its own program for this platform"));
        return choice;
    }
    choice.relativePath = resolved;
    choice.kind = kind;
    return choice;
}

QStringList applicationsToMonitor(const QJsonObject &manifest)
{
    const QJsonObject lists = manifest.value(QLatin1String("ApplicationsToMonitor")).toObject();
    const QJsonArray list = lists.contains(QLatin1String("linux")) ? lists.value(QLatin1String("linux")).toArray()
                                                                   : lists.value(QLatin1String("mac")).toArray();
    QStringList applications;
    for (const QJsonValue &value : list)
        applications.append(value.toString());
    return applications;
}

} // namespace PluginManifestCheck
