/*
 * Builds the input panels for the three models of the drawing page and turns a picked file into
 * the Base64 text a request carries. Small helpers append inputs to a panel's column in call order
 * and give each an object name. Typed values are not copied anywhere here: the inputs themselves
 * hold the state until the page reads them. The one stored request value is encodedPicture, which
 * the open-file slot clears and then refills through cropping, scaling and PNG encoding.
 */
#include "images/aiparameterpanels.h"

#include "images/imagecropper.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Installs the column on first use, so the first helper called on a bare panel also gives it its
// layout. The widget must not carry a layout of another kind, because Qt does not replace an
// existing one.
QVBoxLayout *columnOf(QWidget *widget)
{
    if (auto *layout = qobject_cast<QVBoxLayout *>(widget->layout()))
        return layout;
    return new QVBoxLayout(widget);
}

void addTitle(QWidget *panel, const QString &title)
{
    auto *label = new QLabel(title, panel);
    label->setAlignment(Qt::AlignCenter);
    columnOf(panel)->addWidget(label);
}

QLineEdit *addLine(QWidget *panel, const QString &label, const QString &name, const QString &value)
{
    auto *edit = new QLineEdit(value, panel);
    edit->setObjectName(name);
    columnOf(panel)->addWidget(new QLabel(label, panel));
    columnOf(panel)->addWidget(edit);
    return edit;
}

QSpinBox *addSpin(QWidget *panel, const QString &label, const QString &name, int value, bool seedRange = false)
{
    auto *spin = new QSpinBox(panel);
    spin->setObjectName(name);
    // QSpinBox starts with the range 0 to 99, so the range has to be widened before setValue;
    // otherwise a seed of -1 would be clamped to 0.
    if (seedRange)
        spin->setRange(-1, 100);
    spin->setValue(value);
    columnOf(panel)->addWidget(new QLabel(label, panel));
    columnOf(panel)->addWidget(spin);
    return spin;
}

// Keeps the QDoubleSpinBox defaults of 0.00 to 99.99 with two decimals. The page sends one
// decimal, so an entered 7.26 goes out as 7.3.
QDoubleSpinBox *addDouble(QWidget *panel, const QString &label, const QString &name, double value)
{
    auto *spin = new QDoubleSpinBox(panel);
    spin->setObjectName(name);
    spin->setValue(value);
    columnOf(panel)->addWidget(new QLabel(label, panel));
    columnOf(panel)->addWidget(spin);
    return spin;
}

QCheckBox *addCheck(QWidget *panel, const QString &label, const QString &name)
{
    auto *box = new QCheckBox(label, panel);
    box->setObjectName(name);
    columnOf(panel)->addWidget(box);
    return box;
}

// stepCount matters only when steps is true; otherwise no ddim_steps input exists and the page
// leaves that field out of the request.
void addCommon(QWidget *panel, bool steps, double scale, int stepCount)
{
    addSpin(panel, QStringLiteral("Seed:"), QStringLiteral("seedInputObj"), -1, true);
    addDouble(panel, QStringLiteral("Scale:"), QStringLiteral("scaleInputObj"), scale);
    if (steps)
        addSpin(panel, QStringLiteral("ddim_steps:"), QStringLiteral("ddim_stepsInputObj"), stepCount);
    addCheck(panel, QStringLiteral("Return URL"), QStringLiteral("returnUrlCheckBoxObj"));
}

} // namespace

// ---- Argument groups -----------------------------------------------------------------------------

AiArgsGroup::AiArgsGroup(QWidget *parent)
    : QWidget(parent)
{
    new QVBoxLayout(this);
}

// Rows start hidden to match a switch that starts unchecked. The list only remembers which widgets
// to toggle; their parent owns them.
void AiArgsGroup::addRow(QWidget *label, QWidget *input)
{
    columnOf(this)->addWidget(label);
    columnOf(this)->addWidget(input);
    label->hide();
    input->hide();
    rows << label << input;
}

// Hiding a row keeps its value, so switching the group off and on again restores what was typed.
// The page reads these values only while the switch is checked.
void AiArgsGroup::onCheckboxStateChanged(int state)
{
    for (QWidget *row : std::as_const(rows))
        row->setVisible(state == Qt::Checked);
}

ControlnetArgsWidget::ControlnetArgsWidget(QWidget *parent)
    : AiArgsGroup(parent)
{
    switchBox = addCheck(this, QStringLiteral("ControlnetArgs"), QStringLiteral("controlnetArgsCheckboxObj"));
    auto *type = new QLineEdit(QStringLiteral("depth"), this);
    type->setObjectName(QStringLiteral("typeLabelInputObj"));
    addRow(new QLabel(QStringLiteral("type:"), this), type);
    auto *strength = new QDoubleSpinBox(this);
    strength->setObjectName(QStringLiteral("strengthLabelInputObj"));
    strength->setValue(0.4);
    addRow(new QLabel(QStringLiteral("strength:"), this), strength);
    auto *index = new QSpinBox(this);
    index->setObjectName(QStringLiteral("binary_data_indexInputObj"));
    addRow(new QLabel(QStringLiteral("binary_data_index:"), this), index);
    // The rows are already hidden and the box unchecked at this point, so no initial call of the
    // slot is needed to bring them into step.
    connect(switchBox, &QCheckBox::stateChanged, this, &AiArgsGroup::onCheckboxStateChanged);
}

