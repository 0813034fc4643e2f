/*
 * Shows message boxes, menus, choice lists, pickers and text prompts, or has an installed
 * responder answer them in the user's place. A prompt takes a copy of the responder through
 * current(); when there is one, the prompt is described in a Request and the Answer is turned into
 * the value the real dialog would have given, otherwise the dialog runs. The responder is one
 * shared object behind a mutex. A Script installs a responder that serves queued answers in order,
 * and puts the previous one back when it is destroyed. Real message boxes are ScreenBoundBox
 * objects, which see to size, place and closing without an answer.
 */
#include "common/uiprompts.h"
#include "common/windowplacement.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QMutex &responderMutex()
{
    static QMutex mutex;
    return mutex;
}

// To be touched with responderMutex() held, as current() and setResponder() do. Both objects are
// local statics, built on first use, so they do not depend on the order in which other static
// objects are initialised.
UiPrompts::Responder &installedResponder()
{
    static UiPrompts::Responder responder;
    return responder;
}

// The responder to ask, or an empty one when the real dialog is to run.
UiPrompts::Responder current()
{
    // The copy is made under the lock, and the lock is released before the caller runs it. A
    // responder may therefore open another prompt or call setResponder() itself; with this
    // non-recursive mutex still held, that would deadlock.
    QMutexLocker lock(&responderMutex());
    return installedResponder();
}

QMessageBox::Icon iconOf(UiPrompts::Kind kind)
{
    switch (kind) {
    case UiPrompts::Kind::Information: return QMessageBox::Information;
    case UiPrompts::Kind::Warning: return QMessageBox::Warning;
    case UiPrompts::Kind::Question: return QMessageBox::Question;
    // Both kinds look the same to the user, but a responder can still tell them apart, because the
    // request carries the kind and not the icon.
    case UiPrompts::Kind::Error:
    case UiPrompts::Kind::Critical: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton messageOf(UiPrompts::Kind kind, QWidget *parent, const QString &title, const QString &text,
                                      QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    UiPrompts::Request request;
    request.kind = kind;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return UiPrompts::message(request);
}

// Watches a window for its first paint once it is exposed; the picture reaches the screen when
// that round of painting is over.
class SeenWatch : public QObject
{
public:
    // The window becomes the parent, so the watch cannot outlive the window it points to. A window
    // destroyed before its first exposed paint takes the watch with it, and seen is not called.
    SeenWatch(QWidget *window, std::function<void()> seen)
        : QObject(window)
        , m_window(window)
        , m_seen(std::move(seen))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Paints that come before the window is exposed are let pass and the filter stays on,
        // since nothing of them is on the screen. The window handle is tested first because it is
        // null while the widget has no native window of its own.
        if (watched == m_window && event->type() == QEvent::Paint && !m_drawn && m_window->isVisible()
            && m_window->windowHandle() && m_window->windowHandle()->isExposed()) {
            m_drawn = true;
            m_window->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                // The callback is moved into a local and deleteLater() is called before it runs,
                // because the callback may destroy the window and with it this watch. After seen()
                // starts, no member is touched.
                const std::function<void()> seen = std::move(m_seen);
                deleteLater();
                if (seen)
                    seen();
            });
        }
        // False lets the window go on to handle the event; true would swallow the paint.
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_seen;
    bool m_drawn = false;
};

// A path's first "/" stays with the folder it begins, so that a line never ends in a lone "/":
// a line may break before the path or after a later "/" of it, not after its root.
QString pathRootsKeptWhole(QString text)
{
    const QChar joiner(0x2060); // WORD JOINER: no line break on either side of it
    // Runs from the end to the start, so that an inserted joiner shifts just the part already
    // looked at. Starting at the last character but one keeps text.at(i + 1) inside the text; a
    // text shorter than two characters skips the loop.
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        // In "in /home/a" the "/" at 3 follows a blank and gets a joiner behind it, while the one
        // at 8 follows a letter and stays a place to break. Punctuation counts as a beginning too,
        // as in "(/tmp", but a second "/" in a row does not.
        const bool beginsPath = i == 0 || text.at(i - 1).isSpace()
                                || (text.at(i - 1).isPunct() && text.at(i - 1) != QLatin1Char('/'));
        if (text.at(i) == QLatin1Char('/') && beginsPath && !text.at(i + 1).isSpace() && text.at(i + 1) != joiner)
            text.insert(i + 1, joiner);
    }
    return text;
}

