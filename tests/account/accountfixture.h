#pragma once

#include "kxservicestandin.h"
#include "kxtestenv.h"

#include "account/kxcontentinstaller.h"
#include "account/kxuser.h"
#include "common/kxsecretstore.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "system/platformlauncher.h"

#include <QMutex>
#include <QSettings>
#include <QUrl>
#include <QStringList>

// Shared set-up of the account tests: service addresses on the stand-in, and an installer that
// records what the account hands on.
namespace AccountFixture {

inline void setSetting(const QString &key, const QString &value)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The content site, under the common key and the one of the default edition's own site.
inline void setSite()
{
    setSetting("PlavudSite/BaseUrl", "https://site.example.test");
    setSetting("PlavudSite/BaseUrl_DUSTUV", "https://site.example.test");
}

inline void pointAt(const KXServiceStandIn &server)
{
    setSetting("AccountService/BaseUrl", server.baseUrl());
    setSetting("TelemetryService/BaseUrl", server.baseUrl());
    setSite();
}

inline void fresh()
{
    KXTest::resetUserData();
    KXSecretStore::resetCachedKey();
}

// The test plays the browser: it records what the application opens.
struct Browser
{
    QMutex mutex;
    QList<QUrl> opened;
    Browser()
    {
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened << url;
            return true;
        });
    }
    ~Browser() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }
    QList<QUrl> urls()
    {
        QMutexLocker lock(&mutex);
        return opened;
    }
};

struct RecordingInstaller : KXContentInstaller
{
    QStringList downloads; // "tag id name address update"
    QStringList cacheDeletions;
    QStringList frontChecks;
    QStringList cancels;
    void startDownload(KXUser *, const QString &tag, const QString &id, const QString &name, const QString &address,
                       bool update) override
    {
        downloads << QStringList{tag, id, name, address, update ? "update" : "new"}.join(' ');
    }
    void cancelDownload(KXUser *, const QString &id, const QString &file) override { cancels << id + ' ' + file; }
    void cancelAllDownloads(KXUser *) override { cancels << "all"; }
    void deletePluginCacheData(const QString &name) override { cacheDeletions << name; }
    void checkFrontPlugins(KXUser *, const QJsonObject &product) override
    {
        frontChecks << product.value("id").toString();
    }
    void onFrontPluginBatch(KXUser *, const QString &, const QJsonArray &) override {}
};

} // namespace AccountFixture
