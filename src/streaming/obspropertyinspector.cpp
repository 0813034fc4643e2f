/*
 * Keeps one OBS WebSocket client together with the window where the user enters its host, port and
 * password, and the one-row table that remembers them. The constructor loads the row into
 * m_serverSettings and the client, fills the window from the client, and connects unasked only if
 * the settings are marked as having worked. Edits go straight to the client; they reach
 * m_serverSettings and the database when a hello finishes. A reset writes the defaults to all of
 * these places. The client's signals drive the rest: state changes switch the page, errors fill
 * the messages, and a finished hello saves the settings and requests OBS's state and lists.
 */
#include "streaming/obspropertyinspector.h"

#include "common/kxsecretstore.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/qtsqlite.h"
#include "streaming/obswebsocketclient.h"
#include "common/windowplacement.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kDefaultHost = QStringLiteral("127.0.0.1");
constexpr quint16 kDefaultPort = 4455;

// The password column holds this marker and the secret's name, never the password itself; a
// value without it is a password stored in clear by an older version and is read as it is.
const QString kSecretMarker = QStringLiteral("kxsecret:");
const QString kPasswordSecret = QStringLiteral("OBSServerPassword");

QByteArray databasePath()
{
    return Utilities::getCacheDatabasePath().toUtf8();
}

// Zero stands for "no usable port": empty text, anything but a decimal number and values above
// 65535 all give it. "4455" gives 4455; "70000" parses but fails the range check and gives 0,
// where the bare cast would have wrapped it to 4464.
quint16 portValue(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok && value <= 65535 ? quint16(value) : 0;
}

// The validator is a child of the field and is freed with it. It filters what the user types or
// pastes, not setText(), so values from the database or the defaults appear as they are. With
// input methods off, composed characters cannot be entered either.
QLineEdit *makeField(QWidget *parent, const QString &pattern)
{
    auto *field = new QLineEdit(parent);
    field->setFixedHeight(24);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    return field;
}

QLabel *makeCaption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // One line, as wide as the words need (at least the usual caption width).
    const int least = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VRIHO") ? 85 : 80;
    // The size hint makes room for long translations: a hint of 120 gives a width of 120, a hint
    // of 50 gives the least width.
    label->setFixedSize(qMax(least, label->sizeHint().width()), 24);
    return label;
}

} // namespace

OBSPropertyInspector::OBSPropertyInspector(QWidget *parent)
    : QWidget(parent)
{
    // The client has no parent; the destructor releases it with deleteLater().
    m_client = new OBSWebSocketClient(nullptr);
    // The handlers use the button, the message line, the status line and the lists area, so no
    // connection may be attempted before the build calls below have run.
    connect(m_client, &OBSWebSocketClient::sigConnectStateChanged, this, &OBSPropertyInspector::onConnectStateChanged);
    connect(m_client, &OBSWebSocketClient::sigError, this, &OBSPropertyInspector::onError);
    connect(m_client, &OBSWebSocketClient::sigHelloFinished, this, &OBSPropertyInspector::onHelloFinished);

    // The table must exist before it is read on the next line; where it already exists, this
    // changes nothing.
    QtSQLite().executeSqlCmdBySetup(databasePath(),
                                    "CREATE TABLE IF NOT EXISTS OBSServerInfo(ServerHost TEXT, ServerPort INTEGER, "
                                    "ServerPassword TEXT, ConnectionAvailable INTEGER);");
    m_serverSettings = getGlobalSettingsSQL();
    m_client->setWebSocketServerHost(m_serverSettings.value(QStringLiteral("ServerHost")).toString());
    // A host missing from the settings reads as an empty string and a missing port as 0; each is
    // replaced by its default on its own, so a saved host with no port still gets 4455.
    if (m_client->getWebSocketServerHost().isEmpty())
        m_client->setWebSocketServerHost(kDefaultHost);
    m_client->setWebSocketServerPort(quint16(m_serverSettings.value(QStringLiteral("ServerPort")).toInt(0)));
    if (m_client->getWebSocketServerPort() == 0)
        m_client->setWebSocketServerPort(kDefaultPort);
    m_client->setWebSocketServerPassword(m_serverSettings.value(QStringLiteral("ServerPassword")).toString());
    // Reconnection starts enabled only for settings that have worked before. For new ones
    // onHelloFinished() turns it on.
    m_client->enableReconnect(alreadySetServerInfo());

    buildConnectionWindow();
    buildForm();
    connectStateSignals();
    connectListSignals();

    // Waits for the event loop, so the constructor has finished and its caller can connect to
    // sigConnectionStateChanges before the first state change. The timer is bound to this object
    // and does not fire once it is gone.
    QTimer::singleShot(0, this, [this] {
        if (alreadySetServerInfo())
            m_client->connectToOBSStudioWebSocketServer();
    });
}

