// Choosing files and printers with QFileDialog and QPrintDialog.
#include "widgets/file_dialogs.h"

#include "gui/folders.h"
#include "gui/gui_texts.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace tormela::widgets {

QString documentsFolder() {
    // A folder that is not there would make the dialog list the working folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QStringList filterExtensions(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([^\s;()*]+))"));
    QStringList extensions;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter))
        extensions << match.captured(1);
    return extensions;
}

SaveTarget saveTargetOf(const FileDialogs::SaveChoice& choice, const QStringList& filters) {
    const QString suffix = QFileInfo(choice.path).suffix();
    const qsizetype chosen = qMax<qsizetype>(0, filters.indexOf(choice.filter));
    // Two filters may name one extension (two forms of CSV): the chosen one first.
    if (!suffix.isEmpty() &&
        filterExtensions(filters.value(chosen)).contains(suffix, Qt::CaseInsensitive))
        return {choice.path, chosen};
    if (!suffix.isEmpty())
        for (qsizetype i = 0; i < filters.size(); ++i)
            if (filterExtensions(filters[i]).contains(suffix, Qt::CaseInsensitive))
                return {choice.path, i};
    const QStringList extensions = filterExtensions(filters.value(chosen));
    // "Все файлы (*)" adds nothing: the name is written as given.
    if (extensions.isEmpty())
        return {choice.path, chosen};
    return {choice.path + u'.' + extensions.constFirst(), chosen};
}

std::optional<SaveTarget> chooseSaveTarget(FileDialogs& dialogs, MessageBoxes& messageBoxes,
                                           QWidget* parent, const QString& title,
                                           const QString& suggestedPath, const QStringList& filters,
                                           qsizetype selected) {
    const auto choice =
        dialogs.askSavePath(parent, title, suggestedPath, filters, filters.value(selected));
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    const SaveTarget target = saveTargetOf(*choice, filters);
    // A link, a folder or a device in the way is refused by the writer, with its reason. Нет
    // is the default answer: Enter keeps the old file.
    const QFileInfo existing(target.path);
    if (existing.isFile() && !existing.isSymLink() &&
        !messageBoxes.ask(parent, texts::replaceFileQuestion(target.path),
                          texts::replaceFileTitle(), MessageBoxes::Answer::No))
        return std::nullopt;
    return target;
}

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& title,
                                            const QString& suggestedPath,
                                            const QStringList& filters,
                                            const QString& selectedFilter) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, suggestedPath);
    QFileDialog* d = dialog.get();
    d->setObjectName(QStringLiteral("SaveDialog"));
    d->setAccessibleName(title);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    // The dialog would ask about the name as typed; the question is asked afterwards, about
    // the file that will really be written (chooseSaveTarget).
    d->setOption(QFileDialog::DontConfirmOverwrite);
    d->setNameFilters(filters);
    d->selectNameFilter(selectedFilter);
    d->selectFile(suggestedPath);
    // Choosing another filter changes the extension of the name in Qt's own dialog's box.
    d->setDefaultSuffix(filterExtensions(selectedFilter).value(0));
    // Only an offered extension is replaced: the date's dots stay part of the name. Qt's own
    // dialog has by then replaced whatever followed the last dot, so the name as it was
    // before is kept to start from.
    QStringList offered;
    for (const QString& filter : filters)
        offered << filterExtensions(filter);
    auto* nameBox = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nameBox)
        return dialog;
    struct Names {
        QString previous, current;
    };
    auto names = std::make_shared<Names>(Names{QString(), nameBox->text()});
    QObject::connect(nameBox, &QLineEdit::textChanged, d, [names](const QString& text) {
        names->previous = std::exchange(names->current, text);
    });
    QObject::connect(d, &QFileDialog::filterSelected, d,
                     [d, nameBox, names, offered](const QString& filter) {
                         const QString extension = filterExtensions(filter).value(0);
                         d->setDefaultSuffix(extension);
                         if (extension.isEmpty())
                             return;
                         QString name = names->current;
                         const qsizetype qtDot = names->previous.lastIndexOf(u'.');
                         if (qtDot > 0 && name == names->previous.left(qtDot + 1) + extension)
                             name = names->previous;
                         const qsizetype dot = name.lastIndexOf(u'.');
                         if (dot > 0 && offered.contains(name.mid(dot + 1), Qt::CaseInsensitive))
                             name.truncate(dot);
                         nameBox->setText(name + u'.' + extension);
                     });
    return dialog;
}

std::unique_ptr<QPrintDialog> makePrintDialog(QWidget* parent, QPrinter& printer) {
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    // Qt would suggest the document's name in the working folder, less whatever follows its
    // last dot (the year of a date): the whole name, in the folder Save as starts in.
    if (!printer.docName().isEmpty() && printer.outputFileName().isEmpty())
        if (auto* fileBox = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            fileBox->setText(QDir(gui::suggestedSaveFolder())
                                 .filePath(printer.docName() + QStringLiteral(".pdf")));
    dialog->setWindowTitle(texts::printDialogTitle());
    dialog->setAccessibleName(texts::printDialogTitle());
    return dialog;
}

std::optional<FileDialogs::SaveChoice>
QtFileDialogs::askSavePath(QWidget* parent, const QString& title, const QString& suggestedPath,
                           const QStringList& filters, const QString& selectedFilter) {
    const auto dialog = makeSaveDialog(parent, title, suggestedPath, filters, selectedFilter);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog->selectedFiles().constFirst(), dialog->selectedNameFilter()};
}

QString QtFileDialogs::askOpenPath(QWidget* parent, const QString& title,
                                   const QString& startFolder, const QStringList& filters) {
    return QFileDialog::getOpenFileName(parent, title, startFolder,
                                        filters.join(QStringLiteral(";;")));
}

bool QtFileDialogs::askPrinter(QWidget* parent, QPrinter& printer) {
    return makePrintDialog(parent, printer)->exec() == QDialog::Accepted;
}

void printPages(FileDialogs& dialogs, MessageBoxes& messageBoxes, QWidget* parent,
                const QString& documentName, const QString& title, const gui::PagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(gui::a4PageLayout());
    printer.setDocName(documentName);
    if (!dialogs.askPrinter(parent, printer))
        return;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        if (const auto reason = gui::writePdfFile(path, printer.pageLayout(), title, paint))
            messageBoxes.inform(parent, gui::writeFailureMessage(path, *reason));
        return;
    }
    if (const auto reason = paint(printer))
        messageBoxes.inform(parent, texts::printFailedMessage(*reason));
}

} // namespace tormela::widgets
