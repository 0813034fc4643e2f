/*
 * Draws a round button inside a ring whose arc shows the summed progress of the running downloads.
 * Progress reports and removals change a table keyed by product, the table is summed again, and a
 * repaint turns the sums into an arc. A report makes the button visible; a removal leaves it so
 * until hideThisBtn is called.
 */
#include "account/kxdownloadbutton.h"

#include <QHBoxLayout>
#include <QPainter>

QPointer<KXDownloadButton> KXDownloadButton::interfaceDownloadButton;

KXDownloadButton::KXDownloadButton(QWidget *parent)
    : QPushButton(parent)
    , m_inner(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inner, 0, Qt::AlignCenter);
    m_inner->setIcon(QIcon(QStringLiteral(":/images/down.png")));
    setFixedSize(28, 28);
    applyInnerSize();
    connect(m_inner, &QPushButton::clicked, this, &QPushButton::clicked);
    interfaceDownloadButton = this;
    QSizePolicy policy = sizePolicy();
    // The layout keeps the hidden button's place, so its neighbours do not move when it appears.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

KXDownloadButton::~KXDownloadButton() = default;

void KXDownloadButton::applyInnerSize()
{
    const QSize inner(width() - 2 * m_ringWidth, height() - 2 * m_ringWidth);
    m_inner->setFixedSize(inner);
    m_inner->setMinimumSize(inner);
    m_inner->setMaximumSize(inner);
    m_inner->setStyleSheet(
        QStringLiteral(
            " QPushButton {color: rgb(255, 255, 255);background-color: #2D2D2D;border: 1px solid rgb(71, 71, 71);"
            "border-radius: %1px;}QPushButton:hover {     background-color: rgb(60, 60, 60); }QPushButton:focus {     "
            "outline: none;}   ")
            .arg(inner.width() / 2));
}

void KXDownloadButton::setSize(int width, int height)
{
    // Rounded down to an even number so that half of it is exact in paintEvent: width 40 gives 5,
    // then 4, and leaves an inner button of 32.
    m_ringWidth = (width / 8) & ~1;
    setFixedSize(width, height);
    applyInnerSize();
    update();
}

void KXDownloadButton::hideThisBtn()
{
    hide();
}

int KXDownloadButton::arcDegrees(qint64 value, qint64 minimum, qint64 maximum)
{
    if (maximum - minimum <= 0)
        return 0;
    // Truncated to whole degrees: 25 of 100 gives 90, while 1 of 1000 gives 0 and no arc is drawn.
    return int(double(value) / double(maximum - minimum) * 360.0);
}

void KXDownloadButton::recompute()
{
    // Sums start from nothing: an empty table shows an empty ring.
    m_maximum = 0;
    m_value = 0;
    for (const QPair<int, int> &entry : std::as_const(m_progress)) {
        m_value += entry.first;
        m_maximum += entry.second;
    }
    update();
}

void KXDownloadButton::updateDownloadProgress(const QString &productID, int currentProgress, int maxValue)
{
    show();
    m_progress.insert(productID, qMakePair(currentProgress, maxValue));
    recompute();
}

// Taking out an entry shrinks both sums, so the arc can fall: with 100/100 and 0/100 it stands at
// 180 degrees, and removing the first makes it 0.
void KXDownloadButton::removeDownloadItem(const QString &productID)
{
    m_progress.remove(productID);
    recompute();
}

void KXDownloadButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    painter.setViewport((width() - side) / 2, (height() - side) / 2, side, side);
    QPen pen(Qt::lightGray, m_ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    painter.setPen(pen);
    const QRect arc(m_ringWidth / 2, m_ringWidth / 2, width() - m_ringWidth, width() - m_ringWidth);
    painter.drawEllipse(arc);
    const int degrees = arcDegrees(m_value, m_minimum, m_maximum);
    if (degrees > 0) {
        pen.setColor(QColor(0, 120, 215));
        painter.setPen(pen);
        // Qt counts angles in sixteenths of a degree, anticlockwise from 3 o'clock: 90 * 16 is the
        // top, and a negative span runs clockwise.
        painter.drawArc(arc, 90 * 16, -degrees * 16);
    }
}