// The window has no parent and is deleted by hand. The client lives on until the event loop
// deletes it, so it is first told not to reconnect and then cut off from this object; otherwise a
// late signal could reach handlers whose widgets are already gone.
OBSPropertyInspector::~OBSPropertyInspector()
{
    delete m_window;
    m_client->enableReconnect(false);
    m_client->disconnect(this);
    m_client->deleteLater();
}

// The query needs no filter or order because setGlobalSettingsSQL() keeps a single row. In the
// result the password is already resolved: callers get its text, not the marker and name held in
// the column.
QJsonObject OBSPropertyInspector::getGlobalSettingsSQL()
{
    QtSQLite sqlite;
    QtSQLite::SQLStmt *stmt = sqlite.getSQLStmt(databasePath(), "SELECT * FROM OBSServerInfo");
    QJsonObject settings = QtSQLite::stmtToJson(stmt);
    // The statement is released only after its row has been copied into the JSON object.
    QtSQLite::releaseSQLStmt(stmt);
    const QString stored = settings.value(QStringLiteral("ServerPassword")).toString();
    // What follows the marker is the name to look up: "kxsecret:OBSServerPassword" reads the
    // secret "OBSServerPassword".
    if (stored.startsWith(kSecretMarker))
        settings.insert(QStringLiteral("ServerPassword"), KXSecretStore::read(stored.mid(kSecretMarker.size())));
    return settings;
}

// Takes the password as plain text, hands it to the secrets store and writes only a reference to
// it into the row. The return value is the result of the database transaction; a failure of the
// secrets store shows up in the log alone.
bool OBSPropertyInspector::setGlobalSettingsSQL(const QJsonObject &settings)
{
    const QString host = settings.value(QStringLiteral("ServerHost")).toString();
    const quint16 port = quint16(settings.value(QStringLiteral("ServerPort")).toInt(0));
    const QString password = settings.value(QStringLiteral("ServerPassword")).toString();
    const int available = settings.value(QStringLiteral("ConnectionAvailable")).toInt(0);

    // An empty password means there is nothing to keep, so an earlier secret is removed. Once it
    // is gone, the contains() check below leaves the column empty, and the next start does not
    // bring the old password back.
    if (password.isEmpty()) {
        if (!KXSecretStore::forget(kPasswordSecret))
            qWarning() << "The OBS Studio server password could not be removed from the secrets store";
    } else if (!KXSecretStore::store(kPasswordSecret, password)) {
        // Never fall back to clear text: the user types the password again after a restart.
        qWarning() << "The OBS Studio server password could not be stored";
    }
    // The row names the password the store holds: also one it could not replace or forget now
    // (a keyring that does not answer), which a later start reads again.
    const QString protectedPassword = KXSecretStore::contains(kPasswordSecret) ? kSecretMarker + kPasswordSecret
                                                                               : QString();
    // Only the newest settings count, so one row is kept: a row per reconnection would grow the
    // table without end.
    return QtSQLite().executeInTransaction(
        databasePath(),
        {{"DELETE FROM OBSServerInfo", {}},
         {"INSERT INTO OBSServerInfo(ServerHost, ServerPort, ServerPassword, ConnectionAvailable) VALUES(?, ?, ?, ?)",
          {host, int(port), protectedPassword, available}}});
}

