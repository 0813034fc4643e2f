#include "edition/kxcoreconfiguration.h"

#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "edition/kxedition.h"
#include "edition/editionsupport_p.h"
#include "edition/registry/supportdevicesfactoryregistry.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

// The edition's supported-device set, made once by the first call that finds a factory under
// the edition key and kept for the run. It follows the key only so that tests can run as
// another edition; a program's key never changes.
QSharedPointer<CustomSupportDevicesBase> editionSupportSet()
{
    static QMutex mutex;
    static QString heldKey;
    static QSharedPointer<CustomSupportDevicesBase> held;

    const QString key = KXEdition::editionKey();
    const QSharedPointer<CustomSupportDevicesFactoryBase> factory =
        SupportDevicesFactoryRegistry::instance().getFactory(key);
    QMutexLocker locker(&mutex);
    if (heldKey != key) {
        heldKey = key;
        held.reset();
    }
    if (factory && !held)
        held = factory->CreateInstance();
    return held;
}

} // namespace

QSet<QString> KXEditionSupport::ownDeviceNames()
{
    const QSharedPointer<CustomSupportDevicesBase> set = editionSupportSet();
    if (!set)
        return {};
    // A composite set keeps its own names apart from those it takes from its partners.
    const QSet<QString> own = set->sharedNamesSet();
    return own.isEmpty() ? set->deviceNameSet() : own;
}

namespace {

std::atomic<bool> supportDiagnosticWritten{true};

// Leaves in the settings folder what this edition shows and hides, for support requests. The
// text does not depend on the refused name and the name lookups refuse many names, from several
// threads: it is written when it changes or the file went away, and a failure is logged once.
void writeSupportDiagnostic(const QStringList &supported, const QStringList &hidden)
{
    if (!supportDiagnosticWritten.load())
        return;
    static QMutex mutex;
    static QString lastContent;
    static bool lastFailed = false;

    const QString content = QStringLiteral("show device :\n") + supported.join(QLatin1Char('\n'))
                            + QStringLiteral(" \nhide device :\n") + hidden.join(QLatin1Char('\n'));
    const QString folder = Utilities::getKexoraConfigPath();
    const QString path = folder + QStringLiteral("/KexoraSupportDevice.txt");

    QMutexLocker locker(&mutex);
    const bool sameContent = content == lastContent;
    if (sameContent && !lastFailed && QFileInfo(path).isFile())
        return;
    const bool warn = !(sameContent && lastFailed);
    lastContent = content;

    Utilities::makeFoldersSafely(folder);
    const Utilities::WriteOutcome outcome = Utilities::writeFileSafely(path, content.toUtf8(),
                                                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                           | QFileDevice::ReadGroup
                                                                           | QFileDevice::ReadOther);
    lastFailed = !outcome.ok;
    if (lastFailed && warn)
        qWarning().noquote() << "KexoraSupportDevice.txt Failed to open file:" << outcome.reason;
}

} // namespace

void KXCoreConfiguration::setSupportDiagnosticWritten(bool written)
{
    supportDiagnosticWritten.store(written);
}

bool KXCoreConfiguration::isSupportThisDevice(const QString &deviceName)
{
    const QSharedPointer<CustomSupportDevicesBase> editionSet = editionSupportSet();
    // Displayed devices carry "_" and the end of the serial number after the display name.
    const QString baseName = deviceName.section(QLatin1Char('_'), 0, 0);

    const QStringList supported = getSupportDevice();
    // The set is only consulted while the edition lists devices of its own.
    const bool setAccepts = !supported.isEmpty() && editionSet && editionSet->isSupported(baseName);
    for (const QString &entry : supported) {
        if (entry == deviceName || entry == baseName)
            return true;
    }

    const QStringList hidden = getHiddenDevices();
    for (const QString &entry : hidden) {
        if (entry == deviceName || entry == baseName)
            return true;
    }

    if (setAccepts)
        return true;

    writeSupportDiagnostic(supported, hidden);
    return false;
}
