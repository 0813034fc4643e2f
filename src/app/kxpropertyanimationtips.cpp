/*
 * Runs a tip through a cycle of sliding in from the parent's right edge, resting there, sliding
 * out and hiding. showPropertyAnimationTips() fills the labels, fits the height and starts the
 * slide-in. The end of that slide starts the display timer, whose timeout leads through
 * hideSequence() to the slide-out, and the end of the slide-out hides the widget. updateLocation()
 * supplies the points both slides run between, so it has to run before the first show and again
 * when the parent or the tip changes width.
 */
#include "app/kxpropertyanimationtips.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The height of a tip whose texts take one line each.
constexpr int kLeastHeight = 64;

void applyText(QLabel &label, const QString &family, int size, int weight, const QColor &color, const QString &text)
{
    QFont font(family);
    font.setPointSize(size);
    font.setWeight(QFont::Weight(weight));
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label.palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, color);
    label.setPalette(palette);
    label.setText(text);
}

} // namespace

KXPropertyAnimationTips::KXPropertyAnimationTips(QWidget *parent)
    : QLabel(parent)
    , m_slideIn(this, "pos")
    , m_slideOut(this, "pos")
    , m_firstFamily(QFont().family())
    , m_secondFamily(QFont().family())
{
    m_slideIn.setDuration(100);
    m_slideOut.setDuration(100);
    m_displayTimer.setTimerType(Qt::PreciseTimer);
    m_displayTimer.setSingleShot(true);

    m_picture.setFixedSize(36, 36);
    m_picture.setScaledContents(true);
    m_picture.setAlignment(Qt::AlignCenter);
    m_picture.setPixmap(QPixmap(QStringLiteral(":/images/default.png")));
    m_statusIcon.setMaximumSize(24, 24);
    m_statusIcon.setScaledContents(true);
    m_statusIcon.setAlignment(Qt::AlignCenter);
    // A long title or message wraps in the tip's width, and the tip grows to hold it.
    m_firstText.setWordWrap(true);
    m_secondText.setWordWrap(true);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The texts stand in the middle of the column, which keeps the row's whole height, so
    // that wrapped lines get the room they need.
    column->addStretch();
    column->addWidget(&m_firstText);
    column->addWidget(&m_secondText);
    column->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(20);
    row->addWidget(&m_picture);
    row->addLayout(column, 1);
    row->addWidget(&m_statusIcon);
    setStyleSheet(QStringLiteral("QLabel { background-color: rgb(56, 56, 56); border-radius: 10px; }"));

    connect(&m_slideIn, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_slideInStopped = false;
        } else if (state == QAbstractAnimation::Stopped) {
            // The stay is counted from the end of the slide-in, so m_displayTime does not include
            // the 100 ms of movement.
            m_slideInStopped = true;
            m_displayTimer.setInterval(m_displayTime);
            m_displayTimer.setSingleShot(true);
            m_displayTimer.start();
        }
    });
    connect(&m_slideOut, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_slideOutStopped = false;
        } else if (state == QAbstractAnimation::Stopped) {
            m_slideOutStopped = true;
            m_shown = false;
            hide();
        }
    });
    connect(&m_displayTimer, &QTimer::timeout, this,
            [this] { QTimer::singleShot(0, this, [this] { hideSequence(); }); });
    hide();
}

void KXPropertyAnimationTips::showPropertyAnimationTips(const QString &firstText, const QString &secondText,
                                                        const QPixmap &statusIcon, int showTime)
{
    applyText(m_firstText, m_firstFamily, m_firstSize, 700, m_firstColor, firstText);
    applyText(m_secondText, m_secondFamily, m_secondSize, 400, m_secondColor, secondText);
    m_statusIcon.setPixmap(statusIcon);
    // Measured after the texts and fonts are set, since they decide how lines wrap at the current
    // width. A layout that needs 50 pixels gives 64, one that needs 90 gives 90.
    setFixedHeight(qMax(kLeastHeight, layout()->totalHeightForWidth(width())));
    m_displayTime = showTime;
    // Stopping a running slide-out fires its handler, which clears m_shown and hides the tip. This
    // has to come before m_shown is set and show() is called, or a renewed tip would vanish at
    // once.
    m_slideOut.stop();
    m_slideIn.start();
    m_shown = true;
    show();
    raise();
}

void KXPropertyAnimationTips::hidePropertyAnimationTips()
{
    hideSequence();
}

// The tip stays visible, and isShown() true, until the slide-out started here has ended. A
// slide-out that is already running is not restarted.
void KXPropertyAnimationTips::hideSequence()
{
    if (m_displayTimer.isActive())
        m_displayTimer.stop();
    m_slideIn.stop();
    m_slideOut.start();
}

void KXPropertyAnimationTips::updateLocation(const QSize &size)
{
    // With a parent and a given size both 1000 wide and a tip 300 wide, a tip on screen goes to x
    // 690 and a hidden one to x 1000, just past the edge. The slide-in then runs from 1000 to 690
    // and the slide-out back.
    const bool onScreen = m_shown || !m_slideInStopped || !m_slideOutStopped;
    move(onScreen ? size.width() - width() - 10 : size.width(), 10);
    const int parentWidth = parentWidget() ? parentWidget()->width() : size.width();
    m_slideIn.setStartValue(QPoint(parentWidth, 10));
    m_slideIn.setEndValue(QPoint(parentWidth - width() - 10, 10));
    m_slideOut.setStartValue(QPoint(parentWidth - width() - 10, 10));
    m_slideOut.setEndValue(QPoint(parentWidth, 10));
}

void KXPropertyAnimationTips::mousePressEvent(QMouseEvent *event)
{
    emit sigShowNotificationWidget();
    QTimer::singleShot(500, this, [this] { hideSequence(); });
    QWidget::mousePressEvent(event);
}

void KXPropertyAnimationTips::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // QLabel's own painting is not called: the style draws the background the style sheet asks
    // for, and the child labels draw the texts and pictures.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

KXPropertyAnimationTips::~KXPropertyAnimationTips()
{
    // The animations stop as they are destroyed, after the timer their handlers use.
    disconnect(&m_slideIn, nullptr, this, nullptr);
    disconnect(&m_slideOut, nullptr, this, nullptr);
}
