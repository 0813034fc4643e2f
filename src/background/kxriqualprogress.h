#pragma once

#include <QString>
#include <QWidget>

class QTimer;

// A small dark rounded notice with one line of white text that slides in near the top-left
// corner of its parent, stays for a while and hides. The main window keeps one; messages may
// come from any thread through sigShowProgress.
class kxRiqualProgress : public QWidget
{
    Q_OBJECT
public:
    explicit kxRiqualProgress(QWidget *parent);

    QString getTitle() const { return title; }
    int getSlideStep() const { return slideStep; }

signals:
    void sigShowProgress(QString title, int timeout);

public slots:
    void onShowProgress(QString title, int timeout);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void slide();

    int slideStep = 0;
    QString title;
    QTimer *slideTimer = nullptr; // one for all messages: a new message restarts it
    QTimer *hideTimer = nullptr;
    int hideAfter = 0;
};