// The mark is set by a finished hello and cleared by a reset. Settings that were typed but never
// got as far as a hello therefore count as not set, and a failed attempt does not clear a mark
// from earlier.
bool OBSPropertyInspector::alreadySetServerInfo() const
{
    return m_serverSettings.value(QStringLiteral("ConnectionAvailable")).toInt(0) != 0;
}

// Must run after the client has received its host, port and password, because the fields are
// filled from it. The window is a top-level one of its own and stays hidden until
// showConnectInformation().
void OBSPropertyInspector::buildConnectionWindow()
{
    m_window = new QWidget(nullptr, Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("OBSConnectionWindow"));
    m_window->setMinimumSize(400, 160);
    m_window->setMaximumSize(400, 260);
    m_window->setWindowTitle(QStringLiteral("OBS Studio Plugin"));

    m_hostEdit = makeField(
        m_window,
        QStringLiteral(
            "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"));
    // Covers 10 to 65535. After "6553" only the digits 0 to 5 are taken, and "7000" accepts no
    // further digit. A single digit counts as the beginning of a number, so it can stand in the
    // field.
    m_portEdit = makeField(
        m_window,
        QStringLiteral(
            "^([1-9][0-9]|[1-9][0-9]{2}|[1-9][0-9]{3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$"));
    // At most 32 characters, none of them from the range U+4E00 to U+9FA5 (Chinese characters).
    m_passwordEdit = makeField(m_window, QString::fromUtf8("[^\u4E00-\u9FA5]{0,32}"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_hostEdit->setObjectName(QStringLiteral("host"));
    m_portEdit->setObjectName(QStringLiteral("port"));
    m_passwordEdit->setObjectName(QStringLiteral("password"));

    m_hostEdit->setText(m_client->getWebSocketServerHost());
    // Port 0 means none is set; the field then stays empty and onConnectClicked() asks for a port.
    if (m_client->getWebSocketServerPort() != 0)
        m_portEdit->setText(QString::number(m_client->getWebSocketServerPort()));
    m_passwordEdit->setText(m_client->getWebSocketServerPassword());

    // textEdited comes only from the user's own editing, not from setText(). Code that fills the
    // fields itself, as onResetClicked() does, has to pass the values to the client too.
    connect(m_hostEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_client->setWebSocketServerHost(text); });
    // Sent on each edit, so the client also sees half-typed numbers: typing 4455 passes 4, 44, 445
    // and 4455, and clearing the field passes 0.
    connect(m_portEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_client->setWebSocketServerPort(portValue(text)); });
    connect(m_passwordEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_client->setWebSocketServerPassword(text); });

    m_connectButton = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("ConnectToOBS"),
                                                                                    QStringLiteral("连接"), QString()),
                                      m_window);
    m_connectButton->setObjectName(QStringLiteral("connect"));
    m_connectButton->setToolTip(LanguageUtilities::instance()->getTranslation(QStringLiteral("ConnectWithOBSToolTips"),
                                                                              QStringLiteral("与 OBS Studio 建立连接"),
                                                                              QString()));
    m_connectButton->setMinimumHeight(28);
    m_resetButton = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("ResetConnect"),
                                                                                  QStringLiteral("重置连接"),
                                                                                  QString()),
                                    m_window);
    m_resetButton->setObjectName(QStringLiteral("reset"));
    m_resetButton->setToolTip(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("ResetConnectToolTips"),
                                                      QStringLiteral("插件将不再与 OBS Studio 通信，并将要求新的配置"),
                                                      QString()));
    m_resetButton->setMinimumHeight(28);
    connect(m_connectButton, &QPushButton::clicked, this, &OBSPropertyInspector::onConnectClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &OBSPropertyInspector::onResetClicked);

    m_messageLine = new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("ServerToolTips"),
                                                                             QStringLiteral("请输入正确的服务器信息"),
                                                                             QString()),
                               m_window);
    m_messageLine->setObjectName(QStringLiteral("message"));
    m_messageLine->setMinimumHeight(24);
    m_messageLine->setAlignment(Qt::AlignCenter);
    m_messageLine->setWordWrap(true);
    m_messageLine->hide();

    auto row = [this](QLabel *caption, QWidget *field) {
        auto *layout = new QHBoxLayout;
        layout->addWidget(caption);
        layout->addWidget(field, 1);
        return layout;
    };
    auto centred = [](QWidget *button) {
        auto *layout = new QHBoxLayout;
        layout->addStretch();
        layout->addWidget(button);
        layout->addStretch();
        return layout;
    };
    auto *layout = new QVBoxLayout(m_window);
    // The order is that of the rows added below: host, port, password.
    QLabel *captions[] = {
        makeCaption(m_window, LanguageUtilities::instance()->getTranslation(QStringLiteral("ServerIP"),
                                                                            QStringLiteral("服务器IP"), QString())),
        makeCaption(m_window, LanguageUtilities::instance()->getTranslation(QStringLiteral("ServerPort"),
                                                                            QStringLiteral("服务器端口"), QString())),
        makeCaption(m_window, LanguageUtilities::instance()->getTranslation(QStringLiteral("ServerPassword"),
                                                                            QStringLiteral("服务器密码"), QString())),
    };
    // The fields start in one column.
    int captionWidth = 0;
    // Two passes, as the widest caption is known only after the first. makeCaption() has already
    // fixed the sizes, so width() is valid before the layout runs: widths of 80, 96 and 80 all
    // become 96.
    for (QLabel *caption : captions)
        captionWidth = qMax(captionWidth, caption->width());
    for (QLabel *caption : captions)
        caption->setFixedWidth(captionWidth);
    layout->addLayout(row(captions[0], m_hostEdit));
    layout->addLayout(row(captions[1], m_portEdit));
    layout->addLayout(row(captions[2], m_passwordEdit));
    layout->addLayout(centred(m_connectButton));
    layout->addLayout(centred(m_resetButton));
    layout->addWidget(m_messageLine);
    // Takes up the spare height, so the rows stay together at the top when the window grows for a
    // message.
    layout->addStretch();

    m_window->setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(45, 45, 45); }QLineEdit { color: rgb(255, 255, 255); border: 1px solid "
        "rgb(122, 122, 122); }QPushButton { background-color: rgb(45, 45, 45); color: rgb(255, 255, 255); border: "
        "1px solid rgb(122, 122, 122); border-radius: 5px; padding: 5px; }QPushButton:hover { background-color: "
        "rgb(60, 60, 60); }QPushButton:focus { outline: none; }QLabel { color: rgb(255, 255, 255); }"));
}

