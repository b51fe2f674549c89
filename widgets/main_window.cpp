// Form1: the main window, its controls and the Build and Save commands.
#include "widgets/main_window.h"

#include "core/form_design.h"
#include "gui/figure_description.h"
#include "gui/folders.h"
#include "gui/fonts.h"
#include "gui/gui_texts.h"
#include "gui/image_files.h"
#include "gui/system_colors.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"
#include "widgets/canvas.h"
#include "widgets/clipped_label.h"
#include "widgets/figure_commands.h"
#include "widgets/input_slip_marks.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

namespace tormela::widgets {
namespace {

QString designText(const char* text) {
    return text ? QCoreApplication::translate(FormContext, text) : QString();
}

Qt::Alignment qtAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
        break;
    case TextAlignment::TopCentre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlignment::MiddleLeft:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlignment::Centre:
        return Qt::AlignCenter; // a button's caption; Qt centres it anyway
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

QRect twipsRect(const ControlDesign& design) {
    return gui::rectFromTwips(design.left, design.top, design.width, design.height);
}

QFont designFont(const QString& family, qreal pointSize, bool bold) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

MainWindow::MainWindow(MessageBoxes& messageBoxes, QString savePath, FileDialogs& dialogs,
                       QWidget* parent)
    : QWidget(parent), m_messageBoxes(messageBoxes), m_savePath(std::move(savePath)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(designText(WindowCaption));
    setFont(designFont(gui::installedFamily(QLatin1String(SansSerifFamily)), DefaultFont.pointSize,
                       DefaultFont.bold));
    resize(gui::pixelsFromTwips(Form1ClientWidth), gui::pixelsFromTwips(Form1ClientHeight));
    createControls();
    m_windowCommands = new WindowCommands(this, m_Picture1);
    m_commands = new FigureCommands(this, m_Picture1, *m_windowCommands, m_messageBoxes, dialogs);
    m_slipMarks = new InputSlipMarks({m_DateRoj, m_Name_1, m_Otch, m_Fam}, this);
    connect(m_slipMarks, &InputSlipMarks::fixRequested, this, &MainWindow::fixInput);
    m_windowCommands->addCommand(texts::fixInputCommand(), fixInputShortcut(),
                                 [this] { fixInput(); });
    // The sample's slips are marked from the start: quietly, as after a Build.
    m_slipMarks->markAll();
}

MainWindow::~MainWindow() = default;

QString MainWindow::defaultSavePath() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\TEMP\\111.bmp");
#else
    // A per-user folder: a fixed name in a shared folder could be a planted link.
    return QDir(gui::picturesFolder()).filePath(QStringLiteral("111.bmp"));
#endif
}

QWidget* MainWindow::createControl(const ControlDesign& design) {
    const QString text = designText(design.text);
    QWidget* control = nullptr;
    switch (design.kind) {
    case ControlKind::Label: {
        auto* label = new ClippedLabel(text, this);
        // Without a layout the label keeps its design size and clips what does not fit.
        label->setWordWrap(false);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(qtAlignment(design.alignment));
        control = label;
        break;
    }
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(text, this);
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setAlignment(qtAlignment(design.alignment));
        control = box;
        break;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, this);
        // Screen readers say the caption without its angle brackets.
        button->setAccessibleName(QString(text).remove(u'<').remove(u'>'));
        button->setAutoDefault(false);
        button->setDefault(false);
        control = button;
        break;
    }
    case ControlKind::Canvas:
        control = new Canvas(this);
        control->setAccessibleName(texts::canvasAccessibleName());
        control->setAccessibleDescription(gui::emptyCanvasDescription());
        break;
    }
    control->setObjectName(QLatin1String(design.name));
    control->setGeometry(twipsRect(design));
    if (design.font) {
        const QString family = design.font->family == FontDesign::Serif
                                   ? gui::installedFamily(QLatin1String(SerifFamily))
                                   : font().family();
        control->setFont(designFont(family, design.font->pointSize, design.font->bold));
    }
    if (design.textColor || design.backColor) {
        QPalette palette = control->palette();
        if (design.textColor)
            palette.setColor(QPalette::WindowText, gui::systemColor(*design.textColor));
        if (design.backColor) {
            palette.setColor(QPalette::Window, gui::systemColor(*design.backColor));
            control->setAutoFillBackground(true);
        }
        control->setPalette(palette);
    }
    return control;
}