StyleReferenceArgsWidget::StyleReferenceArgsWidget(QWidget *parent)
    : AiArgsGroup(parent)
{
    switchBox = addCheck(this, QStringLiteral("StyleReferenceArgs"), QStringLiteral("styleReferenceArgsCheckboxObj"));
    auto *identity = new QDoubleSpinBox(this);
    identity->setObjectName(QStringLiteral("id_weightInputObj"));
    identity->setValue(0.2);
    addRow(new QLabel(QStringLiteral("id_weight:"), this), identity);
    auto *style = new QDoubleSpinBox(this);
    style->setObjectName(QStringLiteral("style_weightInputObj"));
    style->setValue(0.0);
    addRow(new QLabel(QStringLiteral("style_weight:"), this), style);
    auto *index = new QSpinBox(this);
    // The name differs from the index input of the Controlnet group, but both values are sent as
    // binary_data_index, each inside its own argument object.
    index->setObjectName(QStringLiteral("binary_data_indexSRInputObj"));
    addRow(new QLabel(QStringLiteral("binary_data_indexSR:"), this), index);
    connect(switchBox, &QCheckBox::stateChanged, this, &AiArgsGroup::onCheckboxStateChanged);
}

// ---- Panels --------------------------------------------------------------------------------------

AiPicturePanel::AiPicturePanel(QWidget *parent)
    : QWidget(parent)
{
}

// Returns an empty string for a null picture, which callers read as no picture chosen.
QString AiPicturePanel::encode(const QPixmap &picture)
{
    if (picture.isNull())
        return QString();
    QImage image = picture.toImage();
    // Either edge over the limit triggers scaling, and the longer edge ends at 1024: 3000 x 1500
    // becomes 1024 x 512. A picture of exactly 1024 x 1024 is left as it is.
    if (image.width() > MaxEdge || image.height() > MaxEdge)
        image = image.scaled(MaxEdge, MaxEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

void AiPicturePanel::onOpenFileButtonClicked()
{
    // Cleared before the dialog opens, so a cancelled or failed pick leaves no picture rather than
    // the earlier one.
    encodedPicture.clear();
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString filter = language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像"))
                           + QStringLiteral(" (*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff)");
    const QString path = UiPrompts::getOpenFileName(this,
                                                    language->getTranslation(QStringLiteral("SelectFile"),
                                                                             QStringLiteral("选择文件")),
                                                    Utilities::getOpenFilePath(), filter);
    if (path.isEmpty())
        return;
    // A size with a zero or negative edge ends the pick here, since the cropper is given this
    // width and height.
    const QSize size = ImageCropperDialog::pictureSize(path);
    if (size.isEmpty())
        return;
    const QPixmap cropped = ImageCropperDialog::getCroppedImage(language, path, size.width(), size.height(),
                                                                CropperShape::Rect, QSize(-1, -1));
    // A null crop encodes to an empty string, which has the same effect as a cancelled pick.
    encodedPicture = encode(cropped);
}

volcenginePaintingCommon2L_T2I::volcenginePaintingCommon2L_T2I(QWidget *parent)
    : QWidget(parent)
{
    addTitle(this, QStringLiteral("Common2L_T2I"));
    addLine(this, QStringLiteral("Prompt:"), QStringLiteral("promptInputObj"), QString());
    addLine(this, QStringLiteral("req_schedule_conf:"), QStringLiteral("req_schedule_conf_InputObj"),
            QStringLiteral("general_v20_9B_rephraser"));
    addSpin(this, QStringLiteral("Seed:"), QStringLiteral("seedInputObj"), -1, true);
    addDouble(this, QStringLiteral("Scale:"), QStringLiteral("scaleInputObj"), 3.5);
    addSpin(this, QStringLiteral("ddim_steps:"), QStringLiteral("ddim_stepsInputObj"), 16);
    addCheck(this, QStringLiteral("Return URL"), QStringLiteral("returnUrlCheckBoxObj"));
    addCheck(this, QStringLiteral("Super Resolution"), QStringLiteral("useSrCheckBoxObj"));
}

volcenginePaintingCommonXLProI2I::volcenginePaintingCommonXLProI2I(QWidget *parent)
    : AiPicturePanel(parent)
{
    addTitle(this, QStringLiteral("CommonXLProI2I"));
    auto *open = new QPushButton(QStringLiteral("Open file"), this);
    connect(open, &QPushButton::clicked, this, &AiPicturePanel::onOpenFileButtonClicked);
    columnOf(this)->addWidget(open);
    addLine(this, QStringLiteral("Prompt:"), QStringLiteral("promptInputObj"), QString());
    addCommon(this, true, 7.0, 20);
    auto *controlnet = new ControlnetArgsWidget(this);
    // The page finds this group by name first and then looks up the inputs inside it, so the
    // group's own name matters as much as theirs.
    controlnet->setObjectName(QStringLiteral("controlnetArgsWidgetPageObj"));
    columnOf(this)->addWidget(controlnet);
    auto *style = new StyleReferenceArgsWidget(this);
    style->setObjectName(QStringLiteral("styleReferenceArgsWidgetPageObj"));
    columnOf(this)->addWidget(style);
}

volcenginePaintingSeedEdit::volcenginePaintingSeedEdit(QWidget *parent)
    : AiPicturePanel(parent)
{
    addTitle(this, QStringLiteral("SeedEdit"));
    auto *open = new QPushButton(QStringLiteral("Open file"), this);
    connect(open, &QPushButton::clicked, this, &AiPicturePanel::onOpenFileButtonClicked);
    columnOf(this)->addWidget(open);
    addLine(this, QStringLiteral("Prompt:"), QStringLiteral("promptInputObj"), QString());
    // The final 0 is a filler: with steps false, no step input is made from it.
    addCommon(this, false, 0.5, 0);
}
