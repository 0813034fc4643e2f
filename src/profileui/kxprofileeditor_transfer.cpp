/*
 * Turns the user's import and export choices into calls on the profile store, which does the
 * packing and later reports how each export ended. User exports go through exportForUser(), which
 * notes the target path in m_exporting; exportFinished() takes it out again and gives one message
 * when the list has run empty. Sharing calls the store directly with a scrubbed copy and waits for
 * the finished signal itself, so its package stays out of that count.
 */
#include "profileui/kxprofileeditor.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxprofilelistwidget.h"
#include "profileui/profilescrubber.h"
#include "profileui/scenecontentservice.h"
#include "profileui/sceneuploaddialog.h"
#include "common/utilities_files.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QTemporaryDir>

#include <memory>

// Importing packages into the profile store and exporting profiles as packages. The store packs
// and unpacks (safely, off the GUI thread) and reports the outcome; the page chooses files and
// folders, names the packages and asks before replacing one.

namespace {

// The fallback texts hold Chinese characters in the source's UTF-8, so they must not be read as
// Latin-1 like the keys.
QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

bool isSkegrov()
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("SKEGROV_DECK");
}

} // namespace

QString KXProfileEditor::exportSuffix()
{
    return isSkegrov() ? QStringLiteral(".skegrovdeckProfile") : QStringLiteral(".KXProfile");
}

QString KXProfileEditor::packageFileName(const QString &profileName)
{
    QString name;
    for (const QChar c : profileName) {
        const bool refused = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
                             || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"')
                             || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|')
                             || c.unicode() < 0x20;
        name.append(refused ? QLatin1Char('_') : c);
    }
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Scene") : name;
}

// The import menu's dialog (menuForm true) offers one more suffix than the plain import. The
// software name is put in front after arg() has run, so a "%1" inside it would stay plain text.
QString KXProfileEditor::importFilter(bool menuForm) const
{
    const QString scene = translated("Scene", "场景");
    QString pattern;
    if (isSkegrov())
        pattern = QStringLiteral(" %1 (*.skegrovdeckProfile)");
    else if (menuForm)
        pattern = QStringLiteral(" %1 (*.kexoraProfile *.KXProfile *.takivProfile)");
    else
        pattern = QStringLiteral(" %1 (*.kexoraProfile *.KXProfile)");
    return KXCoreConfiguration::getSoftwareName() + pattern.arg(scene);
}

QString KXProfileEditor::exportFilter() const
{
    const QString pattern = isSkegrov() ? QStringLiteral(" %1 (*.skegrovdeckProfile)")
                                        : QStringLiteral(" %1 (*.KXProfile)");
    return KXCoreConfiguration::getSoftwareName() + pattern.arg(translated("Scene", "场景"));
}

// The position of the chosen entry is the command, so the order in which the menu is filled must
// match these cases. With no entry chosen the index is -1 and nothing happens.
void KXProfileEditor::onImportProfileComboBox(const QString &profileName)
{
    Q_UNUSED(profileName);
    switch (importComboBox->currentIndex()) {
    case 0: importFolder(); break;
    case 1: importFiles(); break;
    default: break;
    }
}

// Takes the files directly in the folder, whatever their suffix, and does not enter subfolders.
// Each file is an import of its own.
void KXProfileEditor::importFolder()
{
    const QString folder = UiPrompts::getExistingDirectory(nullptr, translated("ImportScene", "导入场景"), QString());
    // An empty path must stop here, because QDir would take it for the working directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.filePath().isEmpty())
            continue;
        Utilities::saveOpenFilePath(entry.absolutePath());
        KXProfileManager::instance()->importProfile(entry.filePath());
    }
}

void KXProfileEditor::importFiles()
{
    const QStringList files = UiPrompts::getOpenFileNames(nullptr, translated("ImportScene", "导入场景"),
                                                          Utilities::getOpenFilePath(), importFilter(true));
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        Utilities::saveOpenFilePath(QFileInfo(file).absolutePath());
        KXProfileManager::instance()->importProfile(file);
    }
}

// Despite its name the argument is the path of a package. When it is given, no dialog opens.
void KXProfileEditor::onImportProfile(const QString &profileName)
{
    QString path = profileName;
    if (path.isEmpty())
        path = UiPrompts::getOpenFileName(nullptr, translated("ImportScene", "导入场景"), Utilities::getOpenFilePath(),
                                          importFilter(false));
    if (path.isEmpty())
        return;
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
    KXProfileManager::instance()->importProfile(path);
}

// Entry 1 goes by the selected rows and entry 2 by the current row; with several rows selected
// these are not the same.
void KXProfileEditor::onExportProfileComboBox()
{
    switch (exportComboBox->currentIndex()) {
    case 0: exportAll(); break;
    case 1: exportSelected(); break;
    case 2: shareSelectedScene(); break;
    default: break;
    }
}

