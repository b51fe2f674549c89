// The file dialogs of the register and comparison windows, behind an interface so tests can
// answer them.
#pragma once

#include <QString>

class QWidget;

namespace tormela::widgets {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // filters as QFileDialog takes them ("PNG (*.png);;PDF (*.pdf)"). An empty result: cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filters) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filters) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    // A name typed without an extension gets the one of the chosen filter.
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filters) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filters) override;
};

} // namespace tormela::widgets
