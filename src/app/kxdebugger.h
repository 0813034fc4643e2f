#pragma once

#include <QMainWindow>

class QTextEdit;

// A plain window showing recent diagnostic lines of the running program. Lines that arrive while
// it is hidden are dropped, so it costs nothing while nobody looks; it keeps the newest 1000.
// Nothing shown here goes to the log file.
class KXDebugger : public QMainWindow
{
    Q_OBJECT
public:
    explicit KXDebugger(QWidget *parent = nullptr);

    static constexpr int maximumLines = 1000;

    QTextEdit *textView() const { return m_textView; }
    bool isCaptureHidden() const { return m_hidden; }

public slots:
    void onPrintLog(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTextEdit *m_textView = nullptr;
    bool m_hidden = true;
};
