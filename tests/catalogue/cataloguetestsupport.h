#pragma once

#include "kxtestzip.h"
#include "kxtestenv.h"
#include "kxwindowservicesquiet.h"

#include "common/kxbundle.h"
#include "catalogue/kxactiontreewidget.h"
#include "catalogue/kxsearchwidget.h"
#include "common/utilities_account.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginneighbours.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTreeWidgetItem>

#include <memory>

namespace CatalogueTest {

// The store's records as a test sets them: plugin folder name -> device models.
class StoreRecords : public PluginStoreRecords
{
public:
    QStringList getDeviceArrayByPluginName(const QString &pluginName) const override
    {
        return devices.value(pluginName);
    }
    QHash<QString, QStringList> devices;
};

// A fresh start: no user data, the shipped built-in plugins, a new plugin manager.
inline void freshStart(const QString &modelKey = QStringLiteral("Xustor338V3"))
{
    KXTest::resetUserData();
    KXBundle::setResourcesPathForTesting(QStringLiteral(KX_SOURCE_DIR "/resources/bundle"));
    KXPluginManager::allowNewInstanceForTesting();
    KXPluginManager::instance();
    Utilities::saveCurrentDevice(modelKey);
}

// A bar and a list as the window makes them.
struct Catalogue
{
    Catalogue()
        : bar(std::make_unique<KXSearchWidget>())
        , tree(std::make_unique<KXActionTreeWidget>(nullptr, bar.get()))
    {
    }
    std::unique_ptr<KXSearchWidget> bar;
    std::unique_ptr<KXActionTreeWidget> tree;
};

inline QJsonObject action(const QString &uuid, const QString &name, const QJsonArray &controllers = {},
                          const QJsonObject &extra = {})
{
    QJsonObject object{{"UUID", uuid}, {"Name", name}, {"States", QJsonArray{QJsonObject{{"Image", "i"}}}}};
    if (!controllers.isEmpty())
        object.insert("Controllers", controllers);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

inline QJsonObject manifest(const QString &name, const QString &version, const QJsonArray &actions,
                            const QString &category = QString())
{
    QJsonObject object{{"Name", name},    {"Version", version}, {"Author", "Tester"}, {"CodePath", "index.html"},
                       {"SDKVersion", 2}, {"Actions", actions}};
    if (!category.isEmpty())
        object.insert("Category", category);
    return object;
}

// An installed plugin folder in the application data.
inline QString writeInstalledPlugin(const QString &folderName, const QJsonObject &manifestObject)
{
    const QString folder = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + folderName;
    KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifestObject).toJson());
    KXTest::writeFile(folder + QStringLiteral("/index.html"), "<html></html>");
    return folder;
}

inline QTreeWidgetItem *findRow(const KXActionTreeWidget &tree, const QString &uuid)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree.topLevelItem(i);
        for (int c = 0; c < category->childCount(); ++c) {
            QTreeWidgetItem *row = category->child(c);
            if (row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value("UUID").toString() == uuid)
                return row;
        }
    }
    return nullptr;
}

// Action UUIDs the user can see: the row and its category shown.
inline QSet<QString> visibleActions(const KXActionTreeWidget &tree)
{
    QSet<QString> uuids;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree.topLevelItem(i);
        if (category->isHidden())
            continue;
        for (int c = 0; c < category->childCount(); ++c) {
            QTreeWidgetItem *row = category->child(c);
            if (!row->isHidden())
                uuids.insert(row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value("UUID").toString());
        }
    }
    return uuids;
}

using KXTest::makeZip;

} // namespace CatalogueTest
