#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class OBSWebSocketClient;
class QLabel;
class QLineEdit;
class QPushButton;

// Keeper of the one connection to OBS Studio: the server settings (stored in the table
// OBSServerInfo of "DataCache.db", password encrypted), the connection window where the user
// enters them, connects and resets, the automatic connection at start, and what follows the
// connection coming up, completing its handshake or going down.
class OBSPropertyInspector : public QWidget
{
    Q_OBJECT
public:
    explicit OBSPropertyInspector(QWidget *parent = nullptr);
    ~OBSPropertyInspector() override;

    // The newest stored settings; an empty object when none were ever stored.
    static QJsonObject getGlobalSettingsSQL();
    static bool setGlobalSettingsSQL(const QJsonObject &settings);

    bool alreadySetServerInfo() const;
    bool isConnectedToOBS() const { return m_connected; }
    OBSWebSocketClient *client() const { return m_client; }
    QWidget *connectionWindow() const { return m_window; }

public slots:
    void showConnectInformation();

signals:
    void sigConnectionStateChanges(bool isConnected);

private slots:
    void onConnectStateChanged(bool isConnected);
    void onError(const QString &errorString);
    void onHelloFinished();

private:
    void buildConnectionWindow();
    void buildStatusRow();
    void onConnectClicked();
    void onResetClicked();
    void showMessage(const QString &text);
    void hideMessage();

    OBSWebSocketClient *m_client = nullptr;
    QJsonObject m_serverSettings;
    bool m_connected = false;

    QWidget *m_window = nullptr; // top-level, owned
    QLineEdit *m_hostEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_connectButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QLabel *m_messageLine = nullptr;

    QLabel *m_statusLine = nullptr;
    QPushButton *m_viewConnectInfoButton = nullptr;
};
