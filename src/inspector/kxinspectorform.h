#pragma once

#include "common/actionkindnames.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class KXActionCanvasLabel;
class QLabel;

// One settings form of the property inspector: the group of controls that edits the settings of
// one kind of action. The panel picks the form by the action's UUID, shows it and calls fill();
// the form writes every user change straight into the edited cell (which stores the profile)
// and emits settingsEdited() so the panel can redraw and resend the key image.
//
// fill() only shows what is stored; it never writes unless the form's own rules say a default
// must be written on filling.
class KXInspectorForm : public QWidget
{
    Q_OBJECT

public:
    explicit KXInspectorForm(QWidget *parent = nullptr);

    // The cell being edited. When a step of a multi-action is selected (itemIndex >= 0), the
    // cell's accessors read and write that step; the form edits through them either way.
    virtual void fill(KXActionCanvasLabel *cell, int itemIndex) = 0;
    // The panel releases the cell (selection changed or the cell went away).
    virtual void release();

    KXActionCanvasLabel *editedCell() const { return m_cell; }
    // The line that names the step a running toggle is at, when the form has one; the icon well
    // rewrites it while the toggle runs.
    virtual QLabel *runningStepLine() const { return nullptr; }
    int editedItemIndex() const { return m_itemIndex; }

signals:
    // The stored settings of the edited cell changed through this form.
    void settingsEdited();
    // A form that names a step gave it a title (the hot-key form: the shown combination).
    void itemTitleChanged(const QString &title, int itemIndex);
    // A line for the debug window.
    void printLog(const QString &text);
    // The site's icon is wanted for the edited cell (the website form): the host of the typed
    // address, or the whole text when it names no host.
    void webIconWanted(const QString &host);
    // A tip to show under the icon well (the knob operating group's step tip).
    void stepTipWanted(const QString &tip);

protected:
    // Keeps the cell and step being edited; forms call it first in fill().
    void bind(KXActionCanvasLabel *cell, int itemIndex);

private:
    KXActionCanvasLabel *m_cell = nullptr;
    int m_itemIndex = -1;
};

// The forms known to the panel. Each form file registers itself with the UUIDs it edits, so
// forms can be added without touching the panel:
//
//     KX_REGISTER_INSPECTOR_FORM(KXTextActionForm, {ActionKinds::kText})
//
// A form may instead name a fact of the kinds it edits, asked when a form is looked up (the
// kinds register themselves too, in no fixed order with the forms):
//
//     KX_REGISTER_INSPECTOR_FORM_FOR(KXMultiActionForm, ActionKinds::holdsOtherActions)
//
// A UUID registered twice keeps the later form; the panel's own rules (actions without a form,
// plugin pages) come before the registry.
namespace KXInspectorForms {
using Factory = std::function<KXInspectorForm *(QWidget *parent)>;
using KindTest = bool (*)(const QString &actionUUID);
struct Entry
{
    QString formName;
    QStringList actionUUIDs;
    Factory create;
    KindTest edits = nullptr; // when set, the kinds it passes are the form's too
};
bool add(const QString &formName, const QStringList &actionUUIDs, Factory create);
bool add(const QString &formName, KindTest edits, Factory create);
QList<Entry> entries();
// The form registered for the UUID, or an empty entry (no create function).
Entry forAction(const QString &actionUUID);
}

#define KX_REGISTER_INSPECTOR_FORM(Class, ...) \
    namespace { \
    const bool kxInspectorFormRegistered_##Class = KXInspectorForms::add(QStringLiteral(#Class), \
                                                                         QStringList __VA_ARGS__, \
                                                                         [](QWidget *parent) -> KXInspectorForm * { \
                                                                             return new Class(parent); \
                                                                         }); \
    }

#define KX_REGISTER_INSPECTOR_FORM_FOR(Class, kindTest) \
    namespace { \
    const bool kxInspectorFormRegistered_##Class = KXInspectorForms::add(QStringLiteral(#Class), \
                                                                         KXInspectorForms::KindTest(kindTest), \
                                                                         [](QWidget *parent) -> KXInspectorForm * { \
                                                                             return new Class(parent); \
                                                                         }); \
    }
