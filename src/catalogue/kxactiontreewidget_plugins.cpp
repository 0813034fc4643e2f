/*
 * Turns plugin manifests into tree rows and keeps those rows in step as plugins are shown, hidden,
 * updated or uninstalled. A plugin gets a category of its own or joins the shared custom one, and
 * its rows carry the folder name and plugins root by which rowBelongsTo finds them again. Later
 * operations look for these rows first, so that a plugin is not listed twice, and leave visibility
 * to updatePluginsDisplay. Plugin code is reloaded and stopped through KXPluginManager, whose
 * instance may be null, and results are announced by signals.
 */
#include "catalogue/kxactiontreewidget.h"

#include "catalogue/kxsearchwidget.h"
#include "catalogue/pluginmarks.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginmanifestcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTreeWidgetItem>
#include <QWidgetAction>

// The rows of installed plugins: listing at start and after installation, the new marks, and
// removing, hiding, showing and rebuilding a plugin's rows.

namespace {

using Tree = KXActionTreeWidget;

// A missing Name or States reads as an empty string or array, so an incomplete action is left out
// of the list instead of giving a blank row.
bool listable(const QJsonObject &action)
{
    return ActionData(action).VisibleInActionsList && !action.value(QLatin1String("Name")).toString().isEmpty()
           && !action.value(QLatin1String("States")).toArray().isEmpty();
}

// An action runs here when it names no platform, names this one, or belongs to a plugin whose
// code is a page or a script, which run anywhere.
bool actionRunsHere(const QJsonObject &action, const QJsonObject &manifest)
{
    const QJsonArray os = action.value(QLatin1String("OS")).toArray();
    if (os.isEmpty() || os.contains(QJsonValue(QStringLiteral("linux"))))
        return true;
    // Reached only when the list names other platforms: with OS ["windows"], an action of a script
    // plugin is kept and one of a program plugin is skipped.
    const PluginManifestCheck::CodeKind kind = PluginManifestCheck::chooseCode(manifest).kind;
    return kind == PluginManifestCheck::CodeKind::WebPage || kind == PluginManifestCheck::CodeKind::Script;
}

// A program without a suffix needs the execute permission after unpacking. Only a regular file
// inside the plugin folder is touched, whatever the manifest's path says.
void makeProgramExecutable(const QJsonObject &manifest, const QString &pluginFolder)
{
    const PluginManifestCheck::CodeChoice code = PluginManifestCheck::chooseCode(manifest);
    if (code.relativePath.isEmpty() || code.kind != PluginManifestCheck::CodeKind::Program)
        return;
    const QFileInfo program(pluginFolder + QLatin1Char('/') + code.relativePath);
    // isFile() follows links, hence the separate link test. A file with any suffix is left alone:
    // "bin/tool" goes on, "bin/tool.exe" does not.
    if (!program.isFile() || program.isSymLink() || !program.suffix().isEmpty()
        || !Utilities::isPathInsideFolder(program.absoluteFilePath(), pluginFolder))
        return;
    // The execute bits are added to the present ones, so nothing is taken away; if they were all
    // set already, the file is not touched and nothing is logged.
    const QFileDevice::Permissions wanted = program.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                            | QFileDevice::ExeOther;
    if (wanted == program.permissions())
        return;
    const bool done = QFile::setPermissions(program.absoluteFilePath(), wanted);
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("给插件: "),
                                                                                QStringLiteral("Plugin program: "))
                                 + program.absoluteFilePath()
                                 + LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("赋权状态: "),
                                                                                      QStringLiteral(
                                                                                          " made executable: "))
                                 + (done ? QStringLiteral("true") : QStringLiteral("false"));
}

QString translationFileOf(const QString &pluginsRoot, const QString &folderName)
{
    return Utilities::getTranslatedFilePath(KXCoreConfiguration::getSoftwareUUID(),
                                            QDir::toNativeSeparators(pluginsRoot + QLatin1Char('/') + folderName));
}

// The translated text wins over the manifest's. An empty result means that the plugin names no
// category, which sends its rows to the shared custom one.
QString categoryTextOf(const QJsonObject &manifest, const QString &pluginsRoot, const QString &folderName)
{
    const QString translated = Utilities::getPluginOrLocalizationTranslatedText(translationFileOf(pluginsRoot,
                                                                                                  folderName),
                                                                                QStringLiteral("Category"));
    return translated.isEmpty() ? manifest.value(QLatin1String("Category")).toString() : translated;
}

