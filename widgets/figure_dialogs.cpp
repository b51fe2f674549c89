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
    const qsizetype star = filter.lastIndexOf(QLatin1String("*."));
    return star < 0 ? QString() : filter.mid(star + 2).section(u')', 0, 0).trimmed();
}

} // namespace

std::optional<FigureDialogs::SaveChoice>
QtFigureDialogs::askSavePath(QWidget* parent, const QString& suggestedPath,
                             const QStringList& filters, const QString& selectedFilter) {
    QFileDialog dialog(parent, texts::saveDialogTitle(), suggestedPath);
    dialog.setObjectName(QStringLiteral("SaveFigureDialog"));
    dialog.setAccessibleName(texts::saveDialogTitle());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selectedFilter);
    dialog.selectFile(suggestedPath);
    // A name typed without an extension gets the filter's, so that the dialog asks before
    // replacing the file that will really be written; choosing another filter changes the
    // extension of the name in Qt's own dialog's box.
    dialog.setDefaultSuffix(filterExtension(selectedFilter));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        const QString extension = filterExtension(f);
        dialog.setDefaultSuffix(extension);
        auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameBox || extension.isEmpty())
            return;
        const QString name = nameBox->text();
        const qsizetype dot = name.lastIndexOf(u'.');
        nameBox->setText((dot > 0 ? name.left(dot) : name) + u'.' + extension);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

bool QtFigureDialogs::askPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(texts::printDialogTitle());
    dialog.setAccessibleName(texts::printDialogTitle());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tormela::widgets
