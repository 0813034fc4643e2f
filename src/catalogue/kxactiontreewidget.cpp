/*
 * Fills a one-column tree with category rows and, below them, action rows, whose data roles carry
 * the name, icon, manifest and models. The constructor sets the look and the delegate, then loads
 * the built-in and the third-party plugins. For built-in ones the path runs from
 * loadPrivatePlugins through addBuiltInCategory and loadPrivatePluginActions to makeActionRow,
 * with manifests taken from the plugin manager. Separately, traverseAllItemsNonRecursive builds a
 * state map with every value 0, and applyStoredActionState lays the current device's stored values
 * over it.
 */
#include "catalogue/kxactiontreewidget.h"

#include "catalogue/kxactiontreewidgetitemdelegate.h"
#include "catalogue/kxsearchwidget.h"
#include "common/actionkindnames.h"
#include "common/actionkinds.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/cataloguemodels.h"
#include "devicemodel/cataloguemodels_tables.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

const QString builtInPrefix = QStringLiteral("com.brenwick.kexora.");

// The result serves both as the folder's name on disk and as the key into the manager's manifests,
// so both must keep the same spelling.
QString builtInFolder(const QString &shortName)
{
    return builtInPrefix + shortName + QStringLiteral(".kxPlugin");
}

QString styleSheetOf(const QString &resource)
{
    QFile file(resource);
    // A resource that cannot be opened gives an empty sheet, and the widget then simply has no
    // style sheet of its own.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// pressedItemRect starts with a negative width and height, which makes it an invalid rectangle
// until something sets it. The parent, when given, owns the widget.
KXActionTreeWidget::KXActionTreeWidget(QWidget *parent, KXSearchWidget *searchWidget)
    : QTreeWidget(parent)
    , searchWidget(searchWidget)
    , pressedItemRect(0, 0, -1, -1)
{
    qRegisterMetaType<PluginData>("PluginData");
    qRegisterMetaType<ActionData>("ActionData");
    // The slot runs in the widget's own thread even when the signal is emitted from another one,
    // so a repaint can be asked for from anywhere.
    connect(this, &KXActionTreeWidget::sigUpdateMyself, this, &KXActionTreeWidget::onUpdateMyself);

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    QString sheet = QStringLiteral(":/qss/ActionTreeWidget.qss");
    // These defaults serve the editions not named below; a branch replaces only what differs, so
    // the first one keeps the default action color.
    QColor categoryColor(45, 45, 45);
    QColor actionColor(35, 35, 35);
    if (edition == QLatin1String("SKEGROV_DECK")) {
        sheet = QStringLiteral(":/qss/ActionTreeWidget_SKEGROV_DECK.qss");
        categoryColor = QColor(50, 51, 56);
    } else if (edition == QLatin1String("Kvotot")) {
        sheet = QStringLiteral(":/qss/ActionTreeWidget_Kvotot.qss");
        categoryColor = QColor(44, 3, 50);
        actionColor = QColor(112, 41, 121);
    }
    setStyleSheet(styleSheetOf(sheet));

    // The width must be fixed before any row is made, because rows copy width() into their size
    // hints while loading.
    setFixedWidth(260);
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no indentation, action rows start at the same left edge as their category.
    setIndentation(0);

    itemDelegate = new KXActionTreeWidgetItemDelegate(categoryColor, actionColor, this, searchWidget);
    setItemDelegate(itemDelegate);

    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Without mouse tracking, itemEntered would come only while a button is held down.
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    // The whole viewport is redrawn 20 ms later, so the row just left is painted again as well.
    // With this as the timer's context, a pending call is dropped when the widget goes.
    connect(this, &QTreeWidget::itemEntered, this,
            [this] { QTimer::singleShot(20, this, [this] { viewport()->update(); }); });

    // The search widget and its toggle may each be missing, and the tree then loads without them.
    if (searchWidget && searchWidget->toggle)
        searchWidget->toggle->setCatalogue(this);
    // Has to be filled before the loading starts, since loadPrivatePlugins hands this list to
    // several categories.
    allModels = CatalogueModels::allModels();
    loadPrivatePlugins();
    loadThirdPartyPlugins();
}


void KXActionTreeWidget::onUpdateMyself()
{
    update();
    // The rows are painted on the viewport, a widget of its own, so updating the frame alone would
    // not redraw them.
    viewport()->update();
}

// The same test filters the third-party entries in traverseAllItemsNonRecursive and
// GetNameFromUUID, so the state map and the name list skip the same folders.
bool KXActionTreeWidget::isPluginFolderName(const QString &name)
{
    return PackageGate::isPluginFolderName(name);
}

bool KXActionTreeWidget::FindKeyForJson(const QString &key, const QJsonObject &object)
{
    // A key whose value is null counts as found too.
    return object.contains(key);
}

QString KXActionTreeWidget::customCategoryName() const
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
}

