#pragma once

// A canvas with real device views, stand-in media players, a light-strip controller source and
// a small HTTP server for the soundboard, knob display, device memory, lamp and network test
// device tests.

#include "kxcellservicesstandin.h"
#include "kxqueuedspy.h"
#include "kxtestenv.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/mediaplayer.h"
#include "cell/mediaplayers.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevicetransport.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>

namespace CanvasMediaTest {

// The canvas with the current view chosen by the test (the registry's own choice comes with the
// view registry work).
class TestCanvas : public KXActionCanvasWidget
{
public:
    void setCurrentView(KXDeviceDisplayWidget *view) { currentDisplayWidget = view; }
};

// Opens a view on a virtual keypad of its model, as the canvas does on connection.
inline QPointer<KXDevice> openOnPad(KXDeviceDisplayWidget *view, const QString &modelKey, const QString &serial)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    return view->openDevice(qint32(ids.first), qint32(ids.second), serial, hid.usagePage, hid.usage,
                            quint8(hid.reportId));
}

inline QList<KXActionCanvasLabel *> knobCells(KXDeviceDisplayWidget *view)
{
    QList<KXActionCanvasLabel *> knobs;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getController() == QLatin1String("Knob"))
            knobs.append(cell);
    }
    return knobs;
}

// An action placed on a cell (the cell's own record; nothing is stored).
inline void placeAction(KXActionCanvasLabel *cell, const QString &uuid, const QJsonObject &settings = {},
                        const QString &actionID = QStringLiteral("ACTION-1"), const QJsonArray &items = {})
{
    ActionData action;
    action.UUID = uuid;
    action.ActionID = actionID;
    action.Settings = settings;
    action.Actions = items;
    cell->setActionData(action, false);
}

// A player without media engine: it plays until told that its sound ended.
class FakeMediaPlayer : public MediaPlayer
{
public:
    FakeMediaPlayer()
        : MediaPlayer(NoEngine{}, nullptr)
    {
    }

    void play() override
    {
        calls << QStringLiteral("play");
        setPlaying(true);
    }
    void replay() override
    {
        calls << QStringLiteral("replay");
        setPlaying(true);
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        if (playing)
            setPlaying(false);
    }
    void setLoops(int loops) override { calls << QStringLiteral("loops %1").arg(loops); }
    void setVolume(float value) override { volume = value; }
    float currentVolume() const override { return volume; }
    void setAudioDevice(const QAudioDevice &device) override { audioDevice = device; }
    QMediaPlayer::PlaybackState currentPlaybackState() const override
    {
        return playing ? QMediaPlayer::PlayingState : QMediaPlayer::StoppedState;
    }
    // The sound comes to its end.
    void finish()
    {
        if (playing)
            setPlaying(false);
    }

    QStringList calls;
    float volume = -1;
    QAudioDevice audioDevice;
    bool playing = false;

private:
    void setPlaying(bool on)
    {
        playing = on;
        onPlaybackStateChanged(on ? QMediaPlayer::PlayingState : QMediaPlayer::StoppedState);
    }
};

// The soundboard's players once installed: stand-ins, every one made since install() kept,
// oldest first.
struct FakePlayers : MediaPlayers
{
    QList<QPointer<FakeMediaPlayer>> made;

    void install()
    {
        made.clear();
        KXServices::provide<MediaPlayers>(this);
    }
    static void uninstall() { KXCellServicesStandIn::provideInstead<MediaPlayers>(); }

    MediaPlayer *create() override
    {
        auto *player = new FakeMediaPlayer;
        made.append(player);
        return player;
    }
};

// Light-strip controllers (USB 0x6603:1) as a device source: any serial listed opens; writes
// are taken and nothing is ever read.
class LampTransport : public KXDeviceTransport
{
public:
    explicit LampTransport(KXHidDeviceInfo info)
        : m_info(std::move(info))
    {
    }
    KXHidDeviceInfo info() const override { return m_info; }
    bool open(const KXTransportSettings &, QString *) override { return true; }
    void close() override {}
    Result writeRecord(const ImageStruct &, KXSendPath, QString *) override { return Result::Ok; }
    // Nothing comes: the read waits its time out, or until it is woken.
    Result read(KXInputUnit *, int timeoutMs, QString *) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto woken = [this] { return m_interrupted; };
        if (timeoutMs < 0)
            m_wake.wait(lock, woken);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
        m_interrupted = false;
        return Result::Timeout;
    }
    void interruptRead() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_interrupted = true;
        }
        m_wake.notify_all();
    }

private:
    KXHidDeviceInfo m_info;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_interrupted = false;
};

class LampSource : public KXDeviceTransportProvider
{
public:
    explicit LampSource(QStringList serials)
        : m_serials(std::move(serials))
    {
    }
    QString name() const override { return QStringLiteral("test lamps"); }
    QList<KXHidDeviceInfo> enumerate() override
    {
        QList<KXHidDeviceInfo> list;
        for (const QString &serial : m_serials) {
            KXHidDeviceInfo info;
            info.vendorId = 0x6603;
            info.productId = 1;
            info.serialNumber = serial;
            info.path = QStringLiteral("lamp:") + serial;
            list.append(info);
        }
        return list;
    }
    std::unique_ptr<KXDeviceTransport> createTransport(const KXOpenRequest &request) override
    {
        for (const KXHidDeviceInfo &info : enumerate()) {
            if (request.matches(info))
                return std::make_unique<LampTransport>(info);
        }
        return nullptr;
    }

private:
    QStringList m_serials;
};

// Serves one document to every HTTP request on 127.0.0.1 and counts the requests.
class DocumentServer : public QObject
{
public:
    explicit DocumentServer(QByteArray body)
        : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    m_request.clear();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_request;
};

using KXTest::QueuedSpy;

} // namespace CanvasMediaTest
