#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Where the user switches the AI tool server on or off and sees what a client needs: the
// address of its event stream and the token (hidden until asked for; a new one can be made).
class KXMcpServerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KXMcpServerDialog(QWidget *parent = nullptr);

    QCheckBox *enableBox() const { return m_enable; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *tokenField() const { return m_token; }
    QPushButton *newTokenButton() const { return m_newToken; }

signals:
    // The switch or the token changed: the server is to be started, stopped or restarted.
    void sigServerSettingChanged();

private:
    QCheckBox *m_enable = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_token = nullptr;
    QPushButton *m_newToken = nullptr;
};
