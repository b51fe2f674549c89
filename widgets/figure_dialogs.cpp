// The figure's dialogs with QFileDialog and QPrintDialog.
#include "widgets/figure_dialogs.h"

#include "widgets/widget_texts.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace tormela::widgets {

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
