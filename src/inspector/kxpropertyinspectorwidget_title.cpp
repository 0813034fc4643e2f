/*
 * Keeps the title field and the style pop-up in step with the cell's record, in both directions.
 * fillTitleField loads the field silently, and titleChanged stores what the user types, then
 * either redraws the key or, for a step, reports the new title by signal. The style slots write
 * one property each and leave the picture to redrawEditedCell. Getters are called with -1, which
 * leaves the choice of step to the index the record already holds, so that index must be set
 * before anything here runs.
 */
#include "inspector/kxpropertyinspectorwidget.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "controls/fontstylewidget.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

// The title row: the title of the edited action (or step) and its style pop-up.

namespace {

// The record gives the alignment as a word, while the pop-up is set up with a number. Any word
// other than the two tested gives 132.
int positionValue(const QString &alignment)
{
    if (alignment == QLatin1String("bottom"))
        return 68;
    if (alignment == QLatin1String("top"))
        return 36;
    return 132;
}

} // namespace

void KXPropertyInspectorWidget::fillTitleField(bool forItem)
{
    KXActionCanvasLabel *cell = m_cell.data();
    // Showing an action never writes its title: the field is set without its notification.
    const QSignalBlocker blocker(m_titleEdit);
    if (!cell) {
        m_titleEdit->clear();
        return;
    }
    QString text;
    // The field's enabled state is more than looks: titleChanged stores nothing while it is off,
    // which keeps the "Disabled" placeholder from being saved as a title.
    if (forItem || cell->record().userTitleEnabled()) {
        m_titleEdit->setEnabled(true);
        text = cell->record().getTitle(-1);
    } else {
        m_titleEdit->setEnabled(false);
        text = LanguageUtilities::instance()->getTranslation(QStringLiteral("Disabled"), QStringLiteral("已禁用"));
    }
    // Setting the same text again would throw away the cursor position and the undo history, so an
    // unchanged title is left alone.
    if (m_titleEdit->toPlainText() != text) {
        m_titleEdit->setPlainText(text);
        m_titleEdit->moveCursor(QTextCursor::Start);
    }
    // Called directly, because the blocked notification cannot bring titleChanged to do it.
    fitTitleFieldToLines();
}

