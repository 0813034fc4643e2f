#pragma once

#include <QMainWindow>
#include <QStringList>

class QCefContext;

// Stand-in for the main window `Kexora` until it exists: a plain window offering the few
// operations the start-up sequence calls, so that main reads the same either way. Unlike the
// real window, closing it ends the program (it has no tray icon to quit from).
class KexoraPlaceholder : public QMainWindow
{
    Q_OBJECT
public:
    explicit KexoraPlaceholder(QWidget *parent = nullptr);

    void setGlobalCefContext(QCefContext *context);
    // Logs the arguments and, when started in the background, hides the window 500 ms later.
    void runInBackground(const QStringList &arguments);

public slots:
    // A request of a second instance: logged and answered by showing the window.
    void restoreWindow(const QString &request);
    void pressedWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QCefContext *m_cefContext = nullptr;
};
