#include "mcp/mcpserver.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/cellrunner.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxsecretstore.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/utilities_startup.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/replicalayout.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/actiondata.h"
#include "profile/kxprofilemanager.h"
#include "common/kxsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <functional>
#include <future>
#include <thread>

namespace {

const QString kEnabledKey = QStringLiteral("McpServer/enabled");
const QString kPortKey = QStringLiteral("McpServer/port");
const QString kTokenName = QStringLiteral("McpServerToken");
const char *const kBusy = "The application is busy; try again.";
const char *const kNotConnected = "Execution failed: the keypad is not connected";

// Whether a server is being torn down: handlers waiting for the main thread give up then.
std::atomic<int> &liveServers()
{
    static std::atomic<int> count{0};
    return count;
}

// Runs work on the main thread and waits for it; false when the main thread did not get to it
// in time (it is busy or the application is going away). Work that has started is always
// waited for: it refers to the caller's data.
bool runOnMainThread(const std::function<void()> &work, int timeoutMs = 10000)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    struct Handoff
    {
        std::mutex lock;
        bool started = false;
        bool cancelled = false;
        std::promise<void> done;
    };
    auto handoff = std::make_shared<Handoff>();
    std::future<void> finished = handoff->done.get_future();
    QMetaObject::invokeMethod(
        app,
        [work, handoff] {
            {
                std::lock_guard<std::mutex> guard(handoff->lock);
                if (handoff->cancelled)
                    return;
                handoff->started = true;
            }
            work();
            handoff->done.set_value();
        },
        Qt::QueuedConnection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (liveServers() == 0 || std::chrono::steady_clock::now() > deadline) {
            std::lock_guard<std::mutex> guard(handoff->lock);
            if (!handoff->started) {
                handoff->cancelled = true;
                return false;
            }
        }
    }
    return true;
}

mcp::json textContent(const QString &text)
{
    return mcp::json::array({mcp::json{{"type", "text"}, {"text", text.toStdString()}}});
}

// One page of the current device's profiles: its record, the profile it belongs to and its
// number in that profile (from 1).
using PageVisitor = std::function<bool(const ProfileData &page, const QString &profileName, int pageNumber)>;

// Walks the pages of the current device's profiles in list order; stops when the visitor says
// so. Main thread.
void walkPages(const PageVisitor &visit)
{
    KXProfileManager *store = KXProfileManager::instance();
    const QString model = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    for (const ProfileInformation &entry : store->getDeviceSerialNumberProfileNameList(model, serial)) {
        const ProfileData profile = store->getProfileData(entry.kxProfileName, entry.kxProfilePath);
        const QString profileName = profile.manifest.object().value(QLatin1String("Name")).toString();
        const QJsonArray pages =
            profile.manifest.object().value(QLatin1String("Pages")).toObject().value(QLatin1String("Pages")).toArray();
        int number = 0;
        for (const QJsonValue &pageValue : pages) {
            const QString pageId = pageValue.toString();
            const ProfileData page = pageId == entry.kxProfileName
                                         ? profile
                                         : store->getProfileData(pageId, QDir::toNativeSeparators(
                                                                             entry.kxProfilePath
                                                                             + QStringLiteral("/profiles/") + pageId));
            if (!visit(page, profileName, ++number))
                return;
        }
    }
}

// The column and row of a page's key place "column,row"; none for any other text.
std::optional<QPoint> keyPlace(const QString &place)
{
    const QStringList parts = place.split(QLatin1Char(','));
    bool columnRead = false;
    bool rowRead = false;
    const QPoint coordinates(parts.value(0).toInt(&columnRead), parts.value(1).toInt(&rowRead));
    if (parts.size() != 2 || !columnRead || !rowRead)
        return std::nullopt;
    return coordinates;
}

