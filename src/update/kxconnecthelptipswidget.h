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
    // Shows a page's text: a checking step's number goes in for %1, an address after it.
    void showPage(const QString &textKey, const QString &fallback, const QStringList &buttons, int step = 0,
                  const QString &link = {});
    // Whether this edition shows the version step (it needs a web download page).
    bool showsVersionStep() const;
    // A checking step's number: its place among the steps this edition shows, so the numbers
    // run on without a gap.
    int stepNumber(int page) const;

    static KXConnectHelpTipsWidget *instancePointer;
    QLabel *m_text = nullptr;
    QCheckBox *m_detect = nullptr;
    QList<QPair<QString, QPushButton *>> m_buttons;
    int m_page = 0;
};
