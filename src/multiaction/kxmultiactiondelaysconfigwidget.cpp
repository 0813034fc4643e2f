/*
 * Shows two millisecond boxes for one step and reports the pair when either is changed. Values
 * come in through setMultiActionDelays with the boxes' signals blocked, and user changes go out
 * through onDelaysChanged, so loading a step cannot echo back as an edit. Nothing is stored here;
 * the receiver of sigDelaysChanged does that.
 */
#include "multiaction/kxmultiactiondelaysconfigwidget.h"

#include "cell/multiactionrunner.h"
#include "common/languageutilities.h"
#include "controls/kxspinbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

const char *const kSpinBoxStyle =
    "QSpinBox { color: white; background-color: rgb(85, 85, 85); border-radius: 3px; }"
    "QSpinBox::up-button { image: url(:/images/arrow_up_icon.png); background-color: rgb(85, 85, 85);"
    " border-width: 2px; }"
    "QSpinBox::up-button:hover { background-color: rgb(100, 100, 100); }"
    "QSpinBox::up-button:pressed { background-color: rgb(90, 90, 90); }"
    "QSpinBox::down-button { image: url(:/images/arrow_down_icon.png); background-color: rgb(85, 85, 85);"
    " border-width: 2px; }"
    "QSpinBox::down-button:hover { background-color: rgb(100, 100, 100); }"
    "QSpinBox::down-button:pressed { background-color: rgb(90, 90, 90); }";

// What a delay box is for, in words beside its picture.
QLabel *wordsLabel(QWidget *parent, const QString &text, const QString &toolTip)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setToolTip(toolTip);
    label->setStyleSheet(QStringLiteral("QLabel { padding-right: 4px; }"));
    return label;
}

// The picture is stretched to 50 by 24 whatever its own proportions are.
QLabel *iconLabel(QWidget *parent, const QString &picture, const QString &toolTip)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(50, 24);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(picture));
    label->setToolTip(toolTip);
    return label;
}

KXSpinBox *delayBox(QWidget *parent, int value)
{
    auto *box = new KXSpinBox(parent);
    // Without keyboard tracking, typing 250 reports one change when the entry is finished, not 2,
    // 25 and 250 in turn.
    box->setKeyboardTracking(false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setFixedHeight(24);
    box->setObjectName(QStringLiteral("clickDelaySpinBox"));
    // The range has to be set before the value: a spin box starts with 0 to 99 and would cut a
    // larger default down to 99.
    box->setRange(1, 5000);
    box->setSingleStep(1);
    box->setPrefix(QString());
    box->setSuffix(QStringLiteral(" ms"));
    box->setValue(value);
    box->setStyleSheet(QLatin1String(kSpinBoxStyle));
    return box;
}

} // namespace

KXMultiActionDelaysConfigWidget::KXMultiActionDelaysConfigWidget(QWidget *parent)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    // One row per delay: what it is for, its picture and its box.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(4);
    // Column 3 holds nothing and takes the spare width, which keeps the three used columns
    // together at the left.
    layout->setColumnStretch(3, 1);

    clickDelaySpinBox = delayBox(this, MultiAction::kDefaultHoldDelay);
    stepDelaySpinBox = delayBox(this, MultiAction::kDefaultGapDelay);
    const QString clickTip = language->getTranslation(QStringLiteral("MultiactionClickDelayToolTips"),
                                                      QStringLiteral("按键按下到按键释放的延迟"));
    const QString stepTip = language->getTranslation(QStringLiteral("MultiactionKeykeyDelayToolTips"),
                                                     QStringLiteral("两个动作之间的延迟"));
    // The tip goes on the words, the picture and the box alike, so it appears wherever the pointer
    // rests in the row.
    const auto addRow = [this, layout](int row, const QString &words, const QString &picture, const QString &tip,
                                       KXSpinBox *box) {
        box->setToolTip(tip);
        box->setMinimumWidth(90);
        layout->addWidget(wordsLabel(this, words, tip), row, 0);
        layout->addWidget(iconLabel(this, picture, tip), row, 1);
        layout->addWidget(box, row, 2);
    };
    addRow(0, language->getTranslation(QStringLiteral("MultiactionClickDelay"), QStringLiteral("按下到松开")),
           QStringLiteral(":/images/keydownup.png"), clickTip, clickDelaySpinBox);
    addRow(1, language->getTranslation(QStringLiteral("MultiactionKeykeyDelay"), QStringLiteral("到下一步")),
           QStringLiteral(":/images/keykey.png"), stepTip, stepDelaySpinBox);

    // Connected after the boxes received their defaults, so building the widget emits nothing.
    connect(clickDelaySpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &KXMultiActionDelaysConfigWidget::onDelaysChanged);
    connect(stepDelaySpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &KXMultiActionDelaysConfigWidget::onDelaysChanged);
}

void KXMultiActionDelaysConfigWidget::setMultiActionDelays(int clickDelay, int stepDelay)
{
    // Both boxes are blocked before either is set. Otherwise the first setValue would emit the new
    // click delay together with the previous step's second delay. The blockers restore the signals
    // on return.
    const QSignalBlocker blockClick(clickDelaySpinBox);
    const QSignalBlocker blockStep(stepDelaySpinBox);
    // A stored 0 is shown as 1 and 9000 as 5000. The clamped number reaches the step only if the
    // user then changes a box.
    clickDelaySpinBox->setValue(qBound(clickDelaySpinBox->minimum(), clickDelay, clickDelaySpinBox->maximum()));
    stepDelaySpinBox->setValue(qBound(stepDelaySpinBox->minimum(), stepDelay, stepDelaySpinBox->maximum()));
}

int KXMultiActionDelaysConfigWidget::clickDelay() const
{
    return clickDelaySpinBox->value();
}

int KXMultiActionDelaysConfigWidget::stepDelay() const
{
    return stepDelaySpinBox->value();
}

// The argument is ignored because it does not tell which box changed; both values are read from
// the boxes instead.
void KXMultiActionDelaysConfigWidget::onDelaysChanged(int)
{
    // sender() is null when the slot is called as an ordinary function, so only a signal from a
    // box gets through.
    if (!sender())
        return;
    // The pair is sent even if one value changed, so the receiver can store both without asking
    // back.
    emit sigDelaysChanged(clickDelaySpinBox->value(), stepDelaySpinBox->value());
}
