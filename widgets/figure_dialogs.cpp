// The figure's dialogs with QFileDialog and QPrintDialog.
#include "widgets/figure_dialogs.h"

#include "widgets/widget_texts.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace tormela::widgets {
namespace {

// "Рисунок SVG (*.svg)" → "svg".
QString filterExtension(const QString& filter) {
    // The last "*." wins, so a filter listing "(*.jpg *.jpeg)" gives "jpeg"; one without "*.",
    // such as "(*)", gives an empty string.
    const qsizetype star = filter.lastIndexOf(QLatin1String("*."));
    return star < 0 ? QString() : filter.mid(star + 2).section(u')', 0, 0).trimmed();
}

} // namespace

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& suggestedPath,
                                            const QStringList& filters,
                                            const QString& selectedFilter) {
    auto dialog = std::make_unique<QFileDialog>(parent, texts::saveDialogTitle(), suggestedPath);
    QFileDialog* d = dialog.get();
    d->setObjectName(QStringLiteral("SaveFigureDialog"));
    d->setAccessibleName(texts::saveDialogTitle());
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setNameFilters(filters);
    // The filters must be set first: this can only select one of those the dialog already has.
    d->selectNameFilter(selectedFilter);
    d->selectFile(suggestedPath);
    // A name typed without an extension gets the filter's, so that the dialog asks before
    // replacing the file that will really be written; choosing another filter changes the
    // extension of the name in Qt's own dialog's box.
    d->setDefaultSuffix(filterExtension(selectedFilter));
    // The raw pointer stays valid when the unique_ptr is moved to the caller, and with the dialog
    // as context the connection ends along with it.
    QObject::connect(d, &QFileDialog::filterSelected, d, [d](const QString& filter) {
        const QString extension = filterExtension(filter);
        d->setDefaultSuffix(extension);
        auto* nameBox = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without a box of that name, or with a filter that names no extension, the typed name is
        // left alone; the default suffix has already changed.
        if (!nameBox || extension.isEmpty())
            return;
        const QString name = nameBox->text();
        const qsizetype dot = name.lastIndexOf(u'.');
        nameBox->setText((dot > 0 ? name.left(dot) : name) + u'.' + extension);
    });
    return dialog;
}

// The dialog keeps a pointer to the printer, so the printer must outlive it.
std::unique_ptr<QPrintDialog> makePrintDialog(QWidget* parent, QPrinter& printer) {
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setWindowTitle(texts::printDialogTitle());
    dialog->setAccessibleName(texts::printDialogTitle());
    return dialog;
}

std::optional<FigureDialogs::SaveChoice>
QtFigureDialogs::askSavePath(QWidget* parent, const QString& suggestedPath,
                             const QStringList& filters, const QString& selectedFilter) {
    const auto dialog = makeSaveDialog(parent, suggestedPath, filters, selectedFilter);
    // The empty check guards constFirst() below, which needs at least one file.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    // Path and filter are copied out here, before the dialog is destroyed on return.
    return SaveChoice{dialog->selectedFiles().constFirst(), dialog->selectedNameFilter()};
}

bool QtFigureDialogs::askPrinter(QWidget* parent, QPrinter& printer) {
    // The temporary dialog lives until the whole expression is evaluated, so it outlasts exec();
    // the accepted settings are then in the caller's printer.
    return makePrintDialog(parent, printer)->exec() == QDialog::Accepted;
}

} // namespace tormela::widgets
