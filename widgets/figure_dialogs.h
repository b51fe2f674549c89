// The dialogs the figure's commands open, behind an interface so tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace tormela::widgets {

class FigureDialogs {
public:
    struct SaveChoice {
        QString path;
        QString filter; // the name filter chosen, one of those offered
    };

    virtual ~FigureDialogs() = default;
    // A file to save to, starting at suggestedPath; none when cancelled.
    virtual std::optional<SaveChoice> askSavePath(QWidget* parent, const QString& suggestedPath,
                                                  const QStringList& filters,
                                                  const QString& selectedFilter) = 0;
    // Sets the printer up; false when cancelled.
    virtual bool askPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// Qt's file dialog (the platform's where it has one) and print dialog, modal to the window.
class QtFigureDialogs : public FigureDialogs {
public:
    std::optional<SaveChoice> askSavePath(QWidget* parent, const QString& suggestedPath,
                                          const QStringList& filters,
                                          const QString& selectedFilter) override;
    bool askPrinter(QWidget* parent, QPrinter& printer) override;
};

// The dialogs as QtFigureDialogs runs them, made apart so that they can be looked at
// without running them.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& suggestedPath,
                                            const QStringList& filters,
                                            const QString& selectedFilter);
std::unique_ptr<QPrintDialog> makePrintDialog(QWidget* parent, QPrinter& printer);

} // namespace tormela::widgets