// Where the key a page keeps at `place` ("column,row" of the model's key table) sits as the user
// sees it on the replica, counted from 1 at the top left or at the start of its row of screens
// or knobs; the place itself when the replica shows no cell there.
QString placeOnReplica(const QString &model, const QString &place)
{
    using ReplicaLayout::Group;
    const std::optional<QPoint> coordinates = keyPlace(place);
    const std::optional<ReplicaLayout::PlannedCell> cell = coordinates ? ReplicaLayout::cellShowing(model, *coordinates)
                                                                       : std::nullopt;
    if (!cell)
        return place;
    const int column = cell->column + 1;
    const int row = cell->row + 1;
    const QString grid = QStringLiteral("column %1, row %2").arg(column).arg(row);
    switch (cell->group) {
    case Group::KeyGrid: return grid;
    case Group::ExtraRow: return QStringLiteral("extra key %1").arg(column);
    case Group::ScreenPanel: return QStringLiteral("side screen %1").arg(column);
    case Group::LeftPanel: return QStringLiteral("left screen %1").arg(row);
    case Group::RightPanel: return QStringLiteral("right screen %1").arg(row);
    case Group::KnobStrip: return QStringLiteral("strip screen %1").arg(column);
    case Group::Knob: return QStringLiteral("knob %1").arg(column);
    case Group::ButtonRow: return QStringLiteral("scene button %1").arg(column);
    case Group::KeyPanelA: return QStringLiteral("key panel 1, ") + grid;
    case Group::KeyPanelB: return QStringLiteral("key panel 2, ") + grid;
    case Group::KeyPanelC: return QStringLiteral("key panel 3, ") + grid;
    case Group::KnobRowKeys: return QStringLiteral("key %1 under the knob screen").arg(column);
    }
    return place;
}

// What an assistant is told of a key: the title it shows (its action's name when it has none)
// and where it lies, so that keys of the same title or of none can be told apart.
QString describeKey(const QJsonObject &action, const QString &model, const QString &place, const QString &profileName,
                    int pageNumber)
{
    const QJsonValue stateValue = action.value(QLatin1String("State"));
    const double stateNumber = stateValue.toDouble(0);
    const int state = stateValue.isDouble() && stateNumber == int(stateNumber) ? int(stateNumber) : 0;
    const QJsonArray states = action.value(QLatin1String("States")).toArray();
    QString name = state >= 0 && state < states.size()
                       ? states.at(state).toObject().value(QLatin1String("Title")).toString().simplified()
                       : QString();
    if (name.isEmpty())
        name = action.value(QLatin1String("Name")).toString().simplified();
    if (name.isEmpty())
        name = action.value(QLatin1String("UUID")).toString();
    return QStringLiteral("%1 (%2, page %3, %4)")
        .arg(name, profileName)
        .arg(pageNumber)
        .arg(placeOnReplica(model, place));
}

// The cell's column and row become those of the key the page keeps at "column,row".
void placeAsKey(KXCellRecord &cell, const QString &coordinates)
{
    const std::optional<QPoint> place = keyPlace(coordinates);
    if (!place)
        return;
    cell.setColumn(place->x());
    cell.setRow(place->y());
    cell.setCoordinates(coordinates);
}

QString contextOf(QString actionId)
{
    return actionId.remove(QLatin1Char('-'));
}

// The keypad the tools work on is there: it has a view and its connection is open. A keypad that
// was unplugged keeps its view, and its plugins have been told it disconnected. Main thread.
bool keypadConnected(const QString &model, const QString &serial)
{
    KXActionCanvasWidget *canvas = KXActionCanvasWidget::thisWidgetIntaface;
    return canvas && canvas->isDeviceConnected(model, serial);
}

// Calls are run one at a time: they share the one transfer cell of the device view.
QMutex &callLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

mcp::json get_kexora_handler(const mcp::json &, const std::string &)
{
    QJsonArray buttons;
    const bool ran = runOnMainThread([&buttons] {
        // The keys of the current device's pages lie where its replica shows them.
        const QString model = Utilities::getCurrentDevice();
        walkPages([&buttons, &model](const ProfileData &page, const QString &profileName, int pageNumber) {
            const QJsonObject actions = page.manifest.object().value(QLatin1String("Actions")).toObject();
            for (const QString &key : actions.keys()) {
                if (key.contains(QLatin1String("-1")))
                    continue;
                const QJsonObject action = actions.value(key).toObject();
                const QString context = contextOf(action.value(QLatin1String("ActionID")).toString());
                if (context.isEmpty())
                    continue;
                buttons.append(QJsonObject{{QStringLiteral("context"), context},
                                           {QStringLiteral("describe"),
                                            describeKey(action, model, key, profileName, pageNumber)}});
            }
            return true;
        });
    });
    if (!ran)
        throw mcp::tool_error(kBusy);
    return textContent(QString::fromUtf8(QJsonDocument(buttons).toJson(QJsonDocument::Compact)));
}

