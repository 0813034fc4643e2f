#include "background/libraryframe.h"

#include "background/kxriqualbackgroundstyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QtConcurrent>

#include <cmath>

namespace LibraryFrame {

QString builtInFolder(const QString &sub)
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/") + sub);
}

QString userFolder(const QString &sub)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QLatin1Char('/') + sub);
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
    const QString resources = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()
                                                   + QStringLiteral("/../Resources")).absolutePath());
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

QFuture<QList<Thumbnail>> loadThumbnails(const QStringList &paths)
{
    return QtConcurrent::run([paths] {
        QList<Thumbnail> thumbnails;
        for (const QString &path : paths)
            thumbnails << Thumbnail{path, ExtractFrames_two(path)};
        return thumbnails;
    });
}

ThumbnailQueue::ThumbnailQueue(QObject *parent, Place place)
    : QObject(parent)
    , m_place(std::move(place))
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
    watcher->setFuture(loadThumbnails(paths));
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
        const QSize picture(int(std::lround(size.width() * pictureScale)), int(std::lround(size.height() * pictureScale)));
        label->setPixmap(QPixmap::fromImage(frame).scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (pictureScale < 1.0)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace LibraryFrame
