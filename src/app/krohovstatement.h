#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The product usage statement of one edition. The user agrees and the start goes on, or
// declines (or closes the dialog) and the application quits; the result of exec() is the whole
// interface.
class KrohovStatement : public QDialog
{
    Q_OBJECT
public:
    explicit KrohovStatement(QWidget *parent = nullptr);

    // The edition whose starts ask for the statement.
    static QString editionId() { return QStringLiteral("Krohov"); }
    // Whether a start of this edition shows the statement: only the one edition, and only while
    // the user keeps the statement switched on in the settings.
    static bool shouldShowAtStart(const QString &editionId);
    // Shows the statement when the start needs it; false when the user declined.
    static bool confirmAtStart(const QString &editionId);

    // The statement text for a product name.
    static QString statementText(const QString &productName);

    QLabel *statementLabel() const { return m_statementLabel; }
    QPushButton *agreeButton() const { return m_agreeButton; }
    QPushButton *declineButton() const { return m_declineButton; }

private:
    QLabel *m_statementLabel = nullptr;
    QPushButton *m_agreeButton = nullptr;
    QPushButton *m_declineButton = nullptr;
};