// A message box that keeps within its screen (words too many for it scroll inside the box, so
// that its buttons stay in reach) and stands centred over its window, or the window in front.
class ScreenBoundBox : public QMessageBox
{
public:
    ScreenBoundBox(const UiPrompts::Request &request, const QHash<int, QString> &buttonTexts)
        : QMessageBox(iconOf(request.kind), request.title, pathRootsKeptWhole(request.text), request.buttons,
                      request.parent)
    {
        if (!request.informativeText.isEmpty())
            setInformativeText(pathRootsKeptWhole(request.informativeText));
        if (!request.styleSheet.isEmpty())
            setStyleSheet(request.styleSheet);
        if (request.defaultButton != QMessageBox::NoButton)
            setDefaultButton(request.defaultButton);
        if (request.escapeButton != QMessageBox::NoButton)
            setEscapeButton(request.escapeButton);
        // buttonTexts is keyed by the standard button's number. A button without an entry there,
        // or with an empty one, keeps the text Qt gave it.
        const QList<QAbstractButton *> shown = buttons();
        for (QAbstractButton *button : shown) {
            const QString text = buttonTexts.value(int(standardButton(button)));
            if (!text.isEmpty())
                button->setText(text);
        }
        // The dialog places itself before it knows its size (a long unwrapped line makes it as
        // wide as the screen for that moment): it is centred again once it has one.
        if (request.parent)
            WindowPlacement::keepCentredOn(this, request.parent);
        else
            WindowPlacement::keepOverFrontWindow(this);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box lays its words out here and takes the size they need.
        QMessageBox::showEvent(event);
        // Comes after the base class, since the size compared with the screen is the one the box
        // has just worked out.
        keepWithinScreen();
    }

    // Qt takes a box's only button for Escape and for the title bar's close too: an OK box
    // closed either way would answer OK. Such a box closes without an answer instead.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel) && onlyButtonGoesAhead()) {
            // Leaves clickedButton() null, which message() and messageLater() pass on as NoButton.
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Going straight to QDialog skips the step in which QMessageBox records its escape button
        // as the one clicked.
        if (onlyButtonGoesAhead())
            QDialog::closeEvent(event);
        else
            QMessageBox::closeEvent(event);
    }

private:
    // True for a box whose single button means going ahead, such as OK. A single Cancel or Close
    // button has the reject role, so taking it for Escape is harmless and Qt's own handling stays.
    bool onlyButtonGoesAhead() const
    {
        const QList<QAbstractButton *> shown = buttons();
        if (shown.size() != 1)
            return false;
        const ButtonRole role = buttonRole(shown.first());
        return role != RejectRole && role != NoRole;
    }

    void keepWithinScreen()
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        // m_scroll being set means the words were already wrapped on an earlier show, and a second
        // wrapping would nest scroll areas. The label is found by the object name Qt gives it;
        // without that label the box stays as it is.
        if (m_scroll || !label || !layout() || !screen())
            return;
        // A fifth of the screen is left for the window manager's frame and the screen's edges.
        const int room = screen()->availableGeometry().height() * 4 / 5;
        const QSize size = minimumSize();
        if (size.height() <= room)
            return;
        // Lays the box out at its final size now, so that the label's size read next is the one it
        // will really have.
        layout()->setGeometry(QRect(QPoint(), size));
        const QSize words = label->size();
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("messageScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        // replaceWidget() hands back the layout item that held the label, and the caller owns it,
        // hence the delete. The label itself is not deleted by this; it moves into the scroll area
        // in the next step.
        delete layout()->replaceWidget(label, m_scroll);
        m_scroll->setWidget(label);
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        // A few lines of the words show at least, however much else the box holds.
        const int shown = qMax(words.height() - (size.height() - room), 3 * label->fontMetrics().lineSpacing());
        // With room for 800 pixels and a box of 1000, of which the words take 700, shown is 700 -
        // 200 = 500 and the box becomes 1000 - 700 + 500 = 800 high. The scroll bar's width is
        // added to both widths so that the words keep theirs and do not wrap anew. Where the
        // minimum of three lines applies, the box may still end up higher than the room.
        m_scroll->setFixedSize(words.width() + bar, shown);
        setFixedSize(size.width() + bar, size.height() - words.height() + shown);
    }

    QScrollArea *m_scroll = nullptr;
};

