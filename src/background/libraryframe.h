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

class QEvent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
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
using Decoder = QImage (*)(const QString &path);
// The first picture of a video file, without transparency (a background fills the whole key).
QImage videoFrame(const QString &path);
// The first picture of a file drawn over the key (an animated picture keeps its transparency,
// so its thumbnail looks as the effect will); a video's first frame otherwise.
QImage overlayFrame(const QString &path);
// First frames of the files, decoded on a worker thread.
QFuture<QList<Thumbnail>> loadThumbnails(const QStringList &paths, Decoder decode = videoFrame);

// First frames of the files of several listings, decoded on a worker and handed over in the
// order the listings were added, whichever finishes first.
class ThumbnailQueue : public QObject
{
public:
    using Place = std::function<void(const Thumbnail &)>;
    ThumbnailQueue(QObject *parent, Place place, Decoder decode = videoFrame);
    void add(const QStringList &paths);
    bool idle() const { return m_pending == 0; }

private:
    void flush();

    Place m_place;
    Decoder m_decode;
    QList<std::optional<QList<Thumbnail>>> m_batches;
    int m_placed = 0;
    int m_pending = 0;
};

// The frame every library window has: a modal 640 x 400 window with a close button, deleted
// when closed, that closes on Escape.
void setUpWindow(QWidget *window);
// A translated button in the libraries' white button look.
QPushButton *makeButton(QWidget *parent, const QString &key, const QString &fallback);
// The text of a resource (a style sheet); empty when it is missing.
QString resourceText(const QString &path);
// The bottom row with the Delete button on its left; the caller adds the rest.
QHBoxLayout *buttonRow(QPushButton *remove);
// The scroll area around a library's thumbnails.
QScrollArea *makeScroll(QWidget *window, QWidget *content);
// The window's column: the thumbnails above the bottom row.
void stack(QWidget *window, QScrollArea *scroll, QLayout *bottom);
// Draws the window's style-sheet background (a plain QWidget subclass skips it).
void paintBackground(QWidget *window);

// Marks the selected thumbnail and unmarks the others (null: none is marked).
void highlight(const QList<QLabel *> &labels, const QLabel *selected, int border);
// The thumbnail of the list a left mouse press landed on, or null.
QLabel *pressedThumbnail(QObject *watched, QEvent *event, const QList<QLabel *> &labels);
// Whether the thumbnail's file may be deleted; the Delete button's cursor shows it.
bool markDeletable(QPushButton *remove, const QLabel *label);
// A user's file is gone for good: asks first, true on Yes.
bool confirmDelete(QWidget *parent);

// A thumbnail label carrying its file's full path ("videoPath").
QLabel *makeThumbnail(QWidget *parent, const QString &path, const QImage &frame, QSize size, double pictureScale,
                      int border);

} // namespace LibraryFrame
