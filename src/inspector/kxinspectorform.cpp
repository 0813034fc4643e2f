/*
 * Remembers the cell and step a form edits, and keeps the one list of form entries. Static
 * initialisers append to it through add(). forAction() searches it from the newest entry back,
 * matching a listed UUID or the entry's own test.
 */
#include "inspector/kxinspectorform.h"

KXInspectorForm::KXInspectorForm(QWidget *parent)
    : QWidget(parent)
{
}

void KXInspectorForm::release()
{
    m_cell = nullptr;
    m_itemIndex = -1;
}

void KXInspectorForm::bind(KXActionCanvasLabel *cell, int itemIndex)
{
    m_cell = cell;
    m_itemIndex = itemIndex;
}

namespace KXInspectorForms {
namespace {
QList<Entry> &registry()
{
    // Filled by static initialisers of the form files, so it must exist before the first one.
    static QList<Entry> list;
    return list;
}
}

bool add(const QString &formName, const QStringList &actionUUIDs, Factory create)
{
    registry().append(Entry{formName, actionUUIDs, std::move(create)});
    return true;
}

bool add(const QString &formName, KindTest edits, Factory create)
{
    registry().append(Entry{formName, QStringList(), std::move(create), edits});
    return true;
}

QList<Entry> entries()
{
    // Hands out a copy, so a caller can walk it without touching the registry.
    return registry();
}

Entry forAction(const QString &actionUUID)
{
    const QList<Entry> &list = registry();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (it->actionUUIDs.contains(actionUUID) || (it->edits && it->edits(actionUUID)))
            return *it;
    }
    return {};
}
}
