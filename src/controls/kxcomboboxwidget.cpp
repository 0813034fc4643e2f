#include "controls/kxcomboboxwidget.h"

#include "common/languageutilities.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

MyCheckBox::MyCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

MyCheckBox::MyCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

void MyCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    setChecked(!isChecked());
    emit clicked(isChecked());
    event->accept();
}

KXComboBoxWidget::KXComboBoxWidget(QWidget *parent)
    : QComboBox(parent)
{
    m_list = new QListWidget;
    setModel(m_list->model());
    setView(m_list);
    m_list->installEventFilter(this);
    for (const char *name : {"Shift", "Control", "Option", "Command"})
        addComboboxItem(QString::fromLatin1(name));
    for (const char *name : {"Shift", "Control", "Option", "Command"})
        m_map.insert(QString::fromLatin1(name), false);
    connect(this, qOverload<int>(&QComboBox::activated), this, &KXComboBoxWidget::onActivated);
}

void KXComboBoxWidget::addComboboxItem(const QString &text)
{
    auto *item = new QListWidgetItem(m_list);
    auto *box = new MyCheckBox(text, m_list);
    m_list->setItemWidget(item, box);
    connect(box, &QCheckBox::stateChanged, this, [this, box](int state) { onBoxStateChanged(box, state); });
}

QCheckBox *KXComboBoxWidget::checkBox(const QString &text) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && box->text() == text)
            return box;
    }
    return nullptr;
}

void KXComboBoxWidget::onBoxStateChanged(QCheckBox *box, int state)
{
    update();
    m_map.insert(box->text(), state != Qt::Unchecked);
    emit sigUpdateModifierSetting(m_map);
}

void KXComboBoxWidget::updatemap(const QMap<QString, bool> &map)
{
    m_map = map;
    for (int row = 0; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box)
            box->setChecked(map.value(box->text(), false));
    }
}

QString KXComboBoxWidget::displayedText() const
{
    QString text;
    for (int row = 0; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (!box || !box->isChecked())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(" + ");
        text += box->text();
    }
    return text;
}

void KXComboBoxWidget::onActivated(int) {}

void KXComboBoxWidget::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    for (int row = 0; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && box->isChecked())
            m_map.insert(box->text(), true);
    }
    m_displayedText = displayedText();
    QPainter painter(this);
    painter.setPen(Qt::white);
    const QString shown = m_displayedText.isEmpty()
                              ? LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectModifiers"),
                                                                              QStringLiteral("Select Modifiers"))
                              : m_displayedText;
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

void KXComboBoxWidget::showPopup()
{
    const bool animated = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QComboBox::showPopup();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animated);
}

// The drop-down opens directly above the box, its bottom edge on the box's top edge. The place
// is set outright: styles differ in where they first put the drop-down (below the box, or over
// it around the current row).
bool KXComboBoxWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Show) {
        const QList<QFrame *> frames = findChildren<QFrame *>();
        if (!frames.isEmpty()) {
            QFrame *container = frames.first();
            container->move(container->x(), mapToGlobal(QPoint(0, 0)).y() - container->height());
        }
    }
    return QComboBox::eventFilter(watched, event);
}
