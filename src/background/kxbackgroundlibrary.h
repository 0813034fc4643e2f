#pragma once

#include "background/libraryframe.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// The video background library: thumbnails of the built-in videos and of the user's own, one to
// choose (Apply sends its path and closes) or, for the user's, to delete.
class KXBackgroundLibrary : public QWidget
{
    Q_OBJECT
public:
    KXBackgroundLibrary(QWidget *parent, int mode);

    void setMode(int mode);
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void loadBackgroundVideo(const QString &fileName, const QString &folderPath);
    void setLabelStyle(QLabel *label, bool selected);
    void rearrangeLabels();

    QList<QLabel *> labels() const { return labelList; }
    QLabel *selectedLabel() const { return selected.data(); }
    bool isDeletable() const { return deletable; }
    QPushButton *applyButton() const { return apply; }
    QPushButton *deleteButton() const { return remove; }
    QSize thumbnailSize() const { return thumbSize; }
    // The thumbnails are decoded on a worker; true once they are all placed.
    bool thumbnailsLoaded() const { return !thumbnails || thumbnails->idle(); }

signals:
    void sigSelectVideoPath(QString videoPath);
    void sigReleaseIconLibrary();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void listFolder(const QString &folder);
    void addThumbnail(const QString &path, const QImage &frame);
    void select(QLabel *label);
    void onApply();
    void onDelete();

    QWidget *content = nullptr;
    QGridLayout *grid = nullptr;
    QScrollArea *scroll = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *remove = nullptr;
    QList<QLabel *> labelList;
    QPointer<QLabel> selected;
    bool deletable = true;
    QSize thumbSize{130, 100};
    QStringList filters{QStringLiteral("*.mp4")};
    LibraryFrame::ThumbnailQueue *thumbnails = nullptr;
};
