#pragma once

// Real plugin processes for the launch tests: the fixture plugins under tests/plugins/installed
// run the shared test plugin (tests/plugins/support/fixtureplugin.cjs, Node and `ws`), which
// reports what it was started with as a "launch-report {...}" log message.

#include "pluginprotocoltesthelpers.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace PluginLaunchTest {

inline void pointAtTheTestPlugin()
{
    qputenv("KX_FIXTURE_PLUGIN", QByteArray(KX_SOURCE_DIR "/tests/plugins/support/fixtureplugin.cjs"));
}

// The reports plugins sent, by the "kind" each names.
inline QMap<QString, QJsonObject> launchReports(const QSignalSpy &printed)
{
    QMap<QString, QJsonObject> reports;
    for (const QList<QVariant> &call : printed) {
        const QString line = call.at(0).toString();
        if (!line.startsWith(QLatin1String("launch-report ")))
            continue;
        const QJsonObject report = QJsonDocument::fromJson(line.mid(14).toUtf8()).object();
        reports.insert(report.value(QLatin1String("kind")).toString(), report);
    }
    return reports;
}

// The registry entries of one plugin folder.
inline QList<PluginCode> entriesOf(KXPluginManager *manager, const QString &folderName)
{
    QList<PluginCode> entries;
    const QHash<QString, PluginCode> all = manager->getAllPluginCode();
    for (const PluginCode &code : all) {
        if (code.folderName == folderName)
            entries.append(code);
    }
    return entries;
}

} // namespace PluginLaunchTest