mcp::json use_kexora_handler(const mcp::json &arguments, const std::string &)
{
    if (!arguments.is_object() || !arguments.contains("context"))
        throw mcp::tool_error("Execution failed1");
    if (!arguments["context"].is_string())
        throw mcp::tool_error("Execution failed: \"context\" must be a string");
    const QString context = QString::fromStdString(arguments["context"].get<std::string>());

    QMutexLocker serial(&callLock());
    enum class Outcome { NotFound, NoDevice, Run };
    Outcome outcome = Outcome::NotFound;
    QPointer<KXDeviceDisplayWidget> view;
    QPointer<KXActionCanvasLabel> cell;
    // A key on the page the keypad shows has appeared to its plugin already; any other key is
    // announced for its run, since plugins drop presses of actions they never saw appear.
    bool announced = false;
    QString model;
    QString serialNumber;
    const bool found = runOnMainThread([&] {
        KXActionCanvasWidget *canvas = KXActionCanvasWidget::thisWidgetIntaface;
        model = Utilities::getCurrentDevice();
        serialNumber = Utilities::getCurrentSerialNumber();
        view = canvas ? canvas->getDeviceWidget(model, serialNumber) : nullptr;
        cell = view && keypadConnected(model, serialNumber) ? view->getTransferActionLabel() : nullptr;
        if (!cell) {
            outcome = Outcome::NoDevice;
            return;
        }
        walkPages([&](const ProfileData &page, const QString &, int) {
            for (ActionData record : readProfileActions(page)) {
                record.ActionID = contextOf(record.ActionID);
                if (record.ActionID != context)
                    continue;
                // The hidden transfer cell runs it at the key's own column and row, the ones
                // a press of that key tells its plugin.
                cell->record().setLocation(-1);
                cell->setActionData(record, false);
                placeAsKey(cell->record(), record.coordinates);
                announced = !view->showsAction(context);
                if (announced)
                    emit cell->sigWillAppear();
                outcome = Outcome::Run;
                return false;
            }
            return true;
        });
    });
    if (!found)
        throw mcp::tool_error(kBusy);
    if (outcome == Outcome::NoDevice)
        throw mcp::tool_error(kNotConnected);
    if (outcome == Outcome::NotFound)
        throw mcp::tool_error("Execution failed!!end");

    // The plugin takes the announcement in before the press.
    if (announced)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    bool unplugged = false;
    const bool pressed = runOnMainThread([&] {
        // The keypad may have gone while the announcement was on its way: no press then, and an
        // announced key goes again at once.
        unplugged = !cell || !keypadConnected(model, serialNumber);
        if (unplugged) {
            if (cell && announced)
                cell->runner().willDisappear();
            return;
        }
        emit cell->runner().sigExecPerformAction(true, true, 50, QString(), -1);
        // Once the press is out with its release, an announced key goes again, unless its page
        // has come on show meanwhile: the plugin's list of shown keys stays the keypad's. Queued
        // behind the press, which has scheduled its release by then.
        QMetaObject::invokeMethod(
            cell.data(),
            [cell = cell.data(), view, context, announced, finished] {
                const auto withdraw = [cell, view, context, announced, finished] {
                    if (announced && !(view && view->showsAction(context)))
                        cell->runner().willDisappear();
                    finished->set_value();
                };
                if (cell->runner().isPluginKeyUpPending())
                    QObject::connect(&cell->runner(), &KXCellRunner::sigPluginKeyUp, cell, withdraw,
                                     Qt::SingleShotConnection);
                else
                    withdraw();
            },
            Qt::QueuedConnection);
    });
    if (!pressed)
        throw mcp::tool_error(kBusy);
    if (unplugged)
        throw mcp::tool_error(kNotConnected);
    // The next call loads another action into the transfer cell: this run is over first (a long
    // press holds its key for a few seconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (liveServers() == 0 || std::chrono::steady_clock::now() > deadline)
            break;
    }
    return textContent(QStringLiteral("Successfully executed"));
}

