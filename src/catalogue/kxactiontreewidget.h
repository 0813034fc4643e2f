#pragma once

#include "catalogue/kxsearchwidget.h"
#include "common/packagegate.h"
#include "profile/actiondata.h"
#include "profile/plugindata.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <memory>

class KXActionCanvasLabel;
class KXActionCanvasWidget;
class KXActionTreeWidgetItemDelegate;
class QTemporaryDir;
class QTreeWidgetItem;
class ZipManager;

// The action list: a one-column tree in the window's side column. Top-level rows are categories,
// their children the actions of the built-in and the installed plugins, which the user drags
// onto cells or double-clicks. Every row keeps its data in column 0 under the roles below; rows
// are hidden and shown by the filter, never removed by it.
class KXActionTreeWidget : public QTreeWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("cell/kxactioncanvaslabel.h")
public:
    // Data roles of every row (column 0).
    enum Role {
        IsCategoryRole = 256,   // bool: a category row
        IconRole = 257,         // icon path: a compiled-in category picture or a file in the plugin folder
        NameRole = 258,         // display name
        DataRole = 259,         // category: expanded flag; action: its manifest action object
        ManifestRole = 260,     // action: the whole plugin manifest
        PluginsRootRole = 261,  // action: the folder holding the plugin folder
        PluginFolderRole = 262, // the plugin folder name ("...kxPlugin")
        ModelsRole = 263,       // QStringList: the model keys the row is offered on
        NewMarkRole = 264,      // installed plugin rows: new actions not yet seen
        FilteredRole = 265,     // bool: hidden by the filter
    };

    using ActionStateMap = QMap<QString, QMap<QString, int>>;

    KXActionTreeWidget(QWidget *parent, KXSearchWidget *searchWidget);
    ~KXActionTreeWidget() override;

    // ---- Rows ---------------------------------------------------------------------------------
    // The ten built-in categories with their actions; later calls do nothing.
    void loadPrivatePlugins();
    bool loadPrivatePluginActions(QTreeWidgetItem *categoryItem, QHash<QString, QJsonObject> &manifests,
                                  const QString &pluginsFolder, const QString &pluginFolderName);
    // Rows of every installed plugin the plugin manager lists.
    void loadThirdPartyPlugins();
    // One plugin's category and action rows; true when at least one action qualified.
    bool loadThirdPartyPluginActions(const QJsonObject &manifest, const QString &pluginsRoot,
                                     const QString &folderName);
    // Display names of every action of a plugin (argument: the plugin folder name).
    QStringList GetNameFromUUID(const QString &pluginFolderName);
    // The default hidden-action state: plugin folder -> action UUIDs, category -> plugin folders.
    ActionStateMap traverseAllItemsNonRecursive();
    // The default state with the current device's stored marks laid over it, then applied.
    bool applyStoredActionState();
    static bool FindKeyForJson(const QString &key, const QJsonObject &object);

    // ---- Filter ---------------------------------------------------------------------------------
    void updatePluginsDisplay(const QString &modelKey);
    void onMulticationsSetup(KXActionCanvasLabel *cell);
    void onKnobOperatingGroupActionSetup();
    void onNormalSetup();

    // ---- Packages -------------------------------------------------------------------------------
    // Installs a plugin package (zip or 7z) after the user agreed: unpacks it safely into a fresh
    // folder, replaces an older installed copy only once the new one is complete, and lists the
    // plugin. True when unpacking started; the outcome is reported by sigPackageInstalled or
    // sigPackageRefused (with a message the user has seen).
    // `agreed`: the plugin the user already agreed to install (by an address's question), which
    // is then not asked about again.
    bool importThirdPartyPlugins(QString packagePath, const PackageGate::PluginFacts &agreed = {});
    static bool isPluginPackageName(const QString &path);

    // ---- Menus and placement --------------------------------------------------------------------
    void showRightClickMenu(QTreeWidgetItem *item, const QPoint &globalPosition);
    // Where double-clicked actions go; the window sets it.
    void setCanvas(KXActionCanvasWidget *canvas);

    // The row kind helpers other parts and tests use.
    static bool isPluginFolderName(const QString &name);
    QTreeWidgetItem *findCategory(const QString &displayName) const;
    QString customCategoryName() const;
    KXSearchNotice *searchWarningLabel() const { return searchWarning; }

    // Members the row painter and the search bar share (see the painter).
    QString clickedCategoryName;
    QPoint pressPosition;
    ActionStateMap actionStateMap;
    KXSearchWidget *searchWidget = nullptr;
    QString searchText;
    QString currentController;

    const QStringList &allModelList() const { return allModels; }
    bool isMultiActionMode() const { return multiActionMode; }