void OBSPropertyInspector::showConnectInformation()
{
    // Only a hidden window is centred; one that is already open stays where the user moved it and
    // just comes to the front.
    if (!m_window->isVisible())
        WindowPlacement::centreOn(m_window, this);
    m_window->show();
    m_window->activateWindow();
    m_window->raise();
    // A window system may refuse focus to a window that has only just been shown, so the request
    // is repeated after 100 ms. Bound to this object, the timer cannot run after the destructor
    // has deleted the window.
    QTimer::singleShot(100, this, [this] {
        m_window->activateWindow();
        m_window->raise();
    });
}

// Meant for a user who has no working settings yet; with a connection or marked settings it does
// nothing. The status line is refreshed on each call that gets past this check, but the window
// opens only while m_connectionWindowOffered is unset, so closing it does not make the next call
// bring it back.
void OBSPropertyInspector::offerConnectionWindow()
{
    if (m_connected || alreadySetServerInfo())
        return;
    updateStatusLine();
    if (m_connectionWindowOffered)
        return;
    m_connectionWindowOffered = true;
    showConnectInformation();
}

// The first case that holds wins. Before any successful connection the text says so even when an
// attempt has failed; that error is then found in the connection window, through showMessage().
// The last error appears here only for settings that have worked before.
void OBSPropertyInspector::updateStatusLine()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    if (m_connected) {
        m_statusLine->setText(language->getTranslation(QStringLiteral("ConnectWithOBS"),
                                                       QStringLiteral("已与 OBS Studio 建立连接"), QString()));
    } else if (!alreadySetServerInfo()) {
        m_statusLine->setText(language->getTranslation(
            QStringLiteral("OBSNeverConnected"),
            QStringLiteral(
                "Not connected: no connection to OBS Studio has been made yet. Use “View Connection Info” to connect."),
            QString()));
    } else if (!m_lastError.isEmpty()) {
        m_statusLine->setText(language
                                  ->getTranslation(QStringLiteral("OBSNotConnectedBecause"),
                                                   QStringLiteral("Not connected: %1"), QString())
                                  .arg(m_lastError));
    } else {
        m_statusLine->setText(language->getTranslation(QStringLiteral("NotConnectWithOBS"),
                                                       QStringLiteral("未与 OBS Studio 建立连接"), QString()));
    }
}