// Compares the name as shown, which may be translated, so the caller has to pass it in the same
// language. The first match wins; nullptr means there is none.
QTreeWidgetItem *KXActionTreeWidget::findCategory(const QString &displayName) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->data(0, NameRole).toString() == displayName)
            return topLevelItem(i);
    }
    return nullptr;
}

QString KXActionTreeWidget::currentDevice() const
{
    return Utilities::getCurrentDevice();
}

QStringList KXActionTreeWidget::modelsWithDefaultProfiles()
{
    // The shipped default profiles lie in one folder per model, named by its model key.
    const QDir root(KXBundle::resourcesPath() + QStringLiteral("/defaultData/defaultProfiles"));
    // A missing folder gives an empty list, and the default profile kinds then gain no models from
    // it.
    return root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString KXActionTreeWidget::builtInPluginsRoot() const
{
    KXPluginManager *manager = KXPluginManager::instance();
    QString root = manager ? manager->getPrivatePluginsPath() : QString();
    // Callers add their own slash before a folder name, so trailing ones are cut: "/p/plugins//"
    // becomes "/p/plugins". The size check keeps a bare "/" whole.
    while (root.size() > 1 && (root.endsWith(QLatin1Char('/')) || root.endsWith(QDir::separator())))
        root.chop(1);
    return QDir::toNativeSeparators(root);
}

QStringList KXActionTreeWidget::storeModels(const QString &folderName) const
{
    KXPluginManager *manager = KXPluginManager::instance();
    // Without a manager the result looks the same as a plugin the store records for no model.
    return manager ? manager->getStoreDeviceArray(folderName) : QStringList();
}

// ---- Built-in categories -----------------------------------------------------------------------

void KXActionTreeWidget::addBuiltInCategory(const QString &iconResource, const QString &name, const QStringList &models,
                                            const QStringList &pluginFolders, QHash<QString, QJsonObject> &manifests,
                                            const QString &pluginsRoot)
{
    // The 0 is the item's type, not a parent; the row joins the tree, which then owns it, through
    // addTopLevelItem.
    auto *category = new QTreeWidgetItem(0);
    category->setData(0, Qt::SizeHintRole, QSize(width(), 50));
    category->setData(0, IsCategoryRole, true);
    category->setData(0, IconRole, iconResource);
    category->setData(0, NameRole, name);
    // Holds false where an action row holds its JSON object.
    category->setData(0, DataRole, false);
    category->setData(0, ModelsRole, models);
    addTopLevelItem(category);
    // The results are not looked at: a category whose folders give no rows stays in the tree,
    // empty.
    for (const QString &folder : pluginFolders)
        loadPrivatePluginActions(category, manifests, pluginsRoot, folder);
    // Recognized by its folder and not by its name, because the name depends on the language.
    if (pluginFolders.contains(builtInFolder(QStringLiteral("soundboard"))))
        soundboardCategory = category;
}

void KXActionTreeWidget::loadPrivatePlugins()
{
    if (builtInCategoriesLoaded)
        return;
    // Set before the work begins, so a second call returns at once and cannot add every category
    // twice.
    builtInCategoriesLoaded = true;

    using namespace CatalogueModels;
    const QString root = builtInPluginsRoot();
    KXPluginManager *manager = KXPluginManager::instance();
    // Without a manager this stays empty, and the categories are still added but get no action
    // rows.
    QHash<QString, QJsonObject> manifests = manager ? manager->getPrivatePluginsData() : QHash<QString, QJsonObject>();
    const QString editionCategory = KXCoreConfiguration::getCategory();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    LanguageUtilities *language = LanguageUtilities::instance();
    const auto categoryName = [&](const QString &shortName) {
        return Utilities::getPluginCategory(builtInFolder(shortName), root, editionCategory, edition);
    };
    // The order of the short names is the order of the rows, since each folder's actions are
    // appended in turn.
    const auto folders = [](std::initializer_list<const char *> shortNames) {
        QStringList list;
        for (const char *shortName : shortNames)
            list.append(builtInFolder(QString::fromLatin1(shortName)));
        return list;
    };
    const QStringList keysAndKnobs = xustor338Models() + tonfov62DModels() + krezek7Models();

    QStringList first = folders({"profile.openchild", "profile.rotate", "page"});
    if (edition != QLatin1String("SKEGROV_DECK"))
        first.append(builtInFolder(QStringLiteral("device.brightness")));
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/kexora.png"),
                       edition == QLatin1String("ZETOLXostol") ? QStringLiteral("Kexora") : editionCategory, allModels,
                       first, manifests, root);

    // The system tools: every key of the families, the one-knob keypads listed once more.
    QStringList systemModels = keysAndKnobs;
    systemModels.append(QStringLiteral("Kexora[Nuvram142]"));
    systemModels += mequal71TabModels();
    systemModels += nuvram142Models().mid(1);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/system.png"),
                       categoryName(QStringLiteral("system.website")), systemModels,
                       folders({"system.website", "system.hotkey", "system.hotkeySwitch", "system.super.hotkey",
                                "mouse.event", "system.open", "system.close", "system.text", "system.password",
                                "system.multimedia", "browser", "quicktool", "quickcontrol"}),
                       manifests, root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/soundboard.png"),
                       categoryName(QStringLiteral("soundboard")), keysAndKnobs, folders({"soundboard"}), manifests,
                       root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/pluginIcon.png"),
                       categoryName(QStringLiteral("system.monitor")), keysAndKnobs, folders({"system.monitor"}),
                       manifests, root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/touchbar.png"), categoryName(QStringLiteral("touchbar")),
                       allModels, folders({"touchbar"}), manifests, root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/multiAction.png"),
                       categoryName(QStringLiteral("multiactions")), without(allModels, {"Kexora[Vikel22D]"}),
                       folders({"multiactions", "system.KnobOperatingGroup"}), manifests, root);

    // The OBS actions reach the models of the listed families only when the store installed
    // the plugin for the current device.
    const QString obsFolder = builtInFolder(QStringLiteral("obsstudio"));
    // Starts from all models and only takes families away. If the store lists the current device,
    // even as the only one, every family stays. The device is read while loading, so the list
    // reflects that moment.
    QStringList obsModels = allModels;
    if (!storeModels(obsFolder).contains(currentDevice()))
        obsModels = without(obsModels, obsCategoryRemovedModels());
    // One edition passes no folder, so there the category row appears without any actions.
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/obsstudio.png"), categoryName(QStringLiteral("obsstudio")),
                       obsModels, edition == QLatin1String("Krohov") ? QStringList() : QStringList{obsFolder},
                       manifests, root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/network.png"), categoryName(QStringLiteral("network")),
                       {QStringLiteral("Kexora[Beprav205]")}, folders({"network"}), manifests, root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/plainText.png"),
                       categoryName(QStringLiteral("plain.text")), jubun170Models(), folders({"plain.text"}), manifests,
                       root);
    addBuiltInCategory(QStringLiteral(":/images/CategoryIcon/plainText.png"),
                       language->getTranslation(QStringLiteral("LED"), QStringLiteral("LED")), allModels,
                       folders({"device.yiflan8proLED+-"}), manifests, root);
}

