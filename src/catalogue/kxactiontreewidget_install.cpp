#include "catalogue/kxactiontreewidget.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_apps.h"
#include "common/utilities_files.h"
#include "common/packagegate.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "kxlibrary/zipmanager.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginmanifestcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

// Installing a plugin package: the package is unpacked entry by entry into a fresh private folder
// (no absolute names, no "..", no links), must hold exactly one plugin folder with a usable
// manifest, is installed only after the user agreed, and takes the place of an installed copy
// only once it is complete. Anything wrong is told to the user and changes nothing.

struct KXActionTreeWidget::InstallJob
{
    QString packagePath;
    // The plugin the user agreed to before the package was unpacked (by an address's question).
    PackageGate::PluginFacts agreed;
    std::unique_ptr<QTemporaryDir> work;
    QPointer<ZipManager> zip;
};

namespace {

QString text(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

QString codeKindText(PluginManifestCheck::CodeKind kind)
{
    switch (kind) {
    case PluginManifestCheck::CodeKind::WebPage: return text("PluginCodeWebPage", "网页");
    case PluginManifestCheck::CodeKind::Script: return text("PluginCodeScript", "脚本");
    case PluginManifestCheck::CodeKind::Program: return text("PluginCodeProgram", "程序");
    case PluginManifestCheck::CodeKind::None: break;
    }
    return QString();
}

} // namespace

KXActionTreeWidget::~KXActionTreeWidget()
{
    // Unfinished installations leave nothing behind: their folders go with them.
    qDeleteAll(installJobs);
}

bool KXActionTreeWidget::isPluginPackageName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.toLower() == QLatin1String("kxplugin") || suffix.toLower() == QLatin1String("takivplugin")
           || suffix == QLatin1String("skegrovdeckPlugin");
}

bool KXActionTreeWidget::importThirdPartyPlugins(QString packagePath, const PackageGate::PluginFacts &agreed)
{
    if (packagePath.isEmpty()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("需要导入的插件文件路径为空"),
            QStringLiteral("The path of the plugin file to import is empty"));
        return false;
    }
    if (!QFileInfo(packagePath).isFile() || !isPluginPackageName(packagePath))
        return false;
    const QString pluginsFolder = Utilities::getKexoraPluginsPath();
    // Never unpacked through a link leading out of the data.
    if (!Utilities::makeFoldersSafely(pluginsFolder).ok
        || !Utilities::mayWriteAt(pluginsFolder + QStringLiteral("/tmp"))) {
        const PackageGate::Refusal notPlaced = PackageGate::refusal(
            text("PackageNotPlaced", "“%1”无法放到位，已保留已安装的版本。").arg(QFileInfo(packagePath).fileName()),
            QStringLiteral("the plugins folder %1 cannot be written").arg(pluginsFolder));
        PackageGate::refuse(notPlaced);
        emit sigPackageRefused(packagePath, notPlaced.said);
        return false;
    }
    // Too large once unpacked, or unpacking to far more than it weighs: refused before it is
    // copied or unpacked, and before anything is asked.
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(packagePath, Utilities::PackageKind::Plugin);
    if (!tooLarge.isEmpty()) {
        PackageGate::refuse(tooLarge);
        emit sigPackageRefused(packagePath, tooLarge.said);
        return false;
    }

    // A private folder per import, beside the installed plugins so that putting the result in
    // place is a rename; its name never ends like a plugin folder, so no scan lists it.
    auto *job = new InstallJob;
    job->packagePath = packagePath;
    job->agreed = agreed;
    job->work = std::make_unique<QTemporaryDir>(pluginsFolder + QStringLiteral("/tmp-XXXXXX"));
    const QString archive = job->work->path() + QLatin1Char('/') + QFileInfo(packagePath).fileName()
                            + QStringLiteral(".zip");
    if (!job->work->isValid() || !Utilities::copyFileToPath(packagePath, archive, true)) {
        delete job;
        return false;
    }
    installJobs.append(job);

    auto *zip = new ZipManager(ZipManager::UnPackLibrary, this);
    zip->setUnpackLimits(Utilities::packageSizeLimit(Utilities::PackageKind::Plugin), ZipManager::DefaultMaxEntries,
                         Utilities::packageRatioLimit());
    job->zip = zip;
    connect(zip, &ZipManager::unPackageProgress, this, [](const QString &, const QString &) {});
    connect(zip, &ZipManager::unPackageError, this,
            [this, job](const QString &, const QString &, const QString &message) {
                refuseInstall(job, PackageGate::damaged(job->packagePath, Utilities::PackageKind::Plugin, message));
            });
    connect(zip, &ZipManager::unPackageFinish, this,
            [this, job](const QString &targetFolder, const QString &) { finishInstall(job, targetFolder); });
    zip->unPackage(archive, job->work->path() + QStringLiteral("/unpacked"), QByteArray("utf-8"), QString(), true);
    return true;
}

void KXActionTreeWidget::refuseInstall(InstallJob *job, const PackageGate::Refusal &refusal)
{
    // An empty refusal: the user declined, nothing to tell.
    PackageGate::refuse(refusal);
    emit sigPackageRefused(job->packagePath, refusal.said);
    if (job->zip)
        job->zip->deleteLater();
    installJobs.removeAll(job);
    delete job;
}

