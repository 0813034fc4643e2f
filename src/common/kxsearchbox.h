#pragma once

#include <QLineEdit>

class QAction;
class QPushButton;

// The search field above the action catalogue: a magnifier, a clear button while there is text,
// and a signal for each search or its end.
class KXSearchBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit KXSearchBox(QWidget *parent = nullptr);

    QPushButton *clearButton() const { return m_clearButton; }

signals:
    void sigCancelSearch();
    void sigSearchContentChanged(const QString &searchContent);

public slots:
    void onSearchContentChanged(const QString &searchContent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *m_searchAction = nullptr;
    QPushButton *m_clearButton = nullptr;
};
