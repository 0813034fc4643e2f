#include "background/kxbackgroundlibrary.h"

#include "background/kxriqualbackgroundstyle.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

KXBackgroundLibrary::KXBackgroundLibrary(QWidget *parent, int mode)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    LibraryFrame::setUpWindow(this);
    setWindowTitle(language->getTranslation(QStringLiteral("VideoBackgroundLibrary"), QStringLiteral("视频背景库")));
    setMode(mode);

    apply = LibraryFrame::makeButton(this, QStringLiteral("Apply"), QStringLiteral("应用"));
    remove = LibraryFrame::makeButton(this, QStringLiteral("Delete"), QStringLiteral("删除"));
    connect(apply, &QPushButton::clicked, this, &KXBackgroundLibrary::onApply);
    connect(remove, &QPushButton::clicked, this, &KXBackgroundLibrary::onDelete);
    QHBoxLayout *bottom = LibraryFrame::buttonRow(remove);
    bottom->addWidget(apply);

    content = new QWidget(this);
    grid = new QGridLayout(content);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->setSpacing(20);
    content->installEventFilter(this);
    initLocalIconsWidget();
    initCustomIconsWidget();

    scroll = LibraryFrame::makeScroll(this, content);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LibraryFrame::stack(this, scroll, bottom);
    setStyleSheet(QStringLiteral("QWidget { /* 设置背景颜色 */ background-color: rgb(48, 48, 48); }"));
    remove->setVisible(mode == 0);
}

void KXBackgroundLibrary::setMode(int mode)
{
    if (mode != 0)
        return;
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("VideoBackgroundLibrary"),
                                                                 QStringLiteral("视频背景库")));
    thumbSize = QSize(130, 100);
    filters = QStringList{QStringLiteral("*.mp4")};
}

void KXBackgroundLibrary::initLocalIconsWidget()
{
    listFolder(LibraryFrame::builtInFolder(QStringLiteral("videoBackground")));
}

void KXBackgroundLibrary::initCustomIconsWidget()
{
    listFolder(LibraryFrame::userFolder(QStringLiteral("videoBackground")));
}

void KXBackgroundLibrary::listFolder(const QString &folder)
{
    const QStringList paths = LibraryFrame::listFolder(folder, filters);
    if (paths.isEmpty())
        return;
    // Decoding a first frame per file takes time: it happens on a worker, and the thumbnails
    // are placed in listing order as they are ready.
    if (!thumbnails) {
        thumbnails = new LibraryFrame::ThumbnailQueue(this, [this](const LibraryFrame::Thumbnail &thumbnail) {
            addThumbnail(thumbnail.path, thumbnail.frame);
        });
    }
    thumbnails->add(paths);
}

void KXBackgroundLibrary::loadBackgroundVideo(const QString &fileName, const QString &folderPath)
{
    const QString path = folderPath + QLatin1Char('/') + fileName;
    addThumbnail(path, ExtractFrames_two(path));
}

void KXBackgroundLibrary::addThumbnail(const QString &path, const QImage &frame)
{
    if (frame.isNull())
        return;
    QLabel *label = LibraryFrame::makeThumbnail(content, path, frame, thumbSize, 1.0, 1);
    LibraryFrame::place(grid, label, int(labelList.size()), LibraryFrame::columns(width(), grid, thumbSize));
    label->show();
    label->installEventFilter(this);
    labelList.append(label);
}

void KXBackgroundLibrary::setLabelStyle(QLabel *label, bool isSelected)
{
    if (label)
        label->setStyleSheet(isSelected ? LibraryFrame::selectedStyle(1) : LibraryFrame::unselectedStyle(1));
}

void KXBackgroundLibrary::rearrangeLabels()
{
    const int count = LibraryFrame::columns(width(), grid, thumbSize);
    while (grid->count() > 0)
        delete grid->takeAt(grid->count() - 1);
    for (int i = 0; i < labelList.size(); ++i)
        LibraryFrame::place(grid, labelList.at(i), i, count);
}

void KXBackgroundLibrary::select(QLabel *label)
{
    selected = label;
    LibraryFrame::highlight(labelList, label, 1);
    deletable = LibraryFrame::markDeletable(remove, label);
}

bool KXBackgroundLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == content) {
            selected = nullptr;
            LibraryFrame::highlight(labelList, nullptr, 1);
            return true;
        }
        if (QLabel *label = LibraryFrame::pressedThumbnail(watched, event, labelList)) {
            select(label);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXBackgroundLibrary::onApply()
{
    if (!selected)
        return;
    emit sigSelectVideoPath(selected->property("videoPath").toString());
    close();
}

void KXBackgroundLibrary::onDelete()
{
    if (!selected || !deletable)
        return;
    if (!LibraryFrame::confirmDelete(this))
        return;
    QLabel *label = selected;
    Utilities::deleteFile(label->property("videoPath").toString());
    labelList.removeAll(label);
    label->deleteLater();
    selected = nullptr;
}

void KXBackgroundLibrary::closeEvent(QCloseEvent *event)
{
    emit sigReleaseIconLibrary();
    QWidget::closeEvent(event);
}

void KXBackgroundLibrary::paintEvent(QPaintEvent *event)
{
    LibraryFrame::paintBackground(this);
    QWidget::paintEvent(event);
}
