/*
 * Builds the about dialog in its constructor: icon, title, version, long text, separator, warning
 * and button, each at a fixed place. Positions go through px or twipRect, so the layout is written
 * in one set of design units. The window font is set before the labels are made, since the title
 * and the long text start from a copy of it. Qt deletes the children with the dialog.
 */
#include "frm_about.h"

#include "drawings.h"
#include "fonts.h"

#include "core/record/version.h"
#include "frm_main.h"
#include "twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ferrolay::ui {

namespace {

// The etched separator: a grey line with a white one just below it.
class EtchedLine : public QWidget {
public:
    explicit EtchedLine(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Line1"));
        const int left = px(240);
        setGeometry(left, px(2880), px(5672) - left + 1, 3);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        // The left edge is taken off the x value, because painting is relative to the widget.
        p.drawLine(QPointF(0, 0.5), QPointF(px(5672) - px(240), 0.5));
        p.setPen(QPen(Qt::white, 2));
        // A pen 2 wide centred on y = 2 covers y 1 to 3, directly below the grey line's 0 to 1,
        // which fills the widget's height of 3.
        p.drawLine(QPointF(0, 2), QPointF(px(5657) - px(240), 2));
    }
};

QLabel* label(QWidget* parent, const char* name, const QRect& r, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

QString FrmAbout::description()
{
    // The text is looked up at each call, so it follows the translator installed at that time.
    return tr(
        "Este programa cria padrões de \"pads\" para componentes SMD, com a finalidade de auxiliar "
        "a "
        "criação de \"patterns\" no Tango PCB (DOS). Após geração, o arquivo .PCB gerado deve ser "
        "aberto e editado no Tango PCB, para posicionar os strings de .REFDES e .TYPE e desenhar o "
        "contorno. Ao final,  o componente  deve ser salvo em uma biblioteca.           "
        "IMPORTANTE!! - Confira atentamente as dimensões do componente e dos \"pads\".");
}

// CustomizeWindowHint drops the default title bar hints, so just the title and close button are
// requested.
FrmAbout::FrmAbout(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("Sobre  Ferrolay"));
    setFont(windowFont());
    setFixedSize(px(5892), px(3600));

    auto* icon = new PaintedBox(PaintedBox::Icon, this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setGeometry(twipRect(240, 240, 432, 432));

    lblTitle = label(this, "lblTitle", twipRect(1050, 240, 4092, 480), QString());
    QFont title = font();
    // A pixel size does not change with the screen's font DPI.
    title.setPixelSize(20);
    title.setBold(true);
    lblTitle->setFont(title);
    label(this, "lblVersion", twipRect(1050, 780, 4092, 225),
          tr("Ver. %1").arg(QString::fromLatin1(kShortVersion)));
    // The local name hides the static method, hence the qualified call.
    QLabel* description
        = label(this, "lblDescription", twipRect(720, 1128, 4692, 1644), FrmAbout::description());
    description->setWordWrap(true);
    // The long text needs a size smaller than the captions to fit its box.
    QFont small = font();
    small.setPixelSize(10);
    description->setFont(small);
    new EtchedLine(this);
    QLabel* disclaimer
        = label(this, "lblDisclaimer", twipRect(252, 3000, 3876, 588), tr("Cuidado.... "));
    disclaimer->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipRect(4320, 3120, 1467, 345));
    cmdOK->setDefault(true);
    // Escape rejects the dialog, which closes it just as the button does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The load.
    lblTitle->setText(QString::fromLatin1(kAppTitle));
}

} // namespace ferrolay::ui
