#pragma once

#include "app/kxcrashupload.h"

#include <QString>

class QNetworkAccessManager;

// Crash uploads over HTTP. Files are stored with a PUT of their bytes to the crash-report
// service ("CrashReportService/BaseUrl" + "/" + key); the error record is posted as JSON to the
// telemetry service ("TelemetryService/BaseUrl" + "/errorLogV2/add"). Both base addresses are
// settings, empty by default: without them nothing is sent. Calls block the calling thread, so
// the object belongs on a worker thread; create it there.
class KXCrashHttpTransport : public KXCrashUpload::Transport
{
public:
    static QString storageSettingKey() { return QStringLiteral("CrashReportService/BaseUrl"); }
    static QString telemetrySettingKey() { return QStringLiteral("TelemetryService/BaseUrl"); }

    // Whether the crash-report service is configured.
    static bool isConfigured();

    KXCrashHttpTransport();
    ~KXCrashHttpTransport() override;

    bool storeFile(const QString &key, const QString &localPath) override;
    QString publicAddress(const QString &key) const override;
    void postErrorReport(const QJsonObject &report) override;

private:
    QString m_storageBase;
    QString m_telemetryBase;
    QNetworkAccessManager *m_network = nullptr;
};