void KXProfileEditor::onExportProfile()
{
    QListWidgetItem *current = profileListWidget->currentItem();
    // A row without an entry in profileItems would otherwise be exported as an empty
    // ProfileInformation.
    if (!current || !profileItems.contains(current))
        return;
    exportWithDialog(profileItems.value(current));
}

void KXProfileEditor::exportWithDialog(const ProfileInformation &profile)
{
    const QString proposed = Utilities::getSaveFilePath() + packageFileName(profile.name) + exportSuffix();
    const QString target = UiPrompts::getSaveFileName(nullptr, translated("ExportScene", "导出场景"), proposed,
                                                      exportFilter());
    if (target.isEmpty())
        return;
    Utilities::saveSaveFilePath(QFileInfo(target).absolutePath());
    exportForUser(profile.kxProfilePath, target);
}

void KXProfileEditor::exportIntoFolder(const ProfileInformation &profile, const QString &folder, QStringList *usedNames)
{
    // Two profiles of one name in one run get two files: "Name", then "Name (2)".
    const QString base = packageFileName(profile.name);
    QString fileName = base + exportSuffix();
    // The names taken in this run decide the number, not the files on disk. A third "Name" finds
    // both "Name" and "Name (2)" taken and becomes "Name (3)".
    for (int n = 2; usedNames->contains(fileName); ++n)
        fileName = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(exportSuffix());
    // The name is taken before the question below. After a No, a later profile of the same name
    // gets the next number instead of asking about the same file again.
    usedNames->append(fileName);
    const QString target = QDir(folder).filePath(fileName);

    // The setting is read for each file, so one "yes to all" also covers the rows still to come in
    // this run.
    if (QFile::exists(target) && !Utilities::getOverwriteFilePromptDialogFlag()) {
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.title = KXCoreConfiguration::getSoftwareName();
        request.text = fileName + QLatin1Char(' ') + translated("ReplaceFilePrompt", "已存在。 \n要替换吗？");
        request.buttons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No;
        // "Don't ask again" goes with the replacing answer only, so a No never turns into
        // silent replacing later.
        const QMessageBox::StandardButton answer = UiPrompts::message(request, {{int(QMessageBox::YesToAll),
                                                                                 translated("AskNoMore", "不再询问")}});
        // A plain Yes falls through to the export. Any other answer skips this profile alone; the
        // caller's loop goes on with the next.
        if (answer == QMessageBox::YesToAll)
            Utilities::setOverwriteFilePromptDialogFlag(true);
        else if (answer != QMessageBox::Yes)
            return;
    }
    Utilities::saveSaveFilePath(QFileInfo(target).absolutePath());
    exportForUser(profile.kxProfilePath, target);
}

void KXProfileEditor::exportForUser(const QString &profilePath, const QString &target)
{
    // The target is noted before the store is called, so exportFinished() finds it however soon
    // the export ends. The path is the key, so it must come back exactly as it was passed here.
    m_exporting.append(target);
    KXProfileManager::instance()->exportProfile(profilePath, target);
}

// Runs once for each finished export, in whatever order they end. With three exports of which one
// fails, the failure is reported at once, m_exporting shrinks from 3 to 0, and the closing message
// counts the 2 in m_exported.
void KXProfileEditor::exportFinished(bool ok, const QString &target)
{
    // An export the store could not finish is said; a silent failure would look like success.
    if (!ok)
        UiPrompts::warning(nullptr, translated("Warning", "警告"),
                           translated("ExportSceneFailed", "场景导出失败：%1").arg(QDir::toNativeSeparators(target)));
    // A package made for sharing is no export of the user's.
    if (!m_exporting.removeOne(target))
        return;
    if (ok)
        m_exported.append(target);
    // If all exports of a run failed, m_exported is empty and no closing message follows the
    // warnings.
    if (!m_exporting.isEmpty() || m_exported.isEmpty())
        return;
    // An import shows the new scene; an export shows nothing, so it is said where the files went.
    const QString text =
        m_exported.size() == 1
            ? translated("ExportSceneDone", "场景已导出为“%1”。").arg(QDir::toNativeSeparators(m_exported.first()))
            : translated("ExportScenesDone", "%1 个场景已导出到“%2”。")
                  .arg(m_exported.size())
                  .arg(QDir::toNativeSeparators(QFileInfo(m_exported.first()).absolutePath()));
    // Emptied after the text is built but before the message opens: an export that finishes while
    // the message is on screen must start a new count, not add to the old one.
    m_exported.clear();
    UiPrompts::information(nullptr, translated("Tips", "提示"), text);
}