// The row is returned without a parent, so it belongs to the caller until it is added to a
// category. Name and tooltip are looked up separately, and either may come from the translation
// while the other falls back to the manifest.
QTreeWidgetItem *KXActionTreeWidget::makeActionRow(const QJsonObject &action, const QJsonObject &manifest,
                                                   const QString &pluginsRoot, const QString &folderName,
                                                   const QString &translationFile) const
{
    const QString uuid = action.value(QLatin1String("UUID")).toString();
    QString name = Utilities::getActionTranslatedText(translationFile, uuid, QStringLiteral("Name"));
    if (name.isEmpty())
        name = action.value(QLatin1String("Name")).toString();
    QString tooltip = Utilities::getActionTranslatedText(translationFile, uuid, QStringLiteral("Tooltip"));
    if (tooltip.isEmpty())
        tooltip = action.value(QLatin1String("Tooltip")).toString();

    auto *row = new QTreeWidgetItem(0);
    row->setData(0, Qt::SizeHintRole, QSize(width(), 40));
    row->setData(0, IsCategoryRole, false);
    // A file path below the plugin's folder, while a category keeps a resource path in the same
    // role.
    row->setData(0, IconRole,
                 QDir::toNativeSeparators(pluginsRoot + QLatin1Char('/') + folderName + QLatin1Char('/')
                                          + action.value(QLatin1String("Icon")).toString()));
    row->setData(0, NameRole, name);
    row->setData(0, DataRole, action);
    // The whole manifest and the plugin's location travel with the row, so a reader of the row
    // need not ask the manager again.
    row->setData(0, ManifestRole, manifest);
    row->setData(0, PluginsRootRole, pluginsRoot);
    row->setData(0, PluginFolderRole, folderName);
    row->setData(0, Qt::ToolTipRole, tooltip);
    return row;
}

