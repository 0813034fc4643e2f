#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

// A collapsible section of a library window: a header button that shows or hides a body with a
// grid of 80 x 80 thumbnails (collapsed at first).
class LibrarySection : public QObject
{
    Q_OBJECT
public:
    LibrarySection(QWidget *content, const QString &title, QObject *filterOwner);

    QPushButton *header = nullptr;
    QWidget *body = nullptr;
    QGridLayout *grid = nullptr;
    bool collapsed = true;
    QList<QLabel *> labels;
    static constexpr QSize thumbnail{80, 80};

    // Places a thumbnail at the next cell for a window of the given width.
    void add(QLabel *label, int windowWidth);
    void rearrange(int windowWidth);
    void clear();

private:
    QObject *m_filterOwner = nullptr;
};

// The header look shared by the sections of the motion-effect and the single-screen libraries.
QString librarySectionHeaderStyle();
QString libraryWindowStyle();
