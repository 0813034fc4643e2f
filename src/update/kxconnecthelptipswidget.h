#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// The small wizard a user reaches when a keypad is seen but cannot be used: a direct
// connection, the latest version, another port and cable, then the connection report for
// support. One window serves the whole run.
class KXConnectHelpTipsWidget : public QWidget
{
    Q_OBJECT
public:
    static KXConnectHelpTipsWidget *instance();
    static void release();

    // Settings keys: the support mail address (empty: no support button) and the download page
    // named on the version step.
    static QString supportMailSetting() { return QStringLiteral("SupportService/Email"); }
    static QString downloadPageSetting() { return QStringLiteral("SupportService/DownloadPage"); }

    // The run's stamp that names the report file; set by the window.
    static void setRunStamp(const QString &stamp);

    // Opens at its first step, centred on the window it is opened over.
    void showWidget(const QWidget *over = nullptr);
    void closeWidget();
    void pageAdditions();
    void updatePage();
    void inspectionReport();
    void openSupportUrl();
    void openFolder();

    int pageCounter() const { return m_page; }
    QString pageText() const;
    // The button of a translation key ("Enter", "ProblemUnresolved", ...).
    QPushButton *button(const QString &key) const;
    QCheckBox *automaticDetectionBox() const { return m_detect; }

private:
    KXConnectHelpTipsWidget();
    void initWidget();
    void showPage(const QString &textKey, const QString &fallback, const QStringList &buttons, const QString &link = {});

    static KXConnectHelpTipsWidget *instancePointer;
    QLabel *m_text = nullptr;
    QCheckBox *m_detect = nullptr;
    QList<QPair<QString, QPushButton *>> m_buttons;
    int m_page = 0;
};
