// Two people's figures on one canvas-sized view with the legend, to save or copy.
#include "widgets/comparison_window.h"

#include "gui/atomic_file.h"
#include "gui/file_names.h"
#include "gui/folders.h"
#include "gui/gui_texts.h"
#include "gui/image_files.h"
#include "gui/twips.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tormela::widgets {
namespace {

// Paints the figure part of the picture, pixel for pixel as it is saved.
class FigureView : public QWidget {
public:
    explicit FigureView(QWidget* parent) : QWidget(parent) {
        // The same size as the canvas, so the picture is painted without scaling.
        setFixedSize(gui::canvasPixelSize());
        setFocusPolicy(Qt::StrongFocus); // screen readers reach the figure's description
    }
    // The view keeps a plain pointer and does not own the picture; ComparisonWindow must hand over
    // the new one whenever it replaces the old.
    void setPicture(const gui::ComparisonPicture* picture) {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Null until the first setComparison(), and then only the widget's background shows.
        if (m_picture)
            m_picture->paintFigure(painter);
    }

private:
    const gui::ComparisonPicture* m_picture = nullptr;
};

QFont legendFont(const QWidget& widget) {
    QFont font = widget.font();
    // Set in pixels, not points, so the legend's size in the picture does not depend on the
    // screen's resolution setting.
    font.setPixelSize(13);
    return font;
}

// The legend without markup, one entry per line. It serves as the figure's description for screen
// readers and as the plain text on the clipboard.
QString legendText(const gui::Comparison& comparison) {
    QStringList lines;
    for (const gui::LegendEntry& entry : gui::comparisonLegend(comparison))
        lines << entry.text;
    return lines.join(u'\n');
}

} // namespace

// Both services are kept by reference, so they must outlive the window. Qt::Window makes it a
// separate window even with a parent, which still deletes it.
ComparisonWindow::ComparisonWindow(MessageBoxes& messageBoxes, FileDialogs& fileDialogs,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_messageBoxes(messageBoxes), m_fileDialogs(fileDialogs) {
    setObjectName(QStringLiteral("ComparisonWindow"));
    // Closing this window does not count towards Qt's rule of quitting when the last window is
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* view = new FigureView(this);
    view->setObjectName(QStringLiteral("ComparisonFigure"));
    view->setAccessibleName(texts::comparisonFigureAccessibleName());
    m_view = view;

    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("ComparisonLegend"));
    m_legend->setAccessibleName(texts::comparisonLegendAccessibleName());
    // Rich text is needed for the coloured squares, and it means that names must be escaped before
    // they go into the label.
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setWordWrap(true);
    m_legend->setMaximumWidth(gui::canvasPixelSize().width());
    m_legend->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_legend->setFocusPolicy(Qt::StrongFocus);

    auto* saveButton = new QPushButton(texts::saveComparisonButton(), this);
    saveButton->setObjectName(QStringLiteral("SaveComparison"));
    saveButton->setShortcut(QKeySequence::Save);
    connect(saveButton, &QPushButton::clicked, this, &ComparisonWindow::save);
    auto* copyButton = new QPushButton(texts::copyComparisonButton(), this);
    copyButton->setObjectName(QStringLiteral("CopyComparison"));
    copyButton->setShortcut(QKeySequence::Copy);
    connect(copyButton, &QPushButton::clicked, this, &ComparisonWindow::copy);

    // Escape or Ctrl+W closes it, as the explanation window.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        auto* close = new QShortcut(keys, this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(copyButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(m_legend);
    layout->addLayout(buttons);
    // Keeps the window at the layout's preferred size: it follows when a new legend needs more or
    // fewer lines, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_view, m_legend);
    setTabOrder(m_legend, saveButton);
    setTabOrder(saveButton, copyButton);
}

ComparisonWindow::~ComparisonWindow() = default;

