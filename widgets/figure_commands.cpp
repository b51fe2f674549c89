// The commands on the figure of the last Build.
#include "widgets/figure_commands.h"

#include "gui/explanation_text.h"
#include "gui/figure_export.h"
#include "gui/figure_page.h"
#include "gui/file_names.h"
#include "gui/folders.h"
#include "gui/gui_texts.h"
#include "gui/pdf_file.h"
#include "gui/raster_surface.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"
#include "widgets/explanation_window.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMimeData>
#include <QPrinter>
#include <QToolTip>

namespace tormela::widgets {
namespace {

// The formats Save as offers, all of them, in the order of its filters: PNG first.
QStringList saveFilters() {
    QStringList filters;
    for (const gui::OutputFormatInfo& info : gui::outputFormats())
        filters << gui::filterOf(info.format);
    return filters;
}

// How near the mouse must be to a stroke or loop: four canvas pixels.
constexpr float HoverToleranceTwips = 4 * gui::TwipsPerPixel;

} // namespace

FigureCommands::FigureCommands(QWidget* window, QWidget* canvas, WindowCommands& windowCommands,
                               MessageBoxes& messageBoxes, FileDialogs& dialogs)
    : QObject(window), m_window(window), m_canvas(canvas), m_windowCommands(windowCommands),
      m_messageBoxes(messageBoxes), m_dialogs(dialogs) {
    addCommand(texts::saveAsCommand(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               [this] { saveAs(); });
    addCommand(texts::copyCommand(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
               [this] { copy(); });
    addCommand(texts::printCommand(), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
    addCommand(texts::explainCommand(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
               [this] { explain(); });
    canvas->installEventFilter(this);
}

FigureCommands::~FigureCommands() = default;

QAction* FigureCommands::addCommand(const QString& text, const QKeySequence& shortcut,
                                    std::function<void()> run) {
    return m_windowCommands.addCommand(text, shortcut, std::move(run),
                                       [this] { return requireFigure(); });
}

void FigureCommands::setFigure(std::optional<Figure> figure) {
    m_figure = figure ? std::make_shared<const Figure>(std::move(*figure)) : nullptr;
    m_explanation.reset();
    // An open explanation follows the figure; where the figure is gone (Нет cleared the
    // canvas, or a Build stopped at the date) it closes rather than explain what is not there.
    if (!m_explanationWindow || !m_explanationWindow->isVisible())
        return;
    if (const Explanation* explained = explanation())
        m_explanationWindow->setDocument(
            gui::explanationDocument(*explained, gui::personOf(*m_figure)));
    else
        m_explanationWindow->close();
}

const Explanation* FigureCommands::explanation() {
    if (!m_figure)
        return nullptr;
    if (!m_explanation)
        m_explanation = Explain(*m_figure);
    return m_explanation ? &*m_explanation : nullptr;
}

QString FigureCommands::elementToolTip(const QPoint& canvasPixel) {
    if (!m_figure)
        return {};
    // The figure's elements in the order the explanation lists them, so the mouse can be
    // tested against them before the whole explanation is made.
    const auto element =
        ElementAt(m_figure->Elements, float(canvasPixel.x() * gui::TwipsPerPixel),
                  float(canvasPixel.y() * gui::TwipsPerPixel), HoverToleranceTwips);
    if (!element)
        return {};
    // The explanation lists the same elements in the same order: both come from the walk.
    const Explanation* explained = explanation();
    if (!explained || *element >= explained->Elements.size())
        return {};
    return gui::elementLine(*explained, *element);
}

bool FigureCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_canvas)
        return false;
    // Over a stroke or loop its line; elsewhere the canvas's own tooltip, the commands.
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString line = elementToolTip(help->pos());
    QToolTip::showText(help->globalPos(), line.isEmpty() ? m_canvas->toolTip() : line, m_canvas);
    return true;
}

bool FigureCommands::requireFigure() {
    if (m_figure)
        return true;
    m_messageBoxes.inform(m_window, texts::noFigureMessage());
    return false;
}

void FigureCommands::saveAs() {
    if (!requireFigure())
        return;
    const std::shared_ptr<const Figure> figure = m_figure; // the dialog runs an event loop
    const gui::Person person = gui::personOf(*figure);
    // A folder removed since would make the dialog list the working folder.
    const QString folder = !m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()
                               ? m_lastFolder
                               : gui::suggestedSaveFolder();
    const QStringList filters = saveFilters();
    const auto target =
        chooseSaveTarget(m_dialogs, m_messageBoxes, m_window, texts::saveDialogTitle(),
                         QDir(folder).filePath(
                             gui::figureFileName(person, gui::extensionOf(gui::OutputFormat::Png))),
                         filters);
    if (!target)
        return;
    const QString path = target->path;
    const gui::OutputFormat format = gui::outputFormats()[std::size_t(target->filter)].format;
    m_lastFolder = QFileInfo(path).absolutePath();

    const QString error =
        gui::renderFigure(*figure, gui::Output{path, format}, gui::canvasColors()).error;
    if (!error.isEmpty())
        m_messageBoxes.inform(m_window, error);
}

void FigureCommands::copy() {
    if (!requireFigure())
        return;
    const gui::RasterSurface::Colors colors = gui::canvasColors();
    const QImage image = gui::figureImage(*m_figure, colors);
    const QByteArray svg = gui::figureSvg(*m_figure, colors);
    // The palette PNG, as Save as writes it, without the texts a file carries.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const gui::PngDetails palette{{}, gui::canvasPalette(colors)};
    if (image.isNull() || svg.isEmpty() ||
        gui::formatInfo(gui::OutputFormat::Png).encodeImage(buffer, image, palette)) {
        m_messageBoxes.inform(m_window, texts::copyFailedMessage());
        return;
    }
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(gui::mimeTypeOf(gui::OutputFormat::Png), png);
    data->setData(gui::mimeTypeOf(gui::OutputFormat::Svg), svg);
    QGuiApplication::clipboard()->setMimeData(data);
}

void FigureCommands::print() {
    if (!requireFigure())
        return;
    const std::shared_ptr<const Figure> figure = m_figure; // the dialog runs an event loop
    const gui::Person person = gui::personOf(*figure);
    // The print dialog suggests this name, in the folder Save as starts in, for a file.
    printPages(m_dialogs, m_messageBoxes, m_window,
               QFileInfo(gui::figureFileName(person, gui::extensionOf(gui::OutputFormat::Pdf)))
                   .completeBaseName(),
               gui::figureTitle(person.date, person.name, person.patronymic, person.surname),
               [&](QPagedPaintDevice& device) { return gui::paintFigurePage(device, *figure); });
}

void FigureCommands::explain() {
    if (requireFigure())
        showExplanation();
}

void FigureCommands::showExplanation() {
    const Explanation* explained = explanation();
    if (!explained)
        return;
    if (!m_explanationWindow) {
        m_explanationWindow = std::make_unique<ExplanationWindow>();
        emit explanationWindowCreated(m_explanationWindow.get());
    }
    m_explanationWindow->setDocument(
        gui::explanationDocument(*explained, gui::personOf(*m_figure)));
    m_explanationWindow->show();
    m_explanationWindow->raise();
    m_explanationWindow->activateWindow();
}

} // namespace tormela::widgets
