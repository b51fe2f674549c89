// Two people's figures on one canvas-sized view with the legend, to save or copy.
#pragma once

#include "gui/comparison.h"
#include "gui/output_format.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace tormela::widgets {

class FileDialogs;
class MessageBoxes;

class ComparisonWindow : public QWidget {
    Q_OBJECT

public:
    ComparisonWindow(MessageBoxes& messageBoxes, FileDialogs& fileDialogs,
                     QWidget* parent = nullptr);
    ~ComparisonWindow() override;

    void setComparison(gui::Comparison comparison);
    const gui::ComparisonPicture* picture() const { return m_picture.get(); }
    // The view that shows the figure, at the canvas's size.
    QWidget* figureView() const { return m_view; }

public slots:
    void save();
    // PNG and SVG on the clipboard, and the legend as text.
    void copy();

private:
    // In the order of the dialog's filters.
    std::optional<QString> writeTo(const QString& path, gui::OutputFormat format);

    MessageBoxes& m_messageBoxes;
    FileDialogs& m_fileDialogs;
    std::unique_ptr<gui::ComparisonPicture> m_picture;
    QWidget* m_view = nullptr;
    QLabel* m_legend = nullptr;
};

} // namespace tormela::widgets
