#pragma once

#include "app/kxcrashupload.h"

#include <QString>

// Crash uploads through the web service client: files go to the configured object storage
// (KXHttpRequest::uploadFileToConfiguredStorage, "ObjectStorage/..." settings and the storage
// secret), the error record is posted to the telemetry service ("TelemetryService/BaseUrl" +
// "/errorLogV2/add", KXHttpRequest::postAddErrorLogRequest). Without a configured storage
// nothing is sent. Calls block the calling thread, so the object belongs on a worker thread;
// create it there.
class KXCrashHttpTransport : public KXCrashUpload::Transport
{
public:
    static QString telemetrySettingKey() { return QStringLiteral("TelemetryService/BaseUrl"); }

    // Whether the storage the files go to is configured.
    static bool isConfigured();

    bool storeFile(const QString &key, const QString &localPath) override;
    QString publicAddress(const QString &key) const override;
    void postErrorReport(const QJsonObject &report) override;
};
