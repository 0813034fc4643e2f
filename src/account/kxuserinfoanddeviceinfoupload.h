#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class KXDevice;
class KXHttpRequest;
class QTimer;

// Usage and device reports to the maker's telemetry service: a software record at start, a
// keep-alive every 56 minutes, a stop report at quit and a record per connected device.
//
// A device that connects before the run's record id is known (the keypads found at start, also
// while the first start's question waits for a yes) is reported once the id comes back.
//
// Nothing is sent unless the user agreed ("PrivacySecurityAgreeState" = "Agree" in the native
// settings store; no answer yet counts as not agreed) and the telemetry service is configured.
class KXUserInfoAndDeviceInfoUpload : public QObject
{
    Q_OBJECT
public:
    struct DeviceFacts
    {
        QString modelKey;
        QString serialNumber;
        QString firmwareVersion;
        int vendorId = 0;
        int productId = 0;
    };

    static KXUserInfoAndDeviceInfoUpload *instance();
    // Test seam: the next instance() is a fresh reporter, as a new run of the program has. Not for
    // the product.
    static void startNewRunForTesting();
    explicit KXUserInfoAndDeviceInfoUpload(QObject *parent = nullptr);
    ~KXUserInfoAndDeviceInfoUpload() override;

    bool isAgreeUploadInformation() const { return m_consent; }
    void uploadSoftwareAdd();
    void uploadSoftwareQuit();
    void upLoadDeviceInfo(KXDevice *device);
    void upLoadDeviceInfo(const DeviceFacts &device);

    qint64 softwareRecordId() const { return m_recordId; }

    // The user's answer, kept in the native settings store; the reporter follows it at once.
    static void setConsent(bool agreed);
    // Whether the user was asked (an answer is stored), and whether the answer was yes.
    static bool consentAnswered();
    static bool storedConsent();
    static QString consentKey() { return QStringLiteral("PrivacySecurityAgreeState"); }

    // "0X%04X-0X%04X" of product and vendor id.
    static QString pidVid(int productId, int vendorId);

    void setKeepAliveInterval(int ms) { m_keepAliveMs = ms; }
    void setQuitWait(int ms) { m_quitWaitMs = ms; }
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

private:
    bool canSend() const;
    void post(const QString &path, const QByteArray &body);
    void sendDeviceRecord(const DeviceFacts &device);
    void waitForTheRecord(const QString &key, const DeviceFacts &device);
    void reportWaitingDevices();

    qint64 m_recordId = -1;
    QPointer<KXHttpRequest> m_request;
    bool m_consent = false;
    QHash<QString, qint64> m_lastDeviceReports;
    // Devices that connected while the record id was unknown (or the user's answer), by their key,
    // in the order they came.
    QList<QPair<QString, DeviceFacts>> m_waitingDevices;
    int m_keepAliveMs = 3360000;
    int m_quitWaitMs = 3000;
    std::function<qint64()> m_clock;
};
