#pragma once

#include "inspector/kxinspectorform.h"

#include <QPointer>

class KXDropTextEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

// The path field of the open and close forms: a typed path is taken once typing pauses (one
// icon, one write), a chosen or dropped one at once; its display name becomes the title and its
// icon the key's picture.
class KXPathForm : public KXInspectorForm
{
    Q_OBJECT

public:
    // How long typing pauses before a typed path is taken.
    static constexpr int typingPauseMs = 600;

    explicit KXPathForm(QWidget *parent = nullptr);
    void release() override;
    KXDropTextEdit *pathEdit() const { return m_path; }
    // Takes the field's path now (a typed path otherwise waits for the pause).
    void takePath();

protected:
    void setupPathEdit(KXDropTextEdit *edit);
    void fillPath(const QString &path);
    // Puts a chosen path into the field and takes it.
    void choosePath(const QString &path);
    QString chooseFile(const QString &filter);

private:
    KXDropTextEdit *m_path = nullptr;
    QTimer *m_typingPause = nullptr;
    QPointer<KXActionCanvasLabel> m_typedFor;
    int m_typedItem = -1;
};

// Opens a file, folder or application with arguments.
class KXOpenForm : public KXPathForm
{
    Q_OBJECT

public:
    explicit KXOpenForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    QLineEdit *argumentsEdit() const { return m_arguments; }
    QCheckBox *openOrShowBox() const { return m_openOrShow; }
    QPushButton *folderButton() const { return m_folderButton; }
    QPushButton *fileButton() const { return m_fileButton; }

private:
    QLineEdit *m_arguments = nullptr;
    QCheckBox *m_openOrShow = nullptr;
    QPushButton *m_folderButton = nullptr;
    QPushButton *m_fileButton = nullptr;
};

// Quits an application, forcibly when asked.
class KXCloseForm : public KXPathForm
{
    Q_OBJECT

public:
    explicit KXCloseForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    QCheckBox *forceQuitBox() const { return m_forceQuit; }
    QPushButton *fileButton() const { return m_fileButton; }

private:
    QCheckBox *m_forceQuit = nullptr;
    QPushButton *m_fileButton = nullptr;
};

// Opens one application picked from the list the user last reloaded; the list is kept in the
// action, each entry with a cached icon.
class KXOpenAppsForm : public KXInspectorForm
{
    Q_OBJECT

public:
    explicit KXOpenAppsForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    QComboBox *applicationBox() const { return m_applications; }
    QPushButton *reloadButton() const { return m_reload; }
    // Reads the installed applications and caches their icons off the interface thread, then
    // stores the new list in the action that was shown when the reload began.
    void reloadApplications();

signals:
    void reloadFinished();

private:
    void applicationChosen(int index);

    QComboBox *m_applications = nullptr;
    QPushButton *m_reload = nullptr;
};
