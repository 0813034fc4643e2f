/*
 * Edits the global title style, shows it in a small preview and stores it in the settings. Each
 * control's slot changes m_current and then calls changeTitleStyle, which redraws the preview and
 * enables Apply or Restore by comparing m_current with m_applied and m_default. Apply writes the
 * settings and makes m_current the new m_applied; Restore loads the defaults through
 * initControlState and writes at once. Both end with sigFontStyleGlobalChanged, after the settings
 * are written, so a receiver can read the new values from there.
 */
#include "controls/fontstyleglobalwidget.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "controls/fontfamilyselectbutton.h"
#include "controls/kxspinbox.h"
#include "common/kxsettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr int previewSide = 80;

// getFontStyleGlobal finds these words again with contains(), so "Bold Italic" sets both flags and
// an empty string sets neither.
QString fontStyleText(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (bold)
        return QStringLiteral("Bold");
    if (italic)
        return QStringLiteral("Italic");
    return QString();
}

} // namespace

FontStyleGlobalWidget::FontStyleGlobalWidget(QWidget *parent)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    m_default.family = Utilities::getSoftwareDefaultFontFamily();

    m_caption = new QLabel(language->getTranslation(QStringLiteral("GlobalFontSettings"),
                                                    QStringLiteral("Global Font Settings"))
                               + language->labelColon(),
                           this);
    m_caption->setObjectName(QStringLiteral("globalFontCaption"));

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("globalFontPreview"));
    m_preview->setFixedSize(previewSide, previewSide);
    m_previewBase = QPixmap(previewSide, previewSide);
    m_previewBase.fill(Qt::blue);
    // Whole-number division first: 80 / 4 + 2 gives 22 pixels, a little more than the border
    // radius of 20 in the style sheet below.
    const double radius = double(previewSide / 4 + 2);
    addRoundedCorners(m_previewBase, radius, radius);
    m_preview->setPixmap(m_previewBase);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(
        QStringLiteral("QLabel {    border-width: 3px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
                       "border-radius: %4px;   background-color: rgb(35, 35, 35);}")
            .arg(71)
            .arg(71)
            .arg(71)
            .arg(m_preview->width() / 4));

    m_block = new QWidget(this);
    m_block->setObjectName(QStringLiteral("globalFontControls"));
    m_block->setFixedSize(300, 150);
    // The rule names QWidget, so it also reaches the child widgets, unless a child's own style
    // sheet says otherwise.
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(61, 61, 61); }"));
    m_block->show();
    auto *blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(15, 15, 15, 15);
    // The caption's words start where the controls under it start.
    m_caption->setContentsMargins(blockLayout->contentsMargins().left(), 0, 0, 0);
    // The controls are created inside m_block and its layout. They must exist before the
    // connections below and before getFontStyleGlobal, which writes to them.
    m_controls = std::make_unique<TitleStyleControls>(m_block, blockLayout, false, 10);
    const TitleStyleControls &c = *m_controls;
    // A first value only: getFontStyleGlobal replaces the whole of m_current a few lines down.
    m_current.family = c.family->text();
    connect(c.hideTitle, &QCheckBox::stateChanged, this, &FontStyleGlobalWidget::clickedNoShowTitle);
    for (QPushButton *button : {c.bottom, c.center, c.top})
        connect(button, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedFontPositionButton);
    connect(c.family, &FontFamilySelectButton::selectFontFamily, this, &FontStyleGlobalWidget::changedFontFamily);
    connect(c.size, qOverload<int>(&QSpinBox::valueChanged), this, &FontStyleGlobalWidget::changedFontSize);
    connect(c.bold, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedBoldButton);
    connect(c.italic, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedItalicButton);
    connect(c.underline, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedUnderLineButton);
    connect(c.color, &QPushButton::clicked, this, &FontStyleGlobalWidget::changedFontColor);

    // Loads the stored style while the slots are already connected; initControlState blocks the
    // signals that would otherwise run them halfway through.
    getFontStyleGlobal();

    m_apply = new QPushButton(language->getTranslation(QStringLiteral("Apply"), QStringLiteral("Apply")), this);
    m_apply->setFixedWidth(100);
    m_restore = new QPushButton(language->getTranslation(QStringLiteral("Restore"), QStringLiteral("Restore")), this);
    m_restore->setFixedWidth(100);
    connect(m_apply, &QPushButton::clicked, this, &FontStyleGlobalWidget::applyGlobalFontStyle);
    connect(m_restore, &QPushButton::clicked, this, &FontStyleGlobalWidget::RecoveryDefautGlobalFontStyle);

    // Needs both buttons and the loaded style, since it sets the buttons' first enabled state and
    // draws the first preview.
    changeTitleStyle();

    // One column in the middle of the page, as the other pages have it: the caption heads the
    // controls and their preview instead of standing in a column of its own beside them.
    auto *page = new QVBoxLayout(this);
    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    controls->addWidget(m_block);
    controls->addWidget(m_preview);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_caption);
    column->addLayout(controls);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Equal stretches on both sides keep the column centred when the page is wider than its
    // contents.
    top->addStretch();
    top->addLayout(column);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    page->addLayout(top);
    page->addLayout(buttons);
    // Takes the spare height, so the controls and buttons stay at the top of the page.
    page->addStretch();
}