// The file and folder pickers share this description; a responder tells them apart by kind alone.
UiPrompts::Request pickerRequest(UiPrompts::Kind kind, QWidget *parent, const QString &caption,
                                 const QString &directory, const QString &filter)
{
    UiPrompts::Request request;
    request.kind = kind;
    request.parent = parent;
    request.title = caption;
    request.directory = directory;
    request.filter = filter;
    return request;
}

} // namespace

// ---- Answers ------------------------------------------------------------------------------------

UiPrompts::Answer UiPrompts::Answer::press(QMessageBox::StandardButton button)
{
    Answer answer;
    answer.button = button;
    return answer;
}

UiPrompts::Answer UiPrompts::Answer::choose(const QString &entry)
{
    Answer answer;
    answer.entry = entry;
    return answer;
}

UiPrompts::Answer UiPrompts::Answer::chooseAt(int index)
{
    Answer answer;
    answer.index = index;
    return answer;
}

UiPrompts::Answer UiPrompts::Answer::pickColor(const QColor &color)
{
    Answer answer;
    answer.color = color;
    return answer;
}

// The list has one entry even when the path is empty, so a picker of several files then returns
// one empty path and not an empty list.
UiPrompts::Answer UiPrompts::Answer::pickFile(const QString &path)
{
    return pickFiles({path});
}

UiPrompts::Answer UiPrompts::Answer::pickFiles(const QStringList &paths)
{
    Answer answer;
    answer.files = paths;
    return answer;
}

// Sets accepted as well, because getText() drops the text without it. This lets an empty text
// count as confirmed, which is different from a dismissed prompt.
UiPrompts::Answer UiPrompts::Answer::type(const QString &text)
{
    Answer answer;
    answer.text = text;
    answer.accepted = true;
    return answer;
}

UiPrompts::Answer UiPrompts::Answer::dismiss()
{
    return Answer();
}

// ---- Responders ---------------------------------------------------------------------------------

void UiPrompts::setResponder(Responder responder)
{
    QMutexLocker lock(&responderMutex());
    installedResponder() = std::move(responder);
}

UiPrompts::Responder UiPrompts::responder()
{
    return current();
}

// Held through a shared pointer so that the installed responder can watch it weakly and notice
// when the Script is gone.
struct UiPrompts::Script::State
{
    QList<Responder> answers;
    QList<Request> asked;
};

UiPrompts::Script::Script()
    : m_state(std::make_shared<State>())
    , m_previous(responder())
{
    // Callers of current() hold copies of the responder, and such a copy may run after the Script
    // was destroyed. The weak pointer then fails to lock and the prompt counts as dismissed. While
    // an answer runs, live keeps the state in being.
    std::weak_ptr<State> state = m_state;
    setResponder([state](const Request &request) {
        const std::shared_ptr<State> live = state.lock();
        if (!live)
            return Answer::dismiss();
        // Recorded before looking for an answer, so asked() also lists the prompts for which none
        // was queued.
        live->asked.append(request);
        if (live->answers.isEmpty())
            return Answer::dismiss();
        // The answer leaves the queue before it is called. If it opens another prompt, that one
        // gets the next answer and not the same one again.
        return live->answers.takeFirst()(request);
    });
}

UiPrompts::Script::~Script()
{
    // Scripts may be nested as long as they end in the reverse order of their creation; otherwise
    // an earlier Script's end would remove a later one's responder.
    setResponder(m_previous);
}

UiPrompts::Script &UiPrompts::Script::then(const Answer &answer)
{
    // Wraps a fixed answer as a responder that ignores the request, so that one queue holds both
    // sorts in the order they were added.
    m_state->answers.append([answer](const Request &) { return answer; });
    return *this;
}

UiPrompts::Script &UiPrompts::Script::then(const Responder &answer)
{
    m_state->answers.append(answer);
    return *this;
}

QList<UiPrompts::Request> UiPrompts::Script::asked() const
{
    return m_state->asked;
}

int UiPrompts::Script::pending() const
{
    return int(m_state->answers.size());
}

// ---- Message boxes ------------------------------------------------------------------------------

