#include "account/kxuserinfoanddeviceinfoupload.h"

#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

qint64 decimal(const QJsonValue &value)
{
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? number : 0;
}

// The process's reporter: it lives until the process ends.
KXUserInfoAndDeviceInfoUpload *&processReporter()
{
    static KXUserInfoAndDeviceInfoUpload *reporter = nullptr;
    return reporter;
}

} // namespace

KXUserInfoAndDeviceInfoUpload *KXUserInfoAndDeviceInfoUpload::instance()
{
    KXUserInfoAndDeviceInfoUpload *&reporter = processReporter();
    if (!reporter)
        reporter = new KXUserInfoAndDeviceInfoUpload;
    return reporter;
}

void KXUserInfoAndDeviceInfoUpload::startNewRunForTesting()
{
    delete std::exchange(processReporter(), nullptr);
}

KXUserInfoAndDeviceInfoUpload::KXUserInfoAndDeviceInfoUpload(QObject *parent)
    : QObject(parent)
    , m_request(new KXHttpRequest)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // Reports go out only after the user said yes.
    m_consent = storedConsent();
}

KXUserInfoAndDeviceInfoUpload::~KXUserInfoAndDeviceInfoUpload()
{
    delete m_request;
}

void KXUserInfoAndDeviceInfoUpload::setConsent(bool agreed)
{
    KXNativeSettings settings;
    settings.setValue(consentKey(), agreed ? QStringLiteral("Agree") : QStringLiteral("Disagree"));
    settings.sync();
    KXUserInfoAndDeviceInfoUpload *reporter = instance();
    reporter->m_consent = agreed;
    if (!agreed)
        reporter->m_waitingDevices.clear();
}

bool KXUserInfoAndDeviceInfoUpload::consentAnswered()
{
    return KXNativeSettings().contains(consentKey());
}

bool KXUserInfoAndDeviceInfoUpload::storedConsent()
{
    return KXNativeSettings().value(consentKey()).toString() == QLatin1String("Agree");
}

QString KXUserInfoAndDeviceInfoUpload::pidVid(int productId, int vendorId)
{
    return QStringLiteral("0x%1-0x%2")
        .arg(productId, 4, 16, QLatin1Char('0'))
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .toUpper();
}

bool KXUserInfoAndDeviceInfoUpload::canSend() const
{
    // The stored answer too: while a fresh question waits (settings reset, a new window in the
    // same process) nothing goes out on an earlier yes.
    return m_consent && storedConsent() && m_request && KXHttpRequest::isTelemetryServiceConfigured();
}

void KXUserInfoAndDeviceInfoUpload::post(const QString &path, const QByteArray &body)
{
    m_request->postHttpRequest4(KXHttpRequest::telemetryBaseAddress(), path, body, QString(), QString());
}

void KXUserInfoAndDeviceInfoUpload::uploadSoftwareAdd()
{
    if (!canSend())
        return;
    QJsonObject body;
    const qint64 ipId = Utilities::getIpid();
    if (ipId > 0)
        body.insert(QStringLiteral("ipId"), ipId);
    body.insert(QStringLiteral("name"), KXCoreConfiguration::getSoftwareName());
    body.insert(QStringLiteral("version"), Utilities::getSoftwareVersion());
    body.insert(QStringLiteral("systemId"), Utilities::getOSUniqueID());
    post(QStringLiteral("/software/add"), QJsonDocument(body).toJson(QJsonDocument::Compact));

    connect(
        m_request, &KXHttpRequest::onHttpRequestReturn, this,
        [this](const QString &address, const QString &, const QString &, const QString &data) {
            if (address != QLatin1String("/software/add"))
                return;
            const QJsonObject reply = QJsonDocument::fromJson(data.toUtf8()).object();
            if (reply.value(QStringLiteral("code")).toInt(0) != 200) {
                Utilities::saveIpid(0);
                return;
            }
            const QJsonObject record = reply.value(QStringLiteral("data")).toObject();
            Utilities::saveIpid(decimal(record.value(QStringLiteral("ipId"))));
            if (m_recordId == -1) {
                m_recordId = decimal(record.value(QStringLiteral("id")));
                reportWaitingDevices();
            }
        },
        Qt::DirectConnection);

    auto *keepAlive = new QTimer(this);
    connect(keepAlive, &QTimer::timeout, this, [this] {
        if (m_recordId > 0 && canSend())
            post(QStringLiteral("/software/update"),
                 QJsonDocument(QJsonObject{{QStringLiteral("id"), QString::number(m_recordId)}})
                     .toJson(QJsonDocument::Compact));
    });
    keepAlive->start(m_keepAliveMs);
}