// Defined here, where TitleStyleControls is a complete type, as the unique_ptr needs in order to
// delete it.
FontStyleGlobalWidget::~FontStyleGlobalWidget() = default;

// Reads each key with a fallback, so empty settings still give a usable style: bottom position,
// title shown, white, size 10, the software's default family, and no bold, italic or underline.
void FontStyleGlobalWidget::getFontStyleGlobal()
{
    KXSettings &settings = KXSettings::instance();
    const QString alignment = settings.value(QStringLiteral("titleStyle/TitleAlignment")).toString();
    // An absent or unknown alignment word also ends up as Bottom.
    int position = TitleStyle::Bottom;
    if (alignment == QLatin1String("middle"))
        position = TitleStyle::Middle;
    else if (alignment == QLatin1String("top"))
        position = TitleStyle::Top;
    const bool shown = settings.value(QStringLiteral("titleStyle/ShowTitle"), true).toBool();
    QColor color = QColor::fromString(settings.value(QStringLiteral("titleStyle/TitleColor")).toString());
    if (!color.isValid())
        color = QColor(255, 255, 255);
    const int size = settings.value(QStringLiteral("titleStyle/FontSize"), 10).toInt();
    QString family = settings.value(QStringLiteral("titleStyle/FontFamily")).toString();
    if (family.isEmpty())
        family = Utilities::getSoftwareDefaultFontFamily();
    const bool underline = settings.value(QStringLiteral("titleStyle/FontUnderline"), false).toBool();
    const QString style = settings.value(QStringLiteral("titleStyle/FontStyle")).toString();
    // The setting says "show" while the check box says "hide", so the value is turned round:
    // ShowTitle true gives Unchecked.
    initControlState(shown ? Qt::Unchecked : Qt::Checked, position, family, size, style.contains(QLatin1String("Bold")),
                     style.contains(QLatin1String("Italic")), underline, color);
}

// Puts one style into the controls, m_current and m_applied together, so afterwards nothing counts
// as an unapplied change. It neither redraws the preview nor updates the buttons; the callers run
// changeTitleStyle afterwards.
void FontStyleGlobalWidget::initControlState(Qt::CheckState state, int flagFontPosition, QString fontFamily,
                                             int fontSize, bool isBlod, bool isItalic, bool isUnderLine, QColor color)
{
    {
        // Without the blocker setCheckState would call clickedNoShowTitle, which would redraw from
        // a half-loaded style. The spin box below is blocked for the same reason.
        const QSignalBlocker blocker(m_controls->hideTitle);
        m_controls->hideTitle->setCheckState(state);
    }
    m_controls->showPosition(flagFontPosition);
    // setText on the button emits no selectFontFamily, so no blocker is needed here.
    m_controls->family->setText(fontFamily);
    {
        const QSignalBlocker blocker(m_controls->size);
        m_controls->size->setValue(fontSize);
    }
    m_controls->showToggle(m_controls->bold, isBlod);
    m_controls->showToggle(m_controls->italic, isItalic);
    m_controls->showToggle(m_controls->underline, isUnderLine);
    if (color.isValid()) {
        m_red = color.red();
        m_green = color.green();
        m_blue = color.blue();
        m_controls->showColor(color);
    }
    TitleStyle style;
    style.state = state;
    style.position = flagFontPosition;
    style.family = fontFamily;
    style.size = fontSize;
    style.bold = isBlod;
    style.italic = isItalic;
    style.underline = isUnderLine;
    // An invalid colour keeps the one in use, in the style as well as in the colour control.
    style.color = color.isValid() ? color : m_current.color;
    m_current = style;
    m_applied = style;
}

// Enabled state and look change together here, because the style sheets have no rule of their own
// for a disabled button.
void FontStyleGlobalWidget::setButtonStyle(QPushButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->setStyleSheet(
        enabled ? QStringLiteral("QPushButton { color: rgb(255, 255, 255); background-color: rgb(50, 50, 50); "
                                 "border: 1px solid rgb(122, 122, 122); padding: 2px; outline: none; }"
                                 "QPushButton:hover { background-color: rgb(70, 70, 70); }")
                : QStringLiteral("QPushButton { color: rgb(180, 180, 180); background-color: rgb(80, 80, 80); "
                                 "border: 1px solid rgb(90, 90, 90); padding: 2px; outline: none; }"));
}