mcpServer::mcpServer(const Options &options, QObject *parent)
    : QObject(parent)
{
    m_server = std::make_unique<mcp::server>(options.host.toStdString(), options.port, "MCP Server", "0.0.1", "/sse",
                                             "/message");
    // Assistants show the server by this name: the product's own, with its version.
    m_server->set_server_info(KXCoreConfiguration::getSoftwareName().toStdString(),
                              Utilities::getSoftwareVersion().toStdString());
    m_server->set_capabilities(mcp::json{{"tools", mcp::json::object()}});
    m_server->set_auth_token(options.token.toStdString());
    m_server->register_tool(mcp::tool_builder("use_kexora_tool")
                                .with_description("use_kexora_tool")
                                .with_string_param("context", "btn context ", true)
                                .build(),
                            use_kexora_handler);
    m_server->register_tool(mcp::tool_builder("get_kexora_tool").with_description("get_kexora_tool").build(),
                            get_kexora_handler);
    ++liveServers();
    if (!m_server->start(false)) {
        m_failure = m_server->port_taken()
                        ? LanguageUtilities::instance()
                              ->getTranslation(QStringLiteral("McpServerPortTaken"),
                                               QStringLiteral(
                                                   "Port %1 is taken by another program; choose another port."))
                              .arg(options.port)
                        : LanguageUtilities::instance()
                              ->getTranslation(QStringLiteral("McpServerCannotListen"),
                                               QStringLiteral("The server cannot listen on port %1: %2"))
                              .arg(options.port)
                              .arg(QString::fromStdString(m_server->bind_error()));
        qWarning().noquote() << "The AI tool server could not listen on" << options.host << "port" << options.port
                             << (m_server->port_taken() ? QStringLiteral("(the port is taken)")
                                                        : QString::fromStdString(m_server->bind_error()));
    }
}

mcpServer::~mcpServer()
{
    --liveServers();
    m_server->stop();
}

bool mcpServer::isListening() const
{
    return m_server->is_running();
}

int mcpServer::port() const
{
    return m_server->port();
}

QString mcpServer::failure() const
{
    return m_failure;
}

bool mcpServer::isEnabled()
{
    return KXSettings::instance().value(kEnabledKey, false).toBool();
}

void mcpServer::setEnabled(bool enabled)
{
    KXSettings::instance().setValue(kEnabledKey, enabled);
}

int mcpServer::configuredPort()
{
    const int port = KXSettings::instance().value(kPortKey, 28619).toInt();
    return port > 0 && port < 65536 ? port : 28619;
}

void mcpServer::setConfiguredPort(int port)
{
    KXSettings::instance().setValue(kPortKey, port);
}

QString mcpServer::token()
{
    QString current = KXSecretStore::read(kTokenName);
    if (current.isEmpty() && tokenWaits())
        return QString();
    return current.isEmpty() ? renewToken() : current;
}

QString mcpServer::renewToken()
{
    // While the store waits for the keyring a new token could not be kept: the one assistants
    // hold stays.
    if (tokenWaits()) {
        qWarning() << "The AI tool server's token waits for the desktop keyring; no new one is made";
        return QString();
    }
    QString fresh;
    for (int i = 0; i < 4; ++i)
        fresh += QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    if (!KXSecretStore::store(kTokenName, fresh))
        qWarning() << "The AI tool server's token could not be kept; it lasts until the program ends";
    return fresh;
}

QString mcpServer::tokenSecretName()
{
    return kTokenName;
}

bool mcpServer::tokenWaits()
{
    return KXSecretStore::waitsForKeyring();
}

QString mcpServer::waitingText()
{
    return LanguageUtilities::instance()->getTranslation(
        QStringLiteral("McpServerWaitsForKeyring"),
        QStringLiteral("The AI tool server waits for the desktop keyring, which holds the key to its token: it stays "
                       "off until the keyring answers, and AI assistants keep the token they have."));
}

mcpServer::Options mcpServer::configuredOptions()
{
    Options options;
    options.port = configuredPort();
    options.token = token();
    return options;
}