// The window is resized because the text may wrap over several lines. Its width is fixed at 400,
// so only the height follows, between 160 and 260.
void OBSPropertyInspector::showMessage(const QString &text)
{
    m_messageLine->setText(text);
    m_messageLine->show();
    m_window->adjustSize();
}

void OBSPropertyInspector::hideMessage()
{
    m_messageLine->hide();
    m_window->adjustSize();
}

// One button serves both directions: the client's state at the click decides whether it connects
// or disconnects. An empty host or port ends the click with a message before the client is
// touched.
void OBSPropertyInspector::onConnectClicked()
{
    if (m_hostEdit->text().isEmpty()) {
        showMessage(LanguageUtilities::instance()->getTranslation(QStringLiteral("ServerIPToolTips"),
                                                                  QStringLiteral("WebSocket服务器地址不能为空！"),
                                                                  QString()));
        return;
    }
    if (m_portEdit->text().isEmpty()) {
        showMessage(LanguageUtilities::instance()->getTranslation(QStringLiteral("ServerPortToolTips"),
                                                                  QStringLiteral("WebSocket服务器端口不能为空！"),
                                                                  QString()));
        return;
    }
    m_messageLine->hide();
    // Copied again although edits are passed on as they happen: text placed with setText() raises
    // no textEdited, and the client must use what the window shows.
    m_client->setWebSocketServerHost(m_hostEdit->text());
    m_client->setWebSocketServerPort(portValue(m_portEdit->text()));
    m_client->setWebSocketServerPassword(m_passwordEdit->text());
    if (m_client->isConnected()) {
        // The button reads "Disconnect" now: the connection stays down until the next Connect.
        m_client->enableReconnect(false);
        m_client->disconnectFromOBSStudioWebSocketServer();
    } else {
        // This only starts the attempt. Success arrives through onHelloFinished(), which saves the
        // settings and enables reconnection; failure arrives through onError().
        m_client->connectToOBSStudioWebSocketServer();
    }
    m_window->adjustSize();
}

// Puts the defaults into the fields, the client, m_serverSettings and the database, so that none
// of them keeps the old server.
void OBSPropertyInspector::onResetClicked()
{
    m_hostEdit->setText(kDefaultHost);
    m_portEdit->setText(QString::number(kDefaultPort));
    m_passwordEdit->setText(QString());
    // Comes before the disconnect, or the client could take the closed connection for a lost one
    // and open it again.
    m_client->enableReconnect(false);
    if (m_client->isConnected())
        m_client->disconnectFromOBSStudioWebSocketServer();
    m_client->setWebSocketServerHost(m_hostEdit->text());
    m_client->setWebSocketServerPort(portValue(m_portEdit->text()));
    m_client->setWebSocketServerPassword(m_passwordEdit->text());
    m_serverSettings.insert(QStringLiteral("ServerHost"), m_hostEdit->text());
    m_serverSettings.insert(QStringLiteral("ServerPort"), int(portValue(m_portEdit->text())));
    m_serverSettings.insert(QStringLiteral("ServerPassword"), m_passwordEdit->text());
    // With the mark at 0 the next start does not connect by itself and the connection window may
    // be offered again. The empty password inserted above makes setGlobalSettingsSQL() remove the
    // stored secret.
    m_serverSettings.insert(QStringLiteral("ConnectionAvailable"), 0);
    setGlobalSettingsSQL(m_serverSettings);
    hideMessage();
}