// Answers from the button itself, whose enabled state changeTitleStyle keeps up to date; false
// while there is no button.
bool FontStyleGlobalWidget::isCanClickedApply() const
{
    return m_apply && m_apply->isEnabled();
}

bool FontStyleGlobalWidget::isCanClickedDefault() const
{
    return m_restore && m_restore->isEnabled();
}

QPixmap FontStyleGlobalWidget::previewPixmap() const
{
    return m_preview->pixmap();
}

// Receives the raw check state. Checked means that the title is hidden.
void FontStyleGlobalWidget::clickedNoShowTitle(int state)
{
    m_current.state = Qt::CheckState(state);
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedFontPositionButton()
{
    // One slot serves three buttons and tells them apart by sender(). Called directly, outside a
    // signal, it finds no sender and returns without a change.
    QObject *button = sender();
    if (button == m_controls->bottom)
        m_current.position = TitleStyle::Bottom;
    else if (button == m_controls->center)
        m_current.position = TitleStyle::Middle;
    else if (button == m_controls->top)
        m_current.position = TitleStyle::Top;
    else
        return;
    m_controls->showPosition(m_current.position);
    changeTitleStyle();
}

void FontStyleGlobalWidget::changedFontFamily(const QString &fontFamily)
{
    m_current.family = fontFamily;
    changeTitleStyle();
}

void FontStyleGlobalWidget::changedFontSize(int value)
{
    m_current.size = value;
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedBoldButton()
{
    // m_current holds the toggle's state and the button only displays it, so the flag is flipped
    // first and then shown. Italic and underline work the same way.
    m_current.bold = !m_current.bold;
    m_controls->showToggle(m_controls->bold, m_current.bold);
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedItalicButton()
{
    m_current.italic = !m_current.italic;
    m_controls->showToggle(m_controls->italic, m_current.italic);
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedUnderLineButton()
{
    m_current.underline = !m_current.underline;
    m_controls->showToggle(m_controls->underline, m_current.underline);
    changeTitleStyle();
}

void FontStyleGlobalWidget::changedFontColor()
{
    const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectColor"),
                                                                        QStringLiteral("Select Color"));
    // The dialog starts from the current colour. An invalid result leaves the style, the colour
    // control and the preview as they were.
    const QColor chosen = UiPrompts::getColor(m_current.color, nullptr, title);
    if (chosen.isValid()) {
        m_current.color = chosen;
        m_red = chosen.red();
        m_green = chosen.green();
        m_blue = chosen.blue();
        m_controls->showColor(chosen);
        changeTitleStyle();
    }
    show();
}

// Every edit ends here. It must run after m_current, m_applied or the controls have changed,
// because it compares the styles and draws from both m_current and the controls.
void FontStyleGlobalWidget::changeTitleStyle()
{
    if (m_apply)
        setButtonStyle(m_apply, !m_current.sameAs(m_applied));
    if (m_restore)
        setButtonStyle(m_restore, !m_current.sameAs(m_default));
    // The text is drawn on a copy. Painting detaches it from m_previewBase, so the base stays free
    // of text and earlier previews do not show through.
    QPixmap preview = m_previewBase;
    drawTextToPixmap(preview, true);
    const double radius = double(previewSide / 4 + 2);
    addRoundedCorners(m_previewBase, radius, radius);
    m_preview->setPixmap(preview);
}

// Hands all seven keys to the settings in a single apply call. Family and size are taken from the
// controls, the other values from m_current and the hide box. With showTitleOutright the title is
// stored as shown whatever the box says; Restore uses this.
void FontStyleGlobalWidget::writeKeys(bool showTitleOutright)
{
    KXSettings::instance().apply(
        KXSettings::Changes()
            .set(QStringLiteral("titleStyle/FontStyle"), fontStyleText(m_current.bold, m_current.italic))
            .set(QStringLiteral("titleStyle/TitleAlignment"), TitleStyle::alignmentWord(m_current.position))
            .set(QStringLiteral("titleStyle/FontUnderline"), m_current.underline)
            .set(QStringLiteral("titleStyle/FontFamily"), m_controls->family->text())
            .set(QStringLiteral("titleStyle/FontSize"), m_controls->size->value())
            .set(QStringLiteral("titleStyle/ShowTitle"),
                 showTitleOutright || m_controls->hideTitle->checkState() != Qt::Checked)
            .set(QStringLiteral("titleStyle/TitleColor"), m_current.color.name()));
}

void FontStyleGlobalWidget::applyGlobalFontStyle()
{
    writeKeys(false);
    // Has to come before changeTitleStyle, which then finds no difference and disables Apply.
    m_applied = m_current;
    changeTitleStyle();
    emit sigFontStyleGlobalChanged();
}

void FontStyleGlobalWidget::RecoveryDefautGlobalFontStyle()
{
    // The default family is asked for again at each restore, so it is the one valid now and not
    // the one from construction.
    m_default.family = Utilities::getSoftwareDefaultFontFamily();
    initControlState(m_default.state, m_default.position, m_default.family, m_default.size, m_default.bold,
                     m_default.italic, m_default.underline, m_default.color);
    // initControlState has just made m_current and m_applied equal to the defaults, so this call
    // disables the buttons and redraws the preview.
    changeTitleStyle();
    writeKeys(true);
    emit sigFontStyleGlobalChanged();
}

// Draws the sample word in three passes over one path: a wide outline in the inverse colour, the
// filled letters, then a thin line around them. Position, colour and the bold, italic and
// underline flags come from m_current, family and size from the controls.
void FontStyleGlobalWidget::drawTextToPixmap(QPixmap &pixmap, bool outline)
{
    if (pixmap.isNull())
        return;
    const QString text = LanguageUtilities::instance()->getTranslation(QStringLiteral("TitleStylePreview"),
                                                                       QStringLiteral("预览"));
    const QString alignment = TitleStyle::alignmentWord(m_current.position);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setFamily(m_controls->family->text());
    font.setPointSize(m_controls->size->value());
    // The preview is drawn two points larger than the chosen size: 10 is drawn at 12.
    font.setPointSize(font.pointSize() + 2);
    font.setWeight(m_current.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_current.italic);
    font.setUnderline(m_current.underline);
    // Width 0 is a cosmetic pen: one pixel wide under any scaling.
    painter.setPen(QPen(m_current.color, 0));
    const QPainterPath path = addPathText(pixmap.rect(), font, text, alignment);
    if (outline) {
        // Each channel is subtracted from 255, so white text gets a black outline and (255, 0, 0)
        // gets (0, 255, 255).
        const QColor inverse(255 - m_current.color.red(), 255 - m_current.color.green(), 255 - m_current.color.blue());
        painter.strokePath(path, QPen(inverse, 2));
    }
    // The outline is centred on the letter edges, so filling afterwards covers its inner half and
    // leaves about one pixel outside.
    painter.fillPath(path, QBrush(m_current.color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// Turns the lines of the text into one path, each line centred across the rectangle. The y given
// to addText is a baseline, not the top of the letters, so each alignment computes its own first
// baseline from the font's height and ascent.
QPainterPath FontStyleGlobalWidget::addPathText(const QRect &rect, const QFont &font, const QString &text,
                                                const QString &alignment)
{
    QPainterPath path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int n = int(lines.size());
    if (n == 0)
        return path;
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const int a = metrics.ascent();
    const int width = rect.width();
    const int height = rect.height();
    int baseline;
    if (alignment == QLatin1String("top"))
        baseline = h > 13 ? h / 2 + h / 7 : h / 2 + 2;
    else if (alignment == QLatin1String("bottom"))
        baseline = height - h / 4 + h / 6;
    else
        baseline = a + (height - n * h) / 2;
    for (int i = 0; i < n; ++i) {
        // A line wider than the rectangle gets a negative x and sticks out equally on both sides:
        // width 80 and advance 100 give -10.
        const int x = (width - metrics.horizontalAdvance(lines.at(i))) / 2;
        // Bottom alignment counts upwards from the last line. With two lines and the numbers
        // above, the baselines are 53 and 73; the other alignments count down from the first line.
        const int y = alignment == QLatin1String("bottom") ? (baseline - 5) + (i - n + 1) * h : baseline + i * h;
        path.addText(x, y, font, lines.at(i));
    }
    return path;
}

// Replaces the pixmap by a copy drawn through a rounded clip. The radii are in pixels, and what
// lies outside the clip keeps the transparent fill. A null pixmap is left alone.
void FontStyleGlobalWidget::addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius)
{
    if (pixmap.isNull())
        return;
    QImage rounded(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted back to a pixmap.
        QPainter painter(&rounded);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rounded.rect()), xRadius, yRadius, Qt::AbsoluteSize);
        painter.setClipPath(clip);
        painter.drawPixmap(rounded.rect(), pixmap);
    }
    pixmap = QPixmap::fromImage(rounded);
}

void FontStyleGlobalWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass does not paint its style sheet background by itself; this call draws it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