// Returns true once the manifest holds one complete, visible action, even if no row was added for
// it; false for an unknown folder or one without the private flag.
bool KXActionTreeWidget::loadPrivatePluginActions(QTreeWidgetItem *categoryItem, QHash<QString, QJsonObject> &manifests,
                                                  const QString &pluginsFolder, const QString &pluginFolderName)
{
    if (!categoryItem || !manifests.contains(pluginFolderName))
        return false;
    const QJsonObject manifest = manifests.value(pluginFolderName);
    // A missing flag reads as false, so only manifests that set it explicitly get past this point.
    if (!manifest.value(QLatin1String("PrivateAPI")).toBool())
        return false;
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString translationFile = Utilities::getTranslatedFilePath(
        edition, QDir::toNativeSeparators(pluginsFolder + QLatin1Char('/') + pluginFolderName));
    // The monitor's actions have no meaning without the monitor itself: it is started here.
    if (pluginFolderName == builtInFolder(QStringLiteral("system.monitor"))) {
        if (KXPluginManager *manager = KXPluginManager::instance())
            manager->LoadPrivatePlugin(pluginsFolder + QLatin1Char('/') + pluginFolderName);
    }

    // The system category is known only by its shown name, so that name is worked out here the
    // same way as in loadPrivatePlugins, for the microphone test below.
    const QString websiteCategory = Utilities::getPluginCategory(builtInFolder(QStringLiteral("system.website")),
                                                                 pluginsFolder, KXCoreConfiguration::getCategory(),
                                                                 edition);

    bool result = false;
    for (const QJsonValue &value : manifest.value(QLatin1String("Actions")).toArray()) {
        const QJsonObject action = value.toObject();
        const ActionData record(action);
        // An action without a name or without any state is skipped just like one marked as not
        // visible.
        if (!record.VisibleInActionsList || action.value(QLatin1String("Name")).toString().isEmpty()
            || action.value(QLatin1String("States")).toArray().isEmpty())
            continue;
        // Set before the platform check, so a folder whose actions are all unlisted here still
        // counts as usable.
        result = true;
        const QString uuid = action.value(QLatin1String("UUID")).toString();
        // Kinds this desktop cannot run, or has no use for, are not listed at all.
        if (!ActionKinds::isListedHere(uuid))
            continue;
        QTreeWidgetItem *row = makeActionRow(action, manifest, pluginsFolder, pluginFolderName, translationFile);
        // No value and an empty list differ: without a value the row gets no ModelsRole at all,
        // with an empty list it carries a list that names no model.
        std::optional<QStringList> models = CatalogueModels::offeredModels(uuid, edition);
        // These kinds always end up with a list: with no value and two profile folders, the row
        // gets those two models.
        if (CatalogueModels::isDefaultProfileKind(uuid))
            models = models.value_or(QStringList()) + modelsWithDefaultProfiles();
        if (models)
            row->setData(0, ModelsRole, *models);
        // Replaces whatever list was set above, but only inside the system category; the same kind
        // under another category keeps its own models.
        if (uuid == ActionKinds::kMicrophone && categoryItem->data(0, NameRole).toString() == websiteCategory)
            row->setData(0, ModelsRole, CatalogueModels::microphoneSystemModels());
        categoryItem->addChild(row);
        // Comes after addChild because the hidden state is kept by the view, and a row outside a
        // tree has nowhere to store it.
        row->setHidden(false);
    }
    return result;
}

