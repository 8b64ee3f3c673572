#include "frm_main.h"
#include "frame_watch.h"

#include "core_texts.h"
#include "dialogs.h"
#include "drawings.h"
#include "fonts.h"
#include "help_window.h"
#include "other_part.h"
#include "settings_messages.h"
#include "twips.h"

#include "ui/preview/live_evaluation.h"
#include "ui/preview/preview_window.h"
#include "ui/print/check_print.h"

#include "settings/part_memory.h"
#include "settings/typed_texts.h"

#include "core/body3d/heights.h"
#include "core/body3d/package_body.h"

#include "core/checks/drawn_footprint.h"
#include "core/export/export_flow.h"
#include "core/ipc/ipc7351.h"
#include "core/model/body_size.h"
#include "core/model/family_footprints.h"
#include "core/model/library_footprint.h"
#include "core/model/package_name.h"
#include "core/record/board.h"
#include "core/record/captions.h"
#include "core/record/entry_values.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"
#include "core/save/planned_outputs.h"
#include "step/model_files.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>

namespace ferrolay::ui {

namespace {

// Option7 lies over the end of Option6; a slightly narrower gap between
// button and caption keeps "0 graus" clear of it.
class OptionStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override
    {
        if (m == PM_RadioButtonLabelSpacing)
            return std::min(4, QProxyStyle::pixelMetric(m, o, w));
        return QProxyStyle::pixelMetric(m, o, w);
    }
};

template <class W> W* place(QWidget* parent, const char* name, const QRect& r)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    return w;
}

QRadioButton* option(QWidget* parent, const char* name, const QRect& r, const QString& caption,
                     const QString& tip)
{
    auto* o = place<QRadioButton>(parent, name, r);
    o->setText(caption);
    o->setToolTip(tip);
    return o;
}

QLabel* label(QWidget* parent, const char* name, const QRect& r, const QString& caption)
{
    auto* l = place<QLabel>(parent, name, r);
    l->setText(caption);
    return l;
}

QLineEdit* entry(QWidget* parent, const char* name, const QRect& r, const QString& text)
{
    auto* e = place<QLineEdit>(parent, name, r);
    e->setText(text);
    return e;
}

