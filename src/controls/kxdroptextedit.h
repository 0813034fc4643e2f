#pragma once

#include <QTextEdit>

// A path field that takes a file or folder dropped from another widget or application as its
// whole text. Pasted text goes in as plain text.
class KXDropTextEdit : public QTextEdit
{
public:
    explicit KXDropTextEdit(QWidget *parent = nullptr);

    // The longest path the field takes from a paste.
    static constexpr int maximumPathLength = 4096;

    // The local path a drop names: the first local file address, or plain text starting
    // "file:///"; empty for anything else.
    static QString droppedPath(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