// The map mixes two sorts of outer key. A plugin folder leads to its action UUIDs, a category's
// shown name leads to the plugin folders of its rows. Every inner value starts as 0.
KXActionTreeWidget::ActionStateMap KXActionTreeWidget::traverseAllItemsNonRecursive()
{
    ActionStateMap map;
    KXPluginManager *manager = KXPluginManager::instance();
    const auto uuidsOf = [](const QJsonObject &manifest) {
        QMap<QString, int> inner;
        // Repeated UUIDs collapse into one entry, and actions that have no row in the tree are
        // included as well.
        for (const QJsonValue &value : manifest.value(QLatin1String("Actions")).toArray())
            inner.insert(value.toObject().value(QLatin1String("UUID")).toString(), 0);
        return inner;
    };
    if (manager) {
        const QHash<QString, QJsonObject> builtIn = manager->getPrivatePluginsData();
        for (auto it = builtIn.constBegin(); it != builtIn.constEnd(); ++it)
            map.insert(it.key(), uuidsOf(it.value()));
        for (const auto &entry : manager->getThirdPartyPluginsData()) {
            // An empty manifest is left out, so such a plugin gets no outer key here.
            if (isPluginFolderName(entry.first) && !entry.second.isEmpty())
                map.insert(entry.first, uuidsOf(entry.second));
        }
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = topLevelItem(i);
        QMap<QString, int> inner;
        // Three rows from two folders give two entries, since the folder is the key.
        for (int c = 0; c < category->childCount(); ++c)
            inner.insert(category->child(c)->data(0, PluginFolderRole).toString(), 0);
        // Hidden categories get no entry, so the result depends on what the tree shows at the time
        // of the call.
        if (!category->isHidden())
            map.insert(category->data(0, NameRole).toString(), inner);
    }
    return map;
}

bool KXActionTreeWidget::applyStoredActionState()
{
    // Rebuilt from the defaults each time, so values laid over it for an earlier device do not
    // linger.
    actionStateMap = traverseAllItemsNonRecursive();
    const ActionStateMap stored = Utilities::loadCurrentActionState(currentDevice());
    // With nothing stored the zeros stand, and the toggle's handler is not run.
    if (stored.isEmpty())
        return true;
    for (auto outer = stored.constBegin(); outer != stored.constEnd(); ++outer) {
        // Adds an empty inner map when the key is new, so stored entries without a counterpart in
        // the tree are kept too. Defaults of 0 for two actions with a stored 1 for the first give
        // 1 and 0.
        QMap<QString, int> &inner = actionStateMap[outer.key()];
        for (auto value = outer.value().constBegin(); value != outer.value().constEnd(); ++value)
            inner.insert(value.key(), value.value());
    }
    // The handler is called directly with the state the toggle already has, because an unchanged
    // toggle sends no signal and the new values would go unnoticed.
    if (searchWidget && searchWidget->toggle)
        searchWidget->toggle->onToggled(searchWidget->toggle->isChecked());
    return true;
}

// Takes a plugin's folder name, despite the method's own name, and returns the names of all its
// actions in manifest order. Hidden or incomplete actions are not filtered out, so the list can be
// longer than the rows shown.
QStringList KXActionTreeWidget::GetNameFromUUID(const QString &pluginFolderName)
{
    QStringList names;
    KXPluginManager *manager = KXPluginManager::instance();
    if (!manager)
        return names;
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // The root differs between built-in and third-party plugins and decides where the translation
    // file is looked for.
    const auto append = [&](const QJsonObject &manifest, const QString &root) {
        const QString file = Utilities::getTranslatedFilePath(edition, QDir::toNativeSeparators(root + QLatin1Char('/')
                                                                                                + pluginFolderName));
        for (const QJsonValue &value : manifest.value(QLatin1String("Actions")).toArray()) {
            const QJsonObject action = value.toObject();
            QString name = Utilities::getActionTranslatedText(file, action.value(QLatin1String("UUID")).toString(),
                                                              QStringLiteral("Name"));
            // An action with neither a translation nor a manifest name adds an empty string, so
            // there is still one entry per action.
            names.append(name.isEmpty() ? action.value(QLatin1String("Name")).toString() : name);
        }
    };
    const QHash<QString, QJsonObject> builtIn = manager->getPrivatePluginsData();
    if (builtIn.contains(pluginFolderName))
        append(builtIn.value(pluginFolderName), builtInPluginsRoot());
    // Not an alternative to the lookup above: a folder name found in both places gives the
    // built-in names first and then these.
    for (const auto &entry : manager->getThirdPartyPluginsData()) {
        if (isPluginFolderName(entry.first) && !entry.second.isEmpty() && entry.first == pluginFolderName)
            append(entry.second, Utilities::getKexoraPluginsPath());
    }
    return names;
}
