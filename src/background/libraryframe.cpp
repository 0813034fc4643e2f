#include "background/libraryframe.h"

#include "background/kxriqualbackgroundstyle.h"
#include "common/custommessagebox.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/windowplacement.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyleOption>
#include <QtConcurrent>

#include <cmath>

namespace LibraryFrame {

QString builtInFolder(const QString &sub)
{
    return QDir::toNativeSeparators(KXBundle::resourcesPath() + QLatin1Char('/') + sub);
}

QString userFolder(const QString &sub)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
                                    + sub);
}

QStringList listFolder(const QString &folder, const QStringList &filters)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Time | QDir::Reversed);
    QStringList paths;
    for (const QString &name : dir.entryList())
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

bool isBuiltIn(const QString &path)
{
    // Compared with the resources folder itself, not with a cut of the program's path.
    const QString resources = QDir::cleanPath(QDir(KXBundle::resourcesPath()).absolutePath());
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    return folder == resources || folder.startsWith(resources + QLatin1Char('/'));
}

QString unselectedStyle(int border)
{
    return QStringLiteral("QLabel  {/* background-color: #cce8ff; */border: %1px solid #797979;  }   QLabel:hover {  "
                          "background-color: #787878; }  ")
        .arg(border);
}

QString selectedStyle(int border)
{
    return QStringLiteral("QLabel  { /*background-color: #cce8ff;*/ border: %1px solid #0071F1; }  ").arg(border);
}

int columns(int windowWidth, const QGridLayout *grid, QSize thumbnail)
{
    const QMargins margins = grid->contentsMargins();
    const int cell = thumbnail.width() + std::max(0, grid->spacing());
    return std::max(1, (windowWidth - margins.left() - margins.right()) / std::max(1, cell));
}

void place(QGridLayout *grid, QLabel *label, int index, int columnCount)
{
    grid->addWidget(label, index / columnCount, index % columnCount);
}

QImage videoFrame(const QString &path)
{
    return ExtractFrames_two(path);
}

QImage overlayFrame(const QString &path)
{
    QImageReader reader(path);
    if (reader.canRead()) {
        const QImage picture = reader.read();
        if (!picture.isNull())
            return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return ExtractFrames_two(path);
}

QFuture<QList<Thumbnail>> loadThumbnails(const QStringList &paths, Decoder decode)
{
    return QtConcurrent::run([paths, decode] {
        QList<Thumbnail> thumbnails;
        for (const QString &path : paths)
            thumbnails << Thumbnail{path, decode(path)};
        return thumbnails;
    });
}

ThumbnailQueue::ThumbnailQueue(QObject *parent, Place place, Decoder decode)
    : QObject(parent)
    , m_place(std::move(place))
    , m_decode(decode)
{
}

void ThumbnailQueue::add(const QStringList &paths)
{
    const int index = int(m_batches.size());
    m_batches.append(std::nullopt);
    ++m_pending;
    auto *watcher = new QFutureWatcher<QList<Thumbnail>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, index] {
        m_batches[index] = watcher->result();
        watcher->deleteLater();
        flush();
    });
    watcher->setFuture(loadThumbnails(paths, m_decode));
}

void ThumbnailQueue::flush()
{
    while (m_placed < m_batches.size() && m_batches.at(m_placed).has_value()) {
        for (const Thumbnail &thumbnail : *m_batches.at(m_placed))
            m_place(thumbnail);
        m_batches[m_placed].reset();
        ++m_placed;
        --m_pending;
    }
}

QLabel *makeThumbnail(QWidget *parent, const QString &path, const QImage &frame, QSize size, double pictureScale,
                      int border)
{
    auto *label = new QLabel(parent);
    label->setProperty("videoPath", path);
    label->setFixedSize(size);
    label->setStyleSheet(unselectedStyle(border));
    if (!frame.isNull()) {
        const QSize picture(int(std::lround(size.width() * pictureScale)),
                            int(std::lround(size.height() * pictureScale)));
        label->setPixmap(QPixmap::fromImage(frame).scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (pictureScale < 1.0)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

void setUpWindow(QWidget *window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_ShowModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMinimumSize(640, 400);
    window->setFixedSize(640, 400);
    WindowPlacement::closeOnEscape(window);
}

QPushButton *makeButton(QWidget *parent, const QString &key, const QString &fallback)
{
    auto *button = new QPushButton(LanguageUtilities::instance()->getTranslation(key, fallback), parent);
    button->setFixedSize(100, 40);
    // The face and the text are the palette's button colours, as on every other button.
    button->setStyleSheet(QStringLiteral(
        "QPushButton {   background-color: palette(button);   color: palette(button-text);   border: 1px solid palette(light);   "
        "border-radius: 6px;   padding: 10px;   text-align: center;}QPushButton:pressed {   background-color: palette(dark);   "
        "border: 1px solid palette(midlight);   padding-left: 12px;   padding-top: 12px;}"));
    return button;
}

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QHBoxLayout *buttonRow(QPushButton *remove)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setAlignment(Qt::AlignRight);
    row->addWidget(remove);
    row->addStretch();
    return row;
}

QScrollArea *makeScroll(QWidget *window, QWidget *content)
{
    auto *scroll = new QScrollArea(window);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(resourceText(QStringLiteral(":/qss/QScrollArea.qss")));
    return scroll;
}

void stack(QWidget *window, QScrollArea *scroll, QLayout *bottom)
{
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll);
    column->addLayout(bottom);
}

void paintBackground(QWidget *window)
{
    QStyleOption option;
    option.initFrom(window);
    QPainter painter(window);
    window->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, window);
}

void highlight(const QList<QLabel *> &labels, const QLabel *selected, int border)
{
    for (QLabel *each : labels)
        each->setStyleSheet(each == selected ? selectedStyle(border) : unselectedStyle(border));
}

QLabel *pressedThumbnail(QObject *watched, QEvent *event, const QList<QLabel *> &labels)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && labels.contains(label) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        return label;
    return nullptr;
}

bool markDeletable(QPushButton *remove, const QLabel *label)
{
    const bool deletable = !isBuiltIn(label->property("videoPath").toString());
    remove->setCursor(deletable ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    return deletable;
}

bool confirmDelete(QWidget *parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    return CustomMessageBox::showQuestion(language, parent,
                                          language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                                          language->getTranslation(QStringLiteral("DeleteBackgroundFile"),
                                                                   QStringLiteral("确定要删除这个背景吗？")),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace LibraryFrame
