#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class AppIdentifierSelectButton;
class QCheckBox;
class QLabel;

// The settings of the selected profile beside the profile list: up to three applications that
// bring the profile to the front while the window is closed, and the default-profile mark. It
// holds no profile data: it shows what it is given and reports each choice
// (sigAppIdentifierChanged) to the profile editor, which stores it.
class KXProfileConfigurator : public QWidget
{
    Q_OBJECT
public:
    explicit KXProfileConfigurator(QWidget *parent = nullptr);

    // Fills the three pickers: "None", the first group, the second group, "Other...". Paths that
    // are not programs or desktop entries, and this application's own, are left out.
    void initAppIdentifier(const QList<QString> &firstGroup, const QList<QString> &secondGroup);
    QList<QString> offeredApplications() const { return m_offered; }

    AppIdentifierSelectButton *picker(int slot) const { return m_pickers.value(slot); }
    QCheckBox *defaultCheckBox() const { return m_defaultBox; }
    QLabel *warningText() const { return m_warningText; }
    QWidget *content() const { return m_content; }
    QLabel *prompt() const { return m_prompt; }

public slots:
    void showSelectProfileTips();
    void showProfileConfiguratorList(const QList<QString> &appIdentifiers);
    void showProfileConfigurator(const QString &appIdentifier);
    void onConflictDetected(const QString &message);
    void onSelectAppIdentifier(const QString &appIdentifier);
    void onDefaultProfileCheckBoxStateChanged(int newState);

signals:
    void sigAppIdentifierChanged(const QString &appIdentifier, int i = 0);

private:
    void showSlots(const QList<QString> &appIdentifiers, bool allSlots);
    void connectBox();

    QLabel *m_prompt = nullptr;
    QWidget *m_content = nullptr;
    QList<AppIdentifierSelectButton *> m_pickers;
    QLabel *m_warningIcon = nullptr;
    QLabel *m_warningText = nullptr;
    QCheckBox *m_defaultBox = nullptr;
    QLabel *m_defaultHint = nullptr;
    QList<QString> m_offered;
    QMetaObject::Connection m_boxConnection;
};