void MainWindow::createControls() {
    QHash<QString, QWidget*> controls;
    std::vector<std::pair<int, QWidget*>> focusable; // by tab index
    for (const ControlDesign& design : Form1Design) {
        QWidget* control = createControl(design);
        controls.insert(QLatin1String(design.name), control);
        if (design.kind != ControlKind::Label)
            focusable.emplace_back(design.tabIndex, control);
    }
    // The caption above each box is its label, for the keyboard and screen readers too.
    for (const ControlDesign& design : Form1Design) {
        if (!design.buddy)
            continue;
        auto* caption = static_cast<QLabel*>(controls.value(QLatin1String(design.name)));
        QWidget* box = controls.value(QLatin1String(design.buddy));
        caption->setBuddy(box);
        box->setAccessibleName(caption->text());
    }

    m_DateRoj = static_cast<QLineEdit*>(controls.value(QStringLiteral("DateRoj")));
    m_Name_1 = static_cast<QLineEdit*>(controls.value(QStringLiteral("Name_1")));
    m_Otch = static_cast<QLineEdit*>(controls.value(QStringLiteral("Otch")));
    m_Fam = static_cast<QLineEdit*>(controls.value(QStringLiteral("Fam")));
    m_Label5 = static_cast<QLabel*>(controls.value(QStringLiteral("Label5")));
    m_Label7 = static_cast<QLabel*>(controls.value(QStringLiteral("Label7")));
    m_Picture1 = static_cast<Canvas*>(controls.value(QStringLiteral("Picture1")));
    connect(static_cast<QPushButton*>(controls.value(QStringLiteral("GetTormela"))),
            &QPushButton::clicked, this, &MainWindow::getTormelaClick);
    connect(static_cast<QPushButton*>(controls.value(QStringLiteral("SavePic"))),
            &QPushButton::clicked, this, &MainWindow::savePicClick);

    std::sort(focusable.begin(), focusable.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        setTabOrder(focusable[i - 1].second, focusable[i].second);
    focusable.front().second->setFocus();
}

template <typename Command> void MainWindow::runCommand(Command command) {
    // A run-time error stops the command; what it drew and showed stays.
    try {
        command();
    } catch (const std::exception& error) {
        m_messageBoxes.inform(this, gui::runTimeErrorMessage(error));
    } catch (...) {
        m_messageBoxes.inform(this, gui::runTimeErrorMessage());
    }
}

void MainWindow::getTormelaClick() {
    // The figure's commands keep the figure of this Build, made from the inputs as they are
    // now, whatever is typed later. A Build stopped at the date leaves the rings alone: no
    // figure. A Build stopped by a run-time error leaves no figure either.
    std::optional<Figure> figure;
    runCommand([this, &figure] {
        Figure result = Build(*this, *m_Picture1, m_figureState);
        m_Picture1->setAccessibleDescription(gui::figureDescription(result.Elements));
        if (!result.Stopped())
            figure = std::move(result);
    });
    const bool drawn = figure.has_value();
    m_commands->setFigure(std::move(figure));
    // After the Build, exactly as it was: the boxes say what in them was probably mistyped.
    m_slipMarks->markAll();
    if (drawn)
        emit figureBuilt(person());
}

void MainWindow::fixInput() {
    if (m_slipMarks->fixAll()) {
        getTormelaClick();
        return;
    }
    const QStringList unfixable = m_slipMarks->unfixableLines();
    m_messageBoxes.inform(this, unfixable.isEmpty() ? texts::nothingToFix()
                                                    : texts::cannotFix(unfixable));
}

void MainWindow::savePicClick() {
    bool saved = false;
    runCommand([this, &saved] { saved = savePicture(); });
    if (!saved)
        return;
    if (m_messageBoxes.ask(this, texts::savedQuestion(), texts::savedQuestionTitle()))
        emit exitRequested();
    else {
        m_Picture1->Cls();
        m_Picture1->setAccessibleDescription(gui::emptyCanvasDescription());
        m_commands->setFigure(std::nullopt);
    }
}

bool MainWindow::savePicture() {
    // The canvas keeps its drawing anyway; it takes the window's outer size for the capture.
    const QRect frame = frameGeometry();
    m_Picture1->resizeCanvas(frame.size());

    // Render the window itself, never the screen: nothing of another window can leak in.
    // Where the platform draws the frame, its place is left in the background colour.
    QImage capture(frame.size() * devicePixelRatioF(), QImage::Format_RGB32);
    capture.setDevicePixelRatio(devicePixelRatioF());
    capture.fill(gui::canvasColors().background);
    render(&capture, geometry().topLeft() - frame.topLeft());
    m_Picture1->drawImage(capture);

    // The user's pictures folder is made when missing; any other missing folder is an error.
    const QString folder = QFileInfo(m_savePath).absolutePath();
    if (folder == gui::picturesFolder()) {
        if (const auto error = gui::makeFolder(folder)) {
            m_messageBoxes.inform(this, gui::writeFailureMessage(m_savePath, *error));
            return false;
        }
    }
    if (const auto error =
            gui::writeImageFile(m_Picture1->image(), m_savePath, gui::OutputFormat::Bmp)) {
        m_messageBoxes.inform(this, gui::writeFailureMessage(m_savePath, *error));
        return false;
    }
    return true;
}

gui::Person MainWindow::person() const {
    return {m_DateRoj->text(), m_Name_1->text(), m_Otch->text(), m_Fam->text()};
}

void MainWindow::openPerson(const gui::Person& person) {
    m_DateRoj->setText(person.date);
    m_Name_1->setText(person.name);
    m_Otch->setText(person.patronymic);
    m_Fam->setText(person.surname);
    findChild<QPushButton*>(QStringLiteral("GetTormela"))->click();
}

std::u16string MainWindow::DateText() const {
    return gui::toU16String(m_DateRoj->text());
}
std::u16string MainWindow::FirstName() const {
    return gui::toU16String(m_Name_1->text());
}
std::u16string MainWindow::Patronymic() const {
    return gui::toU16String(m_Otch->text());
}
std::u16string MainWindow::Surname() const {
    return gui::toU16String(m_Fam->text());
}

void MainWindow::SetDateCaption(const std::u16string& caption) {
    m_Label5->setText(gui::toQString(caption));
}

void MainWindow::SetNamesCaption(const std::u16string& caption) {
    m_Label7->setText(gui::toQString(caption));
}

void MainWindow::ShowMessage(BuildMessage message) {
    m_messageBoxes.inform(this, gui::buildMessageText(message));
}

} // namespace tormela::widgets
