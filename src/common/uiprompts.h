#pragma once

#include <QColor>
#include <QColorDialog>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QInputDialog;
class QMenu;
class QWidget;

// Every message box, pop-up menu, colour picker, file or folder picker, text input and choice
// from a list of the widgets goes through here. Each entry point opens the real Qt dialog or
// menu; while a responder is installed nothing is shown and the responder answers in the user's
// place, so tests run without a person. GUI thread only.
class UiPrompts
{
public:
    enum class Kind {
        Information,
        Warning,
        Question,
        Error,
        Critical, // message boxes
        Menu,
        Color,
        OpenFile,
        OpenFiles,
        SaveFile,
        Folder,
        Text,
        Choice // an input dialog whose input is a drop-down list
    };

    // What a prompt would have shown.
    struct Request
    {
        Kind kind = Kind::Information;
        QWidget *parent = nullptr;
        QString title; // window title, caption of a picker
        QString text;  // message, or the label of a text input
        QString informativeText;
        QString styleSheet; // of a message box
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // The button that Escape and the title bar's close press (Qt's own choice when none).
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
        QMenu *menu = nullptr; // the menu being run; valid only while the answer is made
        QStringList entries;   // the menu's entries in order, separators as empty texts
        QString markedEntry;   // the text of the menu's default action
        QPoint position;       // where the menu opens, in screen coordinates
        // The choice dialog being run, valid only while the answer is made; `entries` are its lines.
        QDialog *dialog = nullptr;
        QColor initialColor;
        QString directory; // start folder (or file) of a picker
        QString filter;
        QString initialText;
        QLineEdit::EchoMode echoMode = QLineEdit::Normal;
        // A box shown later that must not take the keyboard from what the user is doing (a
        // notice that comes while a title is typed): shown without becoming the active window.
        bool withoutFocus = false;
        // A box shown later that is answered whatever dialog of the program runs its own loop
        // then (the quit's question): modal itself, as the newest modal window only takes input.
        bool overEveryDialog = false;
    };

    // The user's answer. Anything not set means the prompt was dismissed.
    struct Answer
    {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        int index = -1;    // a menu entry (or a choice's line) by its position among the menu's own entries
        QString entry;     // a menu entry by text, searched in submenus too (or a choice's line)
        QColor color;      // invalid: the colour dialog was cancelled
        QStringList files; // chosen paths; empty: cancelled
        QString text;
        bool accepted = false; // a text input was confirmed

        static Answer press(QMessageBox::StandardButton button);
        static Answer choose(const QString &entry);
        static Answer chooseAt(int index);
        static Answer pickColor(const QColor &color);
        static Answer pickFile(const QString &path);
        static Answer pickFiles(const QStringList &paths);
        static Answer type(const QString &text);
        static Answer dismiss();
    };

    using Responder = std::function<Answer(const Request &)>;
    // Answers every prompt while set; an empty responder brings the real dialogs back.
    static void setResponder(Responder responder);
    static Responder responder();

    // Scripted answers for a test: while it lives it answers the prompts in order and records
    // what each one asked. A prompt with no answer left is dismissed (and recorded). The
    // responder that was installed before comes back when the script ends.
    class Script
    {
    public:
        Script();
        ~Script();
        Script(const Script &) = delete;
        Script &operator=(const Script &) = delete;

        Script &then(const Answer &answer);
        // An answer made while the prompt runs, for instance after ticking boxes of a menu.
        Script &then(const Responder &answer);
        QList<Request> asked() const;
        int pending() const;

    private:
        struct State;
        std::shared_ptr<State> m_state;
        Responder m_previous;
    };

    // Message boxes. buttonTexts replaces the texts of standard buttons (keys are
    // QMessageBox::StandardButton values). Returns the button pressed. Escape and the title
    // bar's close press its Cancel, No or Close where it has one; a box whose only button goes
    // ahead (OK) closes unanswered by them: NoButton.
    static QMessageBox::StandardButton message(const Request &request, const QHash<int, QString> &buttonTexts = {});
    // The same box without waiting for it: it shows and the call returns; `answered` runs with
    // the button once the user has chosen (NoButton when closed). With a responder installed,
    // the answer comes from it, right away. The box goes with its parent. Returns the box shown
    // (null when a responder answered).
    static QMessageBox *messageLater(const Request &request, const QHash<int, QString> &buttonTexts,
                                     std::function<void(QMessageBox::StandardButton)> answered);
    // Runs `seen` once, when the window is where the user can see it: shown, exposed on the
    // screen and drawn there for the first time. Never when it goes before that.
    static void whenSeen(QWidget *window, std::function<void()> seen);
    // A question asked that way: "yes" and "no" buttons with their own texts, "no" the default;
    // `answered` learns whether the user said yes.
    static QMessageBox *askLater(QWidget *parent, const QString &title, const QString &text, const QString &yesText,
                                 const QString &noText, std::function<void(bool)> answered);
    static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes
                                                                                       | QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton error(QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A question with a "don't ask again" box and two buttons (accept, cancel), asked the same
    // way wherever something is removed or replaced. Returns whether it was accepted; *askNoMore
    // tells whether the box was ticked when it was. A responder answers Yes (accept), YesToAll
    // (accept, box ticked) or anything else (cancel).
    static bool askWithAskNoMore(const QString &title, const QString &text, const QString &acceptText,
                                 const QString &askNoMoreText, const QString &cancelText, bool *askNoMore);

    // The dialog of that question, shown whatever answers in the user's place (the quit question
    // is always the user's own). Its parts are named "askNoMore", `acceptName` and "cancel".
    static bool showAskNoMoreDialog(const QString &title, const QString &text, const QString &acceptText,
                                    const QString &askNoMoreText, const QString &cancelText, bool *askNoMore,
                                    const QString &dialogName = QString(),
                                    const QString &acceptName = QStringLiteral("accept"));

    // The least size of a box made here as a dialog of its own (a question, a tip): `least`, and
    // as wide as a window manager's title bar needs to show the box's whole title beside the
    // window's icon and its buttons. Set the title first. (Qt's message boxes size themselves
    // to their title by a rule of their own.)
    static void setBoxMinimumSize(QWidget *box, const QSize &least);

    // Runs the menu modally at the point; returns the chosen action (which is triggered, as a
    // real choice triggers it) or null when the menu was dismissed.
    static QAction *execMenu(QMenu *menu, const QPoint &globalPosition);

    // Runs an input dialog whose input is a drop-down list modally and returns the position of
    // the chosen line, -1 when it was cancelled. The position is read before the dialog goes: a
    // dialog deleted on close is gone once this returns, whoever answered it.
    static int execChoice(QInputDialog *dialog);

    // An invalid colour when cancelled.
    static QColor getColor(const QColor &initial, QWidget *parent, const QString &title,
                           QColorDialog::ColorDialogOptions options = {});
    // Empty results when cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                                   const QString &filter = QString());
    static QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &directory = QString(),
                                        const QString &filter = QString());
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                                   const QString &filter = QString());
    static QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory = QString());
    // ok (when given) tells whether the input was confirmed.
    static QString getText(QWidget *parent, const QString &title, const QString &label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal, const QString &text = QString(),
                           bool *ok = nullptr);

    // The entries of a menu as a request lists them (separators empty).
    static QStringList entriesOf(const QMenu *menu);
    // The first enabled, non-separator action with that text, in the menu or its submenus.
    static QAction *findEntry(const QMenu *menu, const QString &text);
};
