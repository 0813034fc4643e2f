/*
 * Packs the outcome of a check into a Refusal, one sentence for the user and one for the log, and
 * shows it in refuse(); a caller hands it to pass() and stops when that returns false. Plugin
 * packages get a closer look: readPlugin() takes the manifest straight from the archive, and
 * checkPlugin() compares the version it asks for with the running one. Questions and refusals go
 * on screen without blocking, so an answer comes back through a callback. replaceFolder() comes
 * last, on a folder already unpacked. No state is kept here; the window and the plugin host come
 * from KXServices.
 */
#include "common/packagegate.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_startup.h"
#include "kxlibrary/zipmanager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QUuid>
#include <QWidget>

namespace PackageGate {

namespace {

QWidget *window()
{
    return KXServices::get<Window>().window();
}

QString text(const char *key, const char *defaultText)
{
    // The default has to be UTF-8, as it holds Chinese text; the key is decoded as Latin-1, so
    // keys stay plain ASCII.
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// The question for each kind an address can name.
QString addressQuestion(Utilities::PackageKind kind)
{
    // The caller fills %1 with the file name and %2 with the folder, so the sentence for a new
    // kind needs both. Without a default label a compiler can warn about a kind that was
    // forgotten; Bundle leaves the switch for the sentence after it.
    switch (kind) {
    case Utilities::PackageKind::Profile:
        return text("AddressProfileQuestion",
                    "一个链接要求导入场景包“%1”（位于 %2）。导入后它将成为键盘的当前场景。要导入吗？");
    case Utilities::PackageKind::Plugin:
        return text("AddressPluginQuestion",
                    "一个链接要求安装插件包“%1”（位于 %2）。插件会在本机运行它的程序。要安装吗？");
    case Utilities::PackageKind::IconPack:
        return text("AddressIconPackQuestion", "一个链接要求安装图标包“%1”（位于 %2）。要安装吗？");
    case Utilities::PackageKind::Action:
        return text("AddressActionQuestion", "一个链接要求读取按键动作包“%1”（位于 %2），以便粘贴到按键上。要读取吗？");
    case Utilities::PackageKind::KeycapPack:
        return text("AddressKeycapPackQuestion",
                    "一个链接要求安装键帽包“%1”（位于 %2），以便放入键盘的键帽槽位。要安装吗？");
    case Utilities::PackageKind::Bundle: break;
    }
    return text("AddressBundleQuestion", "一个链接要求安装资源包“%1”（位于 %2）及其中的图标、场景和插件。要安装吗？");
}

// A manifest larger than this is no manifest.
constexpr qint64 maxManifestBytes = qint64(4) << 20;

QString manifestText(const QJsonObject &manifest, const char *key)
{
    // A missing key and a value that is not a string both give an empty string: a "Version"
    // written as the number 2 reads as no version.
    return manifest.value(QLatin1String(key)).toString();
}

} // namespace

bool isPluginFolderName(const QString &name)
{
    // The endings are compared case-sensitively, so "a.kxplugin" does not count.
    return name.endsWith(QLatin1String(".kxPlugin")) || name.endsWith(QLatin1String(".takivPlugin"));
}

QString pluginFolderAmong(QStringList names)
{
    // Packers on another platform add a folder of file attributes beside the content.
    names.removeAll(QStringLiteral("__MACOSX"));
    // ["__MACOSX", "a.kxPlugin"] gives "a.kxPlugin"; ["a.kxPlugin", "readme.txt"] gives an empty
    // string. The size is tested first because first() must not be called on an empty list.
    return names.size() == 1 && isPluginFolderName(names.first()) ? names.first() : QString();
}

bool PluginFacts::sameAs(const PluginFacts &other) const
{
    // The minimum version takes no part, so packages that differ only there count as the same
    // plugin.
    return folder == other.folder && name == other.name && version == other.version;
}

PluginFacts pluginFacts(const QString &folder, const QJsonObject &manifest)
{
    PluginFacts facts;
    facts.folder = folder;
    facts.name = manifestText(manifest, "Name");
    facts.version = manifestText(manifest, "Version");
    // A manifest without a "Software" object passes through an empty object to an empty string, so
    // no step needs a test of its own.
    facts.minimumVersion =
        manifest.value(QLatin1String("Software")).toObject().value(QLatin1String("MinimumVersion")).toString();
    return facts;
}

PluginFacts readPlugin(const QString &packagePath)
{
    const ZipManager::Inventory listed = ZipManager::inventory(packagePath);
    // An unreadable archive and one without a single plugin folder leave the same way, since both
    // give an empty folder, which is what PluginFacts::isEmpty() looks at.
    const QString folder = listed.read ? pluginFolderAmong(listed.topLevelNames) : QString();
    if (folder.isEmpty())
        return {};
    const QByteArray text = ZipManager::readFile(packagePath, folder + QStringLiteral("/manifest.json"),
                                                 maxManifestBytes);
    const QJsonDocument manifest = QJsonDocument::fromJson(text);
    // Empty or broken JSON gives a null document and ends here, as does a manifest whose top level
    // is an array.
    if (!manifest.isObject())
        return {};
    return pluginFacts(folder, manifest.object());
}

Refusal checkArchive(const QString &packagePath, Utilities::PackageKind kind)
{
    Refusal refused;
    // The returned sentence decides: when it is empty the Refusal is empty and the package passes,
    // whatever was written to the log text.
    refused.said = Utilities::packageRefusal(packagePath, kind, &refused.logged);
    return refused;
}

Refusal damaged(const QString &packagePath, Utilities::PackageKind kind, const QString &detail)
{
    const QString name = QFileInfo(packagePath).fileName();
    Refusal refused;
    refused.said = text("PackageDamaged", "%1“%2”无法读取或含有指向包外的文件，未安装任何内容。")
                       .arg(Utilities::packageKindName(kind), name);
    refused.logged = QStringLiteral("the package \"%1\" cannot be unpacked: %2").arg(name, detail);
    return refused;
}

Refusal missing(const QString &packagePath, Utilities::PackageKind kind)
{
    const QFileInfo file(packagePath);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    Refusal refused;
    // The three values go in with one arg() call. Chained calls would replace the lowest number
    // left each time, so a file named "a%1.zip" would take the folder into its own name and leave
    // %3 unfilled.
    refused.said = text("PackageNotThere", "%1“%2”不在 %3 中，未安装任何内容。")
                       .arg(Utilities::packageKindName(kind), file.fileName(), folder);
    refused.logged = QStringLiteral("the package \"%1\" is not there: no file %2").arg(file.fileName(), packagePath);
    return refused;
}

Refusal checkPlugin(const QJsonObject &manifest, const QString &packagePath)
{
    // The folder has no bearing on the version, so an empty one is passed; these facts serve for
    // this one field and would themselves count as empty.
    const QString minimum = pluginFacts(QString(), manifest).minimumVersion;
    if (Utilities::softwareVersionMeets(minimum))
        return {};
    const QString name = QFileInfo(packagePath).fileName();
    Refusal refused;
    refused.said = text("PluginNeedsNewerApplication",
                        "插件包“%1”需要本程序 %2 或更高版本，当前版本为 %3。未安装任何内容，已安装的版本保持不变。")
                       .arg(name, minimum, Utilities::getSoftwareVersion());
    refused.logged = QStringLiteral("the package \"%1\" asks for version %2 of the application (field "
                                    "\"Software.MinimumVersion\"), this is %3")
                         .arg(name, minimum, Utilities::getSoftwareVersion());
    return refused;
}

Refusal sceneNotImported(const QString &packagePath, const QString &reason)
{
    Refusal refused;
    refused.said = text("ImportSceneFailed", "无法导入场景包“%1”：%2").arg(QFileInfo(packagePath).fileName(), reason);
    refused.logged = QStringLiteral("the scene package \"%1\" was not imported: %2").arg(packagePath, reason);
    return refused;
}

Refusal refusal(const QString &said, const QString &logged)
{
    // With an empty log text the user's sentence is logged too. `said` must not be empty, or the
    // Refusal counts as a pass.
    return {said, logged.isEmpty() ? said : logged};
}

QWidget *refuse(const Refusal &refused)
{
    if (refused.isEmpty())
        return nullptr;
    qWarning().noquote() << "Package refused:" << refused.logged;
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Warning;
    request.parent = window();
    request.title = text("PackageRefusedTitle", "未安装");
    request.text = refused.said;
    request.buttons = QMessageBox::Ok;
    // The callback is empty because nothing depends on the box being closed; the caller goes on at
    // once.
    return UiPrompts::messageLater(request, {}, nullptr);
}

bool pass(const Refusal &refused)
{
    if (refused.isEmpty())
        return true;
    refuse(refused);
    return false;
}

QWidget *askAboutAddress(const QString &packagePath, Utilities::PackageKind kind,
                         std::function<void(bool install, const PluginFacts &agreed)> answered)
{
    const QFileInfo file(packagePath);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    // A plugin is named by what it says of itself, so that the user knows what will run and its
    // installation need not ask again; a package whose manifest cannot be read is named by its
    // file, and its installation asks as usual.
    const PluginFacts plugin = kind == Utilities::PackageKind::Plugin ? readPlugin(packagePath) : PluginFacts();
    const QString question =
        plugin.isEmpty()
            ? addressQuestion(kind).arg(file.fileName(), folder)
            : text(
                  "AddressNamedPluginQuestion",
                  "一个链接要求安装插件“%1” %2（插件文件夹 %3，来自插件包“%4”，位于 %5）。插件会在本机运行它的程序。要安装吗？")
                  .arg(plugin.name, plugin.version, plugin.folder, file.fileName(), folder);
    qInfo().noquote() << "An address asks to install" << packagePath << "- asking the user first";
    // The callback holds its own copies of the path and the facts, since this function has
    // returned before a later answer comes. A "no" reaches `answered` as well, with install false,
    // and an empty `answered` is allowed.
    return UiPrompts::askLater(window(), text("AddressPackageTitle", "来自链接的安装"), question,
                               text("InstallPackage", "安装"), text("Cancel", "取消"),
                               [packagePath, plugin, answered = std::move(answered)](bool install) {
                                   if (!install)
                                       qInfo().noquote() << "The user did not install" << packagePath;
                                   if (answered)
                                       answered(install, plugin);
                               });
}

// Two renames do the swap: the installed folder to a side name, then the staged one to the
// installed name. The staged folder has to be complete beforehand, as nothing is copied into it
// here.
bool replaceFolder(const QString &staged, const QString &installed, Utilities::PackageKind kind)
{
    const QFileInfo target(installed);
    const QString parent = QDir::toNativeSeparators(target.absolutePath());
    // exists() follows a link and is false when its target is gone, so the link itself is asked
    // about too; it would still occupy the name the new folder needs.
    const bool hadCopy = target.exists() || target.isSymLink();
    // The old plugin stops before its folder goes, and no restart of it comes back later.
    if (kind == Utilities::PackageKind::Plugin)
        KXServices::get<PluginHost>().stopPlugin(target.fileName(), parent);
    // Staying in the same parent folder keeps the move a plain rename, and the random name avoids
    // a clash with a folder left by another run.
    const QString aside = parent + QStringLiteral("/.previous-") + QUuid::createUuid().toString(QUuid::Id128);
    if (hadCopy && !Utilities::renameSafely(installed, aside).ok) {
        refuse(refusal(text("PackageNotPlaced", "“%1”无法放到位，已保留已安装的版本。").arg(target.fileName()),
                       QStringLiteral("the installed folder %1 could not be moved aside").arg(installed)));
        return false;
    }
    // Never into a folder behind a link leading out of the data.
    if (!Utilities::renameSafely(staged, installed).ok) {
        // Only a copy that was set aside is moved back. The staged folder is left where it is, for
        // the caller to deal with.
        if (hadCopy)
            Utilities::renameSafely(aside, installed);
        refuse(refusal(text("PackageNotPlaced", "“%1”无法放到位，已保留已安装的版本。").arg(target.fileName()),
                       QStringLiteral("the new folder could not be put in place of %1").arg(installed)));
        return false;
    }
    // The old copy is given up only now, because until the second rename succeeds it is what the
    // installed folder would be restored from.
    if (hadCopy)
        Utilities::deleteFileOrFolder(aside);
    return true;
}

} // namespace PackageGate