// Brings two spellings of a folder to one form for comparison: "plugins//x/" and "plugins/x"
// become equal. It works on the text alone, so links are not resolved.
QString samePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

// Lists what the manager already holds, skipping entries with an empty manifest. It does not
// filter, so the rows get their real visibility from the next updatePluginsDisplay.
void KXActionTreeWidget::loadThirdPartyPlugins()
{
    KXPluginManager *manager = KXPluginManager::instance();
    if (!manager)
        return;
    const QString root = Utilities::getKexoraPluginsPath();
    for (const auto &entry : manager->getThirdPartyPluginsData()) {
        if (isPluginFolderName(entry.first) && !entry.second.isEmpty())
            loadThirdPartyPluginActions(entry.second, root, entry.first);
    }
}

// Returns whether the manifest has a listable action, which loadPlugin takes as the sign to filter
// and announce. The platform test comes later and does not change the result: if it skips every
// action, the category has no rows and the next filter pass hides it. There is no check for rows
// already present; loadPlugin makes that check before calling.
bool KXActionTreeWidget::loadThirdPartyPluginActions(const QJsonObject &manifest, const QString &pluginsRoot,
                                                     const QString &folderName)
{
    const QJsonArray actions = manifest.value(QLatin1String("Actions")).toArray();
    // The signal and the execute permission come before the listable test, so a plugin that ends
    // up with no rows still gets both.
    if (manifest.value(QLatin1String("InteractiveBackground")).toBool())
        emit sigInteractiveBackgroundPlugin(manifest, pluginsRoot, folderName);
    makeProgramExecutable(manifest, pluginsRoot + QLatin1Char('/') + folderName);

    bool anyListable = false;
    for (const QJsonValue &value : actions)
        anyListable = anyListable || listable(value.toObject());
    if (!anyListable)
        return false;

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString categoryText = categoryTextOf(manifest, pluginsRoot, folderName);
    // categoryText only decides between an own and the shared category; the name stored in
    // NameRole is this one.
    const QString categoryName = Utilities::getPluginCategory(folderName, pluginsRoot,
                                                              KXCoreConfiguration::getCategory(), edition);
    const QStringList models = storeModels(folderName);
    QTreeWidgetItem *category = nullptr;
    if (!categoryText.isEmpty()) {
        // A new item is made even if another plugin uses the same category text, so an own
        // category belongs to one plugin and can go with it on uninstall.
        category = new QTreeWidgetItem(0);
        category->setData(0, Qt::SizeHintRole, QSize(width(), 50));
        category->setData(0, IsCategoryRole, true);
        category->setData(0, IconRole,
                          QDir::toNativeSeparators(pluginsRoot + QLatin1Char('/') + folderName + QLatin1Char('/')
                                                   + manifest.value(QLatin1String("CategoryIcon")).toString()));
        category->setData(0, NameRole, categoryName);
        // The open flag of a category; a new one starts closed.
        category->setData(0, DataRole, false);
        category->setData(0, PluginFolderRole, folderName);
        category->setData(0, ModelsRole, models);
        category->setData(0, NewMarkRole, true);
        addTopLevelItem(category);
    } else {
        category = findCategory(customCategoryName());
        if (!category) {
            category = new QTreeWidgetItem(0);
            category->setData(0, Qt::SizeHintRole, QSize(width(), 50));
            category->setData(0, IsCategoryRole, true);
            category->setData(0, IconRole, QStringLiteral(":/images/CategoryIcon/customplugin.png"));
            category->setData(0, NameRole, categoryName);
            category->setData(0, DataRole, false);
            // Remains the folder of the plugin that caused the category to be made, even as others
            // join. This role alone therefore does not tell whose category it is; finishInstall
            // also compares NameRole with the custom name.
            category->setData(0, PluginFolderRole, folderName);
            // The shared category is not tied to one plugin's models; refreshPluginModels leaves
            // this list alone for the same reason.
            category->setData(0, ModelsRole, allModels);
            addTopLevelItem(category);
        }
    }

    const QString translationFile = translationFileOf(pluginsRoot, folderName);
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (!listable(action) || !actionRunsHere(action, manifest))
            continue;
        QTreeWidgetItem *row = makeActionRow(action, manifest, pluginsRoot, folderName, translationFile);
        row->setData(0, ModelsRole, models);
        // Provisional: the next updatePluginsDisplay writes this role and the hidden flag
        // together. loadPlugin runs that pass as soon as this method returns true.
        row->setData(0, FilteredRole, true);
        row->setData(0, NewMarkRole,
                     PluginMarks::markOnLoad(folderName, action.value(QLatin1String("UUID")).toString()));
        category->addChild(row);
        // setHidden has no effect on an item outside a tree, so it must follow addChild, and the
        // category must have been added before.
        row->setHidden(false);
    }
    return true;
}

