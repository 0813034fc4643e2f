#include "inspector/forms/kxnetworkactionform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "controls/kxtextedit.h"
#include "inspector/forms/kxformsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

KX_REGISTER_INSPECTOR_FORM(KXNetworkActionForm, {ActionKinds::kNetworkUdp})

namespace {

QLineEdit *field(QWidget *parent, const char *name, const QString &placeholder, const QString &pattern)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(24);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

} // namespace

KXNetworkActionForm::KXNetworkActionForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using namespace KXFormSupport;
    m_address = field(this, "networkIP", text("IPPlaceholderText", "请输入IP"),
                      QStringLiteral("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                     "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"));
    m_port = field(this, "networkPort", text("PortPlaceholderText", "请输入端口号"), QStringLiteral("[0-9]+$"));

    m_data = new KXTextEdit(this);
    m_data->setObjectName(QStringLiteral("networkPacket"));
    m_data->setPlaceholderText(text("DataPlaceholderText", "请输入需要发送的数据"));
    m_data->setSizePolicy(QSizePolicy::Expanding, m_data->sizePolicy().verticalPolicy());
    m_data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_data->setAttribute(Qt::WA_InputMethodEnabled, false);

    m_counter = new QLabel(QStringLiteral("0 / %1").arg(kMaxDataLength), this);
    m_counter->setObjectName(QStringLiteral("networkPacketCounter"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counter->setFixedSize(80, 15);
    m_counter->setFocusPolicy(Qt::NoFocus);

    auto *counterRow = new QHBoxLayout;
    counterRow->setContentsMargins(0, 0, 0, 0);
    counterRow->addStretch();
    counterRow->addWidget(m_counter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(captionRow(this, text("IPAddress_", "IP地址："), m_address));
    layout->addLayout(captionRow(this, text("Port_", "端口号："), m_port));
    layout->addLayout(captionRow(this, text("Data_", "数据："), m_data));
    layout->addLayout(counterRow);

    connect(m_address, &QLineEdit::textEdited, this, &KXNetworkActionForm::networkIPChanged);
    connect(m_port, &QLineEdit::textEdited, this, &KXNetworkActionForm::networkPortChanged);
    connect(m_data, &QTextEdit::textChanged, this, &KXNetworkActionForm::networkPacketChanged);
}

void KXNetworkActionForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    m_address->setText(cell->record().getNetworkIPAddress());
    m_port->setText(cell->record().getNetworkPort());
    // Setting the data runs the change handler, which stores a packet cut to the limit.
    m_data->setPlainText(cell->record().getNetworkPacket());
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_data->toPlainText().size()).arg(kMaxDataLength));
}

void KXNetworkActionForm::networkIPChanged(const QString &text)
{
    if (KXActionCanvasLabel *edited = editedCell();
        edited && KXFormSupport::storeSetting(edited->record(), QStringLiteral("networkIP"), text))
        emit settingsEdited();
}

void KXNetworkActionForm::networkPortChanged(const QString &text)
{
    if (KXActionCanvasLabel *edited = editedCell();
        edited && KXFormSupport::storeSetting(edited->record(), QStringLiteral("networkPort"), text))
        emit settingsEdited();
}

void KXNetworkActionForm::networkPacketChanged()
{
    if (!editedCell())
        return;
    const QString packet = m_data->toPlainText().left(kMaxDataLength);
    m_counter->setText(QStringLiteral("%1 / %2").arg(packet.size()).arg(kMaxDataLength));
    if (KXActionCanvasLabel *edited = editedCell();
        edited && KXFormSupport::storeSetting(edited->record(), QStringLiteral("networkPacket"), packet))
        emit settingsEdited();
}
