// The report for a client as a PDF file or on a printer.
#include "widgets/report_commands.h"

#include "gui/client_report.h"
#include "gui/figure_export.h"
#include "gui/file_names.h"
#include "gui/folders.h"
#include "gui/gui_texts.h"
#include "gui/output_format.h"
#include "widgets/explanation_window.h"
#include "widgets/figure_commands.h"
#include "widgets/file_dialogs.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>

#include <memory>

namespace tormela::widgets {
namespace {

// Saves or prints a client's report for the figure the main window holds. The commands of the main
// window and of the explanation window both end in saveReport() or printReport(), which differ
// only in the output. Each run starts with currentFigure(), takes the person from that figure, and
// hands figure and note on together. No figure or note is kept between runs.
const QKeySequence ReportKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
const QKeySequence PrintReportKeys(Qt::CTRL | Qt::Key_P);

// «Фамилия Имя Отчество ДД.ММ.ГГГГ отчёт.pdf», for the file and for the print dialog's file.
QString reportFileName(const gui::Person& person) {
    return gui::suggestedFileName({person}, gui::extensionOf(gui::OutputFormat::Pdf),
                                  texts::reportFileLabel());
}

} // namespace

ReportCommands::ReportCommands(MainWindow& window, MessageBoxes& messageBoxes, FileDialogs& dialogs,
                               NoteLookup noteOf)
    : m_window(window), m_messageBoxes(messageBoxes), m_dialogs(dialogs),
      m_noteOf(std::move(noteOf)) {
    FigureCommands* commands = window.commands();
    m_reportAction =
        commands->addCommand(texts::reportCommand(), ReportKeys, [this] { saveReport(); });
    m_reportAction->setObjectName(QStringLiteral("ClientReport"));
    // The explanation window is made when first asked for; there Ctrl+P prints the report.
    connect(commands, &FigureCommands::explanationWindowCreated, this,
            [this](ExplanationWindow* explanation) {
                // Passing the explanation window along puts the dialogs and messages over it; the
                // main window's command passes no parent.
                explanation
                    ->addCommand(texts::reportCommand(), ReportKeys,
                                 [this, explanation] { saveReport(explanation); })
                    ->setObjectName(QStringLiteral("SaveReport"));
                explanation
                    ->addCommand(texts::printReportCommand(), PrintReportKeys,
                                 [this, explanation] { printReport(explanation); })
                    ->setObjectName(QStringLiteral("PrintReport"));
            });
}

ReportCommands::~ReportCommands() {
    // The action calls this object: it goes with it.
    delete m_reportAction;
}

// The parent goes in and out: a null one becomes the main window, and the caller uses the result
// for its later dialogs. The figure is returned as a copy, so the report doesn't change if the
// window's figure does while a dialog is open.
std::optional<Figure> ReportCommands::currentFigure(QWidget*& parent) {
    if (!parent)
        parent = &m_window;
    if (const Figure* figure = m_window.commands()->figure())
        return *figure;
    m_messageBoxes.inform(parent, texts::noFigureMessage());
    return std::nullopt;
}

// With no lookup set, the report simply has no note.
std::optional<QString> ReportCommands::noteOf(const gui::Person& person) const {
    return m_noteOf ? m_noteOf(person) : std::nullopt;
}

void ReportCommands::saveReport(QWidget* parent) {
    const auto figure = currentFigure(parent);
    if (!figure)
        return;
    const gui::Person person = gui::personOf(*figure);
    const auto target =
        chooseSaveTarget(m_dialogs, m_messageBoxes, parent, texts::reportDialogTitle(),
                         QDir(gui::suggestedSaveFolder()).filePath(reportFileName(person)),
                         {texts::reportFileFilter()});
    if (!target)
        return;
    // The note is looked up only now, after the path is chosen. A returned reason means failure;
    // success shows no message.
    if (const auto reason = gui::writeClientReportPdf(target->path, {*figure, noteOf(person)}))
        m_messageBoxes.inform(parent, gui::writeFailureMessage(target->path, *reason));
}

void ReportCommands::printReport(QWidget* parent) {
    const auto figure = currentFigure(parent);
    if (!figure)
        return;
    const gui::Person person = gui::personOf(*figure);
    // Must outlive the painting, since the function passed below holds it by reference.
    const gui::ClientReport report{*figure, noteOf(person)};
    // completeBaseName() cuts at the last dot only, so the date survives: «… 01.02.1990 отчёт.pdf»
    // gives «… 01.02.1990 отчёт», where baseName() would stop at «… 01».
    printPages(m_dialogs, m_messageBoxes, parent,
               QFileInfo(reportFileName(person)).completeBaseName(),
               gui::reportTitle(person.date, person.name, person.patronymic, person.surname),
               [&](QPagedPaintDevice& device) { return gui::paintClientReport(device, report); });
}

} // namespace tormela::widgets
