/*
 * Carries out the steps of a crash upload by handing each one to the web service client, with a
 * short-lived client object for each request that sends something. Storing a file counts as done
 * only when the client answers exactly 1.
 */
#include "app/kxcrashhttptransport.h"

#include "account/kxhttprequest.h"

#include <QJsonObject>

bool KXCrashHttpTransport::isConfigured()
{
    return KXHttpRequest::isObjectStorageConfigured();
}

bool KXCrashHttpTransport::storeFile(const QString &key, const QString &localPath)
{
    return KXHttpRequest().uploadFileToConfiguredStorage(key, localPath) == 1;
}

QString KXCrashHttpTransport::publicAddress(const QString &key) const
{
    return KXHttpRequest::objectStorageAddress(key);
}

// The names read here must match those that KXCrashUpload::upload inserts: a missing one gives an
// empty string or 0, without an error.
void KXCrashHttpTransport::postErrorReport(const QJsonObject &report)
{
    // The outcome is not looked at: a record that did not arrive is only missing.
    KXHttpRequest().postAddErrorLogRequest(report.value(QLatin1String("describe")).toString(),
                                           report.value(QLatin1String("deviceName")).toString(),
                                           report.value(QLatin1String("softName")).toString(),
                                           report.value(QLatin1String("errorDmp")).toString(),
                                           report.value(QLatin1String("errorTxt")).toString(),
                                           report.value(QLatin1String("version")).toString(),
                                           report.value(QLatin1String("errorTxtCount")).toInt());
}
