#pragma once

#include "kxgridcells.h"
#include "kxpadarrival.h"
#include "kxtestenv.h"
#include "kxwindowneighboursstandin.h"
#include "kxviewservicesstandin.h"

#include "app/kexora.h"
#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxbundle.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "system/kxsystemeventsource.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

namespace AppTest {

// The neighbours of windows made here: no firmware check, no default profiles (a test that wants
// them provides the real ones after resetSeams), every request recorded.
inline KXWindowNeighboursStandIn &windowNeighbours()
{
    static KXWindowNeighboursStandIn standIn;
    return standIn;
}

// Every test of the area runs with a hand-driven system event source (never the machine's
// D-Bus), never really leaves an event loop or restarts, and starts from default timings. Each
// window starts a plugin manager of its own, and its plugin server takes a free port, since
// tests run side by side.
inline void resetSeams()
{
    KXPluginManager::allowNewInstanceForTesting();
    KXPluginServer::setPreferredPortForTesting(0);
    Kexora::timing() = Kexora::Timing();
    Kexora::testHooks() = Kexora::TestHooks();
    Kexora::testHooks().exitEventLoop = [](int) {};
    Kexora::testHooks().startDetached = [](const QString &, const QStringList &, const QString &) { return true; };
    KXSystemEventSource::setFactoryForTesting([](QObject *parent) { return new KXFakeSystemEventSource(parent); });
    KXBundle::setResourcesPathForTesting(QString());
    windowNeighbours().reset();
}

// Collects the messages of the process while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker locker(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QMutexLocker locker(&mutex());
        current() = nullptr;
    }

    QStringList lines(QtMsgType type) const
    {
        QMutexLocker locker(&mutex());
        QStringList out;
        for (const auto &entry : m_lines) {
            if (entry.first == type)
                out << entry.second;
        }
        return out;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        QMutexLocker locker(&mutex());
        if (current())
            current()->m_lines.append({type, text});
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *c = nullptr;
        return c;
    }

    QtMessageHandler m_previous = nullptr;
    QList<QPair<QtMsgType, QString>> m_lines;
};

// One colour per title, so that a keypad's key images tell keys and pages apart.
inline QColor colourOf(const QString &title)
{
    return QColor::fromHsv(int(qHash(title) % 360), 255, 255);
}

// The subsystems above the device views that the assembly provides, for windows made without it;
// with titleColours each key's image on the keypad is a plain picture in its title's colour.
class WindowViewServices final : public KXViewServicesStandIn
{
public:
    ImageStruct keyImage(KXActionCanvasLabel *cell) override
    {
        if (!titleColours)
            return KXViewServicesStandIn::keyImage(cell);
        QImage image(72, 72, QImage::Format_RGB32);
        image.fill(colourOf(cell->record().getTitle(-1)));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return ImageStruct::keyImage(cell->record().getLocation(), png);
    }

    bool titleColours = false;
};

// The window tests' view services, provided (again) for the window to come.
inline WindowViewServices &windowViewServices()
{
    static WindowViewServices services;
    services.provideAll();
    return services;
}

inline void useTitleColourKeyImages()
{
    windowViewServices().titleColours = true;
}

// Clean user data and seams, no keypad yet, and the given one saved as the current device.
inline void resetForStart(const QString &model, const QString &serial)
{
    KXTest::resetUserData();
    resetSeams();
    KXVirtualDevices::clear();
    Kexora::testHooks().skipApplicationIconCache = true;
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
}

// One virtual keypad plugged in (not yet connected) and a new window.
inline bool openWindow(std::unique_ptr<Kexora> &window, std::shared_ptr<KXVirtualDevice> &pad, const QString &model,
                       const QString &serial)
{
    pad = KXVirtualDevices::add(model, serial, nullptr, false);
    if (!pad)
        return false;
    windowViewServices();
    window = std::make_unique<Kexora>();
    return true;
}

// An end-to-end start: clean user data and seams, one virtual keypad plugged in as the current
// device, and a new window (the keypad is connected when the test says so).
inline bool startWindow(std::unique_ptr<Kexora> &window, std::shared_ptr<KXVirtualDevice> &pad, const QString &model,
                        const QString &serial)
{
    resetForStart(model, serial);
    return openWindow(window, pad, model, serial);
}

// The "pages" fixture: a main profile of three pages, one titled action on each, in the profile
// folder.
inline QString pagesMainPath(const QString &mainId)
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + mainId);
}