void ComparisonWindow::setComparison(gui::Comparison comparison) {
    // The assignment destroys the previous picture while the view still points to it. The next
    // statement replaces that pointer, and no paint event is handled in between because update()
    // only queues one.
    m_picture = std::make_unique<gui::ComparisonPicture>(
        std::move(comparison), gui::comparisonColors(), legendFont(*this));
    static_cast<FigureView*>(m_view)->setPicture(m_picture.get());
    // Read back from the picture because the parameter has been moved from. The reference holds
    // until the next setComparison().
    const gui::Comparison& shown = m_picture->comparison();
    setWindowTitle(gui::comparisonTitle(shown));
    m_view->setAccessibleDescription(legendText(shown));

    QString html;
    // Each entry is a square in its side's colour followed by its text. Escaping turns "A<B" into
    // "A&lt;B", and the two-argument arg() fills both places in one pass, so a "%1" inside a name
    // is left alone.
    for (const gui::LegendEntry& entry : gui::comparisonLegend(shown))
        html += QStringLiteral("<p><span style=\"color:%1\">&#9632;</span> %2</p>")
                    .arg(m_picture->colors().of(entry.side).name(), entry.text.toHtmlEscaped());
    m_legend->setText(html);
}

namespace {

// The formats a comparison is saved in, in the order of the dialog's filters.
constexpr gui::OutputFormat ComparisonFormats[] = {gui::OutputFormat::Png, gui::OutputFormat::Svg,
                                                   gui::OutputFormat::Pdf};

} // namespace

// Returns nothing on success and the error text otherwise. PNG and BMP share the raster path, SVG
// and PDF are written as drawings; PDF leaves the switch by break and is handled after it.
std::optional<QString> ComparisonWindow::writeTo(const QString& path, gui::OutputFormat format) {
    switch (format) {
    case gui::OutputFormat::Png:
    case gui::OutputFormat::Bmp:
        return gui::writeImageFile(m_picture->image(), path, format);
    case gui::OutputFormat::Svg:
        // The return type is spelled out because the two returns, nullopt and a QString, would not
        // deduce to one type.
        return gui::writeFileAtomically(path, [this](QIODevice& device) -> std::optional<QString> {
            if (m_picture->writeSvg(device))
                return std::nullopt;
            return device.errorString();
        });
    case gui::OutputFormat::Pdf:
        break;
    }
    return gui::writeFileAtomically(
        path, [this](QIODevice& device) { return m_picture->writePdf(device); });
}

void ComparisonWindow::save() {
    if (!m_picture)
        return;
    // The filters are built from ComparisonFormats in order, since the chosen filter comes back as
    // an index into that array.
    QStringList filters;
    for (gui::OutputFormat format : ComparisonFormats)
        filters << gui::filterOf(format);
    const auto target =
        chooseSaveTarget(m_fileDialogs, m_messageBoxes, this, texts::saveComparisonTitle(),
                         QDir(gui::suggestedSaveFolder())
                             .filePath(gui::suggestedFileName(
                                 {m_picture->comparison().first, m_picture->comparison().second},
                                 gui::extensionOf(ComparisonFormats[0]))),
                         filters);
    if (!target)
        return;
    // Filter 0 is PNG, 1 SVG and 2 PDF, whichever name the user typed. A failure is shown in a
    // message box and the window stays as it is.
    if (const auto error = writeTo(target->path, ComparisonFormats[target->filter]))
        m_messageBoxes.inform(this, gui::writeFailureMessage(target->path, *error));
}

void ComparisonWindow::copy() {
    if (!m_picture)
        return;
    // Rendered once and used both as the raw image and as the source of the PNG data.
    const QImage image = m_picture->image();
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    gui::formatInfo(gui::OutputFormat::Png).encodeImage(pngBuffer, image, {});
    QByteArray svg;
    QBuffer svgBuffer(&svg);
    svgBuffer.open(QIODevice::WriteOnly);
    m_picture->writeSvg(svgBuffer);

    // One clipboard entry carries the picture in several forms, and the receiving program takes
    // the one it understands: raw image, PNG, SVG or the legend as text.
    auto* mime = new QMimeData;
    mime->setImageData(image);
    mime->setData(gui::mimeTypeOf(gui::OutputFormat::Png), png);
    mime->setData(gui::mimeTypeOf(gui::OutputFormat::Svg), svg);
    mime->setText(legendText(m_picture->comparison()));
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace tormela::widgets
