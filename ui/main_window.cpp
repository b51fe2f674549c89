// Form1: the program's one window, with its controls and the Build and Save commands.
#include "main_window.h"

#include "atomic_file.h"
#include "canvas.h"
#include "clipped_label.h"
#include "figure_description.h"
#include "fonts.h"
#include "message_boxes.h"
#include "messages.h"
#include "system_colors.h"
#include "twips.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <exception>
#include <limits>
#include <optional>

namespace tormela::ui {
namespace {

// Builds a fixed-layout window from tables of positions in twips and runs its two commands. The
// constructor sets the window font and then creates the controls, whose styling reads that font. A
// click on the first button hands the window itself to Build as its form, so the text boxes are
// read and the captions written through the BuildForm overrides at the end. A click on the second
// draws a capture of the window onto the canvas, writes the canvas to disk and then asks whether
// to leave. Both commands go through runCommand, which turns exceptions into messages.
const QString SavedQuestion =
    QStringLiteral("Изображение сохранено на диск. Вы действительно выйти?");
const QString SavedQuestionTitle = QStringLiteral("Моя прога");

// One row of the layout. The name becomes the widget's object name and, for labels, the key by
// which the legend, the styles and the captions find it.
struct ControlDesign {
    const char* name;
    int left, top, width, height; // twips
    // May be null, which qtText turns into an empty string: the legend labels get their text from
    // Legend, and the canvas has none.
    const char16_t* text;
};

constexpr ControlDesign StaticLabels[] = {
    {"Label1", 240, 240, 5775, 255, u"ПРОГРАММА ПОСТРОЕНИЯ ТОРМЕЛ ЛИЧНОСТЕЙ"},
    {"Label14", 1920, 600, 1815, 255, u"Версия: 1.00.3"},
    {"Label2", 240, 960, 4815, 255, u"Дата рождения в формате ДД.ММ.ГГГГ через точку"},
    {"Label3", 240, 2280, 5535, 255, u"Имя - вводить без пробелов большими буквами"},
    {"Name1", 240, 3480, 3135, 255, u"Отчество"},
    {"Name2", 240, 4680, 3135, 255, u"Фамилия"},
    {"Label8", 360, 6600, 5415, 255,
     u"Декодер символов нумерологии-для проверки Тормелы (см. рис)"},
    {"Label9", 360, 7080, 5535, 255, nullptr},
    {"Label10", 360, 7560, 5535, 255, nullptr},
    {"Label11", 360, 8040, 5535, 255, nullptr},
    {"Label12", 360, 8520, 5535, 255, nullptr},
    {"Label13", 360, 9000, 5535, 255, nullptr},
    {"Label4", 6480, 120, 2655, 255, u"Тормела текущей Сущности.."},
    {"Label5", 9480, 120, 1335, 255, u""},
    {"Label6", 11040, 120, 1215, 255, u".. и Личности"},
    {"Label7", 12480, 120, 3135, 255, u""},
};

// The legend of the letter table; its runs of blanks place each letter under its digit.
constexpr std::pair<const char*, const char16_t*> Legend[] = {
    {"Label9", u"___1______2______3______4______5______6______7______8______9__"},
    {"Label10", u"      А           Б            В            Г           Д            Е           "
                u" Ё           Ж          З  "},
    {"Label11", u"      И           Й            К           Л           М            Н            "
                u"О           П          Р  "},
    {"Label12", u"      С            Т            У          Ф           Х            Ц            "
                u"Ч           Ш          Щ  "},
    {"Label13", u"      Ь           Ы            Ъ            Э          Ю            Я"},
};

// Fonts and colours that differ from the window's defaults; all of these are bold.
struct LabelStyle {
    // Must match a name in StaticLabels, because styleLabels uses the label it looks up without a
    // null check.
    const char* name;
    bool serif; // Times New Roman, else MS Sans Serif
    qreal pointSize;
    // Without a value, the label keeps the colour it already has in its palette.
    std::optional<SystemColor> text;
    std::optional<SystemColor> background;
    bool centred = false;
};

const LabelStyle LabelStyles[] = {
    {"Label1", false, 9.75, SystemColor::Desktop, SystemColor::HighlightText},
    {"Label4", true, 9.75, SystemColor::ActiveTitleBar, std::nullopt, true},
    {"Label5", true, 9, std::nullopt, std::nullopt},
    {"Label6", true, 9.75, SystemColor::ActiveTitleBar, std::nullopt},
    {"Label7", true, 9, std::nullopt, std::nullopt},
};

// In tab order: Name_1 first.
constexpr ControlDesign TextBoxes[] = {
    {"Name_1", 240, 2760, 5535, 375, u"ИВАН"},
    {"DateRoj", 240, 1440, 1575, 375, u"25.15.2015"},
    {"Otch", 240, 3960, 5535, 375, u"ПЕТРОВИЧ"},
    {"Fam", 240, 5160, 5535, 375, u"СИДОРОВ"},
};

constexpr ControlDesign GetTormelaButton = {
    "GetTormela", 240, 5880, 5535, 495, u"<Построить нумерологическую тормелу>"};
constexpr ControlDesign SavePicButton = {
    "SavePic", 360, 9480, 5415, 375, u"<Сохранить Тормелу в картинку и выйти из программы>"};
constexpr ControlDesign CanvasDesign = {"Picture1",      6480,   600, CanvasSideTwips,
                                        CanvasSideTwips, nullptr};
// At 15 twips a pixel this gives a client area of 1052 by 665 pixels.
constexpr int ClientWidth = 15780, ClientHeight = 9975;

QString qtText(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

// Each value is divided by 15 on its own: Label1's 240, 240, 5775, 255 becomes a 385 by 17 pixel
// rectangle at 16, 16.
QRect twipsRect(const ControlDesign& design) {
    return rectFromTwips(design.left, design.top, design.width, design.height);
}

QFont designFont(const QString& family, qreal pointSize, bool bold) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

// The font has to be set before createControls, since styleLabels takes the sans-serif family from
// the window's own font and the other controls inherit it.
MainWindow::MainWindow(MessageBoxes& messageBoxes, QString savePath, QWidget* parent)
    : QWidget(parent), m_messageBoxes(messageBoxes), m_savePath(std::move(savePath)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Построение тормел Личностей"));
    setFont(designFont(installedFamily(QStringLiteral("MS Sans Serif")), 8, false));
    resize(pixelsFromTwips(ClientWidth), pixelsFromTwips(ClientHeight));
    createControls();
}

QString MainWindow::defaultSavePath() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\TEMP\\111.bmp");
#else
    // A per-user folder: a fixed name in a shared folder could be a planted link.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt returns an empty path when it cannot determine the location, so the home folder takes its
    // place.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("111.bmp"));
#endif
}

// Expects geometry already converted to pixels. The window is the label's parent and deletes it,
// so the returned pointer needs no owner.
QLabel* MainWindow::addLabel(const char* name, QRect geometry, const QString& caption) {
    auto* label = new ClippedLabel(caption, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setWordWrap(false);
    // Without a layout the label keeps its design size and clips what does not fit.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* MainWindow::addTextBox(const char* name, QRect geometry, const QString& text) {
    auto* box = new QLineEdit(text, this);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    // QLineEdit otherwise cuts its text at 32767 characters.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QPushButton* MainWindow::addButton(const char* name, QRect geometry, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // Screen readers say the caption without its angle brackets.
    button->setAccessibleName(QString(caption).remove(u'<').remove(u'>'));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Needs the complete label table and the window font in place. Besides applying LabelStyles, it
// keeps the two labels that Build later writes its captions to.
void MainWindow::styleLabels(const QHash<QString, QLabel*>& labels) {
    const QString sansSerif = font().family();
    const QString serif = installedFamily(QStringLiteral("Times New Roman"));
    for (const auto& style : LabelStyles) {
        QLabel* label = labels.value(QLatin1String(style.name));
        label->setFont(designFont(style.serif ? serif : sansSerif, style.pointSize, true));
        if (style.centred)
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Works on a copy of the palette, so nothing changes on the label until setPalette below.
        QPalette palette = label->palette();
        if (style.text)
            palette.setColor(QPalette::WindowText, systemColor(*style.text));
        if (style.background) {
            palette.setColor(QPalette::Window, systemColor(*style.background));
            // A label does not paint its Window colour by itself; without this the background set
            // above would stay invisible.
            label->setAutoFillBackground(true);
        }
        label->setPalette(palette);
    }
    m_label5 = labels.value(QStringLiteral("Label5"));
    m_label7 = labels.value(QStringLiteral("Label7"));
}

// The order matters: the labels come first, because the legend, the styles and the text box
// captions all look them up by name. The tab order comes last, when every control in it exists.
void MainWindow::createControls() {
    QHash<QString, QLabel*> labels;
    for (const auto& design : StaticLabels)
        labels.insert(QLatin1String(design.name),
                      addLabel(design.name, twipsRect(design), qtText(design.text)));
    for (const auto& [name, text] : Legend)
        labels.value(QLatin1String(name))->setText(qtText(text));

    styleLabels(labels);

    QList<QWidget*> tabOrder;
    for (const auto& design : TextBoxes)
        tabOrder.append(addTextBox(design.name, twipsRect(design), qtText(design.text)));
    // These indexes follow the row order of TextBoxes, so reordering that table means changing
    // them too. The casts hold because addTextBox created each of these widgets as a QLineEdit.
    m_name1 = static_cast<QLineEdit*>(tabOrder[0]);
    m_dateRoj = static_cast<QLineEdit*>(tabOrder[1]);
    m_otch = static_cast<QLineEdit*>(tabOrder[2]);
    m_fam = static_cast<QLineEdit*>(tabOrder[3]);
    // The caption above each box is its label, for screen readers too.
    const std::pair<const char*, QLineEdit*> captions[] = {
        {"Label2", m_dateRoj}, {"Label3", m_name1}, {"Name1", m_otch}, {"Name2", m_fam}};
    for (const auto& [name, box] : captions) {
        QLabel* caption = labels.value(QLatin1String(name));
        caption->setBuddy(box);
        // Read from the label, so the spoken name follows the table's text.
        box->setAccessibleName(caption->text());
    }

    QPushButton* getTormela = addButton(GetTormelaButton.name, twipsRect(GetTormelaButton),
                                        qtText(GetTormelaButton.text));
    connect(getTormela, &QPushButton::clicked, this, &MainWindow::getTormelaClick);

    m_canvas = new Canvas(this);
    m_canvas->setObjectName(QLatin1String(CanvasDesign.name));
    m_canvas->setGeometry(twipsRect(CanvasDesign));
    m_canvas->setAccessibleName(QStringLiteral("Тормела"));
    m_canvas->setAccessibleDescription(emptyCanvasDescription());

    QPushButton* savePic =
        addButton(SavePicButton.name, twipsRect(SavePicButton), qtText(SavePicButton.text));
    connect(savePic, &QPushButton::clicked, this, &MainWindow::savePicClick);

    // Extends the text boxes to a chain of seven, which the loop links pair by pair: Name_1 to
    // DateRoj, then Otch, Fam, GetTormela, Picture1 and SavePic.
    tabOrder << getTormela << m_canvas << savePic;
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    m_name1->setFocus();
}

// Both click handlers do their work through this, because an exception must not escape from a slot
// into Qt's event loop. The command runs at once, so its lambda may capture the caller's locals by
// reference.
template <typename Command> void MainWindow::runCommand(Command command) {
    // A run-time error stops the command; what it drew and showed stays.
    try {
        command();
    } catch (const std::exception& error) {
        m_messageBoxes.inform(this, runTimeErrorMessage(error));
    } catch (...) {
        m_messageBoxes.inform(this, runTimeErrorMessage());
    }
}

// m_figure is passed to every Build and lives as long as the window. If Build throws, the
// description line is skipped and screen readers keep the previous text.
void MainWindow::getTormelaClick() {
    runCommand([this] {
        const BuildResult result = Build(*this, *m_canvas, m_figure);
        m_canvas->setAccessibleDescription(figureDescription(result.DigitSequence));
    });
}

void MainWindow::savePicClick() {
    // Stays false both when savePicture reports a failed write and when it throws, so the question
    // about leaving follows only a finished file.
    bool saved = false;
    runCommand([this, &saved] { saved = savePicture(); });
    if (!saved)
        return;
    // The window does not close itself; it only emits the signal. On a refusal the canvas, which
    // now carries the capture, is cleared and described as empty, while the text boxes, the
    // captions and m_figure stay as they are.
    if (m_messageBoxes.ask(this, SavedQuestion, SavedQuestionTitle))
        emit exitRequested();
    else {
        m_canvas->Cls();
        m_canvas->setAccessibleDescription(emptyCanvasDescription());
    }
}

// Returns true only once the file is written. On a failed write the user has already been told the
// reason, and the canvas keeps its new size and the capture.
bool MainWindow::savePicture() {
    // The canvas keeps its drawing anyway; it takes the window's outer size for the capture.
    const QRect frame = frameGeometry();
    m_canvas->resizeCanvas(frame.size());

    // Render the window itself, never the screen: nothing of another window can leak in.
    // Where the platform draws the frame, its place is left in the background colour.
    QImage capture(frame.size() * devicePixelRatioF(), QImage::Format_RGB32);
    // The image is allocated in physical pixels; with the ratio set, painting uses logical ones.
    // At a ratio of 2, a frame 1060 wide gives 2120 image pixels that still span 1060 units.
    capture.setDevicePixelRatio(devicePixelRatioF());
    // A new QImage holds uninitialised pixels, and render does not cover the place of the title
    // bar and borders.
    capture.fill(Canvas::canvasColors().background);
    // The offset is the client area's position inside the frame: a client origin at 108, 130 in a
    // frame at 100, 100 is rendered at 8, 30.
    render(&capture, geometry().topLeft() - frame.topLeft());
    m_canvas->drawImage(capture);

    // The user's pictures folder is made when missing; any other missing folder is an error.
    const QString folder = QFileInfo(m_savePath).absolutePath();
    // Other folders are not created, so a save into a missing one ends in the failure message
    // below.
    if (folder == QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        QDir().mkpath(folder);
    if (const auto error = writeImageFile(m_canvas->image(), m_savePath, "BMP")) {
        m_messageBoxes.inform(this, writeFailureMessage(m_savePath, *error));
        return false;
    }
    return true;
}

// Like the three getters below, gives Build the box's text exactly as typed, without trimming or
// checks.
std::u16string MainWindow::DateText() const {
    return m_dateRoj->text().toStdU16String();
}
std::u16string MainWindow::FirstName() const {
    return m_name1->text().toStdU16String();
}
std::u16string MainWindow::Patronymic() const {
    return m_otch->text().toStdU16String();
}
std::u16string MainWindow::Surname() const {
    return m_fam->text().toStdU16String();
}

// Called by Build through BuildForm, so a caption set before an exception remains visible.
void MainWindow::SetDateCaption(const std::u16string& caption) {
    m_label5->setText(QString::fromStdU16String(caption));
}

void MainWindow::SetNamesCaption(const std::u16string& caption) {
    m_label7->setText(QString::fromStdU16String(caption));
}

// Shows Build's own messages through the same MessageBoxes object that runCommand uses for errors.
void MainWindow::ShowMessage(const std::u16string& text) {
    m_messageBoxes.inform(this, QString::fromStdU16String(text));
}

} // namespace tormela::ui