QMessageBox::StandardButton UiPrompts::message(const Request &request, const QHash<int, QString> &buttonTexts)
{
    // The responder sees the request but not buttonTexts, so it answers by standard button, not by
    // label.
    if (const Responder answer = current())
        return answer(request).button;

    ScreenBoundBox box(request, buttonTexts);
    box.exec();
    // Null when the box was closed without a button, as ScreenBoundBox does for a lone OK; the
    // caller then gets NoButton.
    QAbstractButton *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

QMessageBox *UiPrompts::messageLater(const Request &request, const QHash<int, QString> &buttonTexts,
                                     std::function<void(QMessageBox::StandardButton)> answered)
{
    // With a responder the callback runs before this function returns, and the result is null
    // because there is no box. Callers must be ready for both.
    if (const Responder answer = current()) {
        const QMessageBox::StandardButton button = answer(request).button;
        if (answered)
            answered(button);
        return nullptr;
    }
    QMessageBox *box = new ScreenBoundBox(request, buttonTexts);
    // The box deletes itself once closed, so a caller that keeps the returned pointer needs to
    // guard it, for example with a QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered](int) {
        QAbstractButton *clicked = box->clickedButton();
        if (answered)
            answered(clicked ? box->standardButton(clicked) : QMessageBox::NoButton);
    });
    if (request.overEveryDialog) {
        // Set before show(), since Qt does not apply a change of modality to a window that is
        // already visible.
        box->setWindowModality(Qt::ApplicationModal);
        // The window manager may stack the dialog under the window while the box stands over
        // it: once answered, the dialog is in front again, for the user to go on with.
        const QPointer<QWidget> under = QApplication::activeModalWidget();
        if (under)
            QObject::connect(box, &QMessageBox::finished, under, [under] {
                // The callback was connected to finished first, so it has already run and may have
                // closed this dialog. A hidden dialog is left alone.
                if (!under->isVisible())
                    return;
                under->raise();
                under->activateWindow();
            });
    } else {
        box->setModal(false);
    }
    // Has to be set before show(), which is where it takes effect; the delayed raise below leaves
    // out the activation for the same reason.
    if (request.withoutFocus)
        box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->show();
    // Whatever the caller brings to the front right after (its window), the question stays
    // above it, also where no window manager keeps it there.
    QTimer::singleShot(0, box, [box, activate = !request.withoutFocus] {
        box->raise();
        if (activate)
            box->activateWindow();
    });
    return box;
}

// Nothing is handed back to cancel with: the watch belongs to the window and deletes itself after
// its one report. With a null window, seen is not called.
void UiPrompts::whenSeen(QWidget *window, std::function<void()> seen)
{
    if (window)
        new SeenWatch(window, std::move(seen));
}

QMessageBox *UiPrompts::askLater(QWidget *parent, const QString &title, const QString &text, const QString &yesText,
                                 const QString &noText, std::function<void(bool)> answered)
{
    Request request;
    request.kind = Kind::Question;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::No;
    // Whatever is not Yes reaches the callback as false, including a box closed without an answer.
    // No is the default button, so a hasty Enter does not agree. With a responder, answered runs
    // before this returns, as in messageLater().
    return messageLater(request, {{QMessageBox::Yes, yesText}, {QMessageBox::No, noText}},
                        [answered = std::move(answered)](QMessageBox::StandardButton answer) {
                            if (answered)
                                answered(answer == QMessageBox::Yes);
                        });
}