// The new state is stored first because updateStatusLine() reads it. The signal goes out last, so
// receivers find the lists, the button and the status line already switched over.
void OBSPropertyInspector::onConnectStateChanged(bool isConnected)
{
    m_connected = isConnected;
    m_listsArea->setVisible(isConnected);
    if (!isConnected) {
        // Answers to list requests of a closed session never come.
        m_pendingLists.clear();
        disconnectionPass();
    }
    if (isConnected) {
        m_connectButton->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("DisconnectFromOBS"),
                                                                               QStringLiteral("断开连接"), QString()));
        m_connectButton->setToolTip(
            LanguageUtilities::instance()->getTranslation(QStringLiteral("DisconnectFromOBSToolTips"),
                                                          QStringLiteral("断开与 OBS Studio 的连接"), QString()));
    } else {
        m_connectButton->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("ConnectToOBS"),
                                                                               QStringLiteral("连接"), QString()));
        m_connectButton->setToolTip(
            LanguageUtilities::instance()->getTranslation(QStringLiteral("ConnectWithOBSToolTips"),
                                                          QStringLiteral("与 OBS Studio 建立连接"), QString()));
    }
    updateStatusLine();
    emit sigConnectionStateChanges(isConnected);
}

// The text is kept because the message line is hidden again at the next click on connect, while
// the status line still needs the reason. An error during a connection changes only the message
// line at first; if the connection then drops, the status line shows it as the cause. The next
// finished hello clears it.
void OBSPropertyInspector::onError(const QString &errorString)
{
    m_lastError = errorString;
    if (!m_connected)
        updateStatusLine();
    showMessage(errorString);
}

// The one place where settings are marked as working. The values are read back from the client,
// and the mark lets the next start connect unasked.
void OBSPropertyInspector::onHelloFinished()
{
    m_serverSettings.insert(QStringLiteral("ServerHost"), m_client->getWebSocketServerHost());
    m_serverSettings.insert(QStringLiteral("ServerPort"), int(m_client->getWebSocketServerPort()));
    m_serverSettings.insert(QStringLiteral("ServerPassword"), m_client->getWebSocketServerPassword());
    m_serverSettings.insert(QStringLiteral("ConnectionAvailable"), 1);
    setGlobalSettingsSQL(m_serverSettings);
    m_lastError.clear();
    hideMessage();
    // From here on a lost connection may be restored without the user, until a disconnect by the
    // button or a reset switches this off.
    m_client->enableReconnect(true);

    // Scenes, inputs and the recording or streaming state may have changed while there was no
    // connection, so they are requested after each hello, also after an automatic reconnection,
    // and not just the first time.
    const QString none;
    m_client->getVersion(none);
    m_client->getRecordDirectory(none);
    m_client->getStreamStatus(none);
    m_client->getRecordStatus(none);
    m_client->getReplayBufferStatus(none);
    m_client->getVirtualCamStatus(none);
    m_client->getStudioModeEnabled(none);
    m_client->getSceneCollectionList(none);
    m_client->getSceneList(none);
    m_client->getInputList(QString(), none);
    m_client->getGroupList(none);
    m_client->getInputKindList(false, none);
    m_client->getTransitionKindList(none);
    m_client->getSceneTransitionList(none);
    m_client->getCurrentSceneTransition(none);
}
