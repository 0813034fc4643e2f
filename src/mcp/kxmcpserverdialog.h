#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class mcpServer;

// Where the user switches the AI tool server on or off and sees what a client needs: the
// port it listens on (a setting), the address of its event stream, whether it listens or why
// not, and the token (hidden until asked for; a new one can be made).
class KXMcpServerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KXMcpServerDialog(QWidget *parent = nullptr);

    QCheckBox *enableBox() const { return m_enable; }
    QSpinBox *portBox() const { return m_port; }
    QLineEdit *addressField() const { return m_address; }
    QLabel *stateLabel() const { return m_state; }
    QLineEdit *tokenField() const { return m_token; }
    QPushButton *newTokenButton() const { return m_newToken; }

    // Shows whether the running server (null when there is none) listens, or why it does not.
    void showServerState(const mcpServer *server);
    // Shows the token, or hides it behind dots.
    void showToken(bool shown);

signals:
    // The switch, the port or the token changed: the server is to be started, stopped or restarted.
    void sigServerSettingChanged();

private:
    void keepTextsWhole();

    QCheckBox *m_enable = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_address = nullptr;
    QLabel *m_state = nullptr;
    QLineEdit *m_token = nullptr;
    QPushButton *m_newToken = nullptr;
    bool m_tokenShown = false;
};
