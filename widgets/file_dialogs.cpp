// File dialogs with QFileDialog.
#include "widgets/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tormela::widgets {
namespace {

QString startFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filters) {
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(
        parent, title, startFolder().isEmpty() ? suggested : startFolder() + u'/' + suggested,
        filters, &chosenFilter);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QRegularExpressionMatch extension =
        QRegularExpression(QStringLiteral(R"(\*\.(\w+))")).match(chosenFilter);
    if (extension.hasMatch())
        path += u'.' + extension.captured(1);
    return path;
}

QString QtFileDialogs::openFileName(QWidget* parent, const QString& title, const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, startFolder(), filters);
}

} // namespace tormela::widgets