void KXProfileEditor::exportAll()
{
    const QString folder = UiPrompts::getExistingDirectory(nullptr, translated("ExportScene", "导出场景"), QString());
    if (folder.isEmpty())
        return;
    QStringList used;
    for (int row = 0; row < profileListWidget->count(); ++row)
        exportIntoFolder(profileItems.value(profileListWidget->item(row)), folder, &used);
}

void KXProfileEditor::exportSelected()
{
    const QList<QListWidgetItem *> rows = profileListWidget->selectedItems();
    // A single row gets a save dialog, where the user can choose the file name. Several rows share
    // one folder and get their names from exportIntoFolder().
    if (rows.size() == 1) {
        exportWithDialog(profileItems.value(rows.first()));
        return;
    }
    if (rows.isEmpty())
        return;
    const QString folder = UiPrompts::getExistingDirectory(nullptr, translated("ExportScene", "导出场景"), QString());
    if (folder.isEmpty())
        return;
    QStringList used;
    for (QListWidgetItem *row : rows)
        exportIntoFolder(profileItems.value(row), folder, &used);
}

void KXProfileEditor::shareSelectedScene()
{
    QListWidgetItem *current = profileListWidget->currentItem();
    if (!current || !profileItems.contains(current))
        return;
    const SceneContentService &service = KXServices::get<SceneContentService>();
    if (!service.isSignedIn()) {
        UiPrompts::warning(nullptr, translated("Warning", "警告"), translated("PleaseLogin", "请登入"));
        return;
    }
    if (!service.isConfigured()) {
        UiPrompts::warning(nullptr, translated("Warning", "警告"),
                           KXServiceAddress::notSetUpText(
                               translated("ContentServiceNotConfigured", "内容服务未配置：无法发布场景。")));
        return;
    }
    // Held by value, because the question and the scene switch below may change the list and its
    // rows before the profile is copied.
    const ProfileInformation profile = profileItems.value(current);
    if (profile.kxProfileName != KXProfileManager::instance()->getCurrentMainKXProfileName()) {
        if (UiPrompts::information(nullptr, translated("Tips", "提示"),
                                   translated("SceneTips1", "是否将场景切换至选中场景，以继续分享"),
                                   QMessageBox::Yes | QMessageBox::Cancel)
            != QMessageBox::Yes)
            return;
        emit sigSwitchProfile(profile.deviceUUID, profile.kxProfileName, profile.deviceSerialNumber);
    }

    // The folder is deleted with its last holder. It is shared because the packing ends after this
    // method has returned.
    auto temporary = std::make_shared<QTemporaryDir>();
    if (!temporary->isValid()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建临时目录:"), QStringLiteral("Could not create a temporary folder:"))
                              << temporary->errorString();
        return;
    }
    // What goes public is a copy without secrets and without this machine's paths.
    const QString copy = temporary->filePath(QStringLiteral("scene/") + profile.kxProfileName);
    // The scrubbing works on the copy, so the user's own profile keeps its contents. It runs only
    // when the copying succeeded, and a failure of either step stops here, before anything is
    // packed.
    if (!Utilities::copyDirectoryFiles(profile.kxProfilePath, copy, true) || !ProfileScrubber::scrubFolder(copy)) {
        UiPrompts::warning(nullptr, translated("Warning", "警告"),
                           translated("ExportSceneFailed", "场景导出失败：%1").arg(profile.name));
        return;
    }
    const QString fileName = packageFileName(profile.name) + exportSuffix();
    const QString package = temporary->filePath(fileName);
    // The dialog opens on the complete package only.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(KXProfileManager::instance(), &KXProfileManager::sigExportProfileFinished, this,
                          [connection, temporary, package, fileName](bool ok, const QString &target) {
                              // The signal comes for other exports too; the package path tells
                              // this one apart.
                              if (target != package)
                                  return;
                              // Disconnecting on success and failure alike also releases the
                              // lambda's hold on the temporary folder.
                              QObject::disconnect(*connection);
                              if (!ok)
                                  return;
                              auto *dialog = new SceneUploadDialog(nullptr);
                              dialog->setAttribute(Qt::WA_DeleteOnClose);
                              dialog->setObjectName(QStringLiteral("sceneUploadDialog"));
                              dialog->setSceneName(fileName);
                              dialog->setSceneAllName(package);
                              // The package lives as long as the dialog.
                              QObject::connect(dialog, &QObject::destroyed, [temporary] {});
                              // open() returns at once, so the lambda is over while the dialog is
                              // still on screen.
                              dialog->open();
                          });
    // Called after the connection is made, so the end of the export cannot be missed. It does not
    // go through exportForUser(), so exportFinished() gives no success message for the package.
    KXProfileManager::instance()->exportProfile(copy, package);
}