// Lists and starts one plugin from its folder. It gives up without a message if the name is
// unsuitable, the folder is missing, rows exist already, there is no manager or the reload yields
// nothing. Because existing rows end it early, whoever wants the plugin listed anew must delete
// them first, as finishInstall does.
void KXActionTreeWidget::loadPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!isPluginFolderName(kxPluginName))
        return;
    const QString folder = QDir::toNativeSeparators(kxPluginPath + QLatin1Char('/') + kxPluginName);
    if (!QFileInfo(folder).isDir())
        return;
    // Rows already listed for the plugin are reused, never listed twice.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        for (int c = 0; c < topLevelItem(i)->childCount(); ++c) {
            if (rowBelongsTo(topLevelItem(i)->child(c), kxPluginName, kxPluginPath))
                return;
        }
    }
    KXPluginManager *manager = KXPluginManager::instance();
    if (!manager)
        return;
    // A copy of the plugin that still runs is stopped before the folder is read and started.
    if (manager->reloadPlugin(folder).first.isEmpty())
        return;
    // Asked for after the reload, so that the rows are built from the folder as it is now.
    const QJsonObject manifest = manager->getThirdPartyPluginData(kxPluginName);
    if (loadThirdPartyPluginActions(manifest, kxPluginPath, kxPluginName)) {
        updatePluginsDisplay(currentDevice());
        emit sigInstallPlugin(kxPluginName, kxPluginPath);
    }
}

void KXActionTreeWidget::onUpdateActionList(const QString &pluginName, const QString &pluginPath, bool isEnable)
{
    if (isEnable)
        requestShowPlugin(pluginName, pluginPath);
    else
        requestHidePlugin(pluginName, pluginPath);
}

// Both parts must match: a plugin of the same folder name under another root is a different one.
// The roots are normalised first, so a trailing slash in one of them does no harm.
bool KXActionTreeWidget::rowBelongsTo(const QTreeWidgetItem *row, const QString &folderName,
                                      const QString &pluginsRoot) const
{
    return row->data(0, PluginFolderRole).toString() == folderName
           && samePath(row->data(0, PluginsRootRole).toString()) == samePath(pluginsRoot);
}

// ---- Menu and confirmation ----------------------------------------------------------------------

void KXActionTreeWidget::showRightClickMenu(QTreeWidgetItem *item, const QPoint &globalPosition)
{
    if (!item)
        return;
    PluginData plugin = PluginData::parsePluginManifest(item->data(0, ManifestRole).toJsonObject());
    // Root and folder name are taken from the row's roles, not from the manifest; the translation
    // lookup and the uninstall signal below depend on them.
    plugin.PluginDirPath = item->data(0, PluginsRootRole).toString();
    plugin.PluginName = item->data(0, PluginFolderRole).toString();
    // Plugins with this flag get no menu and so no way to uninstall them here;
    // requestUninstallPlugin tests the same manifest key again.
    if (plugin.PrivateAPI)
        return;
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VRIHO")
        && (plugin.PluginName == QLatin1String("com.velmora.kexora.switchAudio.kxPlugin")
            || plugin.PluginName == QLatin1String("com.velmora.kexora.discord.kxPlugin")))
        return;

    QMenu menu;
    menu.setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::separator { height: 2px; } "
        "QMenu::item { color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; }"
        "QMenu::item:selected { background-color: rgb(0, 120, 255); }"
        "QMenu::item QLabel { color: rgb(120, 120, 120); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 3px; }"));
    QString displayName = Utilities::getPluginOrLocalizationTranslatedText(translationFileOf(plugin.PluginDirPath,
                                                                                             plugin.PluginName),
                                                                           QStringLiteral("Name"));
    // Without a translated name the manifest's own is shown.
    if (displayName.isEmpty())
        displayName = plugin.Name;
    auto *label = new QLabel(displayName + QLatin1Char(' ') + plugin.Version, &menu);
    auto *title = new QWidgetAction(&menu);
    title->setDefaultWidget(label);
    title->setText(label->text());
    title->setEnabled(false);
    menu.addAction(title);
    QAction *uninstall = menu.addAction(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Uninstall"), QStringLiteral("卸载...")));
    // The lambda keeps its own copy of the data, made after the root and folder name were filled
    // in.
    connect(uninstall, &QAction::triggered, this, [this, plugin] { displayConfirmationUninstallPluginWindow(plugin); });
    UiPrompts::execMenu(&menu, globalPosition);
}