void KXActionTreeWidget::finishInstall(InstallJob *job, const QString &unpackedFolder)
{
    const QString entry = PackageGate::pluginFolderAmong(
        QDir(unpackedFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    const QString staged = unpackedFolder + QLatin1Char('/') + entry;
    if (entry.isEmpty() || !QFileInfo(staged).isDir() || QFileInfo(staged).isSymLink()) {
        refuseInstall(job,
                      PackageGate::refusal(text("PluginInstallNotPlugin", "插件包中没有插件文件夹，未安装任何内容。"),
                                           QStringLiteral("the package \"%1\" holds no plugin folder")
                                               .arg(QFileInfo(job->packagePath).fileName())));
        return;
    }

    const QJsonObject manifest = Utilities::getManifestJsonData(staged);
    PluginManifestCheck::Problem problem = PluginManifestCheck::checkManifest(manifest);
    const PluginManifestCheck::CodeChoice code = PluginManifestCheck::chooseCode(manifest);
    if (problem.isEmpty() && !code.refusal.isEmpty())
        problem = code.refusal;
    // A plugin without a single action to list would be installed for nothing.
    bool anyListable = false;
    for (const QJsonValue &value : manifest.value(QLatin1String("Actions")).toArray()) {
        const QJsonObject action = value.toObject();
        anyListable = anyListable
                      || (ActionData(action).VisibleInActionsList
                          && !action.value(QLatin1String("Name")).toString().isEmpty()
                          && !action.value(QLatin1String("States")).toArray().isEmpty());
    }
    if (problem.isEmpty() && !anyListable)
        problem = {QStringLiteral("Actions"), QStringLiteral("lists no action")};
    if (!problem.isEmpty()) {
        const QString why = problem.field + QLatin1Char(' ') + problem.reason;
        refuseInstall(job, PackageGate::refusal(
                               text("PluginInstallBadManifest", "插件的清单不可用（%1），未安装任何内容。").arg(why),
                               QStringLiteral("the manifest of \"%1\" cannot be used: %2")
                                   .arg(QFileInfo(job->packagePath).fileName(), why)));
        return;
    }
    // A plugin that needs a newer application would replace the working one and then not load.
    const PackageGate::Refusal tooNew = PackageGate::checkPlugin(manifest, job->packagePath);
    if (!tooNew.isEmpty()) {
        refuseInstall(job, tooNew);
        return;
    }

    const QString pluginsFolder = Utilities::getKexoraPluginsPath();
    const QString installed = QDir::toNativeSeparators(pluginsFolder + QLatin1Char('/') + entry);
    const QString installedVersion =
        Utilities::getManifestJsonData(installed).value(QLatin1String("Version")).toString();
    const QString packageVersion = manifest.value(QLatin1String("Version")).toString();
    if (!installedVersion.isEmpty() && !Utilities::haveNewVersion(installedVersion, packageVersion)) {
        refuseInstall(
            job, PackageGate::refusal(text("PluginInstallNotNewer", "该插件已安装版本 %1，插件包（版本 %2）未安装。")
                                          .arg(installedVersion, packageVersion),
                                      QStringLiteral("version %1 of \"%2\" is installed already, the package holds %3")
                                          .arg(installedVersion, entry, packageVersion)));
        return;
    }

    // Asked once: a plugin the user already agreed to by its name, version and folder is not
    // asked about again; one that turned out to be another plugin is.
    const bool agreed = !job->agreed.isEmpty() && job->agreed.sameAs(PackageGate::pluginFacts(entry, manifest));
    const QString question = text("PluginInstallQuestion", "安装插件“%1” %2（作者 %3，%4）？")
                                 .arg(manifest.value(QLatin1String("Name")).toString(), packageVersion,
                                      manifest.value(QLatin1String("Author")).toString(), codeKindText(code.kind));
    if (!agreed
        && UiPrompts::question(this, text("PluginInstallTitle", "安装插件"), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes) {
        refuseInstall(job, {});
        return;
    }

    // The running copy stops (with any restart of it) before its folder is replaced; a folder
    // that cannot be put in place leaves the installed one as it was.
    if (!PackageGate::replaceFolder(staged, installed, Utilities::PackageKind::Plugin)) {
        emit sigPackageRefused(job->packagePath, QStringLiteral("not placed"));
        if (job->zip)
            job->zip->deleteLater();
        installJobs.removeAll(job);
        delete job;
        return;
    }

    // The old rows and the old plugin go; the folder is the new one already.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *category = topLevelItem(i);
        bool took = false;
        for (int c = category->childCount() - 1; c >= 0; --c) {
            if (rowBelongsTo(category->child(c), entry, pluginsFolder)) {
                delete category->takeChild(c);
                took = true;
            }
        }
        const bool own = category->data(0, PluginFolderRole).toString() == entry
                         && category->data(0, NameRole).toString() != customCategoryName();
        if (took && (own || category->childCount() == 0))
            delete takeTopLevelItem(i);
    }
    loadPlugin(entry, pluginsFolder);
    emit sigDisplayChanged();
    emit sigPackageInstalled(entry, pluginsFolder);
    if (job->zip)
        job->zip->deleteLater();
    installJobs.removeAll(job);
    delete job;
}