signals:
    void sigUpdateKexoraStoreDownloadedData(const QString &module, const QString &pluginName);
    void sigInstallPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void sigClickUninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void sigUninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath, bool deleteKey = true);
    void sigUpdateMyself();
    // A double-clicked action, with a fresh action id, to be placed on the current page.
    void actionActivated(const ActionData &actionData);
    // A double-clicked action was placed on this cell of the current page.
    void sigActionPlaced(KXActionCanvasLabel *cell);
    // A double-clicked action while a multi-action editor is open: the editor's next step.
    void stepActivated(const PluginData &pluginData, const ActionData &actionData);
    // A plugin whose manifest asks for interactive backgrounds was listed.
    void sigInteractiveBackgroundPlugin(const QJsonObject &manifest, const QString &pluginsRoot,
                                        const QString &folderName);
    // Outcome of a package installation; an empty message when the user declined.
    void sigPackageInstalled(const QString &kxPluginName, const QString &kxPluginPath);
    void sigPackageRefused(const QString &packagePath, const QString &message);
    // The current device view is to be drawn and sent again.
    void sigDisplayChanged();

public slots:
    void onUpdateMyself();
    QJsonArray setCurrentController(const QString &controller);
    void onCancelSearch();
    void onSearchContentChanged(const QString &searchContent);
    void loadPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void requestUninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void requestShowPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void requestHidePlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void requestUpdatePlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void onUpdateActionList(const QString &pluginName, const QString &pluginPath, bool isEnable);
    // Places the action on the first free fitting cell of the current page.
    void AddAction(ActionData actionData);
    // Asks, then removes the plugin's marks and emits sigClickUninstallPlugin.
    Q_INVOKABLE void displayConfirmationUninstallPluginWindow(const PluginData &pluginData);

public:
    // Whether an action fits a place of the controller (a tab of the list, a cell): its
    // Controllers name it, or it names none and the place is a key. The list's tabs and the
    // placement of a double click both ask this.
    static bool fitsController(const ActionData &action, const QString &controller);
    // Where a double-clicked action goes from the tab: the places the tab stands for. The key tab
    // stands for a shown touch strip too, for the strip's own kinds (the system functions a tap
    // runs); knob kinds of that category stay on knobs, since the strip has nothing to turn.
    enum class Place { Cells, TouchStrip };
    Place placeFor(const ActionData &action, const QString &tab) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct InstallJob;
    enum class Placement { Placed, Refused, NoFreeCell };
    // The first free cell of the controller's kind that fits the action, on the current page.
    Placement placeOnFreeCell(const ActionData &actionData, const QString &controller);
    // A touch strip shown in strip mode takes its own kinds of action as a new item; false when
    // the strip is not shown or refuses the action.
    bool placeOnTouchStrip(const ActionData &actionData);
    // Tells the user that the page has no free place of that kind.
    void tellNoFreePlace(const QString &controller);

    void addBuiltInCategory(const QString &iconResource, const QString &name, const QStringList &models,
                            const QStringList &pluginFolders, QHash<QString, QJsonObject> &manifests,
                            const QString &pluginsRoot);
    QTreeWidgetItem *makeActionRow(const QJsonObject &action, const QJsonObject &manifest, const QString &pluginsRoot,
                                   const QString &folderName, const QString &translationFile) const;
    bool rowBelongsTo(const QTreeWidgetItem *row, const QString &folderName, const QString &pluginsRoot) const;
    bool rowQualifies(const QTreeWidgetItem *row) const;
    // Opens a category a search finds rows in.
    void openForSearch(QTreeWidgetItem *category);
    // The first category holding a row of the plugin, after refreshing the model lists of its rows.
    QTreeWidgetItem *refreshPluginModels(const QString &folderName, const QString &pluginsRoot, bool needQualifyingRow);
    QStringList storeModels(const QString &folderName) const;
    // The models that ship default profiles of their own.
    static QStringList modelsWithDefaultProfiles();
    void finishInstall(InstallJob *job, const QString &unpackedFolder);
    void refuseInstall(InstallJob *job, const PackageGate::Refusal &refusal);
    void startDrag();
    void resetPress();
    QString currentDevice() const;
    QString builtInPluginsRoot() const;

    QStringList allModels;
    bool builtInCategoriesLoaded = false;
    QTreeWidgetItem *soundboardCategory = nullptr;
    bool dragArmed = false;
    QPoint dragStartPosition;
    QPersistentModelIndex pressedItem;
    QRect pressedItemRect;
    bool multiActionMode = false;
    QString multiActionController;
    KXActionTreeWidgetItemDelegate *itemDelegate = nullptr;
    KXSearchNotice *searchWarning = nullptr;
    // Each category's open state and the list's scroll place when a search began.
    QHash<QString, bool> openBeforeSearch;
    int scrolledBeforeSearch = 0;
    QPointer<KXActionCanvasWidget> canvas;
    QList<InstallJob *> installJobs;
};