void KXPropertyInspectorWidget::fitTitleFieldToLines()
{
    // A title has as many lines as the key shows; the field grows with them so that every line
    // of the title it edits is in view (up to a handful, beyond which it scrolls).
    constexpr int kOneLineHeight = 24;
    // With a line spacing of 16, one line gives a height of 24, three give 24 + 2 * 16 = 56, and
    // eight are held at six, 24 + 5 * 16 = 104, with the scroll bar allowed. An empty title still
    // counts as one block. Blocks are counted, so a long line that wraps does not make the field
    // taller.
    constexpr int kMostLinesShown = 6;
    const int lines = qBound(1, m_titleEdit->document()->blockCount(), kMostLinesShown);
    const int lineHeight = QFontMetrics(m_titleEdit->font()).lineSpacing();
    m_titleEdit->setFixedHeight(kOneLineHeight + (lines - 1) * lineHeight);
    m_titleEdit->setVerticalScrollBarPolicy(
        m_titleEdit->document()->blockCount() > kMostLinesShown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Past the limit the field really scrolls, so it follows the cursor; jumping to the top would
    // hide the line being typed.
    if (m_titleEdit->document()->blockCount() > kMostLinesShown) {
        m_titleEdit->ensureCursorVisible();
        return;
    }
    // The new height applies with the next layout pass, after the field has scrolled the new
    // line into its old height: then the first line comes back into view.
    m_titleEdit->verticalScrollBar()->setValue(0);
    // The field is also the timer's context object, so the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, m_titleEdit, [edit = m_titleEdit] { edit->verticalScrollBar()->setValue(0); });
}

void KXPropertyInspectorWidget::titleChanged()
{
    // Comes before the checks, so the height follows the text even when nothing is stored.
    fitTitleFieldToLines();
    KXActionCanvasLabel *cell = m_cell.data();
    if (!cell || !m_titleEdit->isEnabled())
        return;
    if (!editingStep() && !cell->record().userTitleEnabled())
        return;
    const QString text = m_titleEdit->toPlainText();
    // Text equal to the stored title stops here, without a write, a signal or a redraw.
    if (text == cell->record().getTitle(-1))
        return;
    cell->record().setTitle(text);
    // A step's title is not drawn on the key here; the signal carries the text and the step's
    // index to whoever shows the steps.
    if (editingStep()) {
        emit sigMultiActionItemTitleChanged(text, m_selectedItemIndex);
        return;
    }
    // Through the cell's requests, so the device view composes and sends as it does for any change.
    cell->redrawThisPixmap();
    cell->sendThisPixmap();
    showIconPixmap(cell->pixmap());
}

void KXPropertyInspectorWidget::showTitleStyleDialog()
{
    if (KXActionCanvasLabel *cell = m_cell.data()) {
        // The check box means "no title", so the state is turned round: a title that is shown
        // leaves it unchecked.
        m_fontStyleWidget->initControlState(cell->record().getShowTitleState(-1) ? Qt::Unchecked : Qt::Checked,
                                            positionValue(cell->record().getTitleAlignment(-1)),
                                            cell->record().getTitleFontFramily(-1), cell->record().getTitleFontSize(-1),
                                            cell->record().getTitleBoldState(-1),
                                            cell->record().getTitleItalicState(-1),
                                            cell->record().getTitleUnderlineState(-1),
                                            cell->record().getTitleColor(-1));
    }
    // Beside the style button, over the middle of the form column.
    const QWidget *anchor = m_titleStyleButton->parentWidget() ? m_titleStyleButton->parentWidget()->parentWidget()
                                                               : nullptr;
    const int anchorWidth = anchor ? anchor->width() : width();
    const int anchorHeight = anchor ? anchor->height() : height();
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The size has to be settled first, since the position is worked out from it. With an anchor
    // of 600 x 400, a button of 40 x 30 and a pop-up of 300 x 250, it lands 300 - 20 + 100 = 380
    // to the right of the panel's corner and 200 - 15 - 50 = 135 below it.
    m_fontStyleWidget->adjustSize();
    m_fontStyleWidget->move(origin.x() + anchorWidth / 2 - m_titleStyleButton->width() / 2
                                + m_fontStyleWidget->width() / 3,
                            origin.y() + anchorHeight / 2 - m_titleStyleButton->height() / 2
                                - m_fontStyleWidget->height() / 5);
    m_fontStyleWidget->show();
}

// The setter argument is pasted behind "cell->", so it has to be a path starting at the cell:
// record().setTitleBoldState becomes cell->record().setTitleBoldState(value). Without a cell the
// slot does nothing.
#define KX_TITLE_STYLE_SLOT(slotName, Type, setter) \
    void KXPropertyInspectorWidget::slotName(Type value) \
    { \
        KXActionCanvasLabel *cell = m_cell.data(); \
        if (!cell) \
            return; \
        cell->setter(value); \
        redrawEditedCell(); \
    }

KX_TITLE_STYLE_SLOT(clickedNoShowTitle, const Qt::CheckState &, record().setShowTitleState)
KX_TITLE_STYLE_SLOT(clickedFontPositionButton, int, record().setTitleAlignment)
KX_TITLE_STYLE_SLOT(changedFontFamily, const QString &, record().setTitleFontFramily)
KX_TITLE_STYLE_SLOT(changedFontSize, int, record().setTitleFontSize)
KX_TITLE_STYLE_SLOT(clickedBoldButton, bool, record().setTitleBoldState)
KX_TITLE_STYLE_SLOT(clickedItalicButton, bool, record().setTitleItalicState)
KX_TITLE_STYLE_SLOT(clickedUnderLineButton, bool, record().setTitleUnderlineState)
KX_TITLE_STYLE_SLOT(changedFontColor, const QColor &, record().setTitleColor)

#undef KX_TITLE_STYLE_SLOT

void KXPropertyInspectorWidget::changeTitleStyle(const Qt::CheckState &state, int position, const QString &family,
                                                 int size, bool bold, bool italic, bool underline, const QColor &color)
{
    KXActionCanvasLabel *cell = m_cell.data();
    if (!cell)
        return;
    // The whole style goes in with one call, so the key is redrawn once and not once per property.
    cell->record().setTitleStyle(state, position, family, size, bold, italic, underline, color);
    redrawEditedCell();
}

void KXPropertyInspectorWidget::restoreDefaultTitleStyle()
{
    KXActionCanvasLabel *cell = m_cell.data();
    if (!cell)
        return;
    // Deleted before the getters are read again, so the pop-up shows the values that apply without
    // a style of its own, and the redraw uses the same ones.
    cell->record().deleteTitleStyle();
    m_fontStyleWidget->initControlState(cell->record().getShowTitleState(-1) ? Qt::Unchecked : Qt::Checked,
                                        positionValue(cell->record().getTitleAlignment(-1)),
                                        cell->record().getTitleFontFramily(-1), cell->record().getTitleFontSize(-1),
                                        cell->record().getTitleBoldState(-1), cell->record().getTitleItalicState(-1),
                                        cell->record().getTitleUnderlineState(-1), cell->record().getTitleColor(-1));
    redrawEditedCell();
}