FamilyPictureBox* picture(QWidget* parent, const char* name, FamilyPicture which)
{
    auto* p = new FamilyPictureBox(which, parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(twipRect(3240, 480, 2292, 2040));
    return p;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Text2 to Text6 or their captions, in the order of a family's boxes.
template <class Box> std::array<Box*, 5> inOrder(Box* a, Box* b, Box* c, Box* d, Box* e)
{
    return {a, b, c, d, e};
}

// The findings as lines for a tool tip or a message box.
QString findingLines(const std::vector<Finding>& findings)
{
    QStringList lines;
    for (const Finding& f : findings)
        lines << QStringLiteral("• ") + coreText(f.message);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

FrmMain::FrmMain(SettingsStore& store, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      store_(store),
      dialogs_(dialogs)
{
    build();
}

void FrmMain::build()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Ferrolay     © os autores do Ferrolay"));
    setWindowIcon(appIcon());
    setFont(windowFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(px(5700), px(5544 - 264));
    setCentralWidget(client);

    Frame1 = place<QGroupBox>(client, "Frame1", twipRect(0, 0, 2652, 612));
    Frame1->setTitle(tr("Dimensões:"));
    Option1 = option(Frame1, "Option1", twipRect(240, 240, 612, 252), QStringLiteral("mils"),
                     tr("milésimos de polegada"));
    Option2 = option(Frame1, "Option2", twipRect(1200, 240, 852, 252), QStringLiteral("mm"),
                     tr("milímetros"));

    Frame3 = place<QGroupBox>(client, "Frame3", twipRect(2760, 0, 2892, 612));
    Frame3->setTitle(tr("Orientação: "));
    Option6 = option(Frame3, "Option6", twipRect(240, 240, 972, 252), tr("0 graus"),
                     tr("Alinhamento ortogonal "));
    Option7 = option(Frame3, "Option7", twipRect(1080, 240, 972, 252), tr("45 graus"),
                     tr("alinhamento a 45 graus"));

    Frame2 = place<QGroupBox>(client, "Frame2", twipRect(0, 600, 5652, 3732));
    Frame2->setTitle(tr("Formato:"));
    Option4 = option(Frame2, "Option4", twipRect(240, 240, 852, 252), qs(familyName(Family::Qfp)),
                     tr("Quad Flat Package"));
    Option3 = option(Frame2, "Option3", twipRect(240, 480, 852, 252), qs(familyName(Family::Soj)),
                     tr("Small Outline"));
    Option5 = option(Frame2, "Option5", twipRect(1440, 240, 852, 252), qs(familyName(Family::Bga)),
                     tr("Ball Grid Array, Pin Grid Array"));
    Option8 = option(Frame2, "Option8", twipRect(1440, 480, 972, 252), qs(familyName(Family::Xbga)),
                     tr("Ball Grid Array, Pin Grid Array em \"X\""));

    // The families of the list, beside the seed's four and under them.
    Option9 = option(Frame2, "Option9", twipRect(240, 720, 1092, 252), tr("Outros"),
                     tr("Chips, moldados, SOT-23 e encapsulamentos com aba"));
    ComboOutros = place<QComboBox>(Frame2, "ComboOutros", twipRect(1440, 690, 1692, 312));
    for (const OtherFamilyView& f : kOtherFamilies) {
        ComboOutros->addItem(tr(f.listCaption));
        ComboOutros->setItemData(ComboOutros->count() - 1, tr(f.toolTip), Qt::ToolTipRole);
    }

    Label5 = label(Frame2, "Label5", twipRect(360, 1200, 1452, 252), coreCaption(Caption::Pins));
    Text2 = entry(Frame2, "Text2", twipRect(1920, 1200, 972, 288), QStringLiteral("24"));
    Label1
        = label(Frame2, "Label1", twipRect(360, 1560, 1452, 252), coreCaption(Caption::DistanceA));
    Text3 = entry(Frame2, "Text3", twipRect(1920, 1560, 972, 288), QStringLiteral("0"));
    Label2 = label(Frame2, "Label2", twipRect(360, 1920, 1452, 252), coreCaption(Caption::LengthB));
    Text4 = entry(Frame2, "Text4", twipRect(1920, 1920, 972, 288), QStringLiteral("0"));
    Label3 = label(Frame2, "Label3", twipRect(360, 2280, 1452, 252), coreCaption(Caption::PitchC));
    Text5 = entry(Frame2, "Text5", twipRect(1920, 2280, 972, 288), QStringLiteral("0"));
    Label4 = label(Frame2, "Label4", twipRect(360, 2640, 1332, 252), coreCaption(Caption::WidthD));
    Text6 = entry(Frame2, "Text6", twipRect(1920, 2640, 972, 288), QStringLiteral("0"));
    Label6 = label(Frame2, "Label6", twipRect(240, 3120, 1452, 252), QStringLiteral(" "));
    Text7 = entry(Frame2, "Text7", twipRect(1920, 3120, 972, 288), QStringLiteral("6"));
    Text7->hide();
    // The part's word of a family of the list, where the swell never shows.
    LabelPackage = label(Frame2, "LabelPackage", twipRect(360, 3150, 1452, 252), tr("Peça"));
    LabelPackage->hide();
    ComboPackage = place<QComboBox>(Frame2, "ComboPackage", twipRect(1920, 3100, 972, 312));
    ComboPackage->setEditable(true);
    ComboPackage->setToolTip(tr("A peça, como o nome da biblioteca do KiCad a leva (R, C, L...)"));
    ComboPackage->lineEdit()->setPlaceholderText(tr("da família"));
    ComboPackage->hide();

    // Below the family's picture: the centre pad of no-lead parts.
    FrameEp = place<QGroupBox>(Frame2, "FrameEp", twipRect(3120, 2820, 2412, 780));
    FrameEp->setTitle(tr("Pad exposto"));
    FrameEp->setToolTip(
        tr("Pad central (térmico) de QFN, DFN e SON, a 0 graus: W através das fileiras e L ao "
           "longo delas (x e y no QFP). Vazio: sem pad exposto."));
    label(FrameEp, "LabelEpW", twipRect(120, 336, 240, 252), QStringLiteral("W"));
    TextEpW = entry(FrameEp, "TextEpW", twipRect(360, 312, 852, 288), QString());
    label(FrameEp, "LabelEpL", twipRect(1320, 336, 240, 252), QStringLiteral("L"));
    TextEpL = entry(FrameEp, "TextEpL", twipRect(1560, 312, 732, 288), QString());

    // Created bottom first: a later sibling lies above an earlier one, and
    // the drawing seen is the topmost one shown.
    Picture1 = picture(Frame2, "Picture1", FamilyPicture::Qfp);
    Picture2 = picture(Frame2, "Picture2", FamilyPicture::Soj);
    Picture3 = picture(Frame2, "Picture3", FamilyPicture::Bga);
    Picture4 = picture(Frame2, "Picture4", FamilyPicture::Xbga);
    Picture5 = picture(Frame2, "Picture5", FamilyPicture::Chip);
    Picture3->hide();
    Picture4->hide();
    Picture5->hide();

    Command1 = place<QPushButton>(client, "Command1", twipRect(120, 4440, 2412, 372));
    Command1->setText(tr("Cria Arquivo  .PCB"));
    Command2 = place<QPushButton>(client, "Command2", twipRect(4800, 4440, 852, 372));
    Command2->setText(tr("Sair"));
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto* optionStyle = new OptionStyle;
    optionStyle->setParent(this);
    for (QRadioButton* o :
         {Option1, Option2, Option3, Option4, Option5, Option6, Option7, Option8, Option9})
        o->setStyle(optionStyle);

    Option1->setChecked(true);
    Option6->setChecked(true);
    Option4->setChecked(true);

    connect(Option1, &QRadioButton::clicked, this, &FrmMain::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &FrmMain::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &FrmMain::Option3_Click);
    connect(Option4, &QRadioButton::clicked, this, &FrmMain::Option4_Click);
    connect(Option5, &QRadioButton::clicked, this, &FrmMain::Option5_Click);
    connect(Option6, &QRadioButton::clicked, this, &FrmMain::Option6_Click);
    connect(Option7, &QRadioButton::clicked, this, &FrmMain::Option7_Click);
    connect(Option8, &QRadioButton::clicked, this, &FrmMain::Option8_Click);
    connect(Option9, &QRadioButton::clicked, this, &FrmMain::Option9_Click);
    // Choosing in the list chooses "Outros" too.
    connect(ComboOutros, &QComboBox::activated, this, [this](int row) {
        chooseOther(static_cast<std::size_t>(row));
        refreshEvaluation();
    });
    connect(ComboPackage, &QComboBox::currentTextChanged, this, &FrmMain::refreshEvaluation);
    connect(Command1, &QPushButton::clicked, this, &FrmMain::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmMain::Command2_Click);

    // After the handlers above, so the preview sees the record they left.
    for (QRadioButton* o :
         {Option1, Option2, Option3, Option4, Option5, Option6, Option7, Option8, Option9})
        connect(o, &QRadioButton::clicked, this, &FrmMain::refreshEvaluation);
    for (QLineEdit* t : {Text2, Text3, Text4, Text5, Text6, Text7, TextEpW, TextEpL})
        connect(t, &QLineEdit::textChanged, this, &FrmMain::refreshEvaluation);
    connect(TextEpW, &QLineEdit::textChanged, this,
            [this](const QString& t) { tools_.exposedPadW = t.toStdString(); });
    connect(TextEpL, &QLineEdit::textChanged, this,
            [this](const QString& t) { tools_.exposedPadL = t.toStdString(); });
    live_ = new LiveEvaluation(this);
    connect(live_, &LiveEvaluation::evaluated, this, &FrmMain::showStatus);

    buildMenus();
    buildStatusBar();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmMain::buildMenus()
{
    auto action = [this](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* file = menuBar()->addMenu(tr("&Arquivo"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Shortcuts of the window, shown in the menu beside their entries.
    QAction* save = action(file, "mnuFileSave", tr("&Gera Arquivo .PCB"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(save, &QAction::triggered, this, &FrmMain::mnuFileSave_Click);
    QAction* kicad = action(file, "mnuFileKicad", tr("Exporta para &KiCad..."));
    kicad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(kicad, &QAction::triggered, this, &FrmMain::mnuFileKicad_Click);
    connect(action(file, "mnuFilePreview", tr("&Visualizar...")), &QAction::triggered, this,
            &FrmMain::mnuFilePreview_Click);
    QAction* print = action(file, "mnuFilePrint", tr("&Imprime 1:1..."));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, &FrmMain::mnuFilePrint_Click);
    connect(action(file, "mnuFileIpc", tr("&Calculadora IPC-7351...")), &QAction::triggered, this,
            &FrmMain::mnuFileIpc_Click);
    separator(file, "mnuFileBar5");
    connect(action(file, "mnuFileExit", tr("Sai&r")), &QAction::triggered, this,
            &FrmMain::mnuFileExit_Click);

    // Named in both languages, so that whoever cannot read the one shown
    // still finds it; the languages are named in their own.
    QMenu* language = menuBar()->addMenu(tr("&Idioma / Language"));
    language->setObjectName(QStringLiteral("mnuLanguage"));
    auto* languages = new QActionGroup(language);
    const struct {
        const char* name;
        QString text;
        const char* stored;
    } choices[] = {
        {"mnuLanguagePortuguese", QStringLiteral("&Português"), "pt_BR"},
        {"mnuLanguageEnglish", QStringLiteral("&English"), "en"},
        {"mnuLanguageSystem", tr("Do &sistema / System"), ""},
    };
    for (const auto& c : choices) {
        QAction* a = action(language, c.name, c.text);
        a->setCheckable(true);
        a->setData(QString::fromLatin1(c.stored));
        languages->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, stored = std::string(c.stored)] { chooseLanguage(stored); });
    }

    QMenu* help = menuBar()->addMenu(tr("A&juda"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* manual = action(help, "mnuHelpSearchForHelpOn", tr("&Ajuda..."));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(manual, &QAction::triggered, this, &FrmMain::mnuHelpSearchForHelpOn_Click);
    separator(help, "mnuHelpBar0");
    connect(action(help, "mnuHelpAbout", tr("&Sobre...")), &QAction::triggered, this,
            &FrmMain::mnuHelpAbout_Click);
}

void FrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setFixedHeight(px(264));
    bar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(tr("Status"), bar);
    statusPanel_->setObjectName(QStringLiteral("sbStatus"));
    datePanel_ = new QLabel(bar);
    datePanel_->setObjectName(QStringLiteral("sbDate"));
    timePanel_ = new QLabel(bar);
    timePanel_->setObjectName(QStringLiteral("sbTime"));
    bar->addWidget(statusPanel_, 1);
    bar->addPermanentWidget(datePanel_);
    bar->addPermanentWidget(timePanel_);

    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &FrmMain::tick);
    clock_->start();
    tick();
}

void FrmMain::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    datePanel_->setText(locale.toString(now.date(), QLocale::ShortFormat));
    timePanel_->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

void FrmMain::load()
{
    loadWindowPosition(store_, loaded_);
    move(placedPosition(outerFrame().size()));

    fillRowLetters(s_);
    loadWorkingRecord(store_, s_);
    loadToolSettings(store_, tools_);
    for (std::size_t i = 0; i < kOtherFamilies.size(); ++i) {
        const std::string& kept = tools_.*kOtherFamilies[i].kept;
        otherParts_[i] = readNamedTexts(kept.empty() ? kOtherFamilies[i].firstTexts : kept);
    }
    TextEpW->setText(qs(tools_.exposedPadW));
    TextEpL->setText(qs(tools_.exposedPadL));
    showLanguageChoice();
    s_.xc = kBoardCentre;
    s_.yc = kBoardCentre;

    Picture2->hide();
    showSwell(s_.swell, 1);

    // Each test sees the flags as the handlers before it left them; flags
    // other than 0 and 1 can fail them all and leave the window as built.
    if (s_.bga == 1 && s_.xbga == 1)
        Option8_Click();
    if (s_.bga == 0) {
        if (s_.qfp == 0)
            Option3_Click();
        if (s_.bga == 0 && s_.qfp == 1)
            Option4_Click();
    }
    if (s_.bga == 1 && s_.xbga == 0)
        Option5_Click();

    if (lengthUnitOf(s_) == LengthUnit::Mils)
        Option1_Click();
    else
        Option2_Click();

    if (isTurned(s_))
        Option7_Click();
    else
        Option6_Click();

    Text2->setText(QString::number(s_.N));
    const double unit = milsPerEntryUnit(s_);
    Text3->setText(qs(displayText(s_.d, unit)));
    Text4->setText(qs(displayText(s_.l, unit)));
    Text5->setText(qs(displayText(s_.st, unit)));
    Text6->setText(qs(displayText(s_.w, unit)));
    showTypedTexts();
    // Last, so the seed's boxes are set aside as the seed's load left them.
    if (const auto row = otherFamilyIndex(tools_.otherFamily))
        chooseOther(*row);
    else
        tools_.otherFamily.clear();
    refreshEvaluation();
}

void FrmMain::showTypedTexts()
{
    const ShownTexts shown = typedTextsToShow(tools_, s_);
    const std::pair<const std::optional<std::string>&, QLineEdit*> boxes[]
        = {{shown.a, Text3}, {shown.b, Text4}, {shown.c, Text5}, {shown.d, Text6}};
    for (const auto& [text, box] : boxes)
        if (text)
            box->setText(qs(*text));
    if (shown.swell) {
        const double unit = milsPerEntryUnit(s_);
        swellShown_ = {readEntry(*shown.swell, "", unit).mils(), unit, qs(*shown.swell)};
        Text7->setText(*swellShown_.text);
    }
}

void FrmMain::keepTypedTexts()
{
    // While a family of the list holds the boxes, the seed's wait aside.
    if (other_)
        keepOtherTexts();
    const auto seed = [&](std::size_t i, const QLineEdit* box) {
        return (other_ ? seedTexts_[i] : box->text()).toStdString();
    };
    ferrolay::keepTypedTexts(tools_,
                             {seed(1, Text3), seed(2, Text4), seed(3, Text5), seed(4, Text6),
                              Text7->text().toStdString()},
                             milsPerEntryUnit(s_));
}

WindowBounds FrmMain::bounds() const
{
    WindowBounds b;
    b.minimized = isMinimized();
    const QRect frame = outerFrame();
    if (frame.topLeft() == storedPosition()) {
        b.left = loaded_.left;
        b.top = loaded_.top;
    } else {
        b.left = static_cast<float>(twips(frame.x()));
        b.top = static_cast<float>(twips(frame.y()));
    }
    b.width = static_cast<float>(twips(frame.width()));
    b.height = static_cast<float>(twips(frame.height()));
    return b;
}

QString proposedPath(const QString& stored)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (!stored.contains(QLatin1Char('\\')) && !drive.match(stored).hasMatch())
        return stored;
    QString name = stored.section(QLatin1Char('\\'), -1);
    name.remove(drive);
    return QDir::home().filePath(name);
}

QPoint FrmMain::storedPosition() const { return QPoint(px(loaded_.left), px(loaded_.top)); }

QRect FrmMain::outerFrame() const
{
    // On X the server's, once framed: Qt learns it late. Else the window's
    // own idea of its frame, not the widget's: the widget learns the frame
    // only with a later move, which may never come.
    if (const auto framed = frameWatch_ ? frameWatch_->frame() : std::nullopt)
        return *framed;
    if (const QWindow* w = windowHandle(); w && w->handle())
        return w->frameGeometry();
    return frameGeometry();
}

FrmMain::~FrmMain() = default;

void FrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt can place only the client area until the window manager has
    // framed the window; the stored edges are the frame's. The place is
    // settled on the manager's answers (framing, mapping, moving the
    // window), however late they come. Without a window manager no frame
    // comes and the place asked for before the show stands.
    if (!frameWatch_)
        frameWatch_ = std::make_unique<FrameWatch>(this, [this](const QRect& frame) {
            return QRect(placedPosition(frame.size()), frame.size());
        });
}

bool FrmMain::event(QEvent* event)
{
    // Qt may give the window a new native window, which the manager frames
    // anew: its place is settled again.
    if (event->type() == QEvent::WinIdChange && frameWatch_)
        frameWatch_->restart();
    return QMainWindow::event(event);
}

QPoint FrmMain::placedPosition(const QSize& frameSize) const
{
    // The stored place, unless the window would then lie partly off the
    // screen's free area (a smaller screen, a larger scale factor): then the
    // nearest place fully on it. The store keeps its values until a save.
    const QRect frame(storedPosition(), frameSize);
    QScreen* on = QGuiApplication::screenAt(frame.center());
    if (!on)
        on = screen();
    if (!on)
        return frame.topLeft();
    return keptOnScreen(frame, on->availableGeometry()).topLeft();
}

void FrmMain::showSwell(double mils, double unit)
{
    swellShown_ = {mils, unit, qs(displayText(mils, unit))};
    Text7->setText(*swellShown_.text);
}

void FrmMain::convertSwellBox(double toUnit)
{
    // What the user typed stays, in the new unit. While the box still shows
    // what the window put there, the exact value behind it is converted, so
    // going to mm and back does not lose the thousandths cut off for show.
    // A text that is no number is left for the run to read.
    if (toUnit == swellShown_.unit)
        return;
    if (Text7->text() == swellShown_.text) {
        showSwell(swellShown_.mils, toUnit);
        return;
    }
    bool ok = false;
    const double typed = QLocale::c().toDouble(Text7->text().trimmed(), &ok);
    if (ok && std::isfinite(typed))
        showSwell(typed * swellShown_.unit, toUnit);
    else
        swellShown_ = {0, toUnit, std::nullopt};
}

void FrmMain::entryTips()
{
    const QString unit = inMillimetres(s_) ? QStringLiteral("mm") : QStringLiteral("mils");
    if (other_) {
        const OtherFamilyView& f = kOtherFamilies[*other_];
        const auto boxes = inOrder(Text2, Text3, Text4, Text5, Text6);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setToolTip(tr("%1, em %2").arg(tr(f.boxes[i].toolTip), unit));
        return;
    }
    const bool grid = isGrid(s_);
    // "C: ..., em mm": the measure, then its unit.
    const auto in = [&](const QString& what) { return tr("%1, em %2").arg(what, unit); };
    Text2->setToolTip(grid ? tr("Nx: número de colunas da grade")
                           : tr("Número total de pinos do componente"));
    Text3->setToolTip(grid ? tr("Ny: número de linhas da grade")
                           : in(tr("A: distância entre os centros de fileiras opostas")));
    Text4->setToolTip(in(tr("B: comprimento de um pad, na direção perpendicular à fileira")));
    Text5->setToolTip(grid ? in(tr("C: distância entre os centros de bolas vizinhas"))
                           : in(tr("C: distância entre os centros de pinos vizinhos")));
    Text6->setToolTip(grid ? in(tr("D: diâmetro do pad de cada bola"))
                           : in(tr("D: largura de um pad, ao longo da fileira")));
    Text7->setToolTip(in(tr("Swell: quanto a máscara de solda excede o cobre de cada lado")));
}

void FrmMain::swellRule()
{
    const bool shown = isTurned(s_);
    Label6->setText(shown ? coreCaption(Caption::Swell) : QString());
    Text7->setVisible(shown);
}

void FrmMain::padRowLabels()
{
    Label5->setText(coreCaption(Caption::Pins));
    Label1->setText(coreCaption(Caption::DimensionA));
    Label2->setText(coreCaption(Caption::LengthB));
    swellRule();
    Text4->show();
}

void FrmMain::gridLabels()
{
    Label5->setText(coreCaption(Caption::Columns));
    Label1->setText(coreCaption(Caption::Rows));
    Label2->setText(QString());
    Label6->setText(QString());
    Text4->hide();
    Text7->hide();
}

void FrmMain::Option1_Click()
{
    Option1->setChecked(true);
    s_.Unit = 1;
    convertSwellBox(1);
    entryTips();
}

void FrmMain::Option2_Click()
{
    Option2->setChecked(true);
    s_.Unit = kMilsPerMm;
    convertSwellBox(kMilsPerMm);
    entryTips();
}

// SOJ shows its own picture, QFP the one beneath them all.
void FrmMain::choosePadRows(QRadioButton* option, bool qfp)
{
    leaveOther();
    option->setChecked(true);
    Picture2->setVisible(!qfp);
    Picture3->hide();
    Picture4->hide();
    padRowLabels();
    s_.qfp = qfp;
    s_.bga = 0;
    s_.xbga = 0;
    entryTips();
}

// The checkerboard's picture lies above the grid's, which it leaves as it is.
void FrmMain::chooseGrid(QRadioButton* option, bool xbga)
{
    leaveOther();
    option->setChecked(true);
    if (!xbga)
        Picture3->show();
    Picture4->setVisible(xbga);
    gridLabels();
    s_.qfp = 0;
    s_.bga = 1;
    s_.xbga = xbga;
    entryTips();
}

void FrmMain::Option3_Click() { choosePadRows(Option3, false); }

void FrmMain::Option4_Click() { choosePadRows(Option4, true); }

void FrmMain::Option5_Click() { chooseGrid(Option5, false); }

void FrmMain::Option8_Click() { chooseGrid(Option8, true); }

void FrmMain::Option9_Click()
{
    chooseOther(static_cast<std::size_t>(std::max(0, ComboOutros->currentIndex())));
}

// The list's family takes over the boxes, its own texts in them; the
// seed's wait aside until one of the seed's buttons is chosen again.
void FrmMain::chooseOther(std::size_t row)
{
    Option9->setChecked(true);
    if (other_)
        keepOtherTexts();
    else {
        const auto boxes = inOrder(Text2, Text3, Text4, Text5, Text6);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            seedTexts_[i] = boxes[i]->text();
    }
    other_ = row;
    tools_.otherFamily = familyRow(kOtherFamilies[row].family).option;
    ComboOutros->setCurrentIndex(static_cast<int>(row));
    showOther();
    if (preview_ && preview_->isVisible())
        previewOther(false);
}

void FrmMain::showOther()
{
    const OtherFamilyView& f = kOtherFamilies[*other_];
    const NamedTexts& part = otherParts_[*other_];
    const auto boxes = inOrder(Text2, Text3, Text4, Text5, Text6);
    const auto labels = inOrder(Label5, Label1, Label2, Label3, Label4);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const OtherBox& b = f.boxes[i];
        labels[i]->setText(b.caption ? tr(b.caption) : QString());
        boxes[i]->setVisible(b.caption != nullptr);
        const auto typed = part.find(b.option);
        boxes[i]->setText(typed != part.end() ? qs(typed->second) : QString());
    }
    // The swell belongs to the seed's rows; the part's word takes its place.
    Label6->setText(QString());
    Text7->hide();
    LabelPackage->show();
    ComboPackage->clear();
    for (const char* word : f.packages)
        if (word)
            ComboPackage->addItem(QString::fromLatin1(word));
    const auto word = part.find("--package");
    ComboPackage->setCurrentText(word != part.end() ? qs(word->second)
                                                    : QString::fromLatin1(f.packages[0]));
    ComboPackage->show();
    FrameEp->hide();
    Picture5->setPicture(f.picture);
    Picture5->show();
    entryTips();
}

void FrmMain::leaveOther()
{
    if (!other_)
        return;
    keepOtherTexts();
    other_.reset();
    tools_.otherFamily.clear();
    const auto boxes = inOrder(Text2, Text3, Text4, Text5, Text6);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(seedTexts_[i]);
        boxes[i]->show();
    }
    // The rest of the captions and the swell are the seed handler's.
    Label3->setText(coreCaption(Caption::PitchC));
    Label4->setText(coreCaption(Caption::WidthD));
    LabelPackage->hide();
    ComboPackage->hide();
    FrameEp->show();
    Picture5->hide();
}

NamedTexts FrmMain::otherTexts() const
{
    NamedTexts part = otherParts_[*other_];
    const OtherFamilyView& f = kOtherFamilies[*other_];
    const auto boxes = inOrder(Text2, Text3, Text4, Text5, Text6);
    const auto keep = [&](const char* option, const QString& text) {
        if (text.trimmed().isEmpty())
            part.erase(option);
        else
            part[option] = text.toStdString();
    };
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (f.boxes[i].caption)
            keep(f.boxes[i].option, boxes[i]->text());
    keep("--package", ComboPackage->currentText());
    return part;
}

void FrmMain::keepOtherTexts()
{
    otherParts_[*other_] = otherTexts();
    tools_.*kOtherFamilies[*other_].kept = namedTextsText(otherParts_[*other_]);
}

void FrmMain::Option6_Click()
{
    Option6->setChecked(true);
    s_.angle = 0;
    if (other_)
        return; // the swell stays hidden
    Label6->setText(QString());
    Text7->hide();
}

void FrmMain::Option7_Click()
{
    Option7->setChecked(true);
    s_.angle = 1;
    if (other_)
        return;
    const bool rows = s_.bga == 0;
    Label6->setText(rows ? coreCaption(Caption::Swell) : QString());
    Text7->setVisible(rows);
}

void FrmMain::Command1_Click() { generationRun(); }

void FrmMain::mnuFileSave_Click() { generationRun(); }

void FrmMain::generationRun()
{
    const std::optional<QString> chosen
        = dialogs_.saveFileName(this, proposedPath(qs(s_.filename)));
    if (!chosen)
        return;
    s_.filename = chosen->toStdString();

    std::vector<Finding> findings;
    try {
        if (other_) {
            // A part of the list has no record: its file is written from
            // its library footprint, as ferrolay-gen writes it.
            const LibraryFootprint model
                = footprintOf(otherPartWith(otherTexts(), {}), otherKicadChoices({}));
            AtomicFileOutput out(s_.filename);
            findings = drawFootprint(model, checkLimits(), &out).findings;
        } else {
            // The drawing is taken from the run's own bytes: the path may be
            // a pipe or a device that cannot be read back.
            AtomicFileOutput out(s_.filename);
            DrawnFootprint d = drawFootprint(s_, entryTexts(), checkLimits(), &out);
            s_ = std::move(d.afterRun);
            findings = std::move(d.findings);
        }
    } catch (const std::exception& err) {
        dialogs_.error(this, QString::fromLatin1(kAppTitle),
                       tr("O arquivo %1 não foi gerado.\n\n%2").arg(*chosen, errorText(err)));
        return;
    }
    QString text = tr("Arquivo %1 Gerado com Sucesso.").arg(*chosen);
    if (!findings.empty())
        text += tr("\n\nAvisos:\n") + findingLines(findings);
    dialogs_.message(this, QString::fromLatin1(kAppTitle), text);
}

EntryTexts FrmMain::entryTexts() const
{
    EntryTexts e;
    e.Text2 = Text2->text().toStdString();
    e.Text3 = Text3->text().toStdString();
    e.Text4 = Text4->text().toStdString();
    e.Text5 = Text5->text().toStdString();
    e.Text6 = Text6->text().toStdString();
    // What the swell box shows is what a 45-degree run uses.
    e.Text7 = Text7->text().toStdString();
    e.TextEpW = TextEpW->text().toStdString();
    e.TextEpL = TextEpL->text().toStdString();
    return e;
}

void FrmMain::mnuFilePreview_Click()
{
    if (!preview_) {
        preview_ = new PreviewWindow(this, live_);
        preview_->setLimits(checkLimits());
        connect(preview_, &PreviewWindow::limitsChanged, this, [this](const CheckLimits& l) {
            tools_.minGapMm = l.minGapMm;
            tools_.minWebMm = l.minWebMm;
        });
        preview_->setFile(tools_.previewFile == "kicad" ? PreviewFile::Kicad : PreviewFile::Tango);
        connect(preview_, &PreviewWindow::fileChosen, this, [this](PreviewFile f) {
            tools_.previewFile = f == PreviewFile::Kicad ? "kicad" : "tango";
        });
    }
    if (other_) {
        previewOther(true);
        return;
    }
    previewLimitsOfPart();
    preview_->showFor(s_, entryTexts());
}

bool FrmMain::previewOther(bool opening)
{
    // On its family's fresh record, as it is printed; its footprint is
    // made as the export makes it.
    std::optional<PartDescription> part;
    try {
        part = otherPartWith(otherTexts(), {});
    } catch (const std::exception& e) {
        if (opening)
            dialogs_.error(this, QString::fromLatin1(kAppTitle), errorText(e));
        return false;
    }
    Job job;
    job.family = kOtherFamilies[*other_].family;
    job.millimetres = inMillimetres(s_);
    live_->setKicadChoices(otherKicadChoices({}));
    previewLimitsOfPart();
    if (opening)
        preview_->showFor(stateFor(job), job.entries, part);
    else
        preview_->setFootprint(stateFor(job), job.entries, part);
    return true;
}

void FrmMain::previewLimitsOfPart()
{
    // Only a new lead form is set: the gaps typed in the preview stay.
    if (preview_->limits().leadForm != rememberedLeadForm())
        preview_->setLimits(checkLimits());
}

QString FrmMain::proposedKicadPath() const
{
    if (!tools_.kicadFilename.empty())
        return qs(tools_.kicadFilename);
    // Beside the Tango file, under its name.
    const QFileInfo tango(proposedPath(qs(s_.filename)));
    return tango.dir().filePath(tango.completeBaseName() + QStringLiteral(".kicad_mod"));
}

namespace {

// The body as the dialog took it, in millimetres; none when left empty.
std::optional<BodySize> bodyInMm(const QString& typed, const FootprintState& s)
{
    if (typed.isEmpty())
        return std::nullopt;
    const auto body = readBodySize(typed.toStdString());
    if (!body)
        throw RunError(
            ferrolay::ui::FrmMain::tr("O corpo \"%1\" deve ser LARGURAxCOMPRIMENTO, como 14x14.")
                .arg(typed)
                .toStdString());
    const double unit = inMillimetres(s) ? 1.0 : kMmPerMil;
    return BodySize{body->width * unit, body->length * unit};
}

KicadChoices kicadChoicesOf(const KicadExportChoices& c, const FootprintState& s)
{
    KicadChoices k;
    k.orientation = c.orientation;
    k.body = bodyInMm(c.body, s);
    k.datasheet = c.datasheet.toStdString();
    k.model = c.model.toStdString();
    return k;
}

// The 3D body's heights as the dialog took them, in the window's unit.
body3d::BodyInputs bodyInputsOf(const KicadExportChoices& c, const FootprintState& s,
                                std::optional<ipc::LeadForm> form)
{
    const double unit = inMillimetres(s) ? 1.0 : kMmPerMil;
    body3d::BodyInputs in;
    const auto height = body3d::nominalHeight(c.height.toStdString(), false);
    if (!height)
        throw RunError(
            ferrolay::ui::FrmMain::tr(
                "A altura do modelo 3D \"%1\" deve ser MIN:MAX ou um valor maior que zero.")
                .arg(c.height)
                .toStdString());
    in.height = *height * unit;
    if (!c.standoff.isEmpty()) {
        const auto standoff = body3d::nominalHeight(c.standoff.toStdString(), true);
        if (!standoff)
            throw RunError(ferrolay::ui::FrmMain::tr(
                               "O afastamento do modelo 3D \"%1\" deve ser MIN:MAX ou um "
                               "valor de 0 para cima.")
                               .arg(c.standoff)
                               .toStdString());
        in.standoff = *standoff * unit;
    }
    in.leadForm = form.value_or(ipc::defaultLeadForm(familyOf(s)));
    in.orientation = c.orientation;
    return in;
}

} // namespace

void FrmMain::mnuFileKicad_Click()
{
    const EntryTexts typed = entryTexts();
    KicadExportChoices preset;
    preset.toLibrary = tools_.kicadTarget == "library";
    preset.body = qs(tools_.kicadBody);
    preset.orientation
        = tools_.kicadOrientation == "tango" ? KicadOrientation::Tango : KicadOrientation::Ipc;
    if (other_) {
        // The list's part keeps its own body, in the library's orientation.
        const NamedTexts part = otherTexts();
        const auto body = part.find("--body");
        preset.body = body != part.end() ? qs(body->second) : QString();
        preset.orientation = KicadOrientation::Ipc;
    }
    const KicadNamer namer = [this, typed](const QString& body) {
        try {
            KicadExportChoices c;
            c.body = body;
            if (other_)
                return qs(proposedFootprintName(
                    footprintOf(otherPartWith(body, {}), otherKicadChoices(c))));
            const KicadChoices k = partKicadChoices(c);
            return qs(proposedFootprintName(libraryFootprint(
                buildLandPattern(describePart(s_, readEntries(s_, typed), k)), k)));
        } catch (const std::exception&) {
            return QString();
        }
    };
    // The datasheet, the model and the body belong to the part: what was
    // given for this name before, nothing for a name not seen yet.
    if (const auto part = rememberedPart(tools_.kicadParts, namer(preset.body).toStdString())) {
        if (preset.body.isEmpty())
            preset.body = qs(part->body);
        preset.datasheet = qs(part->datasheet);
        preset.model = qs(part->model);
        preset.model3d = part->model3d;
        preset.height = qs(part->height);
        preset.standoff = qs(part->standoff);
    }
    // The calculator's heights are those of the part just measured: they
    // win, and ask for a model unless one made elsewhere is linked.
    if (!calculatorHeight_.empty() || !calculatorStandoff_.empty()) {
        preset.height = qs(calculatorHeight_);
        preset.standoff = qs(calculatorStandoff_);
        preset.model3d = preset.model.isEmpty() && !calculatorHeight_.empty();
    }
    // A file is proposed under the part's name, in the folder last used.
    QString proposedFile = proposedKicadPath();
    if (const QString name = namer(preset.body); !name.isEmpty())
        proposedFile = QFileInfo(proposedFile).dir().filePath(name + QStringLiteral(".kicad_mod"));
    const QString library = qs(tools_.kicadLibrary);
    preset.path = preset.toLibrary ? library : proposedFile;
    preset.otherPath = preset.toLibrary ? proposedFile : library;
    const std::optional<KicadExportChoices> chosen = dialogs_.kicadExport(this, preset, namer);
    if (!chosen)
        return;
    tools_.kicadParts = withPart(tools_.kicadParts, namer(chosen->body).toStdString(),
                                 {chosen->body.toStdString(), chosen->datasheet.toStdString(),
                                  chosen->model.toStdString(), chosen->model3d,
                                  chosen->height.toStdString(), chosen->standoff.toStdString()});
    calculatorHeight_.clear();
    calculatorStandoff_.clear();
    if (chosen->toLibrary)
        tools_.kicadLibrary = chosen->path.toStdString();
    else
        tools_.kicadFilename = chosen->path.toStdString();
    tools_.kicadTarget = chosen->toLibrary ? "library" : "file";
    if (other_)
        setOrErase(otherParts_[*other_], "--body", chosen->body);
    else
        tools_.kicadBody = chosen->body.toStdString();
    tools_.kicadDatasheet = chosen->datasheet.toStdString();
    tools_.kicadModel = chosen->model.toStdString();
    tools_.kicadOrientation = chosen->orientation == KicadOrientation::Tango ? "tango" : "ipc";
    refreshEvaluation();

    const QString file = chosen->toLibrary
        ? qs(footprintFileIn(chosen->path.toStdString(), chosen->name.toStdString()))
        : chosen->path;
    if (QFileInfo::exists(file) && !dialogs_.replaceFile(this, file))
        return;
    std::vector<Finding> findings;
    std::optional<step::ModelFiles> models;
    try {
        // As ferrolay-gen states the same export.
        ExportRequest request;
        if (other_) {
            // As ferrolay-gen states a part of the list: its record is the
            // family's fresh one, its part read once from its texts.
            if (chosen->model3d)
                throw RunError(tr("O modelo 3D ainda não é feito para %1.")
                                   .arg(ComboOutros->currentText())
                                   .toStdString());
            Job job;
            job.family = kOtherFamilies[*other_].family;
            job.millimetres = inMillimetres(s_);
            request.choices = stateFor(job);
            request.read = readEntries(request.choices, job.entries);
            request.kicad = otherKicadChoices(*chosen);
            request.part
                = otherPartWith(chosen->body, chosen->toLibrary ? chosen->name.toStdString() : "");
        } else {
            request.choices = s_;
            request.read = readEntries(s_, typed);
            request.kicad = partKicadChoices(*chosen);
        }
        request.limits = checkLimits();
        if (chosen->toLibrary) {
            request.library = chosen->path.toStdString();
            request.name = chosen->name.toStdString();
        } else
            request.file = chosen->path.toStdString();
        ExportPlan plan = planExport(request);
        // The body beside the footprint, saved with it or not at all.
        std::optional<body3d::BodyModel> body;
        if (chosen->model3d) {
            KicadExport& k = *plan.footprint;
            models = step::modelFilesFor(file.toStdString(), chosen->toLibrary, std::nullopt);
            k.model.model = models->link;
            body = body3d::packageBody(k.model, bodyInputsOf(*chosen, s_, rememberedLeadForm()));
            step::planModelFiles(plan.outputs, *models, *body,
                                 std::filesystem::path(file.toStdString()).stem().string());
            plan.folders.push_back(
                {models->folder, [&] { return step::makeModelFolder(*models); }});
        }
        writeExport(plan);
        findings = std::move(plan.footprint->findings);
    } catch (const std::exception& err) {
        dialogs_.error(this, QString::fromLatin1(kAppTitle),
                       tr("O arquivo %1 não foi gerado.\n\n%2").arg(file, errorText(err)));
        return;
    }
    // Told as the Tango run tells its file's checks.
    QString text = tr("Arquivo %1 Gerado com Sucesso.").arg(file);
    if (models)
        text += tr("\nModelo 3D: %1 e %2.").arg(qs(models->step), qs(models->vrml));
    if (!findings.empty())
        text += tr("\n\nAvisos:\n") + findingLines(findings);
    dialogs_.message(this, QString::fromLatin1(kAppTitle), text);
}

void FrmMain::mnuFilePrint_Click()
{
    PrintOutcome r;
    if (other_) {
        // A part of the list is printed from its library footprint, on its
        // family's fresh record, as ferrolay-gen lays out its page.
        std::optional<LibraryFootprint> model;
        try {
            model = footprintOf(otherPartWith(otherTexts(), {}), otherKicadChoices({}));
        } catch (const std::exception& e) {
            dialogs_.error(
                this, QString::fromLatin1(kAppTitle),
                PrintDialog::tr("A página 1:1 não foi impressa.\n\n%1").arg(errorText(e)));
            return;
        }
        Job job;
        job.family = kOtherFamilies[*other_].family;
        job.millimetres = inMillimetres(s_);
        FootprintState fresh = stateFor(job);
        fresh.filename = s_.filename;
        r = printCheckPage(this, fresh, job.entries, dialogs_.printDialog(), checkLimits(),
                           &*model);
    } else
        r = printCheckPage(this, s_, entryTexts(), dialogs_.printDialog(), checkLimits());
    // Like a run, the page is reported only once it is out of our hands.
    if (r.status == PrintOutcome::Status::Failed)
        dialogs_.error(this, QString::fromLatin1(kAppTitle), r.message);
    else if (r.status == PrintOutcome::Status::Printed)
        dialogs_.message(this, QString::fromLatin1(kAppTitle), r.message);
}

namespace {

// Where the calculator's last inputs of each family are kept.
struct RememberedInputs {
    Family family;
    std::string ToolSettings::*field;
};

constexpr std::array<RememberedInputs, kFamilyCount> kRememberedInputs = {{
    {Family::Soj, &ToolSettings::ipcSoj},
    {Family::Qfp, &ToolSettings::ipcQfp},
    {Family::Bga, &ToolSettings::ipcBga},
    {Family::Xbga, &ToolSettings::ipcXbga},
    {Family::Chip, nullptr},
    {Family::Molded, nullptr},
    {Family::Sot, nullptr},
    {Family::Tab, nullptr},
}};
static_assert(coversEveryFamily(kRememberedInputs));

} // namespace

ipc::CalculatorInputs FrmMain::rememberedInputs() const
{
    const Family family = familyOf(s_);
    for (const RememberedInputs& r : kRememberedInputs)
        if (r.family == family && r.field)
            return ipc::readRemembered(tools_.*r.field, family);
    return {};
}

KicadChoices FrmMain::partKicadChoices(const KicadExportChoices& c) const
{
    // As the batch tool is given them: the same part writes the same bytes.
    KicadChoices k = kicadChoicesOf(c, s_);
    const ipc::CalculatorInputs part = rememberedInputs();
    k.density = part.level;
    k.leadForm = part.leadForm;
    k.package = defaultPackageWord(familyOf(s_), part.leadForm);
    // The paste stays the default plan: neither the part nor the
    // calculator has one, as ferrolay-gen without --ep-paste-grid.
    if (std::isfinite(tools_.minGapMm) && tools_.minGapMm > 0)
        k.minGap = tools_.minGapMm;
    return k;
}

void FrmMain::mnuFileIpc_Click()
{
    if (other_) {
        otherCalculator();
        return;
    }
    const Family family = familyOf(s_);
    std::string ToolSettings::*field = nullptr;
    for (const RememberedInputs& r : kRememberedInputs)
        if (r.family == family)
            field = r.field;
    ipc::CalculatorInputs remembered = ipc::readRemembered(tools_.*field, family);
    // The leads keep the checks' own gap to the exposed pad.
    remembered.exposedPadGap = tools_.minGapMm;
    const bool grid = isGrid(family);
    const PartCounts counts{Text2->text().toStdString(),
                            grid ? Text3->text().toStdString() : std::string()};
    const std::optional<IpcCalculation> result
        = dialogs_.ipcCalculator(this, family, inMillimetres(s_), remembered, counts);
    if (!result)
        return;
    if (result->counts) {
        Text2->setText(qs(result->counts->pins));
        if (grid)
            Text3->setText(qs(result->counts->rows));
    }
    const ipc::CalculatedEntries& e = result->entries;
    if (!e.grid) {
        Text3->setText(qs(e.A));
        Text4->setText(qs(e.B));
    }
    Text5->setText(qs(e.C));
    Text6->setText(qs(e.D));
    // The pad and the body are the new part's: none given, none kept.
    TextEpW->setText(result->exposedPad ? qs(result->exposedPad->first) : QString());
    TextEpL->setText(result->exposedPad ? qs(result->exposedPad->second) : QString());
    tools_.kicadBody = result->body.value_or(std::string());
    calculatorHeight_ = result->height.value_or(std::string());
    calculatorStandoff_ = result->standoff.value_or(std::string());
    // The lead form is the part's: remembered before the part is evaluated.
    tools_.*field = ipc::rememberedText(result->remembered);
    refreshEvaluation();
}

KicadChoices FrmMain::liveKicadChoices() const
{
    KicadExportChoices c;
    c.orientation
        = tools_.kicadOrientation == "tango" ? KicadOrientation::Tango : KicadOrientation::Ipc;
    c.body = qs(tools_.kicadBody);
    try {
        return partKicadChoices(c);
    } catch (const RunError&) {
        // A body the export would refuse: the checks go on without it.
        c.body.clear();
        return partKicadChoices(c);
    }
}

void FrmMain::refreshEvaluation()
{
    if (other_) {
        showOtherStatus();
        if (preview_ && preview_->isVisible())
            previewOther(false);
        return;
    }
    // The KiCad checks see the body the export would be given.
    live_->setKicadChoices(liveKicadChoices());
    // One evaluation serves both: through the preview when it is open, so
    // it knows the entries its picture answers.
    if (preview_ && preview_->isVisible()) {
        previewLimitsOfPart();
        preview_->setFootprint(s_, entryTexts());
    } else
        live_->request(s_, entryTexts(), checkLimits());
}

bool FrmMain::statusUpToDate() const { return statusSerial_ == live_->latestRequest(); }

void FrmMain::showStatus(const LiveResult& r)
{
    // The list's part is told at once; a seed evaluation still under way
    // is not its.
    if (other_)
        return;
    statusSerial_ = r.serial;
    // Each warning under the file it is about: the Tango file's whole mils
    // can warn of what the exact KiCad footprint does not have.
    const QString byFile = findingsByFile(r);
    if (r.drawing == nullptr) {
        statusPanel_->setText(tr("O arquivo não seria gerado"));
        statusPanel_->setToolTip(byFile);
        return;
    }
    const std::size_t n = r.findings.size();
    statusPanel_->setText(
        n == 0 ? tr("Sem avisos")
               : coreText(counted(n, MessageId::OneWarning, MessageId::ManyWarnings)));
    statusPanel_->setToolTip(byFile);
}

void FrmMain::setOrErase(NamedTexts& texts, const char* option, const QString& text)
{
    if (text.trimmed().isEmpty())
        texts.erase(option);
    else
        texts[option] = text.toStdString();
}

PartDescription FrmMain::otherPartWith(const NamedTexts& texts, const std::string& name) const
{
    return otherPart(kOtherFamilies[*other_].family, texts, inMillimetres(s_), name);
}

PartDescription FrmMain::otherPartWith(const QString& body, const std::string& name) const
{
    NamedTexts texts = otherTexts();
    setOrErase(texts, "--body", body);
    return otherPartWith(texts, name);
}

KicadChoices FrmMain::otherKicadChoices(const KicadExportChoices& c) const
{
    // As ferrolay-gen is given them: the body is the part's, the orientation
    // the library's.
    KicadChoices k;
    k.datasheet = c.datasheet.toStdString();
    k.model = c.model.toStdString();
    if (std::isfinite(tools_.minGapMm) && tools_.minGapMm > 0)
        k.minGap = tools_.minGapMm;
    return k;
}

void FrmMain::showOtherStatus()
{
    // A part of the list is a handful of pads: it is made here and now.
    statusSerial_ = live_->latestRequest();
    try {
        footprintOf(otherPartWith(otherTexts(), {}), otherKicadChoices({}));
        statusPanel_->setText(tr("Sem avisos"));
        statusPanel_->setToolTip(QString());
    } catch (const std::exception& e) {
        statusPanel_->setText(tr("O arquivo não seria gerado"));
        statusPanel_->setToolTip(errorText(e));
    }
}

void FrmMain::otherCalculator()
{
    const std::size_t row = *other_;
    const bool mm = inMillimetres(s_);
    const PartSummary summary = [this, row, mm](const NamedTexts& texts) {
        const LibraryFootprint f
            = footprintOf(otherPart(kOtherFamilies[row].family, texts, mm), otherKicadChoices({}));
        return qs(otherSummary(f, mm));
    };
    const std::optional<NamedTexts> result
        = dialogs_.otherCalculator(this, row, mm, otherTexts(), summary, sizeList(mm));
    if (!result)
        return;
    otherParts_[row] = *result;
    tools_.*kOtherFamilies[row].kept = namedTextsText(*result);
    // The boxes show what the calculator handed on.
    showOther();
    refreshEvaluation();
}

void FrmMain::Command2_Click()
{
    keepTypedTexts();
    SaveSettings(store_, s_, bounds(), tools_);
    reportSettingsSaveProblem(store_, dialogs_, this);
    ended_ = true;
    emit ended();
}

void FrmMain::mnuFileExit_Click() { close(); }

void FrmMain::showLanguageChoice()
{
    for (QAction* a : findChild<QMenu*>(QStringLiteral("mnuLanguage"))->actions())
        a->setChecked(a->data().toString().toStdString() == tools_.language);
}

void FrmMain::chooseLanguage(const std::string& stored)
{
    if (stored == tools_.language)
        return;
    // Kept with the other settings; the windows already made keep theirs.
    tools_.language = stored;
    showLanguageChoice();
    dialogs_.message(
        this, QString::fromLatin1(kAppTitle),
        tr("O idioma escolhido vale a partir da próxima vez que o Ferrolay for aberto.\n"
           "The language chosen applies from the next time Ferrolay starts."));
}

void FrmMain::mnuHelpSearchForHelpOn_Click() { showHelp(this, dialogs_); }

void FrmMain::mnuHelpAbout_Click() { dialogs_.about(this); }

void FrmMain::closeEvent(QCloseEvent* event)
{
    // The window manager's close (Alt+F4) takes the same road as "Sair"
    // in the menu; after the "Sair" button nothing more is saved.
    if (!ended_)
        unload();
    event->accept();
}

void FrmMain::unload()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w != this && w->isVisible())
            w->close();
    keepTypedTexts();
    saveOnUnload(store_, s_, bounds(), tools_);
    reportSettingsSaveProblem(store_, dialogs_, this);
}

} // namespace ferrolay::ui
