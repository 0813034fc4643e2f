#include "settings/kxsetting.h"

#include "common/kxservices.h"
#include "common/packagegate.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_settings.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/zipmanager.h"
#include "settings/pluginpackageinstaller.h"
#include "settings/settingrules.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

QWidget *KXSetting::buildPluginsPage()
{
    auto *page = new QWidget(this);
    page->setAcceptDrops(true);
    page->installEventFilter(this);
    auto *column = new QVBoxLayout;
    m_importTips = new QLabel(page);
    m_importTips->setWordWrap(true);
    bindText(m_importTips, QStringLiteral("ImportPluginTips"),
             QStringLiteral("将插件文件夹或者插件压缩包拖放到此界面，程序会自动加载插件"));
    m_obsPlugin = new QCheckBox(page);
    m_obsPlugin->setFixedHeight(30);
    m_obsPlugin->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(255, 255, 255); }QCheckBox::indicator { width: "
                                              "18px; height: 18px; }QCheckBox:focus { outline: none; }"));
    bindText(m_obsPlugin, QStringLiteral("EnableOBSStudsioPlugin"), QStringLiteral("启用 OBS Studsio 插件"));
    connect(m_obsPlugin, &QCheckBox::clicked, this, &KXSetting::clickEnableOBSPluginCheckBox);
    column->addWidget(m_importTips);
    column->addWidget(m_obsPlugin);
    column->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch();
    layout->addLayout(column);
    layout->addStretch();
    if (m_editionId == QLatin1String("SKEGROV_DECK"))
        page->setStyleSheet(QStringLiteral("QWidget { background-color:#323338; }"));
    m_builtInPluginsFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                      + QStringLiteral("/../Resources/plugins"));
    return page;
}

QString KXSetting::storeCacheFilePath()
{
    return Utilities::getKexoraStoreCachePath() + QStringLiteral("/StoreCache.json");
}

void KXSetting::clickEnableOBSPluginCheckBox(bool checked)
{
    const QString path = storeCacheFilePath();
    Utilities::makeFoldersSafely(QFileInfo(path).absolutePath());
    QJsonDocument cache;
    QFile current(path);
    if (current.open(QIODevice::ReadOnly)) {
        cache = QJsonDocument::fromJson(current.readAll());
        current.close();
    }
    const QJsonDocument updated = SettingRules::switchObsPlugin(cache, Utilities::getCurrentDevice(), checked);
    // Written whole or not at all: the store's other records live in the same file.
    if (!Utilities::writeFileAtomically(path, updated.toJson(QJsonDocument::Indented))) {
        qWarning().noquote() << QStringLiteral("Store cache not written:") << path;
        return;
    }
    emit sigUpdateActionList(QString::fromLatin1(SettingRules::ObsPluginFileName), m_builtInPluginsFolder, checked);
}

bool KXSetting::importPlugin(const QString &path)
{
    bool archive = false;
    const QString name = SettingRules::importedPluginName(path, &archive);
    if (name.isEmpty() || (archive ? !QFileInfo(path).isFile() : !QFileInfo(path).isDir()))
        return false;
    // The installer asks about the plugin itself (name, author, version, kind of code) and
    // refuses one no newer than the installed copy: no question of this tab's own.
    PluginPackageInstaller &installer = KXServices::get<PluginPackageInstaller>();
    if (!installer.isReady()) {
        PackageGate::refuse(PackageGate::refusal(
            tr2(QStringLiteral("PluginInstallUnavailable"), QStringLiteral("插件“%1”无法安装：插件列表尚未就绪。"))
                .arg(name),
            QStringLiteral("the plugin \"%1\" cannot be installed: no plugin installer").arg(name)));
        emit sigPluginImportRefused(path, QStringLiteral("no plugin installer"));
        return false;
    }
    // The installer takes plugin packages: an archive is handed over under the package name,
    // a folder is packed first. Either way it is checked and unpacked by the one installer.
    auto work = std::make_shared<QTemporaryDir>();
    if (!work->isValid())
        return false;
    const QString package = work->path() + QLatin1Char('/') + name;
    if (archive) {
        if (!Utilities::copyFileToPath(path, package, true))
            return false;
        return installer.install(package);
    }
    const QString staged = work->path() + QStringLiteral("/stage/") + name;
    if (!Utilities::makeFoldersSafely(staged).ok || !Utilities::copyDirectoryFiles(path, staged, true))
        return false;
    auto *zip = new ZipManager(ZipManager::PackLibrary, this);
    connect(zip, &ZipManager::packageFinish, this, [this, zip, work, package](const QString &) {
        zip->deleteLater();
        if (!KXServices::get<PluginPackageInstaller>().install(package))
            emit sigPluginImportRefused(package, QStringLiteral("not installed"));
    });
    connect(zip, &ZipManager::packageError, this, [this, zip, work, path](const QString &message) {
        zip->deleteLater();
        PackageGate::refuse(PackageGate::damaged(path, Utilities::PackageKind::Plugin, message));
        emit sigPluginImportRefused(path, message);
    });
    zip->package(package, work->path() + QStringLiteral("/stage"), true, QString(), 0);
    return true;
}

namespace {

// Whether a folder, there or still to be made, lies inside the application data: the folder
// itself, or the outermost part of it still missing, with the links of its parents resolved.
bool folderInsideData(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList missing = Utilities::missingFolders(clean,
                                                          [](const QString &at) { return QFileInfo(at).isDir(); });
    return Utilities::isPathInsideFolder(missing.isEmpty() ? clean : missing.first(), Utilities::getAppDataLocation());
}

} // namespace

bool KXSetting::CutFileToDirectory(const QString &filePath, const QString &folder)
{
    const QString destination = QDir(folder).filePath(QFileInfo(filePath).fileName());
    // Files are moved only within the application's own data.
    if (!Utilities::isPathInsideFolder(filePath, Utilities::getAppDataLocation()) || !folderInsideData(folder)) {
        qCritical().noquote() << QStringLiteral("Refused to move a file outside the application data:") << filePath
                              << QStringLiteral("to") << folder;
        return false;
    }
    if (!Utilities::makeFoldersSafely(folder).ok) {
        qCritical().noquote() << QStringLiteral("Failed to create directory:") << folder;
        return false;
    }
    // A file already in the folder stays: removing "the one there" would remove the file itself.
    if (QDir(folder).canonicalPath() == QFileInfo(filePath).absoluteDir().canonicalPath())
        return true;
    const QFileInfo target(destination);
    if ((target.exists() || target.isSymLink()) && !Utilities::deleteFile(destination)) {
        qCritical().noquote() << QStringLiteral("Failed to remove existing file:") << destination;
        return false;
    }
    if (!Utilities::renameSafely(filePath, destination).ok) {
        qCritical().noquote() << QStringLiteral("Failed to copy file to:") << destination;
        return false;
    }
    return true;
}

void KXSetting::traverseDirectoryAndCutFile(const QDir &folder)
{
    // Only the files directly in the folder; sub-folders keep what they hold.
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (!entry.isDir())
            CutFileToDirectory(entry.absoluteFilePath(), entry.absolutePath() + QStringLiteral("/backup"));
    }
}
