#pragma once

#include "background/libraryframe.h"

#include <QPointer>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QWidget>

class LibrarySection;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The motion-effect library: animated GIFs a key plays when pressed, with a play setting and
// the choice between this key and all keys; beside the key effects, the whole-screen effects
// that every key of the page plays over the whole screen.
class KXMotionGraphLibrary : public QWidget
{
    Q_OBJECT
public:
    KXMotionGraphLibrary(QWidget *parent, int mode);

    void setMode(int mode);
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void loadBackgroundVideo(const QString &fileName, const QString &folderPath);
    void setLabelStyle(QLabel *label, bool selected);
    void rearrangeLabels();

    QList<QLabel *> labels() const;
    QLabel *selectedLabel() const { return selected.data(); }
    QCheckBox *useAllBox() const { return useAll; }
    QComboBox *playSettingBox() const { return playSetting; }
    QPushButton *applyButton() const { return apply; }
    LibrarySection *keyEffectSection() const { return section; }
    LibrarySection *screenEffectSection() const { return screenSection; }
    bool thumbnailsLoaded() const { return !thumbnails || thumbnails->idle(); }

signals:
    void sigSelectMotionGraphSet(QString videoPath, int mode, int modeAll_Key, bool useAll);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void listFolder(const QString &folder, bool wholeScreen);
    void onApply();

    LibrarySection *section = nullptr;
    LibrarySection *screenSection = nullptr;
    QSet<QString> screenEffectPaths;
    QWidget *content = nullptr;
    QCheckBox *useAll = nullptr;
    QComboBox *playSetting = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *remove = nullptr;
    QPointer<QLabel> selected;
    QSize thumbSize{80, 80};
    QStringList filters{QStringLiteral("*.gif")};
    LibraryFrame::ThumbnailQueue *thumbnails = nullptr;
};