QMessageBox::StandardButton UiPrompts::information(QWidget *parent, const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    return messageOf(Kind::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UiPrompts::warning(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return messageOf(Kind::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UiPrompts::question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return messageOf(Kind::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UiPrompts::error(QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return messageOf(Kind::Error, parent, title, text, buttons, defaultButton);
}

// ---- Menus --------------------------------------------------------------------------------------

QStringList UiPrompts::entriesOf(const QMenu *menu)
{
    QStringList entries;
    if (!menu)
        return entries;
    const QList<QAction *> actions = menu->actions();
    // Separators are listed as empty texts, not left out, so that positions here match
    // menu->actions(), which is what a chosen index counts in execMenu().
    for (const QAction *action : actions)
        entries << (action->isSeparator() ? QString() : action->text());
    return entries;
}

QAction *UiPrompts::findEntry(const QMenu *menu, const QString &text)
{
    if (!menu)
        return nullptr;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // A disabled entry cannot be chosen by a user either; for a disabled submenu this skips
        // its whole content.
        if (action->isSeparator() || !action->isEnabled())
            continue;
        // The search goes into a submenu before the entries after it, and the first match wins.
        // The submenu's own title is not a match, since clicking it just opens it.
        if (QMenu *sub = action->menu()) {
            if (QAction *found = findEntry(sub, text))
                return found;
            continue;
        }
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QAction *UiPrompts::execMenu(QMenu *menu, const QPoint &globalPosition)
{
    if (!menu)
        return nullptr;
    const Responder answer = current();
    if (!answer)
        return menu->exec(globalPosition);

    Request request;
    request.kind = Kind::Menu;
    request.parent = menu->parentWidget();
    request.title = menu->title();
    request.menu = menu;
    request.entries = entriesOf(menu);
    // The default action is the current entry where SelectButtonLook::markCurrent() has been used,
    // so a responder can see which one is marked.
    request.markedEntry = menu->defaultAction() ? menu->defaultAction()->text() : QString();
    request.position = globalPosition;
    // The responder runs foreign code that may delete the menu; the guard then turns null and the
    // menu is not touched again.
    QPointer<QMenu> guard(menu);
    const Answer chosen = answer(request);
    if (!guard)
        return nullptr;

    QAction *action = nullptr;
    const QList<QAction *> actions = menu->actions();
    // A valid index decides alone: if it points at a separator, a disabled entry or a submenu,
    // nothing is chosen, even when an entry text was given too. It reaches top-level entries,
    // while the text also finds those in submenus.
    if (chosen.index >= 0 && chosen.index < actions.size()) {
        QAction *candidate = actions.at(chosen.index);
        if (!candidate->isSeparator() && candidate->isEnabled() && !candidate->menu())
            action = candidate;
    } else if (!chosen.entry.isEmpty()) {
        action = findEntry(menu, chosen.entry);
    }
    // QMenu::exec() triggers the chosen action before it returns, so the same is done here and
    // connected slots run either way.
    if (action)
        action->activate(QAction::Trigger);
    return action;
}

// Returns the row chosen, counted from 0, or -1 when the dialog was not accepted or no row fits
// the answer.
int UiPrompts::execChoice(QInputDialog *dialog)
{
    if (!dialog)
        return -1;
    const QStringList lines = dialog->comboBoxItems();
    int chosen = -1;
    if (const Responder answer = current()) {
        Request request;
        request.kind = Kind::Choice;
        request.parent = dialog->parentWidget();
        request.title = dialog->windowTitle();
        request.text = dialog->labelText();
        request.dialog = dialog;
        request.entries = lines;
        request.initialText = dialog->textValue();
        QPointer<QInputDialog> guard(dialog);
        const Answer given = answer(request);
        // An index past the end gives -1 and the entry text is not tried. A text that stands in
        // several rows gives the first of them, and an unknown one gives -1.
        if (given.index >= 0 && given.index < lines.size())
            chosen = given.index;
        else if (given.index < 0 && !given.entry.isEmpty())
            chosen = int(lines.indexOf(given.entry));
        // Gone as if it had been shown and closed.
        if (guard && guard->testAttribute(Qt::WA_DeleteOnClose))
            guard->deleteLater();
        return chosen;
    }
    // Read as the dialog accepts: one deleted on close is gone when exec returns.
    QPointer<QInputDialog> guard(dialog);
    // Takes the row and not the text, so that rows with equal texts stay distinct. chosen is a
    // local captured by reference, which is why the connection must not outlive this call.
    const QMetaObject::Connection reading = QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &chosen] {
        if (const QComboBox *lineBox = dialog->findChild<QComboBox *>())
            chosen = lineBox->currentIndex();
    });
    dialog->exec();
    // A dialog shown again later must not write here.
    if (guard)
        QObject::disconnect(reading);
    return chosen;
}

// ---- Pickers ------------------------------------------------------------------------------------

QColor UiPrompts::getColor(const QColor &initial, QWidget *parent, const QString &title,
                           QColorDialog::ColorDialogOptions options)
{
    if (const Responder answer = current()) {
        Request request;
        request.kind = Kind::Color;
        request.parent = parent;
        request.title = title;
        request.initialColor = initial;
        // The options matter to the real dialog alone and are not part of the request.
        return answer(request).color;
    }
    return QColorDialog::getColor(initial, parent, title, options);
}

QString UiPrompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter)
{
    // value(0) gives an empty string for an empty list, the same as a file dialog that was
    // cancelled. Of several files in the answer, the first is taken.
    if (const Responder answer = current())
        return answer(pickerRequest(Kind::OpenFile, parent, caption, directory, filter)).files.value(0);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QStringList UiPrompts::getOpenFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter)
{
    if (const Responder answer = current())
        return answer(pickerRequest(Kind::OpenFiles, parent, caption, directory, filter)).files;
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString UiPrompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter)
{
    if (const Responder answer = current())
        return answer(pickerRequest(Kind::SaveFile, parent, caption, directory, filter)).files.value(0);
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString UiPrompts::getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    if (const Responder answer = current())
        return answer(pickerRequest(Kind::Folder, parent, caption, directory, QString())).files.value(0);
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

QString UiPrompts::getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                           const QString &text, bool *ok)
{
    if (const Responder answer = current()) {
        Request request;
        request.kind = Kind::Text;
        request.parent = parent;
        request.title = title;
        request.text = label;
        request.initialText = text;
        request.echoMode = mode;
        const Answer typed = answer(request);
        if (ok)
            *ok = typed.accepted;
        // Text in an answer that was not accepted is dropped, as QInputDialog returns an empty
        // string on Cancel. ok tells that apart from an empty text the user confirmed.
        return typed.accepted ? typed.text : QString();
    }
    return QInputDialog::getText(parent, title, label, mode, text, ok);
}

bool UiPrompts::askWithAskNoMore(const QString &title, const QString &text, const QString &acceptText,
                                 const QString &askNoMoreText, const QString &cancelText, bool *askNoMore)
{
    if (askNoMore)
        *askNoMore = false;
    // Answered in the user's place: confirming with the box ticked is its own answer.
    if (responder()) {
        // A Request has no check box to tick, so the three outcomes are put as three buttons: Yes,
        // YesToAll for yes with the box ticked, and Cancel. Any other button, NoButton included,
        // counts as a refusal.
        Request request;
        request.kind = Kind::Question;
        request.title = title;
        request.text = text;
        request.buttons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::Cancel;
        const QMessageBox::StandardButton answer =
            message(request,
                    {{int(QMessageBox::Yes), acceptText},
                     {int(QMessageBox::YesToAll), acceptText + QStringLiteral(" (") + askNoMoreText + QLatin1Char(')')},
                     {int(QMessageBox::Cancel), cancelText}});
        if (askNoMore)
            *askNoMore = answer == QMessageBox::YesToAll;
        return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
    }

    return showAskNoMoreDialog(title, text, acceptText, askNoMoreText, cancelText, askNoMore);
}

void UiPrompts::setBoxMinimumSize(QWidget *box, const QSize &least)
{
    if (!box)
        return;
    // Window managers draw titles in a bold face (measured here in the application's, which is
    // no smaller than theirs), beside the window's icon and its minimise, maximise and close
    // buttons: squares as wide as the bar is high, a good deal more than a line of the title,
    // with room between them. Eight lines' height leaves room for all of that.
    QFont font = box->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title 120 pixels wide in a font 20 high needs 120 + 8 * 20 = 280. On a screen 360 wide
    // that is cut to 240, two thirds of it.
    int width = metrics.horizontalAdvance(box->windowTitle()) + 8 * metrics.height();
    if (const QScreen *screen = box->screen())
        width = qMin(width, screen->availableGeometry().width() * 2 / 3);
    // The caller's width is compared last, so it holds even where it is more than two thirds of
    // the screen.
    box->setMinimumSize(qMax(least.width(), width), least.height());
}

bool UiPrompts::showAskNoMoreDialog(const QString &title, const QString &text, const QString &acceptText,
                                    const QString &askNoMoreText, const QString &cancelText, bool *askNoMore,
                                    const QString &dialogName, const QString &acceptName)
{
    if (askNoMore)
        *askNoMore = false;
    // CustomizeWindowHint turns off the default title bar controls, leaving the title and the
    // close button asked for here.
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(dialogName);
    dialog.setWindowTitle(title);
    // Comes after setWindowTitle(), because the width is measured from the title.
    setBoxMinimumSize(&dialog, QSize(200, 120));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    auto *box = new QCheckBox(askNoMoreText, &dialog);
    box->setObjectName(QStringLiteral("askNoMore"));
    box->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    layout->addWidget(box);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    auto *acceptButton = new QPushButton(acceptText, &dialog);
    acceptButton->setObjectName(acceptName);
    auto *cancelButton = new QPushButton(cancelText, &dialog);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    QObject::connect(acceptButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    WindowPlacement::keepOverFrontWindow(&dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The tick counts just when the dialog was accepted: ticking and then cancelling does not
    // silence the question. The check box can still be read after exec() because its parent dialog
    // lives on the stack until this function returns.
    if (askNoMore)
        *askNoMore = accepted && box->isChecked();
    return accepted;
}
