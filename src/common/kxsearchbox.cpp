/*
 * Turns edits of the field into search signals. The clear button merely empties the line; the
 * textChanged that follows hides the button and ends the search, so clicking it and deleting the
 * text by hand take the same path. An event filter on the button brightens its icon while the
 * mouse is over it.
 */
#include "common/kxsearchbox.h"

#include "common/languageutilities.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

KXSearchBox::KXSearchBox(QWidget *parent)
    : QLineEdit(parent)
{
    m_searchAction = new QAction(QIcon(QStringLiteral(":/images/search_icon_646464.png")), QString(), this);
    // Disabled, so the magnifier is decoration and cannot be triggered.
    m_searchAction->setEnabled(false);
    addAction(m_searchAction, QLineEdit::LeadingPosition);

    m_clearButton = new QPushButton(QIcon(QStringLiteral(":/images/cancel_icon_e6e6e6.png")), QString(), this);
    // Clicking the button leaves the keyboard focus where it is, so typing can go on.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->installEventFilter(this);
    connect(m_clearButton, &QPushButton::clicked, this, &QLineEdit::clear);
    m_clearButton->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(m_clearButton);

    setPlaceholderText(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Search"), QStringLiteral("Search")));
    connect(this, &QLineEdit::textChanged, this, &KXSearchBox::onSearchContentChanged);
}

void KXSearchBox::onSearchContentChanged(const QString &searchContent)
{
    if (!searchContent.isEmpty()) {
        // isHidden tells the button's own state, even while the field's window is not shown.
        if (m_clearButton->isHidden()) {
            m_clearButton->show();
            // Keeps long text from running under the button.
            setTextMargins(0, 0, m_clearButton->width(), 0);
        }
        emit sigSearchContentChanged(searchContent);
        return;
    }
    if (!m_clearButton->isHidden())
        m_clearButton->hide();
    emit sigCancelSearch();
}

bool KXSearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_clearButton) {
        if (event->type() == QEvent::Enter)
            m_clearButton->setIcon(QIcon(QStringLiteral(":/images/cancel_icon_ffffff.png")));
        else if (event->type() == QEvent::Leave)
            m_clearButton->setIcon(QIcon(QStringLiteral(":/images/cancel_icon_e6e6e6.png")));
    }
    return QLineEdit::eventFilter(watched, event);
}