// Only asks, drops the plugin's new marks and emits the signal. The rows and the folder are still
// there afterwards; taking them away is the work of requestUninstallPlugin.
void KXActionTreeWidget::displayConfirmationUninstallPluginWindow(const PluginData &pluginData)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString title = language->getTranslation(QStringLiteral("UninstallTitle"), QStringLiteral("卸载插件"));
    const QString text = language
                             ->getTranslation(QStringLiteral("UninstallInfo"), QStringLiteral("确定要卸载插件“%1”？"))
                             .arg(pluginData.Name);
    // Any answer but Ok, closing the box included, leaves marks and plugin as they are.
    if (UiPrompts::warning(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    PluginMarks::removePlugin(pluginData.PluginName);
    emit sigClickUninstallPlugin(pluginData.PluginName, pluginData.PluginDirPath);
}

// ---- Removing, hiding, showing, updating --------------------------------------------------------

void KXActionTreeWidget::requestUninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    // The name becomes part of a path that is deleted below, so an unsuitable one is turned away
    // before anything changes.
    if (!isPluginFolderName(kxPluginName))
        return;
    const QString custom = customCategoryName();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = topLevelItem(i);
        QString rowsRoot;
        int taken = 0;
        // takeChild moves the later rows up, so c advances only past rows that stay. With rows A,
        // B, C and A, B to go, A and B are both taken at index 0, then C is passed. Advancing
        // after each removal would skip B.
        for (int c = 0; c < category->childCount();) {
            QTreeWidgetItem *row = category->child(c);
            const bool builtIn = row->data(0, ManifestRole).toJsonObject().value(QLatin1String("PrivateAPI")).toBool();
            if (!builtIn && rowBelongsTo(row, kxPluginName, kxPluginPath)) {
                // Read before the row is deleted; the row's own spelling of the root is used for
                // the manager and the folder.
                rowsRoot = row->data(0, PluginsRootRole).toString();
                delete category->takeChild(c);
                ++taken;
                continue;
            }
            ++c;
        }
        // Everything below happens for the first category that held rows of the plugin. If none
        // did, the method ends without telling the manager, deleting a folder or sending a signal.
        if (taken == 0)
            continue;

        if (KXPluginManager *manager = KXPluginManager::instance()) {
            // The manager is told while the folder still exists, before the files are removed.
            manager->onUninstallPlugin(kxPluginName, rowsRoot);
            manager->forgetThirdPartyPlugin(kxPluginName);
        }
        // Only a folder inside the installed-plugins folder is ever deleted.
        const QString folder = QDir::toNativeSeparators(rowsRoot + QLatin1Char('/') + kxPluginName);
        // A failed deletion is only logged: the rows are gone by then, and the category and the
        // signals are handled as after a success.
        if (!Utilities::deleteStoredPath(folder, Utilities::getKexoraPluginsPath()))
            qWarning().noquote() << QStringLiteral("Plugin folder not removed:") << folder;
        const bool shared = category->data(0, NameRole).toString() == custom;
        // An own category goes with its plugin, the shared one only when empty: with rows of two
        // plugins in it, removing one leaves it standing. After this the pointer is dead and the
        // indexes have moved, which is why the method returns instead of continuing the loop.
        if (!shared || category->childCount() == 0)
            delete takeTopLevelItem(indexOfTopLevelItem(category));
        emit sigUpdateKexoraStoreDownloadedData(QStringLiteral("plugins"), kxPluginName);
        emit sigUninstallPlugin(kxPluginName, kxPluginPath, true);
        return;
    }
}

// Writes the models now given by storeModels to the plugin's rows and returns the category holding
// them, or null. With needQualifyingRow set, a category whose rows all fail rowQualifies is
// updated too, but the search moves on to the next one.
QTreeWidgetItem *KXActionTreeWidget::refreshPluginModels(const QString &folderName, const QString &pluginsRoot,
                                                         bool needQualifyingRow)
{
    const QStringList models = storeModels(folderName);
    const QString custom = customCategoryName();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = topLevelItem(i);
        bool found = false;
        for (int c = 0; c < category->childCount(); ++c) {
            QTreeWidgetItem *row = category->child(c);
            if (!rowBelongsTo(row, folderName, pluginsRoot))
                continue;
            row->setData(0, ModelsRole, models);
            // No early exit once a row is found, since the remaining rows of the category need the
            // new models as well.
            found = found || !needQualifyingRow || rowQualifies(row);
        }
        if (found) {
            if (category->data(0, NameRole).toString() != custom)
                category->setData(0, ModelsRole, models);
            return category;
        }
    }
    return nullptr;
}

