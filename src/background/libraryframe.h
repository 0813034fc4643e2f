#pragma once

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QWidget;

// What the three background libraries share: where their folders are, how a folder is listed,
// which files are built in, the thumbnail looks, the grid placement, and the thumbnails decoded
// away from the thread that draws the windows.
namespace LibraryFrame {

// The application's resources ("<program folder>/../Resources/<sub>") and the user's folder in
// the application data ("<app data>/<sub>"), in native separators.
QString builtInFolder(const QString &sub);
QString userFolder(const QString &sub);
// Files of a folder matching the filters (any letter case), visible ones only, oldest first,
// equal times by name descending; full paths. A missing folder lists nothing.
QStringList listFolder(const QString &folder, const QStringList &filters);
// Whether a path lies in the application's own resources (never deleted from a library).
bool isBuiltIn(const QString &path);

QString unselectedStyle(int border);
QString selectedStyle(int border);
// Columns of a grid at a window width, at least one.
int columns(int windowWidth, const QGridLayout *grid, QSize thumbnail);
void place(QGridLayout *grid, QLabel *label, int index, int columnCount);

struct Thumbnail
{
    QString path;
    QImage frame; // null: the file is left out
};
// First frames of the files, decoded on a worker thread.
QFuture<QList<Thumbnail>> loadThumbnails(const QStringList &paths);

// First frames of the files of several listings, decoded on a worker and handed over in the
// order the listings were added, whichever finishes first.
class ThumbnailQueue : public QObject
{
public:
    using Place = std::function<void(const Thumbnail &)>;
    ThumbnailQueue(QObject *parent, Place place);
    void add(const QStringList &paths);
    bool idle() const { return m_pending == 0; }

private:
    void flush();

    Place m_place;
    QList<std::optional<QList<Thumbnail>>> m_batches;
    int m_placed = 0;
    int m_pending = 0;
};

// A thumbnail label carrying its file's full path ("videoPath").
QLabel *makeThumbnail(QWidget *parent, const QString &path, const QImage &frame, QSize size, double pictureScale,
                      int border);

} // namespace LibraryFrame