void KXUserInfoAndDeviceInfoUpload::uploadSoftwareQuit()
{
    if (!canSend() || m_recordId <= 0)
        return;
    post(
        QStringLiteral("/software/software/stop"),
        QJsonDocument(QJsonObject{{QStringLiteral("id"), QString::number(m_recordId)}}).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    connect(m_request, &KXHttpRequest::onHttpRequestReturn, &loop, &QEventLoop::quit);
    connect(m_request, &KXHttpRequest::onHttpRequestReturnError, &loop, &QEventLoop::quit);
    QTimer::singleShot(m_quitWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void KXUserInfoAndDeviceInfoUpload::upLoadDeviceInfo(KXDevice *device)
{
    if (!device)
        return;
    DeviceFacts facts;
    facts.modelKey = device->getCurrentDeviceUUID();
    facts.serialNumber = device->getSerialNumber();
    facts.firmwareVersion = device->getFirmwareVersion();
    facts.vendorId = device->getVendorId();
    facts.productId = device->getProductId();
    upLoadDeviceInfo(facts);
}

void KXUserInfoAndDeviceInfoUpload::upLoadDeviceInfo(const DeviceFacts &device)
{
    const QString key = device.modelKey + QLatin1Char('_') + device.serialNumber;
    if (!m_consent || !storedConsent()) {
        // While the question waits for its answer, so does the device: a yes reports it with
        // the run. Nothing of it is sent before.
        if (!consentAnswered())
            waitForTheRecord(key, device);
        return;
    }
    const qint64 now = m_clock();
    const auto last = m_lastDeviceReports.constFind(key);
    if (last != m_lastDeviceReports.constEnd() && now - last.value() <= 1999)
        return;
    m_lastDeviceReports.insert(key, now);
    if (m_recordId == -1) {
        waitForTheRecord(key, device);
        return;
    }
    if (m_recordId <= 0 || !canSend())
        return;
    sendDeviceRecord(device);
}

void KXUserInfoAndDeviceInfoUpload::waitForTheRecord(const QString &key, const DeviceFacts &device)
{
    // Once per device: the latest of its connections counts.
    const auto waiting = std::find_if(m_waitingDevices.begin(), m_waitingDevices.end(),
                                      [&key](const QPair<QString, DeviceFacts> &entry) { return entry.first == key; });
    if (waiting != m_waitingDevices.end())
        waiting->second = device;
    else
        m_waitingDevices.append({key, device});
}

void KXUserInfoAndDeviceInfoUpload::reportWaitingDevices()
{
    const QList<QPair<QString, DeviceFacts>> waiting = std::exchange(m_waitingDevices, {});
    if (m_recordId <= 0 || !canSend())
        return;
    // Reported now: a device that comes again within the next two seconds is the same visit.
    const qint64 now = m_clock();
    for (const auto &entry : waiting) {
        m_lastDeviceReports.insert(entry.first, now);
        sendDeviceRecord(entry.second);
    }
}

void KXUserInfoAndDeviceInfoUpload::sendDeviceRecord(const DeviceFacts &device)
{
    const QString systemId = Utilities::getOSUniqueID();
    const QString pidvid = pidVid(device.productId, device.vendorId);
    const bool unique = !device.serialNumber.isEmpty();
    const QJsonObject body{
        {QStringLiteral("softwareId"), QString::number(m_recordId)},
        {QStringLiteral("softwareName"), KXCoreConfiguration::getSoftwareName()},
        {QStringLiteral("systemId"), systemId},
        {QStringLiteral("pidvid"), pidvid},
        {QStringLiteral("version"), device.firmwareVersion},
        {QStringLiteral("name"), KXCoreConfiguration::getDeviceInfoName(device.modelKey)},
        {QStringLiteral("unique"), unique ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("serialNumber"), unique ? device.serialNumber : systemId + QLatin1Char('-') + pidvid},
    };
    post(QStringLiteral("/device/add"), QJsonDocument(body).toJson(QJsonDocument::Compact));
}