// Hiding deletes nothing: the rows get their models afresh and the filter decides from them. The
// false in the signal tells this apart from a real removal, where requestUninstallPlugin sends
// true.
void KXActionTreeWidget::requestHidePlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (isPluginFolderName(kxPluginName))
        refreshPluginModels(kxPluginName, kxPluginPath, false);
    updatePluginsDisplay(currentDevice());
    emit sigUninstallPlugin(kxPluginName, kxPluginPath, false);
}

void KXActionTreeWidget::requestShowPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    // A plugin whose rows exist is never listed a second time, whether or not they fit the tab.
    if (isPluginFolderName(kxPluginName) && !refreshPluginModels(kxPluginName, kxPluginPath, false)) {
        // loadPlugin filters and emits sigInstallPlugin itself, hence the return; going on would
        // announce the plugin twice.
        loadPlugin(kxPluginName, kxPluginPath);
        applyStoredActionState();
        return;
    }
    updatePluginsDisplay(currentDevice());
    emit sigInstallPlugin(kxPluginName, kxPluginPath);
    applyStoredActionState();
}

void KXActionTreeWidget::requestUpdatePlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    // For a name that is not a plugin folder there are no rows to rebuild, so the list is only
    // filtered again and the update announced.
    if (!isPluginFolderName(kxPluginName)) {
        updatePluginsDisplay(currentDevice());
        emit sigInstallPlugin(kxPluginName, kxPluginPath);
        return;
    }
    QTreeWidgetItem *category = refreshPluginModels(kxPluginName, kxPluginPath, false);
    // No rows yet, so the update is handled as a first load, which sends its own signal.
    if (!category) {
        loadPlugin(kxPluginName, kxPluginPath);
        return;
    }
    KXPluginManager *manager = KXPluginManager::instance();
    if (!manager)
        return;
    // The manager stops the old code, reads the updated folder afresh and starts it again.
    const QString folder = QDir::toNativeSeparators(kxPluginPath + QLatin1Char('/') + kxPluginName);
    manager->reloadPlugin(folder);
    const QJsonObject manifest = manager->getThirdPartyPluginData(kxPluginName);
    const QJsonArray actions = manifest.value(QLatin1String("Actions")).toArray();
    bool anyListable = false;
    for (const QJsonValue &value : actions)
        anyListable = anyListable || listable(value.toObject());
    // If the updated manifest lists nothing, the old rows stay and no signal is sent, although the
    // manager was already asked to reload the plugin.
    if (!anyListable)
        return;

    const QString categoryText = categoryTextOf(manifest, kxPluginPath, kxPluginName);
    if (!categoryText.isEmpty()) {
        // The category item is changed in place, not rebuilt, so it keeps its position in the list
        // and its open or closed state.
        category->setData(0, IconRole,
                          QDir::toNativeSeparators(kxPluginPath + QLatin1Char('/') + kxPluginName + QLatin1Char('/')
                                                   + manifest.value(QLatin1String("CategoryIcon")).toString()));
        category->setData(0, NameRole,
                          Utilities::getPluginCategory(kxPluginName, kxPluginPath, KXCoreConfiguration::getCategory(),
                                                       KXCoreConfiguration::getSoftwareUUID()));
    }
    // Only this plugin's rows go: other plugins may share the category.
    for (int c = 0; c < category->childCount();) {
        if (rowBelongsTo(category->child(c), kxPluginName, kxPluginPath))
            delete category->takeChild(c);
        else
            ++c;
    }
    const QStringList models = storeModels(kxPluginName);
    const QString translationFile = translationFileOf(kxPluginPath, kxPluginName);
    // Rows are built anew from the manifest because an update may add, rename or drop actions.
    // They are appended, so in a shared category they come after the rows of other plugins.
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (!listable(action))
            continue;
        QTreeWidgetItem *row = makeActionRow(action, manifest, kxPluginPath, kxPluginName, translationFile);
        row->setData(0, ModelsRole, models);
        category->addChild(row);
        row->setHidden(false);
    }
    // The new rows were just shown unconditionally, so this pass has to follow to apply model,
    // controller tab, search text and editing mode to them.
    updatePluginsDisplay(currentDevice());
    emit sigInstallPlugin(kxPluginName, kxPluginPath);
}