// resetForStart, then the "pages" fixture installed as the keypad's saved profile; no window yet.
inline bool installPagesFixture(const QString &model, const QString &serial, const QString &mainId)
{
    resetForStart(model, serial);
    if (!Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pages")), Utilities::getKexoraProfilePath(),
                                       true))
        return false;
    return Utilities::saveDeviceConfig(model, mainId, pagesMainPath(mainId), serial, QString());
}

// The pages fixture in a new window whose keypad shows each key's title as a colour (see
// useTitleColourKeyImages); the keypad is connected when the test says so.
inline bool startPagesWindow(std::unique_ptr<Kexora> &window, std::shared_ptr<KXVirtualDevice> &pad,
                             const QString &model, const QString &serial, const QString &mainId)
{
    if (!installPagesFixture(model, serial, mainId))
        return false;
    useTitleColourKeyImages();
    return openWindow(window, pad, model, serial);
}

// The window's cell at a key location of a keypad.
inline KXActionCanvasLabel *cellAtLocation(Kexora &window, const QString &model, const QString &serial, int location)
{
    for (KXActionCanvasLabel *cell : window.actionCanvas()->getDeviceActionCanvasLabel(model, serial)) {
        if (cell->record().getLocation() == location)
            return cell;
    }
    return nullptr;
}

// The key cell (no page button) at a column and row of a device view.
using KXTest::keyCellAt;

// Whether the keypad's image at a key is the picture of a title (see useTitleColourKeyImages).
inline bool keypadShowsTitle(const KXVirtualDevice &pad, int location, const QString &title)
{
    const QImage image = pad.screen().keyImages.value(location);
    return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2).rgb() == colourOf(title).rgb();
}

// Connects the window to its keypads and brings the given one to the front, as choosing it in
// the device switcher does. False when the keypad does not open in time.
inline bool connectAndShowKeypad(Kexora &window, KXVirtualDevice &pad, const QString &model, const QString &serial)
{
    window.connectToDevices();
    if (!KXTest::waitFor([&pad] { return pad.isOpen(); }, 5000))
        return false;
    return QMetaObject::invokeMethod(&window, "onUsbDeviceChanged",
                                     Q_ARG(QString, KexoraDeviceRules::displayText(model, serial)),
                                     Q_ARG(QString, serial));
}

inline void stopWindow(std::unique_ptr<Kexora> &window, std::shared_ptr<KXVirtualDevice> &pad)
{
    window.reset();
    pad.reset();
    KXVirtualDevices::clear();
    windowViewServices().titleColours = false;
    resetSeams();
}

} // namespace AppTest

// A main window that records what it asks of the device connection, with the state it was in.
class RecordingKexora : public Kexora
{
public:
    struct Call
    {
        QString name;
        int vid = 0;
        int pid = 0;
        QString serialNumber;
        bool lockScreen = false;
        bool screenLocked = false; // the window's screen-locked flag at the call
        int sleepAllowed = 0;      // how often the source had been told that sleep may go on
    };

    QList<Call> calls;
    // Also receives every call, if set; it outlives the window.
    QList<Call> *sink = nullptr;

    QStringList names() const
    {
        QStringList out;
        for (const Call &call : calls)
            out << call.name;
        return out;
    }

    void connectToDevices() override
    {
        record(QStringLiteral("connectToDevices"));
        Kexora::connectToDevices();
    }
    void connectToDevice(int vid, int pid, const QString &serialNumber) override
    {
        record(QStringLiteral("connectToDevice"), vid, pid, serialNumber);
        Kexora::connectToDevice(vid, pid, serialNumber);
    }
    void disconnectFromDevices(bool lockScreen) override
    {
        record(QStringLiteral("disconnectFromDevices"), 0, 0, QString(), lockScreen);
        Kexora::disconnectFromDevices(lockScreen);
    }
    void disconnectFromDevice(int vid, int pid, const QString &serialNumber) override
    {
        record(QStringLiteral("disconnectFromDevice"), vid, pid, serialNumber);
        Kexora::disconnectFromDevice(vid, pid, serialNumber);
    }

private:
    void record(const QString &name, int vid = 0, int pid = 0, const QString &serial = QString(),
                bool lockScreen = false)
    {
        Call call;
        call.name = name;
        call.vid = vid;
        call.pid = pid;
        call.serialNumber = serial;
        call.lockScreen = lockScreen;
        call.screenLocked = isScreenLock();
        KXFakeSystemEventSource *source = KXFakeSystemEventSource::last();
        call.sleepAllowed = source ? source->allowSleepCount() : -1;
        calls.append(call);
        if (sink)
            sink->append(call);
    }
};
